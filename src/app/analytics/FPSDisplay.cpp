/*
 * Counts updates and, once the interval has passed, divides them by the time that really elapsed,
 * while keeping a single live instance.
 */
#include "app/analytics/FPSDisplay.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {

Ref<FPSDisplay> FPSDisplay::instance;

void FPSDisplay::Awake() {
    // A second copy destroys its own game object and leaves the first in place.
    if (instance && instance.Get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<FPSDisplay>(this);
}

void FPSDisplay::OnDestroy() {
    // A destroyed duplicate must not clear the reference to the live one.
    if (instance.Get() == this) instance.Reset();
}

void FPSDisplay::Start() {
    _fpsAvgStartTime = Time::RealTime();
}

void FPSDisplay::Update() {
    ++_fpsAvgUpdateCount;
    double elapsed = Time::RealTime() - _fpsAvgStartTime;
    if (elapsed >= fpsAvgInterval) {
        // For example, 120 updates in 2.0 seconds give 60.
        _fpsAvgResult = static_cast<float>(_fpsAvgUpdateCount / elapsed);
        _fpsAvgUpdateCount = 0;
        _fpsAvgStartTime = Time::RealTime();
    }
}

}  // namespace sv
