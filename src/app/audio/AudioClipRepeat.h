#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace sv {

class AudioClip;

/// Plays a clip on the game source every `interval` seconds while enabled.
class AudioClipRepeat : public Component {
public:
    float interval = 1.0f;  ///< Seconds of game time.
    std::shared_ptr<AudioClip> audioClip;

    void Start() override;
    void OnEnable() override;

private:
    Routine Repeat();
    bool _initialized = false;
    RoutineHandle _routine;
};

}  // namespace sv
