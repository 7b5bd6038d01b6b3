#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace sv {

/// A stored text that cannot be deciphered: not Base64, not whole cipher blocks, or bad padding.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Turns the progress record's JSON into the text stored in "sd.dat" and back: UTF-16LE, AES-256-CBC with PKCS #7
/// padding under a key and vector derived by PBKDF2-HMAC-SHA1 (1000 rounds) from the pass phrase and salt,
/// then Base64. The key material comes from the settings ("save.passPhrase", "save.salt"), so every install
/// derives the same key and any install reads any save.
class StringCipher {
public:
    StringCipher(std::string passPhrase, std::string salt)
        : _passPhrase(std::move(passPhrase)), _salt(std::move(salt)) {}

    /// The cipher of the game's settings; throws CipherError when they lack the key material.
    static StringCipher FromSettings();

    /// Accepts every text, the empty one included (invalid UTF-8 is replaced by U+FFFD).
    std::string Encrypt(std::string_view clearText) const;
    /// Throws CipherError for text that is not a stored form under this key.
    std::string Decrypt(std::string_view cipherText) const;

    static std::string Base64Encode(std::string_view bytes);
    /// Throws CipherError for text outside the standard alphabet or with bad padding.
    static std::string Base64Decode(std::string_view text);
    static std::string Utf8ToUtf16Le(std::string_view utf8);
    static std::string Utf16LeToUtf8(std::string_view utf16);

private:
    void DeriveKey(unsigned char key[32], unsigned char iv[16]) const;

    std::string _passPhrase;
    std::string _salt;
};

}  // namespace sv
