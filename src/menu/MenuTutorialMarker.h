#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class Image;
class RectTransform;

/// A pulsing ring over the element to press next, shown only while the menu tutorial is on (fewer than two cars
/// bought and the first cup not played). It follows its target every frame and hides with it.
class MenuTutorialMarker : public Component {
public:
    static constexpr float kPulseSeconds = 2.0f;

    Ref<RectTransform> _centerHere;
    float _scale = 3.0f;  ///< The ring grows to this scale in each pulse.

    /// Makes `recenterHere` the target (none hides the ring) and moves the ring onto its centre.
    void Recenter(RectTransform* recenterHere);
    /// The centre of a rectangle in its own space: its pivot's offset from the middle, in its real size.
    static glm::vec3 LocalCentre(const RectTransform& rect);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Ref<Image> _image;
    std::optional<Sequence> _sequence;
};

/// Breathes its object's scale while the menu tutorial is on; the car list adds it to the button to press.
class MenuTutorialScaler : public Component {
public:
    static constexpr float kBreathSeconds = 0.35f;

    float scale = 1.02f;  ///< The peak scale of each breath.

    void OnEnable() override;
    void OnDisable() override;

private:
    std::optional<Sequence> _sequence;
};

}  // namespace sv
