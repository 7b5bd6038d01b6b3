#pragma once

#include "content/ui/ArtFolder.h"

namespace sv {

/// The race HUD's sprites: the baked art of art/hud/ in the common bundle, with their slices from
/// art/hud/sprites.json.
inline ArtFolder& HudArt() {
    static ArtFolder art("art/hud/", "HUD sprite");
    return art;
}

}  // namespace sv
