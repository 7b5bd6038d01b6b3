#include "engine/physics/PhysicsModule.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {
namespace {
void ParentChanged(Transform& moved) {
    if (auto* m = PhysicsModule::Active()) m->World().OnParentChanged(moved);
}
void PoseChanged(Transform& changed) {
    if (auto* m = PhysicsModule::Active()) m->World().OnPoseChanged(changed);
}
void LayerChanged(GameObject& changed) {
    if (auto* m = PhysicsModule::Active()) m->World().OnLayerChanged(changed);
}
}  // namespace

PhysicsModule::PhysicsModule() : _world(std::make_unique<PhysicsWorld>()) {
    Transform::onParentChanged = &ParentChanged;
    Transform::onWatchedPoseChanged = &PoseChanged;
    GameObject::onLayerChanged = &LayerChanged;
}

PhysicsModule::~PhysicsModule() = default;

PhysicsModule* PhysicsModule::Active() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<PhysicsModule>() : nullptr;
}

void PhysicsModule::FixedStep(float dt) {
    _world->Step(dt);
}

void PhysicsModule::PointerEvents() {
    // The first hook after the frame's physics steps: drawing shows bodies one step behind, blended by how far
    // the frame's time has run past the last step.
    const Engine::Clock& clock = Engine::Current().clock();
    float step = clock.fixedDeltaTime;
    float alpha = step > 0.0f ? static_cast<float>((clock.time - clock.fixedTime) / step) : 1.0f;
    _world->ShowInterpolated(std::clamp(alpha, 0.0f, 1.0f));
}

void PhysicsModule::EndOfFrame() {
    _world->RestoreExact();
}

}  // namespace sv
