#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace sv {

class CarSelector;
class GraphicMaskAnimatorInOutWrapper;
class GarageCarPreview;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class Image;
class Label;
class MenuTutorialMarker;
class Notification;
class RectTransform;
class ScrollRect;
struct Sprite;

/// One car of the list: its snapshot, its current and maximum performance rating, a lock icon, a selected
/// background and two badges.
class CarSelectorButton : public Component {
public:
    Ref<GarageCarPreview> carPreview;  ///< Reads the snapshots.
    Ref<CarSelector> carSelector;
    Ref<Image> carSnapshot;
    Ref<Notification> notification;
    Ref<Notification> customizeButtonNotification;
    Ref<Image> renewAnimationRect;
    Ref<Label> performanceLabel;
    Ref<Image> selectedBackground;
    Ref<Image> lockedIcon;
    /// The car's picture when it has no snapshot yet; may be empty.
    std::function<std::shared_ptr<Sprite>(const std::string& carIdent)> defaultSnapshot;

    static constexpr float kUnselectedAlpha = 0.6f;
    static constexpr float kRenewFadeInSeconds = 0.2f;
    static constexpr float kRenewFadeOutSeconds = 1.4f;

    const std::string& carIdent() const { return _carIdent; }

    virtual void SetCarWithIdent(const std::string& carIdent);
    virtual void Renew(bool animated);
    void Populate(const std::string& ident);
    void ChangeStateWithCarIdent(const std::string& selected);
    void OnButtonPressed();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnSnapshotTake(const std::string& ident, Sprite* sprite);
    void OnCarSelect(const std::string& ident);

    std::string _carIdent;
    Tween _renew;
};

/// A hold-to-scroll arrow at one end of the list.
class CarSelectorArrowHandler : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<ScrollRect> scroll;
    bool isLeftArrow = true;
    float scrollUpdateRatio = 1.0f;  ///< Normalised scroll per second.

    bool updatingScroll() const { return _pointersDown > 0; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    int _pointersDown = 0;
};

/// The horizontal list of the player's cars on the garage panel: one button per car, scrolls to a car, makes a car
/// the current one and, when the garage opens, unlocks the cars of the leagues reached and reveals them one by one.
class CarSelector : public Component {
public:
    static constexpr float MOVE_SCROLL_DURATION = 0.5f;   ///< Seconds of the scroll, and the wait before a reveal.
    static constexpr float TOTAL_UNLOCK_DURATION = 2.5f;  ///< Seconds between two reveals.

    Ref<CarSelectorButton> buttonTemplate;
    Ref<ScrollRect> scroll;
    Ref<RectTransform> scrollViewport;
    Ref<RectTransform> scrollContent;
    Ref<HorizontalLayoutGroup> layout;
    Ref<MenuTutorialMarker> _tutorialMarker;  ///< May be absent.

    const std::vector<Ref<CarSelectorButton>>& buttons() const { return _buttons; }

    void CacheResources();
    void RenewCar(const std::string& carIdent, bool animated);
    void RenewAllCars(bool animated);
    void SelectCar(const std::string& ident);
    void MoveScrollToCar(const std::string& carIdent, bool animated);
    void MoveScrollToCurrentCar();
    void PerformUnlockingCars();
    void MoveScrollAndAnimateUnlockForCar(const std::string& ident);
    void Open();
    void Close(std::function<void()> callback);

    /// The scroll position that shows a button: its left edge (less the list's inset) over the scrollable width,
    /// 0 when the content is not wider than the viewport.
    static float ScrollTarget(float buttonX, float buttonWidth, float leftInset, float contentWidth,
                              float viewportWidth);

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    std::vector<Ref<CarSelectorButton>> _buttons;
    /// The mask-animator wrappers under the list when it was made; Open turns them on again before animating.
    std::vector<Ref<GraphicMaskAnimatorInOutWrapper>> _activeWrappersOnAwake;
    Tween _scrollTween;
    Tween _unlockSequence;
};

}  // namespace sv
