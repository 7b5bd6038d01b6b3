/*
 * Holds the text cipher to a fixed stored form and checks how it fails. Text enters as UTF-8, is
 * measured and encrypted as UTF-16LE and leaves as Base64, and Decrypt takes the same road back or
 * throws CipherError. The literal ciphertexts depend on the key material in the settings, so
 * changing that material breaks them.
 */
#include "DataTestSupport.h"
#include "data/save/StringCipher.h"

namespace sv {
namespace {

class StringCipherTest : public test::DataTest {};

TEST_F(StringCipherTest, KnownTextsGiveTheStoredForm) {
    StringCipher cipher = StringCipher::FromSettings();
    EXPECT_EQ(cipher.Encrypt(""), "DvUfAaN9FwUi05/1HcxBug==");
    EXPECT_EQ(cipher.Encrypt("{\"name\":\"Zoë 🏁\"}"),
              "qHpuKbtuiSSx8ole5IkK4d4SyM3H07KNO7164EHf6RDPNtKjYkMhgM8ByRa/x1Tb");
    EXPECT_EQ(cipher.Decrypt("qHpuKbtuiSSx8ole5IkK4d4SyM3H07KNO7164EHf6RDPNtKjYkMhgM8ByRa/x1Tb"),
              "{\"name\":\"Zoë 🏁\"}");
}

TEST_F(StringCipherTest, LengthFollowsTheUtf16CodeUnits) {
    StringCipher cipher = StringCipher::FromSettings();
    for (std::string text : {std::string("a"), std::string(7, 'x'), std::string(8, 'y'), std::string("Ωmega 🚗🚗")}) {
        std::size_t units = StringCipher::Utf8ToUtf16Le(text).size() / 2;
        // Padding adds 1 to 16 bytes, so text that already fills a block gains a whole one: 7
        // units are 14 bytes and take 16 (24 characters), 8 units are 16 bytes and take 32 (44
        // characters).
        std::size_t bytes = 16 * (2 * units / 16 + 1);
        std::string stored = cipher.Encrypt(text);
        EXPECT_EQ(stored.size(), 4 * ((bytes + 2) / 3)) << text;
        EXPECT_EQ(cipher.Decrypt(stored), text);
        EXPECT_EQ(cipher.Encrypt(text), stored) << "the same text gives the same stored form";
    }
}

TEST_F(StringCipherTest, DamagedTextIsRefused) {
    StringCipher cipher = StringCipher::FromSettings();
    std::string good = cipher.Encrypt("{\"a\":1}");
    std::string flipped = good;
    // The sixth character from the end lies before the "==", and A or B is still valid Base64, so
    // the length stays right and only the decrypted block is spoilt.
    flipped[good.size() - 6] = flipped[good.size() - 6] == 'A' ? 'B' : 'A';
    EXPECT_THROW(cipher.Decrypt("{\"plain\":\"json\"}"), CipherError);
    EXPECT_THROW(cipher.Decrypt(good.substr(0, good.size() - 4)), CipherError) << "not whole blocks";
    EXPECT_THROW(cipher.Decrypt(flipped), CipherError) << "bad padding";
    EXPECT_THROW(StringCipher("other key", "other salt").Decrypt(good), CipherError);
    EXPECT_THROW(cipher.Decrypt(""), CipherError);
}

TEST_F(StringCipherTest, MalformedUtf8IsReplacedNotRefused) {
    StringCipher cipher = StringCipher::FromSettings();
    std::string text = "bad \xC3 byte";
    EXPECT_EQ(cipher.Decrypt(cipher.Encrypt(text)), "bad \xEF\xBF\xBD byte");
}

TEST_F(StringCipherTest, TheKeyMaterialComesFromTheSettings) {
    Settings::SetCurrent(Settings(nlohmann::json::object()));
    EXPECT_THROW(StringCipher::FromSettings(), CipherError);
}

}  // namespace
}  // namespace sv
