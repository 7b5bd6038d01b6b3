#pragma once

#include "content/ui/WidgetKit.h"

namespace sv {

class GameObject;
class GarageCarPreview;
class Transform;
class MenuPendingPrizesPanel;

/// Builds the pending-prize panel (hidden) over `parent`: the dimmed backdrop, the tap area, the card and summary
/// templates, the prompts and the summary's OK button. The car cards show `viewer`.
MenuPendingPrizesPanel& BuildPendingPrizesPanel(kit::Node parent, GarageCarPreview* viewer);
/// One prize card (inactive) under `holder`, as the panel uses it; the car cards show `viewer`, which may be null.
GameObject& BuildPendingPrizeCard(Transform& holder, GarageCarPreview* viewer);

}  // namespace sv
