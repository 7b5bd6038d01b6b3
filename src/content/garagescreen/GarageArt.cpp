#include "content/garagescreen/GarageArt.h"

#include <array>
#include <utility>

#include "content/ui/Theme.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace sv {
namespace {

constexpr const char* kArtFolder = "art/garagescreen/";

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

GarageArt& GarageArt::Get() {
    static GarageArt art;
    return art;
}

GarageArt::GarageArt() {
    _bundle = AssetBundle::Open(Paths::AssetFolder() / "bundles" / "common.bundle");
}

std::string GarageArt::IconOfPart(std::string_view pictureName) {
    for (const auto& [name, icon] : kPartIcons) {
        if (name == pictureName) return std::string(icon);
    }
    return {};
}

std::shared_ptr<Sprite> GarageArt::SpriteNamed(std::string_view name) {
    if (auto it = _sprites.find(name); it != _sprites.end()) return it->second;
    std::string key(name);
    std::shared_ptr<Sprite> sprite;
    if (_bundle) {
        if (auto bytes = _bundle->ReadBytes(std::string(kArtFolder) + key + ".png")) {
            Bitmap bitmap = Bitmap::Decode(bytes->data(), bytes->size());
            if (!bitmap.IsEmpty()) {
                auto texture = Texture2D::FromBitmap(bitmap, true);
                texture->SetWrapMode(TextureWrap::Clamp);
                texture->SetFilterMode(FilterMode::Trilinear);
                texture->name = key;
                sprite =
                    Sprite::Region(texture, {0.0f, 0.0f, float(bitmap.width), float(bitmap.height)}, glm::vec4(0.0f));
                sprite->pixelsPerUnit = theme::kSpriteScale;
            }
        }
    }
    if (!sprite) Log::Error("[GarageArt] no garage picture \"{}\"", name);
    _sprites[key] = sprite;
    return sprite;
}

}  // namespace sv
