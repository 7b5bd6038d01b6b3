#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class ButtonCommon;
class CarStats;
class CarTuningPartStats;
class GarageFooter;
class GraphicMaskAnimator;
class GraphicMaskAnimatorInOutWrapper;
class Label;
class RectTransform;
class Transform;
class TuningPanel;
class TuningPartConfigButton;
class TuningPartPanelButton;
class UIEffects;
struct CarSkillValue;
struct CarTuningPartStatsUpgrade;

/// The tuning mode's panel of the selected part: its name and description, a copy of its list entry, one line per
/// skill gain of its current level, the install button and the upgrade controls (blueprints plus currency, or a
/// watched video while the offer allows).
class TuningPartDescriptionPanel : public Component {
public:
    static constexpr float kSkillLineSize = 40.0f;
    static constexpr int kVideoLevelLimit = 5;

    Ref<Label> preinfoLabel;
    Ref<Transform> info;
    Ref<GraphicMaskAnimatorInOutWrapper> graphicMaskAnimatorInOutWrapper;
    Ref<GraphicMaskAnimatorInOutWrapper> refreshGraphicMaskAnimatorInOutWrapper;
    Ref<TuningPanel> _tuningPanel;
    Ref<Label> title;
    Ref<TuningPartPanelButton> _tuningPart;
    Ref<Label> descriptionLabel;
    Ref<UIEffects> videoButtonEffects;
    Ref<ButtonCommon> preupgradeButton;
    Ref<Transform> upgradeButtonsLayout;
    Ref<Transform> videoButton;
    Ref<ButtonCommon> upgradeButton;
    Ref<ButtonCommon> equipButton;
    Ref<Transform> descriptionAndSkillsLayout;
    Ref<Label> labelTemplate;
    Ref<TuningPartPanelButton> lastButton;

    void TuningPanelOpen();
    void TuningPanelClose();
    void ResetToDefault();
    void OnTuningPartPanelButtonPressed(TuningPartPanelButton* entry);
    void Populate(bool isFromUpgrade);
    void RecalculateActiveObjectsOnNonUpgradeMode(bool resetToDefault, bool isFromUpgrade);
    void EnterUpgradeMode();
    void ExitUpgradeMode(bool resetToDefault, bool isFromUpgrade);
    void OnPreupgradeButtonPressed();
    void OnUpgradeButtonPressed();
    void OnVideoButtonPressed();
    void OnEquipButtonPressed();
    void SetInstallButtonText(bool partIsInstalled);
    /// The part can be upgraded here: below its last level with the blueprints its level needs.
    static bool CanUpgradeHere(CarStats& car, CarTuningPartStats& part);
    bool availableAds() const { return _availableAds; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnCarTuningPartStatsUpgrade(const CarTuningPartStatsUpgrade& upgrade,
                                     const std::vector<CarSkillValue>& skills);
    void OnStatRowFinishUpgradeAnimation();
    void OnTuningPartInstall(CarStats* car, CarTuningPartStats* part, int slot);
    void OnTuningPartUninstall(CarStats* car, CarTuningPartStats* part, int slot);
    void OnTuningPartConfigButtonChange(TuningPartConfigButton* button);
    void InCallback(GraphicMaskAnimator* animator);
    void OutCallback(GraphicMaskAnimator* animator);
    void OnRefreshOut(GraphicMaskAnimator* animator);
    void OnReleaseTouches(GraphicMaskAnimator* animator);
    CarStats* SelectedCar() const;
    CarTuningPartStats* SelectedPart() const;

    bool _hasBeenStarted = false;
    bool _availableAds = true;
};

/// One of the footer's three tuning slots: the part installed in that slot of the selected configuration.
class TuningPartButton : public Component {
public:
    enum class Type : int { Locked = 0, Empty = 1, Installed = 2 };

    Ref<Transform> locked;
    Ref<Transform> empty;
    Ref<Transform> installed;
    Ref<GarageFooter> garageFooter;
    Ref<TuningPanel> tuningPanel;
    Ref<Label> title;
    Ref<Transform> partPictureParent;
    Ref<Label> levelLabel;
    CarTuningPartStats* installedPart = nullptr;

    Type type() const { return _type; }
    void SetType(Type type);
    void ParametersUpdated();
    void Populate(CarStats& stats, const std::string& ident);
    void OnButtonPressed();

    void Start() override;
    void OnDestroy() override;

private:
    void OnTuningPartInstall(CarStats* car, CarTuningPartStats* part, int slot);
    void OnTuningPartUninstall(CarStats* car, CarTuningPartStats* part, int slot);
    Type _type = Type::Empty;
};

}  // namespace sv
