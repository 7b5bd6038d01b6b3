/*
 * Draws a currency amount as icon and number in one label, in one of two modes chosen by
 * `isShowingPlayerCurrency`. In counter mode Start reads the balance, the change event moves
 * `_currentTarget`, and Update walks `_currentShown` towards it frame by frame. In fixed mode
 * SetCurrency writes the shown amount and Update does nothing. Both modes draw through
 * UpdateLabel, which the style setters also call.
 */
#include "shop/Currency.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/EventManager.h"
#include "data/Rounding.h"
#include "data/economy/CurrencyManager.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/Label.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {

namespace {

constexpr int kGlowCount = 2;
constexpr int kEaseStartDistance = 501;    ///< From here on the speed follows the ease-out curve.
constexpr int kEaseEndDistance = 9999999;  ///< Up to here; beyond it the distance itself is the speed.
constexpr float kPercent = 100.0f;

}  // namespace

Label* Currency::label() const {
    return _label.Get();
}

void Currency::SetNumberMonospacing(float value) {
    _numberMonospacing = value;
    UpdateLabel();
}

void Currency::SetFontSize(float value) {
    _fontSize = value;
    UpdateLabel();
}

void Currency::SetIconScale(float value) {
    _iconScale = value;
    UpdateLabel();
}

void Currency::SetAutoSize(bool value) {
    _autoSize = value;
    UpdateLabel();
}

void Currency::SetUseCustomColor(bool value) {
    _useCustomColor = value;
    UpdateLabel();
}

void Currency::SetIconColor(glm::vec4 value) {
    _iconColor = value;
    UpdateLabel();
}

void Currency::SetCurrency(const CurrencyValue& value) {
    // A counter's amount comes from the balance alone, so a fixed amount is ignored here.
    if (isShowingPlayerCurrency) return;
    currencyType = value.currencyType;
    _currentShown = value.quantity;
    UpdateLabel();
}

void Currency::SetLabelMaterial(std::shared_ptr<Material> material, glm::vec4 color) {
    Label* text = _label.Get();
    if (!text) return;
    text->SetTextMaterial(std::move(material));
    text->SetColor(color);
}

void Currency::UpdateLabel() {
    Label* text = _label.Get();
    if (!text) return;
    text->SetFontSize(_fontSize);
    text->SetAutoSize(_autoSize);
    const glm::vec4 icon = _useCustomColor ? _iconColor : CurrencyValue::DefaultColorFromType(currencyType);
    // The text takes the icon size as a whole percentage: a scale of 0.75 becomes 75.
    const int iconSize = RoundToInt(static_cast<double>(_iconScale) * kPercent);
    text->SetText(CurrencyValue::AsText(CurrencyFormat::Spaced, currencyType, _currentShown, icon, true, iconSize,
                                        CurrencyValue::VOffset{}));
}

// Distances up to 500 give kMinSpeed. Within the eased range the speed rises steeply at first: a
// distance of 1,000,500 gives u of about 0.1, eased of about 0.5, and so roughly 5,000,000 units
// per second.
float Currency::CountingSpeed(int distance) {
    const float d = static_cast<float>(distance);
    if (distance < kEaseStartDistance || distance > kEaseEndDistance) return std::max(kMinSpeed, d);
    const float u = (d - kMinSpeed) / (kMaxSpeed - kMinSpeed);
    const float eased = u >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * u);
    return kMinSpeed + (kMaxSpeed - kMinSpeed) * eased;
}

void Currency::Start() {
    if (!isShowingPlayerCurrency) return;
    // Shown and target start equal, so the counter opens on the balance without counting up to it.
    _currentShown = _currentTarget = CurrencyManager::GetCurrency(currencyType);
    UpdateLabel();
    EventManager::Subscribe(&EventManager::onCurrencyChanged, this, &Currency::OnCurrencyChanged);
    _subscribed = true;
}

void Currency::OnDestroy() {
    // Only counter mode subscribes in Start, so the flag keeps this call paired with it.
    if (_subscribed) EventManager::Unsubscribe(&EventManager::onCurrencyChanged, this, &Currency::OnCurrencyChanged);
}

void Currency::OnCurrencyChanged(CurrencyType type, int quantity) {
    if (type != currencyType) return;
    // `quantity` is the change, not the new balance. It is added to the target, so changes that
    // arrive during a count add up.
    _currentTarget = SaturatingAdd(_currentTarget, quantity);
    GameObject* glow = clonableGlow.Get();
    if (!glow) return;
    for (int i = 0; i < kGlowCount; ++i) {
        GameObject& clone = GameObject::Instantiate(*glow, &transform());
        clone.SetActive(true);
        if (CanvasAnimation* animation = clone.GetComponent<CanvasAnimation>()) animation->Play();
    }
}

void Currency::Update() {
    if (!isShowingPlayerCurrency) return;
    // The subtraction is done in 64 bits because two ints of opposite sign can lie further apart
    // than an int holds.
    const long long distance = std::llabs(static_cast<long long>(_currentTarget) - _currentShown);
    const float speed = CountingSpeed(static_cast<int>(std::min<long long>(distance, INT32_MAX)));
    const double step = static_cast<double>(speed) * Time::DeltaTime();
    double moved = static_cast<double>(_currentShown);
    if (_currentTarget > _currentShown) {
        // The step is capped at the target, so a long frame cannot overshoot and make the number
        // swing back.
        moved = std::min(moved + step, static_cast<double>(_currentTarget));
    } else if (_currentTarget < _currentShown) {
        moved = std::max(moved - step, static_cast<double>(_currentTarget));
    }
    _currentShown = static_cast<int>(std::trunc(moved));
    UpdateLabel();
}

}  // namespace sv
