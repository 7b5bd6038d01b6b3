#pragma once

#include <utility>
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

/// Keeps the header's panel buttons clear of the groups at either end of the bar: centred on the bar while there is
/// room, else centred in the space left between the groups and shrunk to fit it (narrow screens).
class MenuHeaderRowFitter : public Component {
public:
    static constexpr float kMargin = 12.0f;  ///< Canvas units kept free on each side of the row.

    Ref<RectTransform> row;
    Ref<RectTransform> leftGroup;   ///< Its children count too: buttons are added beside it.
    Ref<RectTransform> rightGroup;  ///< The leftmost element of the right-hand group.

    /// The row's centre (relative to the bar's centre) and scale for a row `width` wide between `leftEdge` and
    /// `rightEdge`.
    static std::pair<float, float> Fit(float width, float leftEdge, float rightEdge);

    void LateUpdate() override;
};

}  // namespace sv
