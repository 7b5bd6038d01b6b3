#pragma once

#include <memory>

#include "engine/scene/Engine.h"

namespace sv {

class PhysicsWorld;

/// Owns the collision world. Each physics step it applies pending kinematic moves, takes in transforms that the
/// game wrote, simulates the bodies, and reports contacts and triggers to the components of the colliders'
/// objects and of their bodies' objects. Between steps it shows interpolated poses for bodies that ask for them.
class PhysicsModule : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    /// The module of the running engine, or nullptr.
    static PhysicsModule* Active();

    void FixedStep(float dt) override;
    void PointerEvents() override;
    void EndOfFrame() override;

    PhysicsWorld& World() { return *_world; }

private:
    std::unique_ptr<PhysicsWorld> _world;
};

}  // namespace sv
