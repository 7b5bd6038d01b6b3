#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "data/economy/PrizeValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class ButtonCommon;
class CanvasGroup;
class GameObject;
class Label;
class MenuBackgroundCamera;
class PendingPrize;
class RectTransform;
class Transform;

/// The grid of the prizes still to sum up, one small card each, revealed one after the other.
class PendingPrizesSummary : public Component {
public:
    struct Parameters {
        int row01Count = 0;
        int row02Count = 0;
        float width = 0.0f;
        float height = 0.0f;
    };

    Ref<GameObject> cardTemplate;
    float delayBetweenCards = 0.1f;  ///< Seconds.

    /// Rows and cell size for a number of cards in a rectangle: up to four in one row, else two rows, the odd card
    /// in the first.
    static Parameters GetParameters(int numPrizes, glm::vec2 size);
    void Populate(const std::vector<PrizeValue>& prizes);
    void LateUpdate() override;

private:
    void Layout();
};

/// The full-screen panel that presents the queue of won prizes, one card at a time, then a summary of the
/// prizes that remain when there are two or more, and then empties the queue and saves. The queue only presents:
/// prizes were granted when won.
class MenuPendingPrizesPanel : public Component {
public:
    Ref<RectTransform> menuContainer;  ///< Hidden while the panel shows; may be empty.
    Ref<Transform> panel;
    Ref<RectTransform> prizeRoot;
    Ref<GameObject> cardTemplate;
    Ref<GameObject> summaryTemplate;
    Ref<ButtonCommon> okButton;
    Ref<Label> tapToOpenLabel;
    Ref<Label> tapToGetLabel;
    Ref<Label> tapToContinueLabel;
    Ref<CanvasGroup> labelsCanvasGroup;
    Ref<MenuBackgroundCamera> backgroundCamera;  ///< May be empty.
    Ref<RectTransform> flashContainer;

    static constexpr float kPromptFadeSeconds = 0.25f;

    static bool IsOneTimeShow(const PrizeValue& prize);
    static bool ShowTriangleAndBars(const PrizeValue& prize) { return prize.type == PrizeType::LeaguePoints; }

    void Show(std::function<void()> callback);
    void ShowNext();
    void Hide();
    void OnPanelClicked();

    bool IsShowing() const;
    int currentIndex() const { return _currentIndex; }
    PendingPrize* CurrentCard() const;

private:
    static GameObject* MapContainer();
    void ClearPrizeRoot();
    void FadePrompts(float alpha);

    int _currentIndex = -1;
    std::function<void()> _callback;
    bool _cameraEnabled = false;
    bool _blurEnabled = false;
    bool _menuContainerWasActive = true;
    bool _wasMapContainerActive = true;  ///< The menu's background map, which shows behind the prizes.
};

}  // namespace sv
