/*
 * Drives one skill's row: its number, its StatBar, the "+gain" box, the highlight and the
 * animation of an upgrade. Values come from CarStats and the part's level path, are scaled by the
 * skill's inventory data, and reach the screen at once or through tweens that are kept in fields
 * so a newer call can stop an older one. The number (_shownValue) and the bar's percentages double
 * as the starting points of the next tween. OnSkillUpgrade works from the zones set earlier by
 * SetUpgradeZoneValue and SetCurrentZoneValue, so those must describe the part before the upgrade
 * is announced.
 */
#include "menu/garagescreen/StatRow.h"

#include <cmath>

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "menu/garagescreen/StatBar.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/LocalizedBinders.h"
#include "ui/TouchSwallower.h"
#include "ui/effects/UIEffects.h"

namespace sv {
namespace {

const CarSkillData* SkillData(CarSkillType type) {
    const InventoryData* inventory = InventoryData::instance();
    return inventory ? inventory->GetCarSkillByType(type) : nullptr;
}

// Scales a gain to a fraction of the bar; without inventory or skill data it comes out as 0, which
// leaves the zone hidden.
float GainWidth(CarSkillType type, float gain) {
    const CarSkillData* data = SkillData(type);
    return data ? data->GetNormalizedValue(gain, true) : 0.0f;
}

int GainText(CarSkillType type, float gain) {
    const CarSkillData* data = SkillData(type);
    return data ? data->GetUIFormattedValue(gain) : 0;
}

// Looks only at the car's current tuning config: a part fitted in another config counts as not
// installed.
bool IsInstalledInSelectedConfig(const CarStats& car, const CarTuningPartStats& part) {
    return car.GetCurrentTuningConfig().IsCarTuningPartInstalled(part);
}

TouchSwallower* Blocker() {
    return LoadingAndTouchSwallower::SharedBlocker();
}

}  // namespace

void StatRow::Awake() {
    UpdateSkillLocalization();
    SetHighlighted(false);
}

// The stored tweens call back into this row or its bar, so they are stopped before the row goes
// away.
void StatRow::OnDestroy() {
    KillBarSequence(false);
    KillFlashSequence();
    _updateSkillBarTweener.Kill();
    _updateSkillTextTweener.Kill();
    KillFlexibleHeightTweener(true);
}

void StatRow::UpdateSkillLocalization() {
    const CarSkillData* data = SkillData(skillType);
    if (LocalizedLabel* localized = _skillLocalization.Get(); localized && data)
        localized->SetLocalizedKey(data->keyName);
}

// The running tweens are stopped first because they would go on writing the old skill's values
// over the new ones. The upgrade and current zones are not worked out again here; they need their
// own calls for the new skill.
void StatRow::ChangeSkill(CarSkillType type, CarStats& stats, bool animate) {
    skillType = type;
    KillBarSequence(false);
    KillFlashSequence();
    _updateSkillBarTweener.Kill();
    _updateSkillTextTweener.Kill();
    KillFlexibleHeightTweener(true);
    UpdateSkillLocalization();
    SetValue(&stats, animate);
    SetTextValue(&stats, nullptr, animate);
}

void StatRow::SetValue(CarStats* carStats, bool animate) {
    _updateSkillBarTweener.Kill();
    StatBar* bar = _statBar.Get();
    if (!bar || !carStats) return;
    float target = carStats->GetNormalizedSkillValueByType(skillType);
    if (!animate) {
        bar->SetPercentage(target);
        return;
    }
    Ref<StatBar> barRef(bar);
    // Starts from what the bar holds now, so a tween cut short by a newer one carries on without a
    // jump.
    _updateSkillBarTweener = Tween::Value(*this, bar->percentage(), target, kTweenSeconds, [barRef](float v) {
                                 if (StatBar* b = barRef.Get()) b->SetPercentage(v);
                             }).SetRealTime();
}

void StatRow::SetTextValue(CarStats* carStats, CarTuningPartStats* tuningPart, bool animate) {
    _updateSkillTextTweener.Kill();
    if (!carStats) return;
    int target = carStats->GetUIFormattedSkillValueByType(skillType);
    // An installed part is taken as already counted in the car's value. One that is unlocked but
    // not installed is added as a preview: a car value of 120 and a part giving 8 show 128, while
    // the same part installed shows 120.
    if (tuningPart && tuningPart->IsUnlocked() && !IsInstalledInSelectedConfig(*carStats, *tuningPart)) {
        const CarTuningPartLevelPath* path = tuningPart->GetPath(*carStats);
        if (path && path->IsUsingSkill(skillType)) {
            target += path->GetUIFormattedQuantityWithSkillType(skillType, tuningPart->level);
        }
    }
    if (!animate) {
        WriteValue(target);
        return;
    }
    _updateSkillTextTweener = Tween::Value(*this, float(_shownValue), float(target), kTweenSeconds, [this](float v) {
                                  // The cast drops the fraction, so while counting up from 100 to
                                  // 110 a tween value of 104.9 shows 104, and 110 appears only
                                  // when the tween reaches its end.
                                  WriteValue(int(v));
                              }).SetRealTime();
}

void StatRow::WriteValue(int value) {
    // Remembered even when there is no label, since the next count starts from this number.
    _shownValue = value;
    if (Label* label = _valueLabel.Get()) label->SetText(std::to_string(value));
}

float StatRow::FlexibleHeight() const {
    LayoutElement* element = _layoutElement.Get();
    return element ? element->flexibleHeight : HEIGHT_DEFAULT;
}

void StatRow::SetFlexibleHeight(float height) {
    if (LayoutElement* element = _layoutElement.Get()) element->flexibleHeight = height;
}

// Sets the colours and label scale at once but eases the height. The flash in SetInstalled depends
// on the flag stored here, so a row has to be highlighted before SetInstalled is called for it to
// flash.
void StatRow::SetHighlighted(bool highlighted) {
    _isHighlighted = highlighted;
    if (highlighted) {
        if (UIEffects* effect = _upgradeEffect.Get()) effect->Animate();
    }
    float scale = highlighted ? _highlightedScale : 1.0f;
    if (Image* background = _background.Get()) {
        background->SetColor(highlighted ? _backgroundHighlightedColor : _backgroundNormalColor);
    }
    for (Label* label : {_skillLabel.Get(), _valueLabel.Get()}) {
        if (!label) continue;
        label->SetColor(highlighted ? _labelHighlightedColor : _labelNormalColor);
        label->transform().SetLocalScale(glm::vec3(scale));
    }
    // The height is left where the old tween had brought it, so turning back half way starts from
    // there.
    KillFlexibleHeightTweener(false);
    float current = FlexibleHeight();
    float target = highlighted ? HEIGHT_EXPANDED : HEIGHT_DEFAULT;
    // Time grows with the distance left, which keeps the speed the same: a row half way open takes
    // half the full time to close.
    float seconds = std::abs(current - target) * kHeightSecondsPerShare;
    if (seconds <= 0.0f) {
        SetFlexibleHeight(target);
        return;
    }
    _flexibleHeightTweener =
        Tween::Value(*this, current, target, seconds, [this](float v) { SetFlexibleHeight(v); }).SetRealTime();
}

// Shows what the next level would add to this skill. A core part takes precedence when both parts
// are given, and passing only nulls gives a gain of 0, which is how other methods clear the zone
// and the box.
void StatRow::SetUpgradeZoneValue(CarStats* carStats, CarCorePartStats* corePart, CarTuningPartStats* tuningPart) {
    float gain = 0.0f;
    if (carStats && corePart) {
        const CarCorePartLevelPath* path = corePart->GetPath(*carStats);
        // Both bounds guard the reads of level and level + 1; a part at its top level keeps a gain
        // of 0. With 30 at the present level and 40 at the next, the gain is 10.
        if (path && corePart->level < path->GetMaxLevel() && corePart->level >= 0) {
            const auto& levels = path->levels;
            gain = float(levels[corePart->level + 1].GetQuantityWithSkillType(skillType) -
                         levels[corePart->level].GetQuantityWithSkillType(skillType));
        }
    } else if (carStats && tuningPart && tuningPart->IsUnlocked()) {
        const CarTuningPartLevelPath* path = tuningPart->GetPath(*carStats);
        if (path && tuningPart->level < path->GetMaxLevel() && tuningPart->level >= 0) {
            gain = float(path->GetQuantityWithSkillType(skillType, tuningPart->level + 1) -
                         path->GetQuantityWithSkillType(skillType, tuningPart->level));
        }
    }
    // An older sequence would keep writing its own width and text into the same bar and label.
    KillBarSequence(false);
    float width = GainWidth(skillType, gain);
    int shown = GainText(skillType, gain);
    StatBar* bar = _statBar.Get();
    if (bar) bar->SetEnableUpgradeZone(gain > 0.0f);
    _shownGain = 0;
    // Resets the old width before the tween starts, so the zone grows from nothing and does not
    // flash at its former size.
    if (bar) bar->SetUpgradePercentage(0.0f);
    Ref<StatBar> barRef(bar);
    Ref<Label> gainLabel = _upgradeLabel;
    Sequence sequence = Sequence::Create(*this);
    sequence.Append(Tween::Value(*this, 0.0f, width, kTweenSeconds, [barRef](float v) {
        if (StatBar* b = barRef.Get()) b->SetUpgradePercentage(v);
    }));
    sequence.Join(Tween::Value(*this, 0.0f, float(shown), kTweenSeconds, [this, gainLabel](float v) {
        _shownGain = int(v);
        if (Label* l = gainLabel.Get()) l->SetText("+" + std::to_string(_shownGain));
    }));
    sequence.SetRealTime();
    _barSequence = sequence;
    // The box also needs a formatted gain above 0: a gain too small for the display widens the bar
    // but never shows "+0".
    if (RectTransform* box = _upgradeContainer.Get()) box->gameObject().SetActive(gain > 0.0f && shown > 0);
}

// Shows the part's quantity at its present level, installed or not; StatBar decides from its
// installed flag whether the zone lies inside or beyond the fill. No part, no path or a quantity
// of 0 or less hides it.
void StatRow::SetCurrentZoneValue(CarStats* carStats, CarTuningPartStats* tuningPart) {
    StatBar* bar = _statBar.Get();
    if (!bar) return;
    if (carStats && tuningPart) {
        const CarTuningPartLevelPath* path = tuningPart->GetPath(*carStats);
        int quantity = path ? path->GetQuantityWithSkillType(skillType, tuningPart->level) : 0;
        bar->SetEnableCurrentZone(quantity > 0);
        bar->SetCurrentZonePercentage(quantity > 0 ? GainWidth(skillType, float(quantity)) : 0.0f);
    } else {
        bar->SetEnableCurrentZone(false);
        bar->SetCurrentZonePercentage(0.0f);
    }
}

// Changes only the alpha of the two zone colours and the number, keeping their present tints.
// Calling it with 1 undoes whatever a stopped flash left behind.
void StatRow::SetFlashAlpha(float alpha) {
    if (StatBar* bar = _statBar.Get()) {
        glm::vec4 upgrade = bar->upgradeColor();
        glm::vec4 current = bar->currentZoneColor();
        upgrade.w = alpha;
        current.w = alpha;
        bar->SetUpgradeColor(upgrade);
        bar->SetCurrentZoneColor(current);
    }
    if (Label* label = _valueLabel.Get()) {
        glm::vec4 c = label->GetColor();
        c.w = alpha;
        label->SetColor(c);
    }
}

void StatRow::SetInstalled(bool isInstalled, bool isUnlocked) {
    if (StatBar* bar = _statBar.Get()) bar->SetIsInstalled(isInstalled);
    // A flash stopped half way would leave the zones and the number dimmed.
    if (_flashSequence.IsActive()) {
        KillFlashSequence();
        SetFlashAlpha(1.0f);
    }
    // The flash marks a part that could be fitted, so it runs only on a highlighted row with an
    // unlocked part that is not installed. It waits, dips from full to half alpha and back, and
    // repeats until it is killed.
    if (isInstalled || !isUnlocked || !_isHighlighted) return;
    Sequence flash = Sequence::Create(*this);
    flash.AppendInterval(kFlashWaitSeconds);
    flash.Append(Tween::Value(*this, 1.0f, 0.5f, kFlashHalfSeconds, [this](float v) { SetFlashAlpha(v); }));
    flash.Append(Tween::Value(*this, 0.5f, 1.0f, kFlashHalfSeconds, [this](float v) { SetFlashAlpha(v); }));
    flash.SetLoops(-1);
    flash.SetRealTime();
    _flashSequence = flash;
}

// Plays the upgrade from the zones still on the bar, then rebuilds the row from the car's stats.
// Core wins when both arguments are given for finding the car; without a car or a bar nothing
// happens, and the finish event is not raised either.
void StatRow::OnSkillUpgrade(const CarCorePartStatsUpgrade* core, const CarTuningPartStatsUpgrade* tuning) {
    CarStats* car = core ? core->carStats : (tuning ? tuning->carStats : nullptr);
    StatBar* bar = _statBar.Get();
    if (!car || !bar) return;
    // Finishes the growing gain zone instead of just stopping it, so that the width read below is
    // the full gain and not a part of it.
    KillBarSequence(true);
    int target = car->GetUIFormattedSkillValueByType(skillType);
    float c = bar->currentZonePercentage();
    float u = bar->upgradePercentage();
    float p = bar->percentage();
    CarTuningPartStats* tuningPart = tuning ? tuning->carTuningPartStats : nullptr;
    if (tuningPart) {
        bool installed = IsInstalledInSelectedConfig(*car, *tuningPart);
        // While the animation is on, StatBar no longer takes the installed share off the fill, so
        // it is taken off here. With the default fill range, p = 0.5, c = 0.1 and u = 0.05 put the
        // fill at 0.4 and the current zone from 0.4 to 0.55.
        if (installed) bar->SetPercentage(p - c);
        bar->SetAnimatePercentage(p + c + u);
        bar->SetCurrentZonePercentage(c + u);
        // The number must go on including a part that is only previewed, as in SetTextValue, or it
        // would drop during the count.
        if (!installed) {
            if (const CarTuningPartLevelPath* path = tuningPart->GetPath(*car)) {
                target += path->GetUIFormattedQuantityWithSkillType(skillType, tuningPart->level);
            }
        }
    } else {
        bar->SetAnimatePercentage(p + u);
        bar->SetPercentage(p + u);
    }
    bool hadFlash = _flashSequence.IsActive();
    if (hadFlash) {
        // Back to its start, held until the animation ends, so it plays again from full alpha.
        _flashSequence.Restart();
        _flashSequence.Pause();
        SetFlashAlpha(1.0f);
    }
    bar->SetEnableUpgradeZone(false);
    RectTransform* box = _upgradeContainer.Get();
    if (box) box->gameObject().SetActive(false);

    TouchSwallower* blocker = Blocker();
    // Touches stay off until the completion callback enables them again with this same row as the
    // key; the two calls must stay paired.
    if (blocker) blocker->DisableTouches(*this);
    bar->SetAnimateEnabled(true);
    glm::vec4 rememberedColor = bar->animateColor();

    // The gain box lifts off and fades while the bar's new part glows out.
    Ref<GameObject> copy;
    if (box) {
        // A clone does the flying, so the real box can stay hidden in its place, ready for the
        // next gain. It is moved to the box's position because it gets this row as its parent.
        GameObject& clone = GameObject::Instantiate(box->gameObject(), &transform());
        clone.SetActive(true);
        clone.transform().SetPosition(box->Position());
        // The fade needs a CanvasGroup to act on, so one is added when the box has none.
        if (!clone.GetComponent<CanvasGroup>()) clone.AddComponent<CanvasGroup>();
        copy = Ref<GameObject>(&clone);
    }
    Ref<StatBar> barRef(bar);
    Sequence sequence = Sequence::Create(*this);
    sequence.Append(Tween::Value(*this, 1.0f, 0.0f, kUpgradeSeconds, [barRef, rememberedColor](float a) {
        if (StatBar* b = barRef.Get()) b->SetAnimateColor({rememberedColor.x, rememberedColor.y, rememberedColor.z, a});
    }));
    sequence.Join(Tween::Value(*this, float(_shownValue), float(target), kUpgradeSeconds,
                               [this](float v) { WriteValue(int(v)); }));
    if (GameObject* clone = copy.Get()) {
        Ref<CanvasGroup> group(clone->GetComponent<CanvasGroup>());
        glm::vec3 start = clone->transform().Position();
        Ref<Transform> cloneTransform(&clone->transform());
        sequence.Join(Tween::Value(*this, 0.0f, 1.0f, kTweenSeconds, [group, cloneTransform, start](float t) {
            if (CanvasGroup* g = group.Get()) g->alpha = 1.0f - t;
            if (Transform* tr = cloneTransform.Get())
                tr->SetPosition(start + glm::vec3(0.0f, kGainRiseUnits * t, 0.0f));
        }));
    }
    CarCorePartStats* corePart = core ? core->carCorePartStats : nullptr;
    // The callback keeps idents and looks the objects up again when the animation ends, so it does
    // not hold on to the pointers that came with the event.
    std::string coreIdent = corePart ? corePart->carCorePartIdent : std::string();
    std::string tuningIdent = tuningPart ? tuningPart->carTuningPartIdent : std::string();
    std::string carIdent = car->carIdent;
    sequence.SetRealTime();
    sequence.OnComplete([this, copy, barRef, rememberedColor, coreIdent, tuningIdent, carIdent, hadFlash] {
        if (hadFlash) _flashSequence.Play();
        if (GameObject* clone = copy.Get()) GameObject::Destroy(*clone);
        if (StatBar* b = barRef.Get()) {
            b->SetAnimateEnabled(false);
            // The tween took the alpha down to 0; without restoring the colour the next upgrade
            // would remember an invisible one.
            b->SetAnimateColor(rememberedColor);
        }
        if (TouchSwallower* blocker = Blocker()) blocker->EnableTouches(*this);
        CarStats* stats = PlayerStats::instance().GetCarStatsByIdent(carIdent);
        if (stats) {
            CarTuningPartStats* tuned =
                tuningIdent.empty() ? nullptr : stats->GetCarTuningPartStatsWithIdent(tuningIdent);
            // Written without tweens, since the animation has already brought the bar and number
            // close to these values; this settles them on the stats' own figures.
            SetValue(stats, false);
            SetTextValue(stats, tuned, false);
            // A core part goes straight on to show the gain of its next level. A tuning part
            // clears the gain and shows its share at the level it has now.
            if (!coreIdent.empty()) {
                SetUpgradeZoneValue(stats, stats->GetCarCorePartStatsWithIdent(coreIdent), nullptr);
            } else {
                SetUpgradeZoneValue(nullptr, nullptr, nullptr);
                SetCurrentZoneValue(stats, tuned);
            }
        }
        // Raised even when the car can no longer be found, so a listener waiting for the end is
        // still told.
        EventManager::Raise(&EventManager::onStatRowFinishUpgradeAnimation);
    });
}

// The flash goes first, since it would dim the colours again. SetHighlighted comes last and sets
// the label colours anew, easing the height back to its default.
void StatRow::ResetState() {
    KillFlashSequence();
    SetFlashAlpha(1.0f);
    if (StatBar* bar = _statBar.Get()) {
        bar->SetEnableUpgradeZone(false);
        bar->SetEnableCurrentZone(false);
        bar->SetUpgradePercentage(0.0f);
        bar->SetCurrentZonePercentage(0.0f);
        bar->SetIsInstalled(false);
    }
    SetUpgradeZoneValue(nullptr, nullptr, nullptr);
    SetHighlighted(false);
}

// With complete set, a running sequence is brought to its end values before it is dropped;
// otherwise the bar stays as the last step left it.
void StatRow::KillBarSequence(bool complete) {
    if (complete && _barSequence.IsActive()) _barSequence.Complete();
    _barSequence.Kill();
    _barSequence = Tween();
}

void StatRow::KillFlashSequence() {
    _flashSequence.Kill();
    _flashSequence = Tween();
}

// Pass true to return to the default height at once, false when a new tween is to start from the
// present height.
void StatRow::KillFlexibleHeightTweener(bool setToDefault) {
    _flexibleHeightTweener.Kill();
    if (setToDefault) SetFlexibleHeight(HEIGHT_DEFAULT);
}

}  // namespace sv
