#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class Label;
class RoadSection;
class Slider;

/// The progress strip: one marker per car along the track, the local car's larger and on top.
class HUDRaceProgression : public Component {
public:
    static constexpr float kLocalHandleScale = 1.25f;

    Ref<Slider> slider;  ///< The template, and the local car's marker.
    glm::vec4 ghostCarColor{1.0f};

    const std::vector<Ref<Slider>>& sliders() const { return _sliders; }

    void Start() override;
    void Update() override;

private:
    std::vector<Ref<Slider>> _sliders;  ///< By player number - 1.
};

/// The local car's completed share of the track, in per cent.
class HUDPercentage : public Component {
public:
    Ref<Label> label;

    int totalTrackLength() const { return _totalTrackLength; }
    /// The per cent run so far; 0 before the car has touched a chunk and on a track of no length.
    int Percentage() const;

    void Start() override;
    void Update() override;

private:
    Ref<Car> _car;
    int _totalTrackLength = 0;  ///< Units.
    int _startSectionOrder = 0;
    int _endSectionOrder = 0;
    /// Units of the counted sections before `_sectionsRunFor`, and whether that section is counted itself.
    mutable Ref<RoadSection> _sectionsRunFor;
    mutable int _sectionsRun = 0;
    mutable bool _sectionsRunHoldsCurrent = false;
};

}  // namespace sv
