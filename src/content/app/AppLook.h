#pragma once

#include <memory>
#include <string_view>

#include <glm/glm.hpp>

namespace sv {

struct BundleAsset;
class Font;
class Transform;
class Text;

/// The look shared by the splash and the loading canvas.
namespace applook {

inline constexpr glm::vec4 kNavy{0.02f, 0.04f, 0.1f, 1.0f};
inline constexpr glm::vec4 kPanel{0.05f, 0.09f, 0.2f, 0.92f};
inline constexpr glm::vec4 kTeal{0.1f, 0.75f, 0.64f, 1.0f};
inline constexpr glm::vec4 kTealGlow{0.1f, 0.75f, 0.64f, 0.6f};
inline constexpr glm::vec4 kPistachio{0.72f, 0.9f, 0.45f, 1.0f};
inline constexpr glm::vec4 kWhite{0.94f, 0.97f, 1.0f, 1.0f};
inline constexpr float kTitleSize = 190.0f;  ///< Canvas units at the 1920 x 1080 design size.

/// A face of the game by file name ("RobotoCondensed-BoldItalic"); loaded once.
std::shared_ptr<Font> GetFont(std::string_view name);
/// An asset of the common bundle by bare name; nullptr when missing.
std::shared_ptr<BundleAsset> ReadCommonAsset(std::string_view name);

/// A screen-space canvas scaled by height from the design size; returns its root.
Transform& CreateCanvas(std::string_view name, int sortingOrder);
/// The full-screen branded backdrop and the glowing title, under `parent`.
void BuildBackdrop(Transform& parent);
Text& BuildTitle(Transform& parent);

}  // namespace applook
}  // namespace sv
