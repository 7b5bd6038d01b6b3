#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class AudioClip;
class GameObject;
class Image;
class Label;

/// Counts the race in: "get ready!", then "3", "2", "1" and "GO" a second apart, each with a pop of scale and
/// colour, a radial clock over the numbers and an effect per step. It raises a tick on each of the four steps
/// and starts the race 0.1 s after "GO", then fades out and switches itself off. All in scaled time.
class Countdown : public Component {
public:
    Ref<Label> label;
    std::shared_ptr<AudioClip> audioClipCountdownFull;
    Ref<Image> radialCounter;
    Ref<GameObject> effectsGR;
    Ref<GameObject> effects01;
    Ref<GameObject> effects02;
    Ref<GameObject> effects03;
    Ref<GameObject> effectsGO;
    glm::vec4 animationLabelColorFrom{1.0f};
    glm::vec4 animationLabelColorTo{1.0f};

    static constexpr float kLeadSeconds = 0.5f;
    static constexpr float kStepSeconds = 1.0f;
    static constexpr float kRaceStartDelay = 0.1f;
    static constexpr float kFadeSeconds = 0.3f;

    void StartCountdown();

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Sequence();
    Routine Pop(const char* text, float from, float to, bool holdRest);
    Routine RadialClock();
    Routine StartRaceLater();
};

}  // namespace sv
