/*
 * Builds random GUID text and hands out one lasting id per preference key, made and stored on the
 * first request and read back afterwards.
 */
#include "data/save/InstallId.h"

#include <openssl/rand.h>

#include <array>
#include <random>

#include <fmt/format.h>

#include "engine/platform/Preferences.h"

namespace sv {

std::string InstallId::NewGuid() {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1) {
        std::random_device device;
        for (auto& byte : b) byte = static_cast<unsigned char>(device());
    }
    // Only the top bits change: 0xAB becomes 0x4B here, and 0xFF in byte 8 becomes 0xBF.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string hex;
    for (unsigned char c : b) hex += fmt::format("{:02x}", c);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

std::string InstallId::GetOrCreate(const char* key, bool* created) {
    std::string id = PlayerPrefs::GetString(key, "");
    // An empty stored string counts as no identity and is replaced.
    if (created) *created = id.empty();
    if (!id.empty()) return id;
    id = NewGuid();
    PlayerPrefs::SetString(key, id);
    return id;
}

}  // namespace sv
