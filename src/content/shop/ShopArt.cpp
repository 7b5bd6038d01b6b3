/*
 * Serves shop pictures by name from the common bundle. The constructor only opens the bundle;
 * SpriteNamed decodes a PNG the first time its name is asked for and answers later calls from the
 * cache, which shares ownership of the sprite with the callers.
 */
#include "content/shop/ShopArt.h"

#include "content/ui/Theme.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace sv {

namespace {

constexpr const char* kArtFolder = "art/shop/";

}  // namespace

ShopArt& ShopArt::Get() {
    static ShopArt art;
    return art;
}

ShopArt::ShopArt() {
    _bundle = AssetBundle::Open(Paths::AssetFolder() / "bundles" / "common.bundle");
}

std::shared_ptr<Sprite> ShopArt::SpriteNamed(std::string_view name) {
    std::string key(name);
    if (auto it = _sprites.find(key); it != _sprites.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (_bundle) {
        if (auto bytes = _bundle->ReadBytes(std::string(kArtFolder) + key + ".png")) {
            Bitmap bitmap = Bitmap::Decode(bytes->data(), bytes->size());
            // An undecodable file leaves the sprite null and ends in the same error as a missing
            // one.
            if (!bitmap.IsEmpty()) {
                auto texture = Texture2D::FromBitmap(bitmap, true);
                texture->SetWrapMode(TextureWrap::Clamp);
                texture->SetFilterMode(FilterMode::Trilinear);
                texture->name = key;
                // The region covers the whole bitmap and the border is zero, so these pictures
                // have no slices.
                sprite =
                    Sprite::Region(texture, {0.0f, 0.0f, float(bitmap.width), float(bitmap.height)}, glm::vec4(0.0f));
                sprite->pixelsPerUnit = theme::kSpriteScale;
            }
        }
    }
    if (!sprite) Log::Error("[ShopArt] no shop picture \"{}\"", name);
    // Null is cached as well, so a missing picture is looked up and logged once.
    _sprites[key] = sprite;
    return sprite;
}

}  // namespace sv
