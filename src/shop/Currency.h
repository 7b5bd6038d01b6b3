#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "data/economy/Currency.h"
#include "engine/scene/Component.h"
#include "ui/ButtonParts.h"

namespace sv {

class GameObject;
class Label;
class Material;

/// An amount of one currency as rich text: its icon, then the number. As a counter (the header's balances) it
/// follows the player's balance and counts towards each change, faster the further it has to go, with a glow at
/// each change; as a fixed amount (a price on a button) it shows what its owner sets.
class Currency : public Component, public IPriceDisplay {
public:
    /// Counting speed, units per second: this at least, and at most kMaxSpeed for the largest distances.
    static constexpr float kMinSpeed = 500.0f;
    static constexpr float kMaxSpeed = 10000000.0f;

    CurrencyType currencyType = CurrencyType::Soft;
    Ref<Label> _label;
    /// Counter mode when true, fixed-amount mode when false.
    bool isShowingPlayerCurrency = true;
    /// Flashed twice at each change: a template whose CanvasAnimation removes its clone at its end.
    Ref<GameObject> clonableGlow;

    Label* label() const;
    float numberMonospacing() const { return _numberMonospacing; }
    void SetNumberMonospacing(float value);
    float fontSize() const { return _fontSize; }
    void SetFontSize(float value) override;
    float iconScale() const { return _iconScale; }
    void SetIconScale(float value);
    bool autoSize() const { return _autoSize; }
    void SetAutoSize(bool value) override;
    bool useCustomColor() const { return _useCustomColor; }
    void SetUseCustomColor(bool value) override;
    glm::vec4 iconColor() const { return _iconColor; }
    void SetIconColor(glm::vec4 value) override;

    /// Fixed-amount mode only: shows `value`.
    void SetCurrency(const CurrencyValue& value) override;
    void SetLabelMaterial(std::shared_ptr<Material> material, glm::vec4 color) override;
    void OnCurrencyChanged(CurrencyType type, int quantity);
    void UpdateLabel();

    int currentShown() const { return _currentShown; }
    int currentTarget() const { return _currentTarget; }
    /// Units per second at which a distance of `distance` is counted.
    static float CountingSpeed(int distance);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _numberMonospacing = 0.75f;
    float _fontSize = 50.0f;
    float _iconScale = 1.0f;
    bool _autoSize = false;
    bool _useCustomColor = false;
    glm::vec4 _iconColor{1.0f};
    int _currentShown = 0;
    int _currentTarget = 0;
    bool _subscribed = false;
};

}  // namespace sv
