/*
 * Turns UTF-8 text into Base64 text enciphered with AES-256-CBC, and back. Encrypt converts the
 * text to UTF-16LE, derives key and IV from the pass phrase and salt, enciphers, and encodes the
 * bytes; Decrypt runs the same steps in reverse. Nothing but the cipher blocks is stored, so
 * reading a text needs the same pass phrase and salt that wrote it. Malformed input and OpenSSL
 * failures surface as CipherError, whereas broken characters in the text are replaced and do not
 * stop the work.
 */
#include "data/save/StringCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <memory>

#include "engine/platform/Settings.h"
#include "engine/text/Utf8.h"

namespace sv {
namespace {

// These numbers are part of the stored format: another iteration count or another key or IV size
// derives different bytes, and existing saves could no longer be deciphered.
constexpr int kIterations = 1000;
constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;
constexpr int kBlockBytes = 16;
constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char32_t kReplacement = 0xFFFD;

// Keeps OpenSSL's own exit-time clean-up away: an encryption still running on a worker thread at exit must not
// find the library torn down under it. Only the first initialisation chooses, so it runs before main.
bool InitOpenSsl() {
    // A function-local static runs its initialiser once, even when several threads arrive
    // together; later calls only read the result.
    static bool done = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    return done;
}
// Exists for its initialiser, which makes the call above happen during static initialisation.
[[maybe_unused]] const bool kOpenSslReady = InitOpenSsl();

// Lets unique_ptr free the context on each way out of Encrypt and Decrypt, including the throws.
struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Writes the low byte of each unit first. Code points from 0x10000 up need a surrogate pair:
// U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D give 0xD83D and whose lower ten bits 0x200
// give 0xDE00, so the bytes are 3D D8 00 DE.
void AppendUtf16(std::string& out, char32_t cp) {
    auto unit = [&](std::uint16_t u) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    };
    if (cp >= 0x10000) {
        cp -= 0x10000;
        unit(static_cast<std::uint16_t>(0xD800 + (cp >> 10)));
        unit(static_cast<std::uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        unit(static_cast<std::uint16_t>(cp));
    }
}

}  // namespace

StringCipher StringCipher::FromSettings() {
    const Settings& settings = Settings::Current();
    std::string pass = settings.Get<std::string>("save.passPhrase", "");
    std::string salt = settings.Get<std::string>("save.salt", "");
    // Fails here, before anything is enciphered, so that no save is written under an empty pass
    // phrase or salt.
    if (pass.empty() || salt.empty()) throw CipherError("the settings hold no save.passPhrase and save.salt");
    return StringCipher(std::move(pass), std::move(salt));
}

std::string StringCipher::Utf8ToUtf16Le(std::string_view s) {
    std::string out;
    // An upper bound: a single byte, valid or not, becomes one two-byte unit, and longer sequences
    // grow by less.
    out.reserve(s.size() * 2);
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = kReplacement;
        // The leading bits of the first byte give the sequence length; 0 marks a byte that cannot
        // start one, such as a stray continuation byte.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 1) {
            cp = c;
        } else if (len > 1 && i + len <= s.size()) {
            // Keeps the payload bits of the first byte, four of them for a length of 3. E2 82 AC
            // starts as 0x2, becomes 0x82 and then 0x20AC, the euro sign.
            cp = c & (0xFF >> (len + 1));
            bool ok = true;
            for (std::size_t k = 1; k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + k]);
                if ((cc >> 6) != 0x2) ok = false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            // The smallest code point that really needs each length, indexed by length. C0 AF
            // decodes to 0x2F, below 0x80, so this overlong form is replaced; surrogates and
            // values above 0x10FFFF are treated alike, and the whole sequence yields one
            // replacement.
            static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
            if (!ok) {
                cp = kReplacement;
                len = 1;  // a broken sequence costs only its first byte
            } else if (cp < kMinimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = kReplacement;
            }
        }
        // Guarantees progress on an invalid first byte and on a sequence cut off by the end of the
        // text: a final E2 82 gives two replacement characters, one per byte.
        if (len == 0 || i + len > s.size()) len = 1;
        AppendUtf16(out, cp);
        i += len;
    }
    return out;
}

std::string StringCipher::Utf16LeToUtf8(std::string_view b) {
    std::u32string out;
    // An odd last byte is ignored, as it makes no whole unit.
    std::size_t n = b.size() / 2;
    auto unit = [&](std::size_t k) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[2 * k]) |
                                          (static_cast<unsigned char>(b[2 * k + 1]) << 8));
    };
    for (std::size_t k = 0; k < n; ++k) {
        char32_t u = unit(k);
        // The test of k + 1 comes first, so the unit after the last is never read. D83D followed
        // by DE00 joins to 0x1F600, and the extra ++k skips the second half.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < n && unit(k + 1) >= 0xDC00 && unit(k + 1) <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (unit(k + 1) - 0xDC00);
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form, so it becomes the
            // replacement character.
            u = kReplacement;
        }
        out.push_back(u);
    }
    return EncodeUtf8(out);
}

std::string StringCipher::Base64Encode(std::string_view bytes) {
    std::string out;
    // Four characters for each started group of three bytes: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Missing bytes of the last group count as zero bits and their places are filled with '='.
        // The single byte 0x4D gives the indices 19 and 16, hence "TQ==".
        std::uint32_t v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[v & 63] : '=');
    }
    return out;
}

std::string StringCipher::Base64Decode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    // Decoding is strict: line breaks and spaces are not skipped, and missing padding is refused.
    // Empty text passes and gives no bytes, which Decrypt then rejects.
    if (text.size() % 4 != 0) throw CipherError("not Base64: the length is not a multiple of 4");
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        bool last = i + 4 == text.size();
        int pad = 0;
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            char c = text[i + k];
            // Padding is accepted only in the last two places of the last group. The shift still
            // happens, so the real digits end up at the same bit positions as in a full group.
            if (c == '=' && last && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            int d = value(c);
            // The test of `pad` refuses a digit after '=', as in "TQ=A".
            if (d < 0 || pad > 0) throw CipherError("not Base64: a character outside the alphabet");
            v = (v << 6) | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<char>((v >> 16) & 0xFF));
        // Each '=' stands for one byte fewer: "TQ==" gives only 0x4D.
        if (pad < 2) out.push_back(static_cast<char>((v >> 8) & 0xFF));
        if (pad < 1) out.push_back(static_cast<char>(v & 0xFF));
    }
    return out;
}

// Derives 48 bytes in one run, the first 32 for the key and the next 16 for the IV; this order is
// fixed by the existing saves. The array sizes in the signature are not enforced by the language,
// so callers must pass buffers of these lengths.
void StringCipher::DeriveKey(unsigned char key[kKeyBytes], unsigned char iv[kIvBytes]) const {
    InitOpenSsl();
    std::array<unsigned char, kKeyBytes + kIvBytes> material{};
    if (PKCS5_PBKDF2_HMAC_SHA1(_passPhrase.data(), static_cast<int>(_passPhrase.size()),
                               reinterpret_cast<const unsigned char*>(_salt.data()), static_cast<int>(_salt.size()),
                               kIterations, static_cast<int>(material.size()), material.data()) != 1) {
        throw CipherError("the key derivation failed");
    }
    std::copy(material.begin(), material.begin() + kKeyBytes, key);
    std::copy(material.begin() + kKeyBytes, material.end(), iv);
}

std::string StringCipher::Encrypt(std::string_view clearText) const {
    std::string plain = Utf8ToUtf16Le(clearText);
    unsigned char key[kKeyBytes];
    unsigned char iv[kIvBytes];
    DeriveKey(key, iv);
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    // CBC padding adds 1 to 16 bytes, so one extra block is always enough. "Hi" is 4 bytes in
    // UTF-16, padded to 16, and comes out as 24 Base64 characters. Empty text still makes one full
    // block, so a successful result is never "".
    std::string out(plain.size() + kBlockBytes, '\0');
    int written = 0;
    int final = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // The chain stops at the first failure, so a null context is never used, and the final block
    // is placed behind the `written` bytes of the update.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), o + written, &final) != 1) {
        throw CipherError("the encryption failed");
    }
    out.resize(static_cast<std::size_t>(written + final));
    return Base64Encode(out);
}

std::string StringCipher::Decrypt(std::string_view cipherText) const {
    std::string bytes = Base64Decode(cipherText);
    // Padded CBC output is at least one block and always a multiple of 16 bytes, so a truncated
    // save is mostly caught here, before the key derivation.
    if (bytes.empty() || bytes.size() % kBlockBytes != 0) throw CipherError("not a whole number of cipher blocks");
    unsigned char key[kKeyBytes];
    unsigned char iv[kIvBytes];
    DeriveKey(key, iv);
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    std::string out(bytes.size() + kBlockBytes, '\0');
    int written = 0;
    int final = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv) != 1 ||
        EVP_DecryptUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size())) != 1) {
        throw CipherError("the decryption failed");
    }
    // A wrong pass phrase or a damaged last block usually shows up here, because the deciphered
    // end no longer forms valid padding.
    if (EVP_DecryptFinal_ex(ctx.get(), o + written, &final) != 1) throw CipherError("bad padding");
    // Drops the padding and the spare block; otherwise their bytes would be converted to
    // characters at the end of the text.
    out.resize(static_cast<std::size_t>(written + final));
    return Utf16LeToUtf8(out);
}

}  // namespace sv
