/*
 * Serves ad sprites by name from the common bundle and keeps them for the life of the process. The
 * constructor opens the bundle and reads the slice table once; SpriteNamed then decodes a PNG on
 * its first request, joins it to its slice border and caches the sprite. Without the bundle each
 * name yields null, and without the table sprites still load but have no border.
 */
#include "content/services/AdArt.h"

#include <nlohmann/json.hpp>

#include "content/ui/Theme.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace sv {

namespace {

constexpr const char* kArtFolder = "art/ads/";

}  // namespace

AdArt& AdArt::Get() {
    static AdArt art;
    return art;
}

AdArt::AdArt() {
    _bundle = AssetBundle::Open(Paths::AssetFolder() / "bundles" / "common.bundle");
    if (!_bundle) return;
    auto text = _bundle->ReadText(std::string(kArtFolder) + "sprites.json");
    if (!text) return;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    // Parsing runs with exceptions off, so broken JSON arrives as a discarded value and has to be
    // caught before its keys are looked at.
    if (j.is_discarded() || !j.contains("sprites") || !j["sprites"].is_object()) {
        Log::Error("[AdArt] {}sprites.json needs a \"sprites\" object", kArtFolder);
        return;
    }
    for (auto it = j["sprites"].begin(); it != j["sprites"].end(); ++it) {
        const auto& v = it.value();
        // A malformed entry costs only its own border; the loop goes on to the others.
        if (!v.is_array() || v.size() != 4) {
            Log::Error("[AdArt] {}sprites.json: \"{}\" needs four insets", kArtFolder, it.key());
            continue;
        }
        _slices[it.key()] = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
}

std::shared_ptr<Sprite> AdArt::SpriteNamed(std::string_view name) {
    std::string key(name);
    if (auto it = _sprites.find(key); it != _sprites.end()) return it->second;
    std::shared_ptr<sv::Sprite> sprite;
    if (_bundle) {
        if (auto bytes = _bundle->ReadBytes(std::string(kArtFolder) + key + ".png")) {
            Bitmap bitmap = Bitmap::Decode(bytes->data(), bytes->size());
            if (!bitmap.IsEmpty()) {
                auto texture = Texture2D::FromBitmap(bitmap, true);
                texture->SetWrapMode(TextureWrap::Clamp);
                texture->SetFilterMode(FilterMode::Trilinear);
                texture->name = key;
                // The count check keeps operator[] from adding an empty entry for a sprite that
                // has no slices.
                glm::vec4 border = _slices.count(key) ? _slices[key] : glm::vec4(0.0f);
                sprite = sv::Sprite::Region(texture, {0.0f, 0.0f, float(bitmap.width), float(bitmap.height)}, border);
                sprite->pixelsPerUnit = theme::kSpriteScale;
            }
        }
    }
    if (!sprite) Log::Error("[AdArt] no ad sprite \"{}\"", name);
    // A failure is stored too: the next request for that name returns null from the cache, with no
    // second read or log line.
    _sprites[key] = sprite;
    return sprite;
}

}  // namespace sv
