#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

namespace sv::test {
namespace {

class BodiesTest : public PhysicsTest {};

TEST_F(BodiesTest, PendingMoveWaitsForTheStepLastRequestWinsAndTransformWritesCancel) {
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> act;
        glm::vec3 beforeStep;
        glm::vec3 position;
        bool turnedAfter;
    };
    const Case cases[] = {
        {"last request wins",
         [&](Rigidbody& b) {
             b.MovePosition({1, 0, 0});
             b.MoveRotation(turned);
             b.MovePosition({2, 0, 0});
         },
         {0, 0, 0},
         {2, 0, 0},
         true},
        {"a write after the request cancels it",
         [&](Rigidbody& b) {
             b.MovePosition({1, 0, 0});
             b.MoveRotation(turned);
             b.transform().SetPosition({5, 0, 0});
         },
         {5, 0, 0},
         {5, 0, 0},
         false},
        {"a request after the write stands",
         [&](Rigidbody& b) {
             b.transform().SetPosition({5, 0, 0});
             b.MovePosition({3, 0, 0});
         },
         {5, 0, 0},
         {3, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = GameObject::Create("Car");
        auto& body = go.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        go.AddComponent<BoxCollider>();
        Step();
        c.act(body);
        EXPECT_EQ(go.transform().Position(), c.beforeStep) << "a move waits for the step";
        EXPECT_TRUE(body.HasPendingMove());
        Step();
        EXPECT_EQ(go.transform().Position(), c.position);
        EXPECT_EQ(body.Position(), c.position);
        EXPECT_NEAR(std::abs(glm::dot(go.transform().Rotation(), turned)), c.turnedAfter ? 1.0f : std::sqrt(0.5f),
                    1e-5f);
        EXPECT_FALSE(body.HasPendingMove());
        // The collider went along: a ray finds it at the new place.
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(c.position + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        GameObject::Destroy(go);
        Step();
    }
}

/// Notes where its transform stands in the physics step and in the frame's update.
class PoseProbe : public Component {
public:
    std::vector<float> fixedX;
    std::vector<float> updateX;
    void FixedUpdate() override { fixedX.push_back(transform().Position().x); }
    void Update() override { updateX.push_back(transform().Position().x); }
};

TEST_F(BodiesTest, DrawingInterpolatesWhileStepsSeeTheExactPose) {
    GameObject& go = GameObject::Create("Car");
    auto& body = go.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.interpolation = RigidbodyInterpolation::Interpolate;
    go.AddComponent<Mover>().velocity = {50.0f, 0.0f, 0.0f};  // One unit a step.
    auto& probe = go.AddComponent<PoseProbe>();
    ExecutionOrder::Set<PoseProbe>(-1);  // Looks before the mover asks for its move.

    engine.Frame(0.03);  // One step, and half a step left over.
    engine.Frame(0.03);  // Two steps, nothing left over.
    ExecutionOrder::Set<PoseProbe>(0);
    EXPECT_EQ(probe.fixedX, (std::vector<float>{0.0f, 1.0f, 2.0f}));
    ASSERT_EQ(probe.updateX.size(), 2u);
    EXPECT_NEAR(probe.updateX[0], 0.5f, 1e-4f);
    EXPECT_NEAR(probe.updateX[1], 2.0f, 1e-4f);
    EXPECT_EQ(body.Position().x, 3.0f);

    // A pose the game writes between steps stands, also while a blend is shown.
    engine.Frame(0.01);
    go.transform().SetPosition({100.0f, 0.0f, 0.0f});
    engine.Frame(0.01);
    EXPECT_EQ(probe.fixedX.back(), 100.0f);
    EXPECT_NEAR(body.Position().x, 101.0f, 1e-4f);
}

TEST_F(BodiesTest, ExplosionThrowsDebrisAwayAndItLandsOnTheGround) {
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<MeshCollider>().SetMesh(Ground(60.0f));

    // The broken model is built inactive and shown when the prop breaks, as a breakable prop does.
    GameObject& broken = GameObject::Create("Broken", nullptr, false);
    const glm::vec3 places[] = {
        {1.5f, 1.0f, 0.0f}, {-1.5f, 1.0f, 0.0f}, {0.0f, 1.0f, 1.5f}, {0.0f, 1.0f, -1.5f}, {30.0f, 1.0f, 0.0f}};
    std::vector<Rigidbody*> pieces;
    for (glm::vec3 p : places) {
        GameObject& piece = Box("Piece", p, {0.5f, 0.5f, 0.5f});
        piece.transform().SetParent(&broken.transform());
        pieces.push_back(&piece.AddComponent<Rigidbody>());
    }
    auto& log = pieces[0]->gameObject().AddComponent<ContactLog>();
    Step(5);
    EXPECT_EQ(pieces[0]->transform().Position().y, 1.0f) << "inactive pieces do not fall";
    broken.SetActive(true);
    Step(60);
    for (Rigidbody* r : pieces) EXPECT_NEAR(r->transform().Position().y, 0.25f, 0.03f) << "resting on the ground";
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries[0].what, "enter");
    EXPECT_EQ(log.entries[0].other, "Ground");
    for (const ContactPoint& c : log.entries[0].contacts) {
        EXPECT_NEAR(c.normal.y, 1.0f, 1e-3f) << "from the ground into the piece";
    }

    const glm::vec3 farRest = pieces.back()->transform().Position();
    const glm::vec3 center(0.0f, 0.0f, 0.0f);
    for (Rigidbody* r : pieces) r->AddExplosionForce(8.0f, center, 10.0f, 1.0f, ForceMode::Impulse);
    std::vector<float> peak(pieces.size(), 0.0f);
    for (int i = 0; i < 200; ++i) {
        Step();
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            peak[k] = std::max(peak[k], pieces[k]->transform().Position().y);
        }
    }
    for (std::size_t k = 0; k + 1 < pieces.size(); ++k) {
        SCOPED_TRACE(k);
        glm::vec3 p = pieces[k]->transform().Position();
        float start = glm::length(glm::vec2(places[k].x, places[k].z));
        EXPECT_GT(glm::length(glm::vec2(p.x, p.z)), start + 2.0f) << "thrown away from the centre";
        EXPECT_GT(peak[k], 0.75f) << "and up";
        EXPECT_GT(p.y, 0.1f) << "landed, not fallen through";
        EXPECT_LT(p.y, 0.45f);
        EXPECT_LT(glm::length(pieces[k]->Velocity()), 0.5f) << "at rest again";
    }
    EXPECT_NEAR(glm::distance(pieces.back()->transform().Position(), farRest), 0.0f, 1e-3f)
        << "beyond the radius nothing moves";
    EXPECT_NEAR(farRest.x, 30.0f, 0.01f) << "a piece dropped flat lands where it fell";
}

/// A prop that stands still until a moving body hits it, then flies off.
class KnockedProp : public Component {
public:
    int hits = 0;
    void OnCollisionEnter(const Collision& c) override {
        if (!c.rigidbody || hits++ > 0) return;  // The ground it stands on does not knock it.
        auto* body = GetComponent<Rigidbody>();
        body->SetKinematic(false);
        // Blown away from the body that hit it.
        body->AddExplosionForce(12.0f, c.rigidbody->Position(), 10.0f, 0.3f, ForceMode::VelocityChange);
    }
};

TEST_F(BodiesTest, KinematicPropTurnedLooseInItsCallbackFliesOffAndLands) {
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<MeshCollider>().SetMesh(Ground(60.0f));
    GameObject& prop = Box("Prop", {10.0f, 0.5f, 0.0f}, {1, 1, 1});
    prop.AddComponent<Rigidbody>().SetKinematic(true);
    auto& knock = prop.AddComponent<KnockedProp>();
    GameObject& car = Box("Car", {0.0f, 0.5f, 0.0f}, {1, 1, 1});
    car.AddComponent<Rigidbody>().SetKinematic(true);
    auto& mover = car.AddComponent<Mover>();
    mover.velocity = {30.0f, 0.0f, 0.0f};

    for (int i = 0; i < 30 && knock.hits == 0; ++i) Step();
    ASSERT_EQ(knock.hits, 1);
    EXPECT_FALSE(prop.GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_NEAR(prop.transform().Position().x, 10.0f, 1e-4f) << "a kinematic prop is not pushed";
    mover.velocity = glm::vec3(0.0f);
    float peak = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Step();
        peak = std::max(peak, prop.transform().Position().y);
    }
    glm::vec3 p = prop.transform().Position();
    EXPECT_GT(p.x, 14.0f) << "thrown ahead of the car";
    EXPECT_GT(peak, 0.75f) << "off the ground";
    EXPECT_NEAR(p.y, 0.5f, 0.1f) << "and resting on the ground";
}

TEST_F(BodiesTest, AMovingKinematicBodyPushesABoxAtItsPaceAndOneAtRestStopsIt) {
    GameObject& ground = GameObject::Create("Ground");
    ground.AddComponent<MeshCollider>().SetMesh(Ground(60.0f));
    // A kinematic wall that stands still from the start, and so rests.
    GameObject& wall = Box("Wall", {12.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 4.0f});
    wall.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& box = Box("Box", {2.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Rigidbody& boxBody = box.AddComponent<Rigidbody>();
    GameObject& pusher = Box("Pusher", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 2.0f});
    pusher.AddComponent<Rigidbody>().SetKinematic(true);
    Step(10);                      // The box settles on the ground.
    constexpr float kPace = 4.0f;  // Units a second.
    pusher.AddComponent<Mover>().velocity = {kPace, 0.0f, 0.0f};
    Step(50);
    EXPECT_NEAR(boxBody.Velocity().x, kPace, 0.5f) << "pushed along at the pusher's pace";
    EXPECT_GT(box.transform().Position().x, 4.5f);
    // The pusher stops; the box slides on into the wall, which holds it.
    pusher.GetComponent<Mover>()->velocity = glm::vec3(0.0f);
    boxBody.AddForce({12.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    Step(100);
    EXPECT_LT(box.transform().Position().x, 11.0f) << "stopped by the wall at rest";
    EXPECT_NEAR(wall.transform().Position().x, 12.0f, 1e-5f);
}

TEST_F(BodiesTest, AKinematicBodyLongAtRestAnswersEveryRequestAgain) {
    // Each case: what is asked of a kinematic body that has stood still for some steps, and what the next steps show.
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    constexpr float kStep = Engine::kDefaultFixedStep;
    struct Case {
        const char* name;
        std::function<void(Rigidbody&)> ask;
        std::function<void(Rigidbody&)> check;  ///< Run after the step that takes the request in.
    };
    const Case cases[] = {
        {"a move",
         [](Rigidbody& b) {
             b.MovePosition({3.0f, 4.0f, 0.0f});
         },
         [](Rigidbody& b) {
             EXPECT_EQ(b.transform().Position(), glm::vec3(3.0f, 4.0f, 0.0f));
             EXPECT_NEAR(b.Velocity().x, 3.0f / kStep, 1e-2f) << "the move's velocity";
         }},
        {"a turn", [&](Rigidbody& b) { b.MoveRotation(turned); },
         [&](Rigidbody& b) {
             EXPECT_NEAR(std::abs(glm::dot(b.transform().Rotation(), turned)), 1.0f, 1e-5f);
             EXPECT_NEAR(b.AngularVelocity().y, glm::radians(90.0f) / kStep, 1e-1f) << "the turn's rate";
         }},
        {"let loose", [](Rigidbody& b) { b.SetKinematic(false); },
         [](Rigidbody& b) { EXPECT_LT(b.Velocity().y, 0.0f) << "falling"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& go = Box("Prop", {0.0f, 4.0f, 0.0f}, {1, 1, 1});
        Rigidbody& body = go.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        Step(5);
        EXPECT_EQ(body.Velocity(), glm::vec3(0.0f));
        c.ask(body);
        Step();
        c.check(body);
        if (body.IsKinematic()) {
            Step();
            EXPECT_EQ(body.Velocity(), glm::vec3(0.0f)) << "at rest again after the move";
            EXPECT_EQ(body.AngularVelocity(), glm::vec3(0.0f));
            // And from that rest, a move is taken in again.
            body.MovePosition({-2.0f, 4.0f, 0.0f});
            Step();
            EXPECT_EQ(body.transform().Position(), glm::vec3(-2.0f, 4.0f, 0.0f));
        } else {
            Step(40);
            EXPECT_LT(go.transform().Position().y, 2.0f) << "it fell";
        }
        GameObject::Destroy(go);
        Step();
    }
}

TEST_F(BodiesTest, CollidersJoinAndLeaveWithTheirObjectsAndBodies) {
    GameObject& parent = GameObject::Create("Parent");
    GameObject& go = GameObject::Create("Target", &parent.transform(), false);
    go.transform().SetPosition({0.0f, 0.0f, 10.0f});
    auto& box = go.AddComponent<BoxCollider>();
    auto ray = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.collider.Get() : nullptr;
    };
    EXPECT_EQ(ray(), nullptr) << "built inactive";
    go.SetActive(true);
    EXPECT_EQ(ray(), &box);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    parent.SetActive(false);
    EXPECT_EQ(ray(), nullptr);
    parent.SetActive(true);
    box.SetEnabled(false);
    EXPECT_EQ(ray(), nullptr);
    box.SetEnabled(true);
    EXPECT_EQ(ray(), &box);

    // A body added above takes the collider along; when the body goes, the collider is static again.
    auto& body = parent.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    EXPECT_EQ(box.attachedRigidbody(), &body);
    GameObject::Destroy(body);
    Step();
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_EQ(ray(), &box);

    // A collider moved by the game between steps is found where it now stands.
    go.transform().SetPosition({0.0f, 0.0f, 20.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);

    GameObject::Destroy(parent);
    Step();
    EXPECT_EQ(ray(), nullptr);
}

TEST_F(BodiesTest, ATransformIsFollowedWhileAnyColliderOrBodyOnItRemains) {
    // A body and two colliders on one object: each may leave while the others still follow its moves.
    GameObject& go = GameObject::Create("Target");
    auto& body = go.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    auto& near = go.AddComponent<BoxCollider>();
    auto& far = go.AddComponent<SphereCollider>();
    far.SetCenter({0.0f, 0.0f, 5.0f});
    far.SetRadius(0.5f);
    Step();
    auto rayX = [](float x, float z) {
        RaycastHit hit;
        return Physics::Raycast({x, 10.0f, z}, {0.0f, -1.0f, 0.0f}, hit) ? hit.collider.Get() : nullptr;
    };
    struct Case {
        const char* step;
        std::function<void()> change;
        Collider* atOrigin;  ///< What a ray down through the object's origin meets after the move.
        Collider* ahead;     ///< And one through its centre plus 5 units along z.
    };
    float x = 0.0f;
    const std::vector<Case> cases = {
        {"with everything on it", [] {}, &near, &far},
        {"after the body left", [&] { GameObject::Destroy(body); }, &near, &far},
        {"after the box left", [&] { GameObject::Destroy(near); }, nullptr, &far},
    };
    for (const Case& c : cases) {
        c.change();
        Step();
        x += 3.0f;
        go.transform().SetPosition({x, 0.0f, 0.0f});
        EXPECT_EQ(rayX(x, 0.0f), c.atOrigin) << c.step << ": the move between steps is seen";
        EXPECT_EQ(rayX(x, 5.0f), c.ahead) << c.step;
        EXPECT_EQ(rayX(x - 3.0f, 5.0f), nullptr) << c.step << ": nothing stays behind";
        Step();
        EXPECT_EQ(rayX(x, 5.0f), c.ahead) << c.step << ": and by the step";
    }
    // The last one gone, the transform moves on unheard; a collider added later is followed from its place.
    GameObject::Destroy(far);
    Step();
    go.transform().SetPosition({-10.0f, 0.0f, 0.0f});
    EXPECT_EQ(rayX(-10.0f, 0.0f), nullptr);
    auto& late = go.AddComponent<BoxCollider>();
    EXPECT_EQ(rayX(-10.0f, 0.0f), &late);
    go.transform().SetPosition({-20.0f, 0.0f, 0.0f});
    EXPECT_EQ(rayX(-20.0f, 0.0f), &late);
    EXPECT_EQ(rayX(-10.0f, 0.0f), nullptr);
}

}  // namespace
}  // namespace sv::test
