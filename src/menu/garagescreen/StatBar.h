#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class Image;
class RectTransform;

/// What a skill bar draws, worked out from its fields: the end of the fill, and three optional zones with their
/// ends and tints. All are fractions of the bar's width.
struct StatBarInputs {
    float cutRight = 0.0f;  ///< End of the plain fill.
    float topRightOffset = 0.0f;
    bool currentZone = false;
    float currentZonePercentage = 0.0f;
    glm::vec4 currentZoneTint{1.0f};
    bool upgradeZone = false;
    float upgradePercentage = 0.0f;
    glm::vec4 upgradeTint{1.0f};
    bool animate = false;
    float animateCutRight = 0.0f;
    glm::vec4 animateTint{1.0f};
};

/// A skill's bar in a stat row: the fill, the selected tuning part's share (current zone), the next level's gain
/// (upgrade zone) and the flash of a just-made upgrade (animate zone). Every property write re-applies the whole
/// set of inputs to the bar's images.
class StatBar : public Component {
public:
    Ref<Image> bar;                  ///< The plain fill, a horizontally filled image.
    Ref<RectTransform> currentZone;  ///< Images spanning their zone; placed by anchors.
    Ref<RectTransform> upgradeZone;
    Ref<RectTransform> animateZone;
    glm::vec4 color{1.0f};
    float fillStart = 0.0f;  ///< The part of the bar over which 0 < percentage < 1 is spread.
    float fillEnd = 1.0f;

    float percentage() const { return _percentage; }
    void SetPercentage(float value);
    bool enableUpgradeZone() const { return _enableUpgradeZone; }
    void SetEnableUpgradeZone(bool value);
    float upgradePercentage() const { return _upgradePercentage; }
    void SetUpgradePercentage(float value);
    glm::vec4 upgradeColor() const { return _upgradeColor; }
    void SetUpgradeColor(glm::vec4 value);
    bool isInstalled() const { return _isInstalled; }
    void SetIsInstalled(bool value);
    bool enableCurrentZone() const { return _enableCurrentZone; }
    void SetEnableCurrentZone(bool value);
    float currentZonePercentage() const { return _currentZonePercentage; }
    void SetCurrentZonePercentage(float value);
    glm::vec4 currentZoneColor() const { return _currentZoneColor; }
    void SetCurrentZoneColor(glm::vec4 value);
    bool animateEnabled() const { return _animateEnabled; }
    void SetAnimateEnabled(bool value);
    float animatePercentage() const { return _animatePercentage; }
    void SetAnimatePercentage(float value);
    glm::vec4 animateColor() const { return _animateColor; }
    void SetAnimateColor(glm::vec4 value);

    /// The fill mapped onto the sprite's fill range: 0 and 1 stay exact.
    float GetMappedPercentage() const;
    StatBarInputs Inputs() const;
    void ParametersUpdated();

    void Start() override;

private:
    float _topRightOffset = 0.0f;
    float _percentage = 0.0f;
    bool _enableUpgradeZone = false;
    float _upgradePercentage = 0.0f;
    glm::vec4 _upgradeColor{1.0f};
    bool _isInstalled = false;
    bool _enableCurrentZone = false;
    float _currentZonePercentage = 0.0f;
    glm::vec4 _currentZoneColor{1.0f};
    bool _animateEnabled = false;
    float _animatePercentage = 0.0f;
    glm::vec4 _animateColor{1.0f};
};

}  // namespace sv
