#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <glm/glm.hpp>

namespace sv {

class AssetBundle;
struct Sprite;

/// How a picture of an art folder is uploaded.
enum class ArtSides : std::uint8_t {
    /// Padded onto power-of-two sides, so that every picture of the kit samples with one draw state.
    PowerOfTwo,
    /// At its own sides with its own chain of levels, for a large picture that shows alone (a full-screen poster):
    /// 1280 x 720 takes 4.7 MB in the driver where padded to 2048 x 1024 it took 10.7. Its draw state is then the
    /// one of `OwnSidesStandIn`, which a screen that may show it keeps among its hidden graphics for the warm-up.
    Own,
};

/// One folder of the baked SVG art in the common bundle (art/ui/, art/hud/, art/shop/...): its pictures as sprites,
/// loaded on first use and shared while anything shows them, with the nine-slice insets its sprites.json gives,
/// when it has one. The pixels live on the GPU only; a picture nothing shows any more is let go (the race's gauges
/// once the player is back in the menu).
class ArtFolder {
public:
    /// `folder` is the folder inside the bundle with its final slash ("art/shop/"); `what` names its pictures in
    /// error lines ("shop picture").
    ArtFolder(std::string folder, std::string what);

    /// A sprite by its file name without extension; an error is logged and nullptr returned when absent.
    std::shared_ptr<Sprite> SpriteNamed(std::string_view name, ArtSides sides = ArtSides::PowerOfTwo);
    /// A small picture sampled as one loaded with `ArtSides::Own` whose sides are no powers of two: drawn by a
    /// hidden graphic, it has the warm-up make the code that such a picture's first showing would otherwise make,
    /// while the picture itself is not held.
    static std::shared_ptr<Sprite> OwnSidesStandIn();
    /// Whether the folder came with a readable sprites.json.
    bool HasSlices() const { return _hasSlices; }
    /// The common bundle, shared by every folder; nullptr when it could not be opened.
    const std::shared_ptr<AssetBundle>& Bundle() const { return _bundle; }

private:
    void LoadSlices();

    std::string _folder;
    std::string _what;
    std::shared_ptr<AssetBundle> _bundle;
    bool _hasSlices = false;
    std::unordered_map<std::string, glm::vec4> _slices;  ///< Insets in pixels: left, bottom, right, top.
    std::unordered_map<std::string, std::weak_ptr<Sprite>> _sprites;
    std::unordered_set<std::string> _missing;  ///< Reported once.
};

}  // namespace sv
