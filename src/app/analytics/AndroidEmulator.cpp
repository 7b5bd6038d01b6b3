/*
 * Matches the platform's build properties against known emulator patterns, where one matching rule
 * is enough. The check of the running device first asks for the properties and answers false when
 * there are none.
 */
#include "app/analytics/AndroidEmulator.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace sv {

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal would otherwise read past the end of a shorter
    // b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The first rule needs all six of its conditions together; the later ones are mostly single tests.
// A board of QC_Reference_Phone counts unless the maker is Xiaomi in any letter case, so XIAOMI
// does not match that rule.
bool AndroidEmulator::IsEmulator(const BuildProperties& p) {
    return (p.fingerprint.starts_with("google/sdk_gphone_") && p.fingerprint.ends_with(":user/release-keys") &&
            p.manufacturer == "Google" && p.product.starts_with("sdk_gphone_") && p.brand == "google" &&
            p.model.starts_with("sdk_gphone_")) ||
           p.fingerprint.starts_with("generic") || p.fingerprint.starts_with("unknown") ||
           Contains(p.model, "google_sdk") || Contains(p.model, "Emulator") ||
           Contains(p.model, "Android SDK built for x86") ||
           (p.board == "QC_Reference_Phone" && !EqualsIgnoringCase(p.manufacturer, "Xiaomi")) ||
           Contains(p.manufacturer, "Genymotion") || p.host.starts_with("Build") ||
           (p.brand.starts_with("generic") && p.device.starts_with("generic")) || p.product == "google_sdk";
}

std::optional<BuildProperties> AndroidEmulator::ReadBuildProperties() {
    // A desktop build has no such properties.
    return std::nullopt;
}

bool AndroidEmulator::IsEmulator() {
    std::optional<BuildProperties> properties = ReadBuildProperties();
    // The properties are dereferenced only after the test that they exist.
    return properties && IsEmulator(*properties);
}

}  // namespace sv
