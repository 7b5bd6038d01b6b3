/*
 * Serves the interface's sprites, fonts and materials from one shared object. Pictures come from a
 * single folder of the common bundle, fonts from two system folders. Materials are built on first
 * request and kept in one map, under a key that joins a kind with a colour or a look name, so
 * equal requests return the same object. The art folder holds its sprites weakly, while the
 * materials and the inline sheet live as long as the object. InstallWidgetMaterials hands a
 * selection of these materials to the shared widget set.
 */
#include "content/ui/UiAssets.h"

#include "content/ui/Theme.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/text/SdfStyle.h"
#include "engine/ui/Text.h"
#include "ui/UIMaterials.h"

#include <fmt/format.h>

namespace sv {
namespace {

constexpr const char* kRobotoFolder = "/usr/share/fonts/truetype/roboto/unhinted";
constexpr const char* kIconFolder = "/usr/share/fonts/truetype/materialdesignicons-webfont";
constexpr const char* kArtFolder = "art/ui/";
constexpr int kInlineIconPixels = 128;  ///< Each icon of currencies.svg.

// The kind keeps equal colours with different blending apart in the one map. Three decimals are
// written, so colours that agree to that precision share a material: 0.1001 and 0.1004 both become
// 0.100.
std::string ColorKey(const char* kind, glm::vec4 c) {
    return fmt::format("{}:{:.3f},{:.3f},{:.3f},{:.3f}", kind, c.x, c.y, c.z, c.w);
}

}  // namespace

UiAssets& UiAssets::Get() {
    static UiAssets assets;
    return assets;
}

// The art folder reads its slices during its own construction, so they can be checked at once.
// Without a bundle there are no slices either, and the message is held back so as not to blame
// sprites.json.
UiAssets::UiAssets()
    : _art(kArtFolder, "interface sprite"), _fonts({kRobotoFolder, kIconFolder}, AtlasSharing::AllFaces) {
    // Every widget's slices come from here: without them the panels would stretch their corners.
    if (_art.Bundle() && !_art.HasSlices())
        Log::Error("[UiAssets] the common bundle has no {}sprites.json", kArtFolder);
}

// The folder keeps only a weak reference, so the caller must hold the result; once nobody does,
// the next request decodes and uploads the picture again.
std::shared_ptr<Sprite> UiAssets::SpriteNamed(std::string_view name) {
    return _art.SpriteNamed(name);
}

// The sheet is stored before its picture is looked up, so when "currencies" is absent an empty
// sheet is returned, now and on later calls.
std::shared_ptr<SpriteSheet> UiAssets::InlineSprites() {
    if (_inline) return _inline;
    _inline = std::make_shared<SpriteSheet>();
    std::shared_ptr<Sprite> all = SpriteNamed("currencies");
    if (!all) return _inline;
    _inline->texture = std::dynamic_pointer_cast<Texture2D>(all->texture);
    const char* names[] = {"hard", "soft", "scrap"};
    for (int i = 0; i < 3; ++i) {
        // The icons lie side by side in one row, at x = 0, 128 and 256. Texts address the entries
        // by index, so the order of the names must match the order in the picture.
        auto s = Sprite::Region(
            _inline->texture, {float(i * kInlineIconPixels), 0.0f, float(kInlineIconPixels), float(kInlineIconPixels)});
        _inline->entries.push_back({names[i], s, 1.05f, -0.17f});
    }
    return _inline;
}

std::shared_ptr<Font> UiAssets::HeadingFont() {
    return _fonts.Get("RobotoCondensed-BoldItalic");
}
std::shared_ptr<Font> UiAssets::BodyFont() {
    return _fonts.Get("Roboto-Regular");
}
std::shared_ptr<Font> UiAssets::StrongFont() {
    return _fonts.Get("Roboto-Medium");
}
std::shared_ptr<Font> UiAssets::NumberFont() {
    return _fonts.Get("RobotoCondensed-Bold");
}
std::shared_ptr<Font> UiAssets::IconFont() {
    return _fonts.Get("materialdesignicons-webfont");
}

std::shared_ptr<Material> UiAssets::UiMaterial(glm::vec4 color) {
    std::string key = ColorKey("ui", color);
    // The reference stays valid while the map grows. Callers with one colour receive one material,
    // so changing it changes it for all of them.
    auto& slot = _materials[key];
    if (!slot) {
        slot = std::make_shared<Material>(Shader::Find("UI"));
        slot->SetColor(color);
        slot->name = key;
    }
    return slot;
}

std::shared_ptr<Material> UiAssets::AdditiveMaterial(glm::vec4 color) {
    std::string key = ColorKey("add", color);
    auto& slot = _materials[key];
    if (!slot) {
        slot = std::make_shared<Material>(Shader::Find("UI"));
        // This replaces the whole state, so the depth and culling settings have to come after it.
        slot->state = RenderState::Additive();
        slot->state.zTest = CompareFunction::Always;
        slot->state.cull = CullMode::Off;
        slot->SetColor(color);
        slot->name = key;
    }
    return slot;
}

// A name that matches no branch gets the default style, cached under its own key. "heading" sets
// only the outline and keeps the default face colour.
std::shared_ptr<Material> UiAssets::TextMaterial(std::string_view look) {
    std::string key = "text:" + std::string(look);
    auto& slot = _materials[key];
    if (slot) return slot;
    SdfStyle style;
    if (look == "heading") {
        style.outlineWidth = 0.3f;
        style.outlineColor = {0.02f, 0.05f, 0.14f, 0.85f};
    } else if (look == "base") {
        style.faceColor = theme::kTealBright;
    } else if (look == "dark") {
        style.faceColor = theme::kTextOnLight;
    } else if (look == "light") {
        style.faceColor = theme::kTextPrimary;
    } else if (look == "secondary") {
        style.faceColor = theme::kTextSecondary;
    } else if (look == "gold") {
        style.faceColor = theme::kGold;
        style.outlineWidth = 0.3f;
        style.outlineColor = {0.25f, 0.14f, 0.0f, 0.9f};
    }
    slot = Text::CreateMaterial(style);
    slot->name = key;
    return slot;
}

std::shared_ptr<Material> UiAssets::GlowMaterial(glm::vec4 color) {
    std::string key = ColorKey("glow", color);
    auto& slot = _materials[key];
    if (slot) return slot;
    SdfStyle style;
    style.faceColor = color;
    // Wide and soft, yet transparent where the field ends, so that no glyph box shows.
    style.faceDilate = 0.5f;
    style.faceSoftness = 0.4f;
    slot = Text::CreateMaterial(style);
    slot->name = key;
    return slot;
}

void UiAssets::InstallWidgetMaterials() {
    UIMaterials& m = UIMaterials::Current();
    m.materialUIDefaultBase = UiMaterial(theme::kTealBright);
    m.materialUIDefaultDark = UiMaterial(theme::kTextOnLight);
    m.materialUIDefaultLight = UiMaterial(theme::kTextPrimary);
    m.materialUIDefaultWhite = UiMaterial({1, 1, 1, 1});
    m.materialUIAdditiveBase = AdditiveMaterial(theme::kTeal);
    m.materialUIAdditiveWhite = AdditiveMaterial({1, 1, 1, 1});
    m.materialFontTextBase = TextMaterial("base");
    m.materialFontTextLight = TextMaterial("light");
    m.materialFontTextDark = TextMaterial("dark");
    // Shares one material object with the light text above, so a change to either shows in both.
    m.materialFontTextWhite = TextMaterial("light");
}

}  // namespace sv
