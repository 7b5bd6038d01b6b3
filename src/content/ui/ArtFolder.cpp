#include "content/ui/ArtFolder.h"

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

constexpr const char* kSlicesFile = "sprites.json";

/// The common bundle, opened once for every art folder.
const std::shared_ptr<AssetBundle>& CommonBundle() {
    static const std::shared_ptr<AssetBundle> bundle =
        AssetBundle::Open(Paths::AssetFolder() / "bundles" / "common.bundle");
    return bundle;
}

/// Sampling shared by every picture of the folders: clamped at its edges, filtered between its levels.
void SetArtSampling(Texture2D& texture) {
    texture.SetWrapMode(TextureWrap::Clamp);
    texture.SetFilterMode(FilterMode::Trilinear);
}

}  // namespace

ArtFolder::ArtFolder(std::string folder, std::string what)
    : _folder(std::move(folder)), _what(std::move(what)), _bundle(CommonBundle()) {
    LoadSlices();
}

void ArtFolder::LoadSlices() {
    if (!_bundle) return;
    auto text = _bundle->ReadText(_folder + kSlicesFile);
    if (!text) return;
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.contains("sprites") || !j["sprites"].is_object()) {
        Log::Error("[ArtFolder] {}{} needs a \"sprites\" object", _folder, kSlicesFile);
        return;
    }
    for (auto it = j["sprites"].begin(); it != j["sprites"].end(); ++it) {
        const auto& v = it.value();
        if (!v.is_array() || v.size() != 4 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number() ||
            !v[3].is_number()) {
            Log::Error("[ArtFolder] {}{}: \"{}\" needs four insets", _folder, kSlicesFile, it.key());
            continue;
        }
        _slices[it.key()] = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
    }
    _hasSlices = true;
}

std::shared_ptr<Sprite> ArtFolder::OwnSidesStandIn() {
    // Sides of three texels: neither a power of two, and a chain of levels below, as a poster's.
    constexpr int kSide = 3;
    static std::weak_ptr<Sprite> shared;
    if (std::shared_ptr<Sprite> held = shared.lock()) return held;
    const std::vector<std::uint8_t> white(std::size_t(kSide * kSide * 4), 255);
    auto texture = Texture2D::FromPixels(kSide, kSide, white, true);
    SetArtSampling(*texture);
    texture->name = "own-sides stand-in";
    std::shared_ptr<Sprite> sprite = Sprite::Whole(texture);
    sprite->pixelsPerUnit = theme::kSpriteScale;
    shared = sprite;
    return sprite;
}

std::shared_ptr<Sprite> ArtFolder::SpriteNamed(std::string_view name, ArtSides sides) {
    std::string key(name);
    // A picture asked for at other sides is another texture.
    const std::string shared = sides == ArtSides::Own ? key + ":own" : key;
    if (auto it = _sprites.find(shared); it != _sprites.end()) {
        if (std::shared_ptr<Sprite> shown = it->second.lock()) return shown;
    }
    if (_missing.contains(key)) return nullptr;
    std::shared_ptr<Sprite> sprite;
    const std::string path = _folder + key + ".png";
    if (_bundle) {
        // The file's bytes go once decoded, before the picture uploads.
        Bitmap bitmap;
        if (auto bytes = _bundle->ReadBytes(path)) bitmap = Bitmap::Decode(bytes->data(), bytes->size());
        if (!bitmap.IsEmpty()) {
            // On power-of-two sides, every picture samples with one state: the software rasteriser generates
            // code for each mix of power-of-two and other sides a shader samples, some 80 ms at a first draw.
            const glm::vec2 size(float(bitmap.width), float(bitmap.height));
            auto slice = _slices.find(key);
            const glm::vec4 border = slice != _slices.end() ? slice->second : glm::vec4(0.0f);
            const glm::vec4 opaqueInset = Sprite::OpaqueInsetOf(bitmap, {0.0f, 0.0f, size.x, size.y}, border);
            auto texture = sides == ArtSides::Own ? Texture2D::FromBitmap(std::move(bitmap), true)
                                                  : Texture2D::OnPowerOfTwoSides(std::move(bitmap), true);
            SetArtSampling(*texture);
            texture->name = key;
            texture->KeepOnlyOnGpu([bundle = _bundle, path] {
                std::optional<std::vector<std::uint8_t>> again = bundle->ReadBytes(path);
                return again ? Bitmap::Decode(again->data(), again->size()) : Bitmap();
            });
            sprite = Sprite::Region(texture, {0.0f, 0.0f, size.x, size.y}, border);
            sprite->opaqueInset = opaqueInset;
            sprite->pixelsPerUnit = theme::kSpriteScale;
        }
    }
    if (!sprite) {
        Log::Error("[ArtFolder] no {} \"{}\" in {}", _what, name, _folder);
        _missing.insert(key);
        return nullptr;
    }
    _sprites[shared] = sprite;
    return sprite;
}

}  // namespace sv
