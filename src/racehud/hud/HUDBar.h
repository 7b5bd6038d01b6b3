#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Image;

/// A segmented bar gauge (the rpm bar, the boost tank, the boost overlay, the damage bar): a fill and a glow layer,
/// each with its own material whose values carry the cut, the slant, the colour adders and the white end to the
/// bar's shader. The fill's visible share and colour follow the same values.
class HUDBar : public Component {
public:
    Ref<Image> glow;
    Ref<Image> filledBars;
    bool overrideBarColor = false;
    glm::vec4 glowColor{1.0f};
    glm::vec4 filledBarsColor{1.0f};
    float fillStart = 0.0f;       ///< Cut position that stands for 0 %.
    float fillEnd = 1.0f;         ///< Cut position that stands for 100 %.
    float topRightOffset = 0.0f;  ///< Slant of the fill's end.
    glm::vec4 barsFirstColor{1.0f}, barsSecondColor{1.0f}, barsThirdColor{1.0f}, barsFourthColor{1.0f};
    glm::vec4 glowFirstColor{1.0f}, glowSecondColor{1.0f}, glowThirdColor{1.0f}, glowFourthColor{1.0f};
    bool enableColorAdder = false;
    float redAdder = 0.0f, greenAdder = 0.0f, blueAdder = 0.0f, alphaAdder = 0.0f;
    bool enableWhiteEnd = false;
    float whiteThreshold = 0.0f;
    float pureWhiteThreshold = 0.0f;

    float percentage() const { return _percentage; }
    /// Clamps to 0..1 and pushes every value at once.
    void SetPercentage(float value);
    void ParametersUpdated();
    /// 0 at or below 0 %, 1 at or above 100 %, else between `fillStart` and `fillEnd`.
    float GetMappedPercentage() const;
    /// The fill's colour and the glow's for the current share, from the colour stops or the fixed colours.
    glm::vec4 CurrentFillColor() const;
    glm::vec4 CurrentGlowColor() const;
    /// World position of the fill's end.
    glm::vec3 GetBarPositionForCurrentPercentage() const;

    void Start() override;

private:
    void Push(Image& image, glm::vec4 color) const;

    float _percentage = 0.0f;
};

}  // namespace sv
