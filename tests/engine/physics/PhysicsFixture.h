#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv::test {

/// Writes down every contact and trigger callback its object receives.
class ContactLog : public Component {
public:
    struct Entry {
        std::string what;   ///< "enter", "stay", "exit", "trigger-enter", "trigger-exit"
        std::string other;  ///< Name of the other collider's object.
        std::vector<ContactPoint> contacts;
        Ref<Rigidbody> otherBody;
        glm::vec3 relativeVelocity{0.0f};
    };
    std::vector<Entry> entries;

    void OnCollisionEnter(const Collision& c) override { Add("enter", c); }
    void OnCollisionStay(const Collision& c) override { Add("stay", c); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c); }
    void OnTriggerEnter(Collider& other) override {
        entries.push_back({"trigger-enter", other.gameObject().name, {}, {}, {}});
    }
    void OnTriggerExit(Collider& other) override {
        entries.push_back({"trigger-exit", other.gameObject().name, {}, {}, {}});
    }

    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back(e.what);
        return out;
    }

private:
    void Add(const char* what, const Collision& c) {
        entries.push_back(
            {what, c.collider ? c.collider->gameObject().name : "?", c.contacts, c.rigidbody, c.relativeVelocity});
    }
};

/// Moves its kinematic body at a constant velocity through MovePosition, once per physics step.
class Mover : public Component {
public:
    glm::vec3 velocity{0.0f};  ///< Units per second.
    void FixedUpdate() override {
        auto* body = GetComponent<Rigidbody>();
        body->MovePosition(body->Position() + velocity * Time::DeltaTime());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        engine.AddModule<PhysicsModule>();
        engine.Scenes().CreateScene("Test");
    }
    /// Frames of exactly one physics step each.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(Engine::kDefaultFixedStep);
    }
    static GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size, int layer = 0,
                           bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        go.SetLayer(layer);
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return go;
    }
    /// A flat square of two triangles facing up (clockwise seen from above), `half` units from its centre.
    static std::shared_ptr<const CollisionMesh> Ground(float half, float height = 0.0f) {
        return CollisionMesh::Create(
            {{-half, height, -half}, {-half, height, half}, {half, height, half}, {half, height, -half}},
            {0, 1, 2, 0, 2, 3});
    }

    Engine engine;
};

}  // namespace sv::test
