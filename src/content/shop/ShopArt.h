#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sv {

class AssetBundle;
struct Sprite;

/// The shop's pictures: the baked art of art/shop/ in the common bundle (chests, packs, blueprints, the car of an
/// offer), loaded once, on first use.
class ShopArt {
public:
    static ShopArt& Get();
    /// A sprite by its file name without extension; an error is logged and nullptr returned when absent.
    std::shared_ptr<Sprite> SpriteNamed(std::string_view name);

private:
    ShopArt();

    std::shared_ptr<AssetBundle> _bundle;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> _sprites;
};

}  // namespace sv
