/*
 * Turns names from the design data into garage pictures by scanning two fixed tables; an unlisted
 * name comes back as an empty string or a null sprite instead of failing.
 */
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

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kBrandLogos{{
    {"LogoAurex", "logo_aurex"},
    {"LogoBrennic", "logo_brennic"},
    {"LogoCastor", "logo_castor"},
    {"LogoDaleth", "logo_daleth"},
}};

// Returns the first match as a new string, or an empty one on a miss. `table` can be an array of
// any length, which lets both tables share it.
std::string Find(const auto& table, std::string_view key) {
    for (const auto& [name, picture] : table) {
        if (name == key) return std::string(picture);
    }
    return {};
}

}  // namespace

std::string GaragePartIcon(std::string_view pictureName) {
    return Find(kPartIcons, pictureName);
}

std::shared_ptr<Sprite> GarageBrandLogo(std::string_view logoName) {
    // The picture name is checked first, so an unknown logo does not ask the art folder for an
    // empty name.
    const std::string picture = Find(kBrandLogos, logoName);
    return picture.empty() ? nullptr : GarageArt().SpriteNamed(picture);
}

}  // namespace sv
