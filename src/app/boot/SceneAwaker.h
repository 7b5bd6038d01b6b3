#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class GameObject;

/// Holds scene objects back for a while after the scene is made: they are deactivated when this is created and
/// activated again `delay` seconds of game time after it starts.
class SceneAwaker : public Component {
public:
    float delay = 0.0f;  ///< Seconds of scaled time.
    std::vector<Ref<GameObject>> awakeObjects;

    void Awake() override;
    void Start() override;

private:
    Routine AwakeLater();
};

/// Sets the target frame rate when its scene starts.
class ScreenResolution : public Component {
public:
    int width = 1280;  ///< Kept for the scenes that set it; only the frame rate is applied.
    int height = 800;
    int targetFrameRate = 30;  ///< Frames per second.

    void Start() override;
};

}  // namespace sv
