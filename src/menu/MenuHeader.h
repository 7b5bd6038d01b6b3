#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "menu/MenuPanel.h"

namespace sv {

class ButtonCommon;
class CanvasAnimation;
class CanvasGroup;
class RectTransform;
class Transform;

/// The menu's top bar: the panel buttons, the back button, the balances and the profile area.
class MenuHeader : public Component {
public:
    enum class HeaderType { Normal = 0, Garage = 1 };

    std::vector<Ref<MenuPanelButton>> panelButtons;  ///< Filled from `panelButtonsParent` when created.
    Ref<Transform> panelButtonsParent;
    Ref<CanvasGroup> canvasGroup;  ///< Faded out while the car is shown full screen.
    Ref<Transform> currenciesContainer;
    Ref<Transform> tempCurrencySoft;  ///< Lifted above open windows by the window manager.
    Ref<Transform> tempCurrencyHard;
    Ref<ButtonCommon> backButton;
    Ref<CanvasAnimation> backButtonAnimation;
    Ref<RectTransform> playerProfileInfoContainer;

    void SetType(HeaderType /*type*/) {}
    /// No header button shows as selected: the same as SetAllButtonsUnactive.
    void SetActiveButton(MenuPanel::Type type);
    void SetAllButtonsUnactive();
    /// Shows the back button with its appear animation, unless it is shown already.
    void ActivateBackButton();
    void DeactivateBackButton();

    void Awake() override;
};

}  // namespace sv
