#pragma once

#include <memory>

#include "content/ui/ArtFolder.h"
#include "content/ui/UiAssets.h"
#include "data/progress/Cups.h"

namespace sv {

/// The race HUD's sprites: the baked art of art/hud/ in the common bundle, with their slices from
/// art/hud/sprites.json.
inline ArtFolder& HudArt() {
    static ArtFolder art("art/hud/", "HUD sprite");
    return art;
}

/// A cup's logo: the interface picture named by the cup's `iconAssetName`; none for a cup that names none.
inline std::shared_ptr<Sprite> CupIcon(const CupData& cup) {
    return cup.iconAssetName.empty() ? nullptr : UiAssets::Get().SpriteNamed(cup.iconAssetName);
}

}  // namespace sv
