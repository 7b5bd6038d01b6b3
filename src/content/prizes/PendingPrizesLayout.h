#pragma once

#include "content/ui/WidgetKit.h"

namespace sv {

class GarageCarPreview;
class MenuPendingPrizesPanel;

/// Builds the pending-prize panel (hidden) over `parent`: the dimmed backdrop, the tap area, the card and summary
/// templates, the prompts and the summary's OK button. The car cards show `viewer`.
MenuPendingPrizesPanel& BuildPendingPrizesPanel(kit::Node parent, GarageCarPreview* viewer);

}  // namespace sv
