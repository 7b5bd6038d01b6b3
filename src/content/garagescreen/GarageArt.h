#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "content/ui/ArtFolder.h"

namespace sv {

/// The garage's own pictures (part icons, brand logos, the skill bar, the padlock), baked from art/garagescreen/ into
/// the common bundle.
inline ArtFolder& GarageArt() {
    static ArtFolder art("art/garagescreen/", "garage picture");
    return art;
}

/// The icon of a part by the name the design data gives its picture (a core part's `uiPrefab`, a tuning part's
/// ident); empty for an unknown name.
std::string GaragePartIcon(std::string_view pictureName);

/// The picture of a brand's logo by the design data's logo name ("LogoAurex"); nullptr for an unknown name.
std::shared_ptr<Sprite> GarageBrandLogo(std::string_view logoName);

}  // namespace sv
