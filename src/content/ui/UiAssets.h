#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "content/ui/ArtFolder.h"
#include "engine/text/FontLibrary.h"

namespace sv {

class Material;
class Texture2D;
class SpriteSheet;
struct SdfStyle;
struct Sprite;

/// Icon glyphs of the icon font, as UTF-8.
namespace icons {
inline constexpr const char* kClose = "\uF156";
inline constexpr const char* kSettings = "\uF493";
inline constexpr const char* kTrophy = "\uF538";
inline constexpr const char* kStar = "\uF4CE";
inline constexpr const char* kLock = "\uF33E";
inline constexpr const char* kPlay = "\uF40A";
inline constexpr const char* kPause = "\uF3E4";
inline constexpr const char* kHome = "\uF2DC";
inline constexpr const char* kCart = "\uF110";
inline constexpr const char* kFlag = "\uF23C";
inline constexpr const char* kTimer = "\uF51B";
inline constexpr const char* kCheck = "\uF12C";
inline constexpr const char* kAlert = "\uF028";
inline constexpr const char* kInfo = "\uF2FD";
inline constexpr const char* kBack = "\uF141";
inline constexpr const char* kNext = "\uF142";
inline constexpr const char* kAccount = "\uF004";
inline constexpr const char* kLanguage = "\uF1E7";
inline constexpr const char* kSound = "\uF57E";
inline constexpr const char* kCrown = "\uF1A5";
inline constexpr const char* kGift = "\uF2A1";
inline constexpr const char* kCar = "\uF10B";
inline constexpr const char* kSpeed = "\uF4C5";
inline constexpr const char* kBolt = "\uF241";
inline constexpr const char* kWrench = "\uF5B7";
inline constexpr const char* kQuit = "\uF206";
inline constexpr const char* kMusic = "\uF387";
inline constexpr const char* kBell = "\uF09A";
inline constexpr const char* kCloudUpload = "\uF167";
inline constexpr const char* kPicture = "\uF2F5";  ///< Hills under a sky.
}  // namespace icons

/// The interface's fonts, sprites and materials, loaded once: sprites from the baked SVG art of the common bundle
/// (art/ui/*.svg with their slices in art/ui/sprites.json), fonts from the system's Roboto and icon faces.
class UiAssets {
public:
    /// The assets of the common bundle under Paths::AssetFolder(); loaded on first use.
    static UiAssets& Get();

    /// A sprite by its file name without extension ("panel"); an error is logged and nullptr returned when absent.
    std::shared_ptr<Sprite> SpriteNamed(std::string_view name);
    /// The inline sprites of texts: 0 hard currency, 1 soft, 2 scrap.
    std::shared_ptr<SpriteSheet> InlineSprites();

    std::shared_ptr<Font> HeadingFont();  ///< Bold condensed italic, for titles and buttons.
    std::shared_ptr<Font> BodyFont();     ///< Regular, for running text.
    std::shared_ptr<Font> StrongFont();   ///< Medium, for values and emphasis.
    std::shared_ptr<Font> NumberFont();   ///< Bold condensed, for figures and prices.
    std::shared_ptr<Font> IconFont();

    /// A UI material tinted by `color` ("UI" shader); one per colour.
    std::shared_ptr<Material> UiMaterial(glm::vec4 color);
    /// The same, blending additively (glows).
    std::shared_ptr<Material> AdditiveMaterial(glm::vec4 color);
    /// A text material ("UIText" shader) of a look; one per look name.
    std::shared_ptr<Material> TextMaterial(std::string_view look);
    /// The soft halo drawn behind headings.
    std::shared_ptr<Material> GlowMaterial(glm::vec4 color);

    /// Fills the shared widget materials (UIMaterials) with the theme's shades.
    void InstallWidgetMaterials();

private:
    UiAssets();

    ArtFolder _art;
    FontLibrary _fonts;
    std::unordered_map<std::string, std::shared_ptr<Material>> _materials;
    std::shared_ptr<SpriteSheet> _inline;
};

}  // namespace sv
