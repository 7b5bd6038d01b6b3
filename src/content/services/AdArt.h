#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace sv {

class AssetBundle;
struct Sprite;

/// The ad placeholders' sprites: the baked art of art/ads/ in the common bundle, with their slices from
/// art/ads/sprites.json. Loaded once, on first use.
class AdArt {
public:
    static AdArt& Get();
    /// A sprite by its file name without extension; an error is logged and nullptr returned when absent.
    std::shared_ptr<sv::Sprite> SpriteNamed(std::string_view name);

private:
    AdArt();

    std::shared_ptr<AssetBundle> _bundle;
    std::unordered_map<std::string, glm::vec4> _slices;
    std::unordered_map<std::string, std::shared_ptr<sv::Sprite>> _sprites;
};

}  // namespace sv
