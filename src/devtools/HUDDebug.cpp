/*
 * Shows the local player's skid on two bars, one for the yaw angle and one for the yaw
 * acceleration, each as a share of its limit. Outside a skid both bars return to rest, and without
 * a local car they are left alone.
 */
#include "devtools/HUDDebug.h"

#include <algorithm>
#include <cmath>

#include "core/MathUtils.h"
#include "engine/math/Maths.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Widgets.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"
#include "race/car/CarStates.h"
#include "track/RoadSurfaceData.h"

namespace sv {

void HUDDebug::Update() {
    GameManager* race = GameManager::Current();
    Car* car = race ? race->GetLocalPlayerCar() : nullptr;
    if (!car) return;
    Slider* yawBar = sliderYaw.Get();
    Slider* accelerationBar = sliderYawAcceleration.Get();
    CarStateMachine* machine = car->stateMachine();
    auto* skid = machine ? dynamic_cast<CarStateSkid*>(machine->state()) : nullptr;
    if (!skid) {
        if (yawBar) yawBar->SetValue(kRestingYaw, false);
        if (accelerationBar) accelerationBar->SetValue(0.0f, false);
        return;
    }
    // A zero range has no position inside it: the bar stays where it was.
    const RoadSurfaceData* surface = car->lastRoadSurfaceVisited();
    Transform* yaw = car->yaw.Get();
    if (yawBar && surface && yaw && surface->maxSkidYawAngle > 0.0f) {
        float m = surface->maxSkidYawAngle;
        // The range from -m to m maps to 0 to 1, so driving straight sits at 0.5: with a limit of
        // 40, a yaw of -20 gives 20 / 80 = 0.25.
        float y = Vector3Extension::y180(yaw->LocalEulerAngles());
        yawBar->SetValue(InverseLerp(-m, m, y), false);
    }
    float most = skid->GetMaxYawAcceleration();
    if (accelerationBar && most > 0.0f) {
        // The absolute value makes the bar show strength only, not direction.
        accelerationBar->SetValue(std::abs(skid->yawAcceleration()) / most, false);
    }
}

}  // namespace sv
