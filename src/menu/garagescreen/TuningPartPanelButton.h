#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class CarStats;
class CarTuningPartStats;
class Image;
class Label;
class Notification;
class RectTransform;
class TuningPartConfigButton;
struct CarSkillValue;
struct CarTuningPartData;
struct CarTuningPartLevelPath;
struct CarTuningPartStatsUpgrade;
struct RarityData;

/// One entry of the tuning parts list (and the copy of it inside the description panel): the part's picture,
/// level, blueprints, lock and installed marks. The first tap selects it; a second tap installs or removes it.
class TuningPartPanelButton : public Component {
public:
    static constexpr float kBlueprintsCountSize = 150.0f;  ///< Per cent of the caption's size.

    Ref<RectTransform> partContainer;
    Ref<RectTransform> installed;  ///< May be empty (the description copy has none).
    Ref<Image> darkener;
    Ref<Image> locked;
    Ref<Label> level;
    Ref<Label> levelNumber;
    Ref<Label> blueprints;
    Ref<Label> title;       ///< The part's name; may be empty.
    Ref<Image> rarityEdge;  ///< Tinted by the part's rarity; may be empty.
    Ref<Notification> notification;

    bool isActiveButton = false;
    bool isDescription = false;
    CarStats* carStats = nullptr;
    CarTuningPartStats* tuningPartStats = nullptr;
    const CarTuningPartLevelPath* tuningPartLevelPath = nullptr;
    const CarTuningPartData* tuningPartData = nullptr;
    const RarityData* rarityData = nullptr;

    void Populate(CarStats& stats, const std::string& ident);
    void OnButtonPressed();
    void OnTuningPartPanelButtonChange(TuningPartPanelButton* selected);

    void Start() override;
    void OnDestroy() override;

private:
    void ShowInstalled(bool show);
    bool IsInstalledInSelectedConfig() const;
    void OnTuningPartInstall(CarStats* car, CarTuningPartStats* part, int slot);
    void OnTuningPartUninstall(CarStats* car, CarTuningPartStats* part, int slot);
    void OnCarTuningPartStatsUpgrade(const CarTuningPartStatsUpgrade& upgrade,
                                     const std::vector<CarSkillValue>& skills);
    void OnTuningPartConfigButtonChange(TuningPartConfigButton* button);
};

/// The list of the current car's tuning parts, in their design order.
class TuningPartsPanel : public Component {
public:
    Ref<TuningPartPanelButton> _buttonTemplate;
    std::vector<Ref<TuningPartPanelButton>> buttons;

    void PopulateButtons(CarStats& carStats);
    void ProgrammaticallyButtonPressed(const std::string& ident);
    void ResetToDefault();
};

}  // namespace sv
