#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace sv {

class AudioClip;
class AudioSource;

/// A start clip, then a loop, on one source while enabled; the end clip when disabled (the car's spoiler).
class AudioSourceLoop : public Component {
public:
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> audioClipStart;
    std::shared_ptr<AudioClip> audioClipLoop;
    std::shared_ptr<AudioClip> audioClipEnd;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Play();
    RoutineHandle _routine;
};

}  // namespace sv
