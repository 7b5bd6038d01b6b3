/*
 * Hands a tap on the panel to its MenuPendingPrizesPanel and drops it when the reference is empty.
 */
#include "menu/prizes/PrizePanelTouchArea.h"

#include "menu/prizes/MenuPendingPrizesPanel.h"

namespace sv {

void PrizePanelTouchArea::OnPointerClick(PointerEventData&) {
    if (MenuPendingPrizesPanel* p = panel.Get()) p->OnPanelClicked();
}

}  // namespace sv
