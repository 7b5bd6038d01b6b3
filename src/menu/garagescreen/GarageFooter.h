#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "menu/garagescreen/GarageType.h"

namespace sv {

class CarStats;
class CorePartButton;
class CustomizeButton;
class GraphicMaskAnimator;
class GraphicMaskAnimatorInOutWrapper;
class Notification;
class RectTransform;
class Transform;
class TuningPartButton;

/// The badge of the footer's tuning tab or customise tab: it watches the car's new items of the tab's kind and
/// hides while the garage is in the tab's own mode.
class GarageFooterNotification : public Component {
public:
    Ref<Notification> _notification;
    Ref<Notification> _notification2;  ///< The wheels badge of the customise tab; may be empty.
    GarageType _garageType = GarageType::Tuning;

    void AlphaNotifications(float alpha, float duration);
    /// Points the badges at a car (the footer does this each time the garage opens).
    void SetCar(const std::string& carIdent);

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnCarSelect(const std::string& carIdent);
    void OnGarageTypeChanged(GarageType type);
    bool _forceHiding = false;
};

/// The garage footer: one row of buttons per mode (core parts, tuning slots, customise tabs) and the fading of
/// their badges while the row is swapped.
class GarageFooter : public Component {
public:
    static constexpr float ALPHA_NOTIFICATION_DURATION = 0.15f;  ///< Seconds of an animated badge fade.

    Ref<Transform> buttonsParent;  ///< Its direct children are the footer's buttons.
    Ref<GraphicMaskAnimatorInOutWrapper> buttonLayoutMaskAnimatorInOutWrapper;
    Ref<GraphicMaskAnimatorInOutWrapper> maskAnimatorInOutWrapper;
    Ref<GarageFooterNotification> tuningButtonFooterNotification;
    Ref<GarageFooterNotification> customizeButtonFooterNotification;

    std::vector<Ref<CorePartButton>> corePartButtons;
    std::vector<Ref<TuningPartButton>> tuningPartButtons;
    std::vector<Ref<CustomizeButton>> customizeButtons;

    void ActivateContext(GarageType garageType);
    void BuildButtonArrays();
    void PopulateButtons(CarStats& stats);
    void AlphaHideNotifications(bool animated);
    void AlphaShowNotifications(bool animated);
    void AlphaNotifications(float alpha, float duration);
    /// The slot's index in `tuningPartButtons`, or -1.
    int IndexOfTuningSlot(const TuningPartButton& slot);

    void Start() override;
    void OnDestroy() override;

private:
    void OnFooterInStart(GraphicMaskAnimator* animator);
    void OnFooterInFinish(GraphicMaskAnimator* animator);
    void OnFooterOutStart(GraphicMaskAnimator* animator);

    std::size_t _usedCorePartButtons = SIZE_MAX;  ///< Buttons beyond the car's core parts stay hidden.
};

/// Fades a badge's canvas group; a badge that is forced hidden goes at once.
void FadeBadge(Notification* badge, float alpha, float duration);

/// Widths of the footer's buttons by the screen's shape: narrow screens give 350 units, 16:9 and wider 450.
class GarageFooterResizerOnAspectRatio : public Component {
public:
    static constexpr float kNarrowAspect = 4.0f / 3.0f;
    static constexpr float kWideAspect = 16.0f / 9.0f;
    static constexpr float kNarrowWidth = 350.0f;
    static constexpr float kWideWidth = 450.0f;
    static constexpr float kConfigsInset = 5.0f;

    Ref<RectTransform> _tuningButton;
    Ref<RectTransform> _customizeButton;
    Ref<RectTransform> _middleButtons;
    Ref<RectTransform> _middleButtonsMaskRectangle;
    Ref<RectTransform> _playButton;
    Ref<RectTransform> _buyButton;
    Ref<RectTransform> _tuningConfigs;
    Ref<RectTransform> _tuningConfigsShortcut;
    /// The row of part buttons, slots or tabs inside the middle mask: shrunk (about its bottom left corner) when its
    /// buttons are wider than the room left between the mode buttons, so that none lies over them.
    Ref<RectTransform> _buttonRow;
    /// The panels beside the middle row, where a selected core part rises above the footer: the skill rows at its
    /// left (pivot top left) and the configuration shortcut's plate at its right (pivot at its right end). Each is
    /// shrunk about its pivot until it stands `kSidePanelClearance` units clear of the row's room.
    Ref<RectTransform> _statsPanel;
    Ref<RectTransform> _tuningConfigsShortcutPlate;
    static constexpr float kSidePanelClearance = 10.0f;

    static float WidthForAspect(float aspect);
    /// The scale that fits a row of buttons `rowWidth` wide into `room` units; never above 1.
    static float RowScale(float rowWidth, float room);
    void LateUpdate() override;
};

}  // namespace sv
