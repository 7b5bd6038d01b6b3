#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "data/car/CarSkill.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "menu/garagescreen/GarageType.h"

namespace sv {

class CarStats;
class CarTuningPartStats;
class CorePartButton;
class Image;
class Label;
class RectTransform;
class StatRow;
class TuningPartPanelButton;
class VerticalLayoutGroup;
struct CarCorePartStatsUpgrade;
struct Sprite;
struct CarSkillValue;
struct CarTuningPartStatsUpgrade;

/// The garage's column of skill rows: the car's brand and model, and one row per skill that the current mode can
/// change. It follows the garage's events: a selected part highlights its skills and previews its gain, an upgrade
/// animates the rows, and a mode change sweeps a white rectangle over the panel while the rows are swapped.
class StatsPanel : public Component {
public:
    static constexpr float kMaxRowHeight = 100.0f;  ///< Canvas units; no row grows taller.
    static constexpr float kSweepFadeSeconds = 0.25f;
    static constexpr float kSweepUnitsPerSecond = 1000.0f;

    Ref<Image> brandImage;  ///< Hidden for a brand whose logo has no picture.
    /// The picture of a brand's logo by the name the design data gives it; null for an unknown name.
    std::function<std::shared_ptr<Sprite>(std::string_view logo)> logoPicture;
    Ref<Label> brandName;
    Ref<Label> modelName;
    Ref<VerticalLayoutGroup> statsLayout;
    std::vector<Ref<StatRow>> statRows;  ///< Filled from the layout's children when the panel is created.
    glm::vec2 originalSize{0.0f};
    bool isOnUpgradeMode = false;

    void PopulateStatsWithCarStats(CarStats& stats, GarageType type, bool rectangleAnimation,
                                   bool animateBarsAndLabels);
    void ResetState();
    int GetNumEnabledRows() const;
    /// The bottom padding that keeps `numRows` rows of the recorded layout height at most 100 units tall.
    int CalculatePaddingBasedOnNumRowsEnabled(int numRows) const;
    static int PaddingForRows(float layoutHeight, int numRows);
    float GetCurrentHeight() const;
    StatRow* GetEnabledStatRowForSkillType(CarSkillType type) const;
    /// The skills that a mode's rows show, in display order.
    static std::vector<CarSkillType> SkillListFor(const CarStats& stats, GarageType type);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowBrand(CarStats& stats);
    void Refill(CarStats& stats, GarageType type, bool animate);
    void ApplyPadding();
    void OnCarCorePartButtonChange(CorePartButton* button);
    void OnCarCorePartStatsUpgrade(const CarCorePartStatsUpgrade& upgrade, const std::vector<CarSkillValue>& skills);
    void OnTuningPartPanelButtonChange(TuningPartPanelButton* button);
    void OnCarTuningPartStatsUpgrade(const CarTuningPartStatsUpgrade& upgrade,
                                     const std::vector<CarSkillValue>& skills);
    void OnTuningPartInstall(CarStats* car, CarTuningPartStats* part, int slot);
    void OnTuningPartUninstall(CarStats* car, CarTuningPartStats* part, int slot);
    void OnTuningPartEnterUpgradeMode(CarStats* car, CarTuningPartStats* part);
    void OnTuningPartExitUpgradeMode(CarStats* car, CarTuningPartStats* part);
    void ApplyInstall(CarStats* car, CarTuningPartStats* part, bool installed);
};

}  // namespace sv
