#pragma once

#include <glm/glm.hpp>

#include "data/car/CarSkill.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class CarCorePartStats;
class CarStats;
class CarTuningPartStats;
class Image;
class Label;
class LayoutElement;
class LocalizedLabel;
class RectTransform;
class StatBar;
class UIEffects;
struct CarCorePartStatsUpgrade;
struct CarTuningPartStatsUpgrade;

/// One line of the garage's skill panel: the skill's name, its value as a number and a bar, and a gain box that
/// previews what the next upgrade adds. It grows while highlighted, flashes the selected tuning part's share while
/// that part could be installed, and plays a short animation after an upgrade.
class StatRow : public Component {
public:
    static constexpr float HEIGHT_DEFAULT = 1.0f;   ///< Flexible height: one share of the layout.
    static constexpr float HEIGHT_EXPANDED = 1.5f;  ///< A highlighted row takes one and a half.
    static constexpr float kTweenSeconds = 0.5f;
    static constexpr float kUpgradeSeconds = 1.0f;
    static constexpr float kFlashWaitSeconds = 0.5f;
    static constexpr float kFlashHalfSeconds = 0.25f;
    static constexpr float kHeightSecondsPerShare = 0.5f;  ///< 0.25 s for a full change of half a share.
    static constexpr float kGainRiseUnits = 20.0f;

    CarSkillType skillType = CarSkillType::Acceleration;
    Ref<Image> _background;
    float _highlightedScale = 1.05f;
    Ref<Label> _skillLabel;
    Ref<Label> _valueLabel;
    Ref<StatBar> _statBar;
    Ref<LocalizedLabel> _skillLocalization;
    Ref<RectTransform> _upgradeContainer;
    Ref<Label> _upgradeLabel;
    Ref<UIEffects> _upgradeEffect;
    Ref<RectTransform> separator;
    Ref<LayoutElement> _layoutElement;
    glm::vec4 _backgroundNormalColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 _backgroundHighlightedColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 _labelNormalColor{1.0f};
    glm::vec4 _labelHighlightedColor{1.0f};

    void ChangeSkill(CarSkillType type, CarStats& stats, bool animate);
    void SetValue(CarStats* carStats, bool animate);
    void SetTextValue(CarStats* carStats, CarTuningPartStats* tuningPart, bool animate);
    void SetHighlighted(bool highlighted);
    void SetUpgradeZoneValue(CarStats* carStats, CarCorePartStats* corePart, CarTuningPartStats* tuningPart);
    void SetCurrentZoneValue(CarStats* carStats, CarTuningPartStats* tuningPart);
    void SetInstalled(bool isInstalled, bool isUnlocked);
    /// Exactly one of the two is given.
    void OnSkillUpgrade(const CarCorePartStatsUpgrade* core, const CarTuningPartStatsUpgrade* tuning);
    void ResetState();
    void UpdateSkillLocalization();

    bool isHighlighted() const { return _isHighlighted; }
    /// The number the value label shows; kept here rather than read back from the label's text.
    int shownValue() const { return _shownValue; }
    int shownGain() const { return _shownGain; }

    void KillBarSequence(bool complete);
    void KillFlashSequence();
    void KillFlexibleHeightTweener(bool setToDefault);

    void Awake() override;
    void OnDestroy() override;

private:
    void WriteValue(int value);
    void SetFlashAlpha(float alpha);
    float FlexibleHeight() const;
    void SetFlexibleHeight(float height);

    bool _isHighlighted = false;
    int _shownValue = 0;
    int _shownGain = 0;
    Tween _barSequence;
    Tween _flashSequence;
    Tween _updateSkillBarTweener;
    Tween _updateSkillTextTweener;
    Tween _flexibleHeightTweener;
};

}  // namespace sv
