#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "data/economy/Chests.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class CupsBar;

class ButtonCommon;
class CanvasGroup;
class GameObject;
class Image;
class Label;
class NewChestPanel;
class RectTransform;

/// The key of a slot's unlock timer: "CHEST_SLOT_DATE_TRIGGER_" and the slot's index in two digits.
std::string ChestSlotTriggerKey(int slotIndex);
/// The saved slot at that index, or nullptr.
ChestSlotStats* ChestSlotRecord(int slotIndex);
/// The hard currency that finishes a slot's unlock now: the hours left (or the whole duration while locked) times
/// the catalogue's price per hour, in single precision, rounded up; never below 0.
int ChestSlotUnlockPrice(int slotIndex);

/// One chest slot on screen, drawn from its saved record every frame: empty, locked, unlocking with its
/// countdown, or open. Pressing it starts the unlock, offers to finish it early, or opens the chest.
class ChestSlot : public Component {
public:
    int slotIndex = 0;  ///< Position in the progress's chest slots.
    Ref<NewChestPanel> newChestPanel;

    Ref<Image> background;
    Ref<RectTransform> titleContainer;
    Ref<CanvasGroup> titleCanvasGroup;
    Ref<Label> titleLabel;
    Ref<Image> titleNameBackground;
    Ref<Label> unlockingLabel;
    Ref<RectTransform> chestContainer;
    Ref<ButtonCommon> button;
    Ref<Image> openAdditiveBackground;
    Ref<Image> lockedBackground;
    Ref<Label> lockedLabel;
    Ref<RectTransform> emptyContainer;
    Ref<RectTransform> lockedContainer;
    Ref<RectTransform> unlockingContainer;
    Ref<RectTransform> openContainer;

    static constexpr float kEmptyAlpha = 0.6f;
    static constexpr float kTitleFadeDelay = 0.1f;
    static constexpr float kTitleFadeSeconds = 0.1f;
    /// Seconds of game time after an unlock starts before notification permission is asked for.
    static constexpr float kNotificationPermissionDelay = 5.0f;

    ChestSlotStats* chestSlotStats() const { return ChestSlotRecord(slotIndex); }
    /// Shows the slot's record and redraws it.
    void Bind(int index);
    void OnButtonPressed();
    /// The unlock window's success: the slot opens at once, paid `price` (0 after a video). Ignored when the slot
    /// has meanwhile been emptied.
    void OnUnlockPaid(int price);
    glm::vec2 GetChestContainerSize() const;
    ChestSlotStats::State drawnState() const { return _lastState; }

    void UpdateAllGraphics();
    void UpdateBottomLocked();

    void Awake() override;
    void Update() override;

private:
    void UpdateBackground();
    void UpdateLabel();
    void UpdateChestContainer();
    void UpdateBottom();
    void UpdateTitle();
    void OpenUnlockWindow(bool withVideo);
    Routine AskForNotificationPermission();
    void OpenChest();

    ChestSlotStats::State _lastState = ChestSlotStats::State::Empty;
    bool _drawn = false;
    bool _doingNewAnimation = false;
    bool _titleShown = false;
    glm::vec4 _backgroundColor{1.0f};
    Tween _titleFade;
};

/// Builds one slot per saved record when the menu starts.
class ChestSlotInitializer : public Component {
public:
    Ref<RectTransform> slotsContainer;
    Ref<GameObject> slotTemplate;
    Ref<NewChestPanel> newChestPanel;

    void Start() override;
};

/// The cups chest: counts finished cups towards a chest that opens when the count is full.
class ChestCupsInfo : public Component {
public:
    Ref<RectTransform> unlockContainer;
    Ref<CupsBar> cupsBar;  ///< Cups counted over the cups the chest needs.
    Ref<Label> cupsLabel;
    Ref<Label> unlockCupsLabel;
    Ref<Label> waitLabel;
    Ref<Image> cupsIcon;
    Ref<ButtonCommon> chestCupsButton;

    static constexpr const char* kCupsChestIdent = "ChestCups";

    bool IsFull() const;
    void ChestCupsButtonPressed();

    void Update() override;
};

}  // namespace sv
