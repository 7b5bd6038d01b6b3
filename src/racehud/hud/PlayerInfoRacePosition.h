#pragma once

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class Label;
class Transform;

/// Two colours down a text: top and bottom.
struct TextGradient {
    glm::vec4 top{1.0f};
    glm::vec4 bottom{1.0f};
};

/// A car's live race position as a number with its ordinal suffix, coloured by place; it flips when the position
/// changes. The billboards hold one; a HUD widget can hold one bound to the local car.
class PlayerInfoRacePosition : public Component {
public:
    /// Sizes and colours of one place (1st, 2nd, 3rd, and 4th or worse).
    struct PlaceStyle {
        int sizeLabel = 120;
        int sizeSuffixLabel = 120;
        TextGradient gradientText;
        TextGradient gradientGlow;
    };

    static constexpr float kFlipHalfSeconds = 0.2f;  ///< Scaled time of each half of the flip.

    Ref<Label> label;
    Ref<Transform> root;  ///< The part that flips.
    bool setAutoLocalPlayer = false;
    std::array<PlaceStyle, 4> places{};

    void SetCar(Car* car);
    Car* car() const;
    void UpdateInfo();
    bool isAnimating() const { return _animating; }
    int lastRacePosition() const { return _lastRacePosition; }

    /// The badge text of a place with the given sizes.
    static std::string FormatPosition(int position, int sizeLabel, int sizeSuffixLabel);

    void OnEnable() override;
    void LateUpdate() override;

private:
    Routine Flip();

    Ref<Car> _car;
    int _lastRacePosition = -1;
    bool _animating = false;
};

}  // namespace sv
