#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"

namespace sv {

class MenuPendingPrizesPanel;

/// The prize panel's full-screen touch area: a tap presses the card on show.
class PrizePanelTouchArea : public Component, public IPointerClickHandler {
public:
    Ref<MenuPendingPrizesPanel> panel;
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace sv
