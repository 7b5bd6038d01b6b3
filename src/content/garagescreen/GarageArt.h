#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace sv {

class AssetBundle;
struct Sprite;

/// The garage's own pictures (part icons, the skill bar), baked from art/garagescreen/ into the common bundle.
class GarageArt {
public:
    static GarageArt& Get();
    /// A picture by file name without extension; nullptr (and an error in the log) when absent.
    std::shared_ptr<Sprite> SpriteNamed(std::string_view name);
    /// The icon of a part by the name the design data gives its picture (a core part's `uiPrefab`, a tuning
    /// part's ident); empty for an unknown name.
    static std::string IconOfPart(std::string_view pictureName);

private:
    GarageArt();
    std::shared_ptr<AssetBundle> _bundle;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> _sprites;
};

}  // namespace sv
