#pragma once

#include <optional>
#include <string>

namespace sv {

/// The platform's build properties that tell an emulator from a device.
struct BuildProperties {
    std::string fingerprint;
    std::string manufacturer;
    std::string product;
    std::string brand;
    std::string model;
    std::string board;
    std::string host;
    std::string device;
};

/// Decides whether the game runs on an emulator, from the platform's build properties.
class AndroidEmulator {
public:
    /// The running device; false where the platform has no build properties (a desktop).
    static bool IsEmulator();
    /// The rules, tested in order; every comparison is exact and case-sensitive but the manufacturer's in rule 7.
    static bool IsEmulator(const BuildProperties& properties);
    /// The running device's properties; empty on a platform that has none.
    static std::optional<BuildProperties> ReadBuildProperties();
};

}  // namespace sv
