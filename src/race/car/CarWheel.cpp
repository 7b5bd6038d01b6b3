#include "race/car/CarWheel.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/RaceMath.h"
#include "race/car/Car.h"

namespace sv {

namespace {
constexpr float kTwoPi = 2.0f * 3.1415927f;
}

void CarWheel::Initialize(float wheelRadius, float wheelWidth) {
    _wheelRadius = wheelRadius;
    _wheelWidth = wheelWidth;
    _wheelLength = kTwoPi * wheelRadius;
    if (Transform* opaque = opaqueRoot.Get()) opaque->gameObject().SetActive(true);
    if (Transform* ghost = ghostRoot.Get()) ghost->gameObject().SetActive(false);
    _initialized = true;
}

void CarWheel::SetSteerDegrees(float degrees) {
    // Left wheels are turned half round so that their face looks out.
    transform().SetLocalRotation(race::YawRotation(isLeftWheel ? degrees + 180.0f : degrees));
}

void CarWheel::AddSpinRotation(float distance, bool useGripLoss) {
    float degrees = _wheelLength > 0.0f ? distance * 360.0f / _wheelLength : 0.0f;
    _spinDegrees += isLeftWheel ? -degrees : degrees;
    if (useGripLoss) {
        Car* car = GetComponentInParent<Car>(true);
        if (car && car->engine) {
            _spinDegrees += car->engine->wheelSpinGripLoss() * kGripLossSpinDegreesPerSecond * Time::DeltaTime();
        }
    }
    glm::quat spin = EulerToQuat({_spinDegrees, 0.0f, 0.0f});
    if (Transform* t = opaqueSpinning.Get()) t->SetLocalRotation(spin);
    if (Transform* t = ghostSpinning.Get()) t->SetLocalRotation(spin);
}

void CarWheel::SetGhostOpacity(float opacity) {
    Transform* opaque = opaqueRoot.Get();
    Transform* ghost = ghostRoot.Get();
    if (opaque) opaque->gameObject().SetActive(opacity >= 1.0f);
    if (ghost) ghost->gameObject().SetActive(opacity > 0.0f && opacity < 1.0f);
}

glm::vec3 CarWheel::GetEffectsWorldPosition() const {
    return transform().TransformPoint(GetEffectsLocalPosition());
}

}  // namespace sv
