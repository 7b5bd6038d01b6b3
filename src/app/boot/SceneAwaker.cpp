/*
 * Deactivates the listed objects in Awake and reactivates them from a delayed routine begun in
 * Start; a separate component applies a frame rate.
 */
#include "app/boot/SceneAwaker.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {

void SceneAwaker::Awake() {
    for (const Ref<GameObject>& object : awakeObjects) {
        if (GameObject* go = object.Get()) go->SetActive(false);
    }
}

void SceneAwaker::Start() {
    StartRoutine(AwakeLater());
}

Routine SceneAwaker::AwakeLater() {
    co_await WaitSeconds{delay};
    for (const Ref<GameObject>& object : awakeObjects) {
        // A reference that is empty once the wait ends is skipped.
        if (GameObject* go = object.Get()) go->SetActive(true);
    }
}

void ScreenResolution::Start() {
    Time::SetTargetFrameRate(targetFrameRate);
}

}  // namespace sv
