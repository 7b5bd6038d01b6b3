#pragma once

#include <memory>

#include "content/ui/ArtFolder.h"
#include "data/progress/Cups.h"

namespace sv {

/// The race HUD's sprites: the baked art of art/hud/ in the common bundle, with their slices from
/// art/hud/sprites.json.
inline ArtFolder& HudArt() {
    static ArtFolder art("art/hud/", "HUD sprite");
    return art;
}

/// A cup's logo: the picture of art/cups/ named by the cup's `iconAssetName`; none for a cup that names none.
inline std::shared_ptr<Sprite> CupIcon(const CupData& cup) {
    static ArtFolder art("art/cups/", "cup icon");
    return cup.iconAssetName.empty() ? nullptr : art.SpriteNamed(cup.iconAssetName);
}

}  // namespace sv
