/*
 * Drives the physics world one fixed step at a time and checks which contact and trigger callbacks
 * objects receive, in what order and with what data. A test places boxes or spheres, gives the
 * moving one a kinematic Rigidbody, hangs ContactLog components on the objects and calls Step,
 * where one frame is one physics step, so log entries can be matched to steps. The later tests
 * change the scene between steps and expect the next step to report the result. Table-driven tests
 * build the same names at the same places for every case, so a case has to remove its objects
 * before the next one starts.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/math/Quaternions.h"

namespace sv::test {
namespace {

class ContactsTest : public PhysicsTest {};

// One pass of a car through a wall. The same expected list is held against three logs: the wall's,
// the one on the car's body and the one on the child that carries the collider.
struct WallCase {
    const char* name;
    float thickness;       ///< Along x; the near face is at x = 10.
    float startX;          ///< Where the unit box starts; it moves 2.4 units a step.
    bool wallIsKinematic;  ///< The wall moves with a kinematic body of its own.
    std::vector<std::string> expected;
};

TEST_F(ContactsTest, KinematicCarAgainstWallReportsEnterStayExitWithoutPushBack) {
    // From x = 0 the car stands at 9.6 after step 4 with its front at 10.1, inside the wall
    // (enter), at 12.0 after step 5 with its rear at 11.5 (stay) and at 14.4 after step 6 (exit).
    // The thin wall spans 10.0 to 10.1 and falls between the front at 9.5 after step 3 and the
    // rear at 10.9 after step 4, so there is no step left for a stay.
    const WallCase cases[] = {
        {"thick static wall", 2.0f, 0.0f, false, {"enter", "stay", "exit"}},
        {"thick kinematic wall", 2.0f, 0.0f, true, {"enter", "stay", "exit"}},
        // Never overlapping at a step (9.0 -> 11.4): only the sweep can see it.
        {"thin wall between steps", 0.1f, 1.8f, false, {"enter", "exit"}},
    };
    for (const WallCase& wc : cases) {
        SCOPED_TRACE(wc.name);
        // The centre moves with the thickness to hold the near face in place: 11.0 for the wall 2
        // units thick, 10.05 for the thin one.
        GameObject& wall = Box("Wall", {10.0f + wc.thickness * 0.5f, 0.0f, 0.0f}, {wc.thickness, 4.0f, 4.0f});
        if (wc.wallIsKinematic) wall.AddComponent<Rigidbody>().SetKinematic(true);
        auto& wallLog = wall.AddComponent<ContactLog>();

        // The collider sits on a child of the body, as on the car.
        GameObject& car = GameObject::Create("Car");
        car.transform().SetPosition({wc.startX, 0.0f, 0.0f});
        auto& body = car.AddComponent<Rigidbody>();
        body.SetKinematic(true);
        // Mover fetches the Rigidbody of its own object and dereferences it, so it belongs beside
        // the body and not on the child with the collider. 120 units a second over a step of 0.02
        // s make the 2.4 units a step.
        car.AddComponent<Mover>().velocity = {120.0f, 0.0f, 0.0f};
        auto& carLog = car.AddComponent<ContactLog>();
        GameObject& shell = Box("Body", {wc.startX, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
        shell.transform().SetParent(&car.transform());
        auto& shellLog = shell.AddComponent<ContactLog>();

        // Nine steps run past the exit, which comes at step 6 for the thick walls and step 5 for
        // the thin one, so a repeated or late callback would show up in the logs.
        for (int step = 1; step <= 9; ++step) {
            Step();
            ASSERT_NEAR(car.transform().Position().x, wc.startX + 2.4f * step, 1e-3f) << "the wall never pushes";
            ASSERT_EQ(car.transform().Position().y, 0.0f);
        }
        EXPECT_EQ(wallLog.Kinds(), wc.expected);
        EXPECT_EQ(carLog.Kinds(), wc.expected) << "the body's object hears its colliders' contacts";
        EXPECT_EQ(shellLog.Kinds(), wc.expected) << "the collider's own object hears them too";

        ASSERT_FALSE(wallLog.entries.empty());
        // A reference into the log's vector: it holds only while nothing is appended, so no Step
        // may run between here and the last use below.
        const auto& hit = wallLog.entries[0];
        EXPECT_EQ(hit.other, "Body");
        EXPECT_EQ(hit.otherBody.Get(), &body);
        ASSERT_FALSE(hit.contacts.empty());
        for (const ContactPoint& p : hit.contacts) {
            EXPECT_NEAR(p.normal.x, 1.0f, 1e-3f) << "the obstacle's normal points from the car into it";
            // The points must lie within the wall's depth, give or take 0.2. For the thick wall
            // that is 9.8 to 12.2, for the thin one 9.8 to 10.3, even though the car never stands
            // there at the end of a step.
            EXPECT_GE(p.point.x, 9.8f);
            EXPECT_LE(p.point.x, 10.0f + wc.thickness + 0.2f);
            // The contact area is bounded by the smaller shape: the car reaches 0.5 from the axis,
            // the wall 2.
            EXPECT_LE(std::abs(p.point.y), 0.5f + 1e-3f);
            EXPECT_LE(p.separation, 0.01f);
            EXPECT_EQ(p.thisCollider.Get(), wall.GetComponent<Collider>());
        }
        // The car's entry for the same contact mirrors the wall's: as many points, with the normal
        // and the relative velocity reversed.
        const auto& felt = carLog.entries[0];
        EXPECT_EQ(felt.other, "Wall");
        // This covers both kinds of wall: the kinematic one must be reported with its own body,
        // the static one has no Rigidbody to report.
        EXPECT_EQ(felt.otherBody.Get(), wall.GetComponent<Rigidbody>());
        ASSERT_EQ(felt.contacts.size(), hit.contacts.size());
        EXPECT_NEAR(felt.contacts[0].normal.x, -1.0f, 1e-3f) << "the car's normal points from the wall into it";
        EXPECT_TRUE(wallLog.entries.back().contacts.empty()) << "an exit carries no contacts";
        EXPECT_NEAR(hit.relativeVelocity.x, 120.0f, 1e-2f) << "the car comes at the wall";
        EXPECT_NEAR(felt.relativeVelocity.x, -120.0f, 1e-2f);

        // Destroy takes effect at the frame's end, so one more frame has to run before the next
        // case puts a new wall and car in the same place.
        GameObject::Destroy(wall);
        GameObject::Destroy(car);
        Step();
    }
}

TEST_F(ContactsTest, TriggerEntersAndExitsOnceEachAtAnySpeed) {
    // At 120 the sphere overlaps the gate, 9.9 to 10.1, at a single step, when its centre is at
    // 10.4, and is at 12.8 one step later. At 6 it moves 0.12 a step and stays inside for about
    // ten steps, which must not add further enters.
    for (float speed : {120.0f, 6.0f}) {
        SCOPED_TRACE(speed);
        GameObject& gate = Box("Gate", {10.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 4.0f}, 0, true);
        auto& gateLog = gate.AddComponent<ContactLog>();
        GameObject& car = GameObject::Create("Car");
        car.transform().SetPosition({8.0f, 0.0f, 0.0f});
        car.AddComponent<Rigidbody>().SetKinematic(true);
        car.AddComponent<SphereCollider>().SetRadius(0.5f);
        car.AddComponent<Mover>().velocity = {speed, 0.0f, 0.0f};
        auto& carLog = car.AddComponent<ContactLog>();

        // The steps needed for 5 units of travel, rounded down, plus two to spare. At 120 that is
        // 2 + 2 = 4 steps, ending at x = 17.6; at 6 it is 41 + 2 = 43 steps, ending at 13.16. Both
        // are well past the gate.
        int steps = static_cast<int>(5.0f / (speed * Engine::kDefaultFixedStep)) + 2;
        Step(steps);
        EXPECT_EQ(gateLog.Kinds(), (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
        EXPECT_EQ(carLog.Kinds(), (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
        EXPECT_EQ(gateLog.entries[0].other, "Car");
        EXPECT_EQ(carLog.entries[0].other, "Gate");
        GameObject::Destroy(gate);
        GameObject::Destroy(car);
        Step();
    }
}

/// Turns its object about the vertical every frame, as a spinning pick-up does.
class Spinner : public Component {
public:
    // The turns add up: the 60 frames the test runs bring the coin round by 420 degrees, more than
    // a full circle, while the car passes.
    float degreesPerFrame = 7.0f;
    void Update() override {
        transform().SetLocalRotation(transform().LocalRotation() * EulerToQuat({0.0f, degreesPerFrame, 0.0f}));
    }
};

TEST_F(ContactsTest, ASpinningSphereTakesWhatEntersItAndOneOffItsCentreFollowsTheTurn) {
    GameObject& coin = GameObject::Create("Coin");
    coin.transform().SetPosition({10.0f, 0.0f, 0.0f});
    auto& sphere = coin.AddComponent<SphereCollider>();
    sphere.SetRadius(1.0f);
    sphere.SetTrigger(true);
    coin.AddComponent<Spinner>();
    auto& coinLog = coin.AddComponent<ContactLog>();
    GameObject& car = Box("Car", {6.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    car.AddComponent<Rigidbody>().SetKinematic(true);
    car.AddComponent<Mover>().velocity = {6.0f, 0.0f, 0.0f};
    Step(60);  // 7.2 units: in, through and out
    // The car's front reaches the sphere's near side at x = 9 during step 21, and after step 60
    // its rear is at 12.7, past the far side at 11. Turning the sphere in place must not break
    // this one overlap into several.
    EXPECT_EQ(coinLog.Kinds(), (std::vector<std::string>{"trigger-enter", "trigger-exit"}));
    RaycastHit hit;
    // The coin is a trigger, so the ray has to ask for triggers with Collide. Started at y = 5, it
    // meets the top of the sphere of radius 1 after 4 units.
    ASSERT_TRUE(Physics::Raycast({10.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    // A sphere whose centre lies off its object's origin moves as the object turns.
    GameObject& arm = GameObject::Create("Arm");
    arm.AddComponent<SphereCollider>().SetCenter({3.0f, 0.0f, 0.0f});
    Step();
    // Casts straight down from 5 above the given point and accepts the hit only if the nearest
    // collider is the arm's. The name is read after the ray has reported a hit, since the collider
    // is dereferenced for it.
    auto hits = [](glm::vec3 at) {
        RaycastHit down;
        return Physics::Raycast(at + glm::vec3(0.0f, 5.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 10.0f, Physics::kAllLayers,
                                down) &&
               down.collider->gameObject().name == "Arm";
    };
    EXPECT_TRUE(hits({3.0f, 0.0f, 0.0f}));
    arm.transform().SetRotation(EulerToQuat({0.0f, 90.0f, 0.0f}));
    const glm::vec3 turned = arm.transform().TransformPoint({3.0f, 0.0f, 0.0f});
    // No Step runs between the rotation and this ray, so the query itself has to take up the new
    // pose. The quarter turn carries the centre from the x axis to the z axis, 3 units from the
    // origin, which leaves the old place empty.
    EXPECT_TRUE(hits(turned));
    EXPECT_FALSE(hits({3.0f, 0.0f, 0.0f}));
}

/// Destroys whatever drives into it, at once or at the frame's end.
class Crusher : public Component {
public:
    bool immediate = false;
    int hits = 0;
    // The other object is reached through its Rigidbody, so whatever drives into this one must
    // have a body. With the immediate variant the victim is gone before this callback returns,
    // while physics is still handing out the step's contacts.
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        GameObject& victim = c.rigidbody->gameObject();
        if (immediate) {
            GameObject::DestroyImmediate(victim);
        } else {
            GameObject::Destroy(victim);
        }
    }
};

TEST_F(ContactsTest, CallbacksMayDestroyWhatTheyTouch) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        GameObject& wall = Box("Wall", {11.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 4.0f});
        auto& crusher = wall.AddComponent<Crusher>();
        crusher.immediate = immediate;
        // Two cars side by side hit in the same step: the second must still be reported after the first is gone.
        std::vector<Ref<GameObject>> cars;
        std::vector<ContactLog*> logs;
        // At z = -1 and 1 the unit boxes leave a gap of one unit between them and both lie within
        // the wall's width of 4, so both reach it at step 4, at x = 9.6, without touching each
        // other.
        for (float z : {-1.0f, 1.0f}) {
            GameObject& car = Box("Car", {0.0f, 0.0f, z}, {1.0f, 1.0f, 1.0f});
            car.AddComponent<Rigidbody>().SetKinematic(true);
            car.AddComponent<Mover>().velocity = {120.0f, 0.0f, 0.0f};
            logs.push_back(&car.AddComponent<ContactLog>());
            cars.emplace_back(car);
        }
        Step(8);
        EXPECT_EQ(crusher.hits, 2);
        EXPECT_FALSE(cars[0]) << "destroyed by the end of the frame";
        EXPECT_FALSE(cars[1]);
        RaycastHit hit;
        // The ray runs along z = 0 to the wall, which has to be found as before although objects
        // were destroyed from inside its callback.
        EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
        EXPECT_EQ(hit.collider.Get(), wall.GetComponent<Collider>()) << "the world goes on";
        GameObject::Destroy(wall);
        Step();
    }
}

TEST_F(ContactsTest, LayerMatrixDecidesWhichPairsMeet) {
    constexpr int kCar = 8;
    constexpr int kRail = 9;
    Physics::IgnoreLayerCollision(kCar, kCar);
    auto makeCar = [&](const char* name, float x) -> ContactLog& {
        GameObject& car = Box(name, {x, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, kCar);
        car.AddComponent<Rigidbody>().SetKinematic(true);
        return car.AddComponent<ContactLog>();
    };
    // The two cars overlap by half a unit, so they would report each other if their layer did not
    // ignore itself. The rail's underside is at y = 0.4 and the cars' tops at 0.5, so it touches
    // both by 0.1.
    ContactLog& a = makeCar("A", 0.0f);
    ContactLog& b = makeCar("B", 0.5f);
    GameObject& rail = Box("Rail", {0.0f, 0.9f, 0.0f}, {4.0f, 1.0f, 1.0f}, kRail);
    auto& railLog = rail.AddComponent<ContactLog>();

    Step(2);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kCar, kCar));
    for (auto& e : a.entries) EXPECT_NE(e.other, "B") << "cars ignore cars";
    EXPECT_EQ(b.Kinds(), (std::vector<std::string>{"enter", "stay"})) << "the rail still meets them";
    // Two cars over two steps: an enter for each, then a stay for each.
    EXPECT_EQ(railLog.entries.size(), 4u);

    // Changing the matrix while touching ends the contact at the next step, and restoring it begins a new one.
    Physics::IgnoreLayerCollision(kRail, kCar);
    railLog.entries.clear();
    Step();
    EXPECT_EQ(railLog.Kinds(), (std::vector<std::string>{"exit", "exit"}));
    // With the pair still ignored, a further step must add nothing: the exits are reported once.
    Step();
    EXPECT_EQ(railLog.entries.size(), 2u);
    Physics::IgnoreLayerCollision(kCar, kRail, false);
    Step();
    EXPECT_EQ(railLog.Kinds(), (std::vector<std::string>{"exit", "exit", "enter", "enter"}));
}

TEST_F(ContactsTest, AListenerDisabledWhileTouchingHearsTheLastingContactAgainOnceEnabled) {
    Box("Wall", {0, 0, 0}, {1, 1, 1});
    GameObject& car = Box("Car", {0.8f, 0, 0}, {1, 1, 1});
    car.AddComponent<Rigidbody>().SetKinematic(true);
    ContactLog& log = car.AddComponent<ContactLog>();
    Step(2);
    ASSERT_EQ(log.Kinds(), (std::vector<std::string>{"enter", "stay"}));

    log.SetEnabled(false);
    Step(2);
    log.SetEnabled(true);
    log.entries.clear();
    Step(2);
    // The contact lasted while the listener was off, so it goes on with a stay. Enabling a
    // listener does not begin the contact anew, and the steps it missed are not made up for.
    EXPECT_EQ(log.Kinds(), (std::vector<std::string>{"stay", "stay"}));
}

TEST_F(ContactsTest, APairAtRestReportsTheSamePointsAtEveryStepUntilOneMoves) {
    // The ground's top and the prop's underside are both at y = 0, so the two touch without
    // sinking into each other.
    GameObject& ground = Box("Ground", {0, -0.5f, 0}, {8, 1, 8});
    GameObject& prop = Box("Prop", {0, 0.5f, 0}, {1, 1, 1});
    prop.AddComponent<Rigidbody>().SetKinematic(true);
    ContactLog& log = prop.AddComponent<ContactLog>();
    ground.AddComponent<ContactLog>();
    // Both sleep from the third step on: Bullet no longer tests the pair.
    Step(8);
    ASSERT_EQ(log.entries.size(), 8u);
    EXPECT_EQ(log.entries[0].what, "enter");
    // The first stay is the measure for the later ones; the enter's points are not compared. This
    // refers into the log's vector and is dead once the entries are cleared below.
    const std::vector<ContactPoint>& first = log.entries[1].contacts;
    ASSERT_FALSE(first.empty());
    for (std::size_t i = 1; i < log.entries.size(); ++i) {
        SCOPED_TRACE(i);
        const ContactLog::Entry& e = log.entries[i];
        EXPECT_EQ(e.what, "stay");
        EXPECT_EQ(e.other, "Ground");
        ASSERT_EQ(e.contacts.size(), first.size());
        for (std::size_t k = 0; k < first.size(); ++k) {
            // The points are compared exactly, with no tolerance: a resting pair must repeat what
            // was measured, not measure it again with small differences.
            EXPECT_EQ(e.contacts[k].point, first[k].point);
            EXPECT_EQ(e.contacts[k].normal, first[k].normal);
            EXPECT_EQ(e.contacts[k].separation, first[k].separation);
        }
    }
    // Sunk a little into the ground, it touches as deep as it now stands.
    log.entries.clear();
    // At a centre height of 0.4 the prop's underside is at -0.1, which is the separation expected
    // from the first of the three steps on. The contact never broke, so no new enter may appear.
    prop.GetComponent<Rigidbody>()->MovePosition({0, 0.4f, 0});
    Step(3);
    ASSERT_EQ(log.Kinds(), (std::vector<std::string>{"stay", "stay", "stay"}));
    for (const ContactLog::Entry& e : log.entries) {
        ASSERT_FALSE(e.contacts.empty());
        for (const ContactPoint& p : e.contacts) EXPECT_NEAR(p.separation, -0.1f, 1e-3f);
    }
    // Lifted off the ground, it leaves the contact.
    log.entries.clear();
    prop.transform().SetPosition({0, 3, 0});
    Step(2);
    // Two steps but one entry: the exit comes at the first of them and nothing follows.
    EXPECT_EQ(log.Kinds(), (std::vector<std::string>{"exit"}));
}

// One way for a listener to come to a contact that is already resting. The changes are lambdas
// without captures, as a plain function pointer requires, so they reach other objects, such as the
// truck, by name.
struct ListenerCase {
    const char* name;
    void (*change)(GameObject& wall, GameObject& car, GameObject& bumper);
    const char* hears;  ///< The object whose log should hear the lasting contact.
};

TEST_F(ContactsTest, AListenerThatComesToALastingContactNobodyHeardHearsItAtTheNextStep) {
    // The car's bumper touches the wall and both rest; nothing on them acts on a lasting contact, as the
    // colliders show at the first one.
    using W = GameObject&;
    const ListenerCase cases[] = {
        {"added to the car", [](W, W car, W) { car.AddComponent<ContactLog>(); }, "Car"},
        {"added to the wall", [](W wall, W, W) { wall.AddComponent<ContactLog>(); }, "Wall"},
        {"added to the bumper", [](W, W, W bumper) { bumper.AddComponent<ContactLog>(); }, "Bumper"},
        {"enabled on the car", [](W, W car, W) { car.GetComponent<ContactLog>()->SetEnabled(true); }, "Car"},
        {"on the body the bumper is moved to",
         [](W, W, W bumper) { bumper.transform().SetParent(&GameObject::Find("Truck")->transform()); }, "Truck"},
    };
    for (const ListenerCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
        GameObject& car = GameObject::Create("Car");
        car.AddComponent<Rigidbody>().SetKinematic(true);
        // The disabled log means that no enabled listener is there when the contact begins, and it
        // gives the case that enables it something to switch on.
        car.AddComponent<ContactLog>().SetEnabled(false);
        GameObject& bumper = Box("Bumper", {0.8f, 0, 0}, {1, 1, 1});
        bumper.transform().SetParent(&car.transform());
        GameObject& truck = GameObject::Create("Truck");
        truck.AddComponent<Rigidbody>().SetKinematic(true);
        ContactLog& truckLog = truck.AddComponent<ContactLog>();
        // The bumper overlaps the wall by 0.2 from the start. Five steps let the pair come to rest
        // before the change, so the new listener cannot profit from a contact that is still being
        // worked out.
        Step(5);

        c.change(wall, car, bumper);
        Step(2);
        GameObject* hearer = GameObject::Find(c.hears);
        ASSERT_NE(hearer, nullptr);
        ContactLog* log = nullptr;
        // The car may carry two logs, the disabled one from the setup and one just added, so the
        // enabled one has to be picked out.
        for (ContactLog* l : hearer->GetComponents<ContactLog>()) {
            if (l->IsActiveAndEnabled()) log = l;
        }
        ASSERT_NE(log, nullptr);
        // Stay and not enter, even for the truck, whose body is new to the pair: the contact
        // belongs to the two colliders and outlasts a change of body.
        EXPECT_EQ(log->Kinds(), (std::vector<std::string>{"stay", "stay"}));
        if (log != &truckLog) {
            EXPECT_TRUE(truckLog.entries.empty());
        }
        // The bumper is not listed because it goes with its parent, the car or the truck. All must
        // be gone before the next case, since objects are looked up by name.
        for (GameObject* go : {&wall, &car, &truck}) GameObject::DestroyImmediate(*go);
        Step();
    }
}

// One change to the scene, with whether it must move the activity version. The plain object has a
// listener but neither collider nor body, and the holder matters only through the car below it.
struct ActivityCase {
    const char* name;
    void (*change)(GameObject& car, GameObject& bumper, GameObject& plain, GameObject& holder);
    bool reaches;  ///< The change may alter who hears the bumper's lasting contacts.
};

TEST_F(ContactsTest, OnlyChangesOnObjectsThatPhysicsFollowsMakeLastingContactsBeAskedAgain) {
    // What is known of who hears a resting pair's lasting contacts stands while the activity version does; objects
    // without colliders or bodies, however often switched, leave it standing.
    using G = GameObject&;
    const ActivityCase cases[] = {
        {"a plain object switched off", [](G, G, G plain, G) { plain.SetActive(false); }, false},
        {"a listener on a plain object disabled",
         [](G, G, G plain, G) { plain.GetComponent<ContactLog>()->SetEnabled(false); }, false},
        {"a plain object given another parent",
         [](G, G, G plain, G holder) { plain.transform().SetParent(&holder.transform()); }, false},
        {"a plain object below the car switched off",
         [](G car, G, G plain, G) {
             plain.transform().SetParent(&car.transform());
             plain.SetActive(false);
         },
         false},
        {"a listener on the car disabled", [](G car, G, G, G) { car.GetComponent<ContactLog>()->SetEnabled(false); },
         true},
        {"the car switched off", [](G car, G, G, G) { car.SetActive(false); }, true},
        {"the object holding the car switched off", [](G, G, G, G holder) { holder.SetActive(false); }, true},
        {"the bumper given another parent",
         [](G, G bumper, G plain, G) { bumper.transform().SetParent(&plain.transform()); }, true},
    };
    for (const ActivityCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
        GameObject& holder = GameObject::Create("Holder");
        GameObject& car = GameObject::Create("Car");
        car.transform().SetParent(&holder.transform());
        car.AddComponent<Rigidbody>().SetKinematic(true);
        car.AddComponent<ContactLog>();
        GameObject& bumper = Box("Bumper", {0.8f, 0, 0}, {1, 1, 1});
        bumper.transform().SetParent(&car.transform());
        GameObject& plain = GameObject::Create("Plain");
        plain.AddComponent<ContactLog>();
        Step(3);

        // Read after the setup and its steps, so that only the change itself can make a
        // difference.
        const std::uint64_t before = Component::ActivityVersion();
        c.change(car, bumper, plain, holder);
        EXPECT_EQ(Component::ActivityVersion() != before, c.reaches);
        // Destroying one may have destroyed another below it.
        const Ref<GameObject> made[] = {Ref<GameObject>(&wall), Ref<GameObject>(&holder), Ref<GameObject>(&plain)};
        for (const Ref<GameObject>& go : made) {
            if (go.Get()) GameObject::DestroyImmediate(*go.Get());
        }
        Step();
    }
}

// The object must have a BoxCollider, as those made by Box do; the pointer is dereferenced
// unchecked.
BoxCollider& BoxOf(GameObject& go) {
    return *go.GetComponent<BoxCollider>();
}

struct ChangeCase {
    const char* name;
    bool touching;  ///< The car starts overlapping the wall, else 2 units from it.
    void (*change)(GameObject& wall, GameObject& car);
    std::vector<std::string> expected;  ///< The car's callbacks at the step after the change.
    // It shows that queries see the change too. With the wall resized to 6 its near face is at -3,
    // so the ray from -5 travels 2 units; with the wall a trigger the ray passes it and meets the
    // car at 0.3, after 5.3.
    float rayDistance;                  ///< Where a ray along +x from x = -5 first meets a solid, seen collider.
};

constexpr int kCar = 8;
constexpr int kGhost = 10;  ///< Meets neither the car nor the wall.

TEST_F(ContactsTest, ChangesMadeAtRunTimeTakeEffectAtTheNextStep) {
    // Layer 0 is the one Box gives the wall by default. Both pairs must be ignored for the ghost
    // layer to end the contact whichever of the two objects is moved to it.
    Physics::IgnoreLayerCollision(kGhost, 0);
    Physics::IgnoreLayerCollision(kGhost, kCar);
    using W = GameObject&;
    const ChangeCase cases[] = {
        {"the wall resized", false, [](W w, W) { BoxOf(w).SetSize(glm::vec3(6, 1, 1)); }, {"enter"}, 2.0f},
        {"the wall re-centred", false, [](W w, W) { BoxOf(w).SetCenter(glm::vec3(2.5f, 0, 0)); }, {"enter"}, 7.0f},
        {"the wall moved by its transform",
         false,
         [](W w, W) { w.transform().SetPosition(glm::vec3(2.5f, 0, 0)); },
         {"enter"},
         7.0f},
        {"the car's box grown", false, [](W, W c) { BoxOf(c).SetSize(glm::vec3(6, 1, 1)); }, {"enter"}, 4.5f},
        {"the wall turned into a trigger",
         true,
         [](W w, W) { BoxOf(w).SetTrigger(true); },
         {"exit", "trigger-enter"},
         5.3f},
        {"the wall put on a layer the car ignores", true, [](W w, W) { w.SetLayer(kGhost); }, {"exit"}, 5.3f},
        {"the car put on a layer the wall ignores", true, [](W, W c) { c.SetLayer(kGhost); }, {"exit"}, 4.5f},
        // A collider that leaves the world takes its contacts with it, unreported.
        {"the wall disabled", true, [](W w, W) { BoxOf(w).SetEnabled(false); }, {}, 5.3f},
        {"the wall moved off the car by its transform",
         true,
         [](W w, W) { w.transform().SetPosition(glm::vec3(-3, 0, 0)); },
         {"exit"},
         1.5f},
        {"the wall shrunk away from the car",
         true,
         [](W w, W) { BoxOf(w).SetSize(glm::vec3(0.2f, 1, 1)); },
         {"exit"},
         4.9f},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
        // At 0.8 the car spans 0.3 to 1.3 and overlaps the wall, which ends at 0.5; at 3.0 it
        // begins at 2.5 and is clear of it.
        GameObject& car = Box("Car", {c.touching ? 0.8f : 3.0f, 0, 0}, {1, 1, 1}, kCar);
        car.AddComponent<Rigidbody>().SetKinematic(true);
        ContactLog& log = car.AddComponent<ContactLog>();
        // Long enough for both to come to rest: a resting contact goes on being reported.
        Step(5);
        EXPECT_EQ(log.Kinds(), c.touching ? (std::vector<std::string>{"enter", "stay", "stay", "stay", "stay"})
                                          : std::vector<std::string>{});
        log.entries.clear();

        c.change(wall, car);
        // One step only, so a change that took effect a step late would fail.
        Step();
        EXPECT_EQ(log.Kinds(), c.expected);
        RaycastHit hit;
        ASSERT_TRUE(
            Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 20.0f, ~(1u << kGhost), hit, QueryTriggerInteraction::Ignore));
        EXPECT_NEAR(hit.distance, c.rayDistance, 1e-3f);

        GameObject::DestroyImmediate(wall);
        GameObject::DestroyImmediate(car);
    }
}

}  // namespace
}  // namespace sv::test
