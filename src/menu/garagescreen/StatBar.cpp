/*
 * Turns a skill's percentages into a fill amount and up to three anchored zones on the bar. Each
 * setter stores one value, then ParametersUpdated takes a fresh StatBarInputs from Inputs and lays
 * everything out again, so the setters can be called in any order. The current zone starts where
 * the fill ends and the upgrade zone where the current zone ends, while the animate zone also
 * starts at the fill's end.
 */
#include "menu/garagescreen/StatBar.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sv {
namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

/// Spans a zone image from `from` to `to` (fractions of the bar), hidden when off or empty.
void Span(RectTransform* zone, bool on, float from, float to, glm::vec4 tint) {
    if (!zone) return;
    // Clamping cuts a zone at the bar's end: 0.95 to 1.1 is drawn as 0.95 to 1, and a zone that
    // starts at 1 is hidden.
    from = Clamp01(from);
    to = Clamp01(to);
    bool show = on && to > from;
    if (zone->gameObject().ActiveSelf() != show) zone->gameObject().SetActive(show);
    if (!show) return;
    zone->SetAnchors({from, 0.0f}, {to, 1.0f});
    zone->SetSizeDelta({0.0f, 0.0f});
    zone->SetAnchoredPosition({0.0f, 0.0f});
    if (Image* image = zone->gameObject().GetComponent<Image>()) image->SetColor(tint);
}

}  // namespace

void StatBar::SetPercentage(float value) {
    _percentage = Clamp01(value);
    ParametersUpdated();
}
void StatBar::SetEnableUpgradeZone(bool value) {
    _enableUpgradeZone = value;
    ParametersUpdated();
}
void StatBar::SetUpgradePercentage(float value) {
    _upgradePercentage = Clamp01(value);
    ParametersUpdated();
}
void StatBar::SetUpgradeColor(glm::vec4 value) {
    _upgradeColor = value;
    ParametersUpdated();
}
void StatBar::SetIsInstalled(bool value) {
    _isInstalled = value;
    ParametersUpdated();
}
void StatBar::SetEnableCurrentZone(bool value) {
    _enableCurrentZone = value;
    ParametersUpdated();
}
void StatBar::SetCurrentZonePercentage(float value) {
    _currentZonePercentage = Clamp01(value);
    ParametersUpdated();
}
void StatBar::SetCurrentZoneColor(glm::vec4 value) {
    _currentZoneColor = value;
    ParametersUpdated();
}
void StatBar::SetAnimateEnabled(bool value) {
    _animateEnabled = value;
    ParametersUpdated();
}
// Stored unclamped, as an end position and not a width; Span limits it when drawing, since the sum
// StatRow passes can exceed 1.
void StatBar::SetAnimatePercentage(float value) {
    _animatePercentage = value;
    ParametersUpdated();
}
void StatBar::SetAnimateColor(glm::vec4 value) {
    _animateColor = value;
    ParametersUpdated();
}

// With fillStart 0.1 and fillEnd 0.9, a percentage of 0.25 maps to 0.1 + 0.25 * 0.8 = 0.3.
float StatBar::GetMappedPercentage() const {
    if (_percentage <= 0.0f) return 0.0f;
    if (_percentage >= 1.0f) return 1.0f;
    return fillStart + _percentage * (fillEnd - fillStart);
}

StatBarInputs StatBar::Inputs() const {
    StatBarInputs in;
    // An installed part's share is drawn as its own zone at the end of the fill, so the fill stops short of it.
    float share = (_enableCurrentZone && _isInstalled && !_animateEnabled) ? _currentZonePercentage : 0.0f;
    // With the default fill range, 0.6 and an installed share of 0.1 give a fill to 0.5 and a
    // current zone from 0.5 to 0.6. Not installed, the fill stays at 0.6 and the zone runs from
    // 0.6 to 0.7.
    in.cutRight = GetMappedPercentage() - share;
    in.topRightOffset = _topRightOffset;
    in.currentZone = _enableCurrentZone;
    in.currentZonePercentage = _currentZonePercentage;
    in.currentZoneTint = _currentZoneColor;
    in.upgradeZone = _enableUpgradeZone;
    in.upgradePercentage = _upgradePercentage;
    in.upgradeTint = _upgradeColor;
    in.animate = _animateEnabled;
    in.animateCutRight = _animatePercentage;
    in.animateTint = _animateColor;
    return in;
}

void StatBar::ParametersUpdated() {
    StatBarInputs in = Inputs();
    if (Image* image = bar.Get()) {
        image->type = ImageType::Filled;
        image->fillMethod = FillMethod::Horizontal;
        image->fillOrigin = 0;
        image->SetFillAmount(Clamp01(in.cutRight));
        image->SetColor(color);
    }
    // A share larger than the fill makes the cut negative, so the zones start at 0 at the lowest.
    float end = Clamp01(in.cutRight);
    float zoneEnd = in.currentZone ? end + in.currentZonePercentage : end;
    Span(currentZone.Get(), in.currentZone, end, zoneEnd, in.currentZoneTint);
    Span(upgradeZone.Get(), in.upgradeZone, zoneEnd, zoneEnd + in.upgradePercentage, in.upgradeTint);
    Span(animateZone.Get(), in.animate, end, in.animateCutRight, in.animateTint);
}

void StatBar::Start() {
    ParametersUpdated();
}

}  // namespace sv
