#pragma once

#include "content/ui/ArtFolder.h"

namespace sv {

/// The ad placeholders' sprites: the baked art of art/ads/ in the common bundle, with their slices from
/// art/ads/sprites.json.
inline ArtFolder& AdArt() {
    static ArtFolder art("art/ads/", "ad sprite");
    return art;
}

}  // namespace sv
