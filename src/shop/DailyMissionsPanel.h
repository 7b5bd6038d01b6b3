#pragma once

#include "engine/scene/Component.h"
#include "shop/ClaimGlow.h"

namespace sv {

class ButtonCommon;
class DailyMission;
class GameObject;
class Image;
class Label;
class RectTransform;

/// One daily mission's row: progress, prize, and the claim button once it is completed.
class DailyMissionInfo : public Component {
public:
    Ref<Image> border;
    Ref<Image> claimBorder;
    Ref<Image> pinkBackground;
    Ref<Image> pistachioBackground;
    Ref<Image> background;
    Ref<Label> comboLabel;
    Ref<Label> percentageLabel;
    Ref<Label> missionLabel;
    Ref<Image> tick;
    Ref<RectTransform> currenciesPrizeRoot;
    Ref<RectTransform> chestPrizeRoot;
    Ref<Image> claimGlow;
    Ref<RectTransform> claimGlowStart;
    Ref<RectTransform> claimGlowEnd;
    Ref<Image> claimExtraGlow;
    Ref<RectTransform> claimButtonCurrenciesPrizeRoot;
    Ref<RectTransform> claimButtonChestPrizeRoot;
    Ref<ButtonCommon> claimButton;
    Ref<GameObject> labelTemplate;
    /// The picture every chest prize shows, whatever the chest.
    static constexpr const char* kChestPrizePicture = "ChestRare";

    /// Shows the mission at that position of the day's list.
    void Populate(int missionIndex);
    DailyMission* Mission() const;
    void Repaint();
    void OnDailyMissionUpdated(DailyMission* mission);
    void OnClaimPressed();
    void StartClaimGlow();
    void StopClaimGlow();

    void Start() override;
    void OnDestroy() override;

private:
    int _missionIndex = -1;
    ClaimGlow _claimGlow;
};

/// The list of the day's missions and the time to the next roll; it also performs the roll when it falls due.
class DailyMissionsPanel : public Component {
public:
    static constexpr int kRollHour = 2;
    static constexpr float kComboRowFlexibleHeight = 1.5f;

    Ref<Label> rollTimer;
    Ref<RectTransform> dailyMissionInfosParent;
    Ref<GameObject> rowTemplate;

    void Populate();
    /// Rolls when due (or always when forced), sets the next roll at 02:00 and saves.
    void RollMissions(bool force);
    void OnDailyMissionsRolled();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace sv
