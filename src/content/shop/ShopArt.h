#pragma once

#include "content/ui/ArtFolder.h"

namespace sv {

/// The shop's pictures: the baked art of art/shop/ in the common bundle (chests, packs, blueprints, the car of an
/// offer).
inline ArtFolder& ShopArt() {
    static ArtFolder art("art/shop/", "shop picture");
    return art;
}

}  // namespace sv
