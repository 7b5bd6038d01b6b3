#include "content/garagescreen/GarageArt.h"

#include <array>
#include <utility>

namespace sv {
namespace {

/// The picture of each part, by the design data's picture name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kPartIcons{{
    {"UICoreEngine", "part_engine"},
    {"UICoreGearbox", "part_gearbox"},
    {"UICoreNitro", "part_nitro"},
    {"UICoreTyres", "part_tyres"},
    {"UICoreChassis", "part_chassis"},
    {"TuneAirFilter", "part_airfilter"},
    {"TuneSpoiler", "part_spoiler"},
    {"TuneExhaust", "part_exhaust"},
    {"TuneNitroKit", "part_nitrokit"},
    {"TuneRaceECU", "part_ecu"},
}};

}  // namespace

std::string GaragePartIcon(std::string_view pictureName) {
    for (const auto& [name, icon] : kPartIcons) {
        if (name == pictureName) return std::string(icon);
    }
    return {};
}

}  // namespace sv
