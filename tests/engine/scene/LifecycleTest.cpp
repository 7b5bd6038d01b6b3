/*
 * Drives an Engine one fixed step at a time and checks when component callbacks, routines, events,
 * clones and modules take effect. Recording components append a label and a callback name to the
 * global gCalls, and tests compare that log with the sequence they expect. The log outlives a
 * test, so the fixture clears it on set-up, and a test clears it again before the frame it wants
 * to look at. The last test makes two engines of its own, one after the other, instead of using
 * the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

std::vector<std::string> gCalls;

// Logs each callback under the label as it stands at the time of the call. Awake and OnEnable run
// inside AddComponent on an active object, so a label set on the returned reference comes too late
// for them and they are logged as r.
class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    void FixedUpdate() override { gCalls.push_back(label + ".FixedUpdate"); }
    void Update() override { gCalls.push_back(label + ".Update"); }
    void LateUpdate() override { gCalls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        engine.Scenes().CreateScene("Test");
    }
    // One frame of exactly one fixed step, so FixedUpdate runs once per frame and the expected
    // sequences can list it once.
    void Frame() { engine.Frame(Engine::kDefaultFixedStep); }
    Engine engine;
};

TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
    GameObject& go = GameObject::Create("A");
    go.AddComponent<Recorder>();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    gCalls.clear();
    Frame();
    // Start comes ahead of the first FixedUpdate, not just ahead of the first Update.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    gCalls.clear();
    GameObject::Destroy(go);
    EXPECT_TRUE(gCalls.empty()) << "destruction waits for the frame's end";
    // The frame that carries out the destruction skips the three update phases for the object,
    // then disables it before destroying it.
    Frame();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"})) << "a doomed object is not updated";
}

TEST_F(LifecycleTest, InactiveBuildFillsReferencesBeforeCreation) {
    struct Needy : Component {
        Ref<GameObject> target;
        bool sawTarget = false;
        void Awake() override { sawTarget = bool(target); }
    };
    // The last argument creates the root inactive, which holds back Awake for the component added
    // below until SetActive(true).
    GameObject& root = GameObject::Create("Root", nullptr, false);
    Needy& needy = root.AddComponent<Needy>();
    needy.target = GameObject::Create("Target", &root.transform());
    EXPECT_FALSE(needy.sawTarget);
    root.SetActive(true);
    EXPECT_TRUE(needy.sawTarget);
}

TEST_F(LifecycleTest, StartNeverRunsWhileDisabledAndRoutinesSurviveDisabling) {
    GameObject& go = GameObject::Create("A");
    Recorder& r = go.AddComponent<Recorder>();
    r.SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Start"), 0);
    r.SetEnabled(true);
    Frame();
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "r.Start"), 1);

    int ticks = 0;
    // A coroutine lambda reaches its captures through the lambda object, which the coroutine does
    // not copy. The lambda is therefore kept in a local variable that outlives each resume;
    // calling a temporary would leave the routine with dangling captures.
    auto counter = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    };
    r.StartRoutine(counter());
    EXPECT_EQ(ticks, 1) << "a routine runs at once up to its first wait";
    r.SetEnabled(false);
    Frame();
    EXPECT_EQ(ticks, 2) << "disabling the component does not stop its routines";
    go.SetActive(false);
    // A frame passes while the object is inactive and another after it is active again. ticks
    // stays at 2 through both, so activation does not revive the routine.
    Frame();
    go.SetActive(true);
    Frame();
    EXPECT_EQ(ticks, 2) << "deactivating the object ends them";
}

TEST_F(LifecycleTest, RoutineWaitsCountFramesAndTime) {
    GameObject& go = GameObject::Create("A");
    Recorder& r = go.AddComponent<Recorder>();
    std::vector<std::string> steps;
    auto child = [&]() -> Routine {
        steps.push_back("child");
        co_await WaitSeconds{0.0f};
        steps.push_back("child after zero wait");
    };
    auto parent = [&]() -> Routine {
        // Awaiting a routine runs it at once up to its first wait, which is why child is recorded
        // before StartRoutine returns. The parent then goes on in the same frame in which the
        // child ends.
        co_await child();
        steps.push_back("parent resumed");
        co_await WaitSeconds{0.1f};
        steps.push_back("after 0.1 s");
    };
    r.StartRoutine(parent());
    EXPECT_EQ(steps, (std::vector<std::string>{"child"}));
    Frame();
    EXPECT_EQ(steps.size(), 3u) << "a zero wait still costs one frame, and the parent resumes with its child";
    // The 0.1 s wait starts in the frame above and takes five more frames. With a step of 0.02 s,
    // four give 0.08 s and fall short, and the fifth reaches 0.1 s; a different default step could
    // need other counts here.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(steps.size(), 3u);
    Frame();
    EXPECT_EQ(steps.back(), "after 0.1 s");

    Time::SetTimeScale(0.0f);
    int frames = 0;
    bool timed = false;
    auto frameCounter = [&]() -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            ++frames;
        }
        co_await WaitSeconds{0.01f};
        timed = true;
    };
    r.StartRoutine(frameCounter());
    // Three of the five frames go to the NextFrame loop. The other two leave time for the 0.01 s
    // wait to end if unscaled time were counted by mistake.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(frames, 3) << "frames count at time scale 0";
    EXPECT_FALSE(timed) << "scaled time does not pass at time scale 0";
}

TEST_F(LifecycleTest, ARoutineStoppedWhileItWaitsOnAConditionLetsTheConditionGoOnce) {
    // Five numbers are more than a function object keeps inline: a condition copied to the heap, which a stop in
    // the middle of the wait must free once only, whichever way the routine is stopped.
    GameObject& go = GameObject::Create("A");
    Recorder& r = go.AddComponent<Recorder>();
    int asks = 0;
    int resumed = 0;
    auto until = [&](int a, int b, int c, int d, int e) -> Routine {
        int* counter = &asks;
        // The five numbers add up to 50 and the test asks just a few times, so the condition stays
        // unmet and the routine is still waiting when it is stopped.
        co_await WaitUntil{[counter, a, b, c, d, e] { return ++*counter > a + b + c + d + e; }};
        ++resumed;
    };
    auto whilst = [&](int a, int b, int c, int d, int e) -> Routine {
        int* counter = &asks;
        co_await WaitWhile{[counter, a, b, c, d, e] { return ++*counter <= a + b + c + d + e; }};
        ++resumed;
    };
    const RoutineHandle stopped = r.StartRoutine(until(10, 10, 10, 10, 10));
    r.StartRoutine(whilst(10, 10, 10, 10, 10));
    Frame();
    r.StopRoutine(stopped);
    const int asksAfterStop = asks;
    Frame();
    EXPECT_EQ(asks, asksAfterStop + 1) << "only the routine still running asks its condition";
    // The second way to end a wait: the owner goes. The count does not move even in the frame that
    // carries out the destruction, so a doomed object's routines are not resumed.
    GameObject::Destroy(go);
    Frame();
    Frame();
    EXPECT_EQ(asks, asksAfterStop + 1) << "a destroyed owner's routine asks nothing more";
    EXPECT_EQ(resumed, 0);
}

TEST_F(LifecycleTest, DestroyingFromInsideOwnCallbacksIsSafe) {
    // Asks for its own object's destruction from a member function that is still running. Destroy
    // waits for the end of the frame, so the component lives on until its callback has returned.
    struct SelfDestroyer : Component {
        Event<> ping;
        void Update() override { GameObject::Destroy(gameObject()); }
        void OnPing() { GameObject::Destroy(gameObject()); }
    };
    GameObject& a = GameObject::Create("A");
    Ref<GameObject> aRef = a;
    a.AddComponent<SelfDestroyer>();
    Frame();
    Frame();
    EXPECT_FALSE(aRef);

    // From its own routine.
    GameObject& b = GameObject::Create("B");
    Ref<GameObject> bRef = b;
    Recorder& rb = b.AddComponent<Recorder>();
    auto suicide = [&]() -> Routine {
        co_await NextFrame{};
        GameObject::Destroy(rb.gameObject());
        co_await NextFrame{};
        ADD_FAILURE() << "the routine outlived its object";
    };
    rb.StartRoutine(suicide());
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(bRef);

    // From an event, whose hub is destroyed by the same listener.
    GameObject& hubObject = GameObject::Create("Hub");
    auto& hub = hubObject.AddComponent<SelfDestroyer>();
    GameObject& listener = GameObject::Create("Listener");
    Ref<GameObject> listenerRef = listener;
    int heard = 0;
    hub.ping.Subscribe(hub, [&] {
        // Counts first: the next line destroys the event that holds this function object, and its
        // captures with it, while Raise is still running.
        ++heard;
        GameObject::DestroyImmediate(hubObject);
    });
    auto& second = listener.AddComponent<SelfDestroyer>();
    hub.ping.Subscribe(&second, &SelfDestroyer::OnPing);
    hub.ping.Raise();
    EXPECT_EQ(heard, 1);
    Frame();
    EXPECT_FALSE(listenerRef);
}

TEST_F(LifecycleTest, EmptyReferenceThrowsAndTheLoopLogsItWithThePath) {
    struct UsesTarget : Component {
        Ref<Transform> target;
        void Update() override { target->SetPosition({1, 2, 3}); }
    };
    GameObject& root = GameObject::Create("Car");
    GameObject& child = GameObject::Create("Body", &root.transform());
    auto& user = child.AddComponent<UsesTarget>();
    GameObject& gone = GameObject::Create("Gone");
    user.target = gone.transform();
    GameObject::DestroyImmediate(gone);
    EXPECT_FALSE(user.target);
    EXPECT_THROW(user.target->Position(), MissingReferenceError);
    test::ExpectLoggedErrors errors;
    Frame();
    Frame();
    // Two frames make two entries: a component that throws is neither disabled nor dropped, and
    // its Update is called again.
    ASSERT_EQ(errors.lines.size(), 2u) << "each failing callback is logged and the loop goes on";
    EXPECT_NE(errors.lines[0].find("Car/Body"), std::string::npos);
}

TEST_F(LifecycleTest, ExecutionOrderTableOrdersUpdates) {
    struct Early : Recorder {};
    struct Late : Recorder {};
    // Lower numbers run first. A type without an entry, such as Recorder here, falls between -10
    // and 10.
    ExecutionOrder::Set<Early>(-10);
    ExecutionOrder::Set<Late>(10);
    GameObject& go = GameObject::Create("A");
    // Added in the reverse of the wanted order, so creation order alone would give late, mid,
    // early and fail the test.
    go.AddComponent<Late>().label = "late";
    go.AddComponent<Recorder>().label = "mid";
    go.AddComponent<Early>().label = "early";
    gCalls.clear();
    Frame();
    std::vector<std::string> updates;
    for (auto& c : gCalls) {
        // The dot matters: early.Update passes, while early.FixedUpdate and early.LateUpdate have
        // other letters before Update and are left out.
        if (c.ends_with(".Update")) updates.push_back(c);
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "mid.Update", "late.Update"}));
}

TEST_F(LifecycleTest, ReEnabledComponentsUpdateInTheirOrder) {
    struct Switcher : Recorder {
        std::vector<Recorder*> wake;
        void Update() override {
            Recorder::Update();
            // exchange empties wake before the loop, so the listed components are enabled in this
            // update alone and not again in the next.
            for (Recorder* r : std::exchange(wake, {})) r->SetEnabled(true);
        }
    };
    GameObject& go = GameObject::Create("A");
    Recorder& earlier = go.AddComponent<Recorder>();
    earlier.label = "earlier";
    Switcher& switcher = go.AddComponent<Switcher>();
    switcher.label = "switcher";
    GameObject& child = GameObject::Create("B", &go.transform());
    Recorder& later = child.AddComponent<Recorder>();
    later.label = "later";
    auto updates = [&] {
        gCalls.clear();
        Frame();
        std::vector<std::string> out;
        for (auto& c : gCalls) {
            if (c.ends_with("Update")) out.push_back(c);
        }
        return out;
    };
    updates();

    // Enabled again in the opposite order, they still update in the order they were created.
    child.SetActive(false);
    earlier.SetEnabled(false);
    EXPECT_EQ(updates(), (std::vector<std::string>{"switcher.FixedUpdate", "switcher.Update", "switcher.LateUpdate"}));
    child.SetActive(true);
    earlier.SetEnabled(true);
    EXPECT_EQ(updates(), (std::vector<std::string>{"earlier.FixedUpdate", "switcher.FixedUpdate", "later.FixedUpdate",
                                                   "earlier.Update", "switcher.Update", "later.Update",
                                                   "earlier.LateUpdate", "switcher.LateUpdate", "later.LateUpdate"}));

    // Enabled during a phase: one ordered after the current component updates in that phase, one before it waits.
    earlier.SetEnabled(false);
    later.SetEnabled(false);
    updates();
    switcher.wake = {&later, &earlier};
    // switcher wakes both in its Update. later stands behind it and still gets this Update;
    // earlier's turn has passed, so its first call is LateUpdate. FixedUpdate was over before
    // either was enabled.
    EXPECT_EQ(updates(), (std::vector<std::string>{"switcher.FixedUpdate", "switcher.Update", "later.Update",
                                                   "earlier.LateUpdate", "switcher.LateUpdate", "later.LateUpdate"}));
}

TEST_F(LifecycleTest, EachPhaseCallsOnlyWhatOverridesIt) {
    struct FixedOnly : Component {
        void FixedUpdate() override { gCalls.push_back("fixed.FixedUpdate"); }
    };
    struct Waker : Component {
        Component* wake = nullptr;
        void Update() override {
            gCalls.push_back("waker.Update");
            if (wake) std::exchange(wake, nullptr)->SetEnabled(true);
        }
    };
    struct LateOnly : Component {
        void LateUpdate() override { gCalls.push_back("late.LateUpdate"); }
    };
    GameObject& go = GameObject::Create("A");
    FixedOnly& fixed = go.AddComponent<FixedOnly>();
    Waker& waker = go.AddComponent<Waker>();
    go.AddComponent<LateOnly>();
    const std::vector<std::string> each{"fixed.FixedUpdate", "waker.Update", "late.LateUpdate"};
    auto frame = [&] {
        gCalls.clear();
        Frame();
        return gCalls;
    };
    // The first frame's base calls take each out of the phases it does not override, and of those alone.
    EXPECT_EQ(frame(), each);
    EXPECT_EQ(frame(), each);

    // Listed again during the update phase ahead of the updating component, which moves along the list: each
    // keeps its own phases.
    fixed.SetEnabled(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"waker.Update", "late.LateUpdate"}));
    waker.wake = &fixed;
    // fixed is back on the lists, but its one callback belongs to a phase that is over in this
    // frame, so it first shows in the next.
    EXPECT_EQ(frame(), (std::vector<std::string>{"waker.Update", "late.LateUpdate"}));
    EXPECT_EQ(frame(), each);
    // Asked a second time, as a component wrongly taken off a list during the frame before would
    // be missing from this one.
    EXPECT_EQ(frame(), each);
}

TEST_F(LifecycleTest, ComponentsStopTickingAndResume) {
    struct Still : Recorder {
        int routineFrames = 0;
        void Start() override {
            Recorder::Start();
            SetTicking(false);
        }
    };
    GameObject& go = GameObject::Create("A");
    Recorder& before = go.AddComponent<Recorder>();
    before.label = "before";
    Still& still = go.AddComponent<Still>();
    still.label = "still";
    Recorder& after = go.AddComponent<Recorder>();
    after.label = "after";
    auto counter = [&]() -> Routine {
        for (;;) {
            ++still.routineFrames;
            co_await NextFrame{};
        }
    };
    still.StartRoutine(counter());
    auto updates = [&] {
        gCalls.clear();
        Frame();
        std::vector<std::string> out;
        for (auto& c : gCalls) {
            if (c.ends_with("Update") && c.starts_with("still")) out.push_back(c);
        }
        return out;
    };
    const std::vector<std::string> all{"still.FixedUpdate", "still.Update", "still.LateUpdate"};

    // Resting from its Start on: it starts, but is left out of every phase; its routine goes on.
    EXPECT_TRUE(updates().empty());
    // gCalls still holds the unfiltered log of the frame that updates ran, so Start can be counted
    // until the next call clears it.
    EXPECT_EQ(std::count(gCalls.begin(), gCalls.end(), "still.Start"), 1);
    EXPECT_TRUE(updates().empty());
    EXPECT_FALSE(still.IsTicking());
    const int framesResting = still.routineFrames;
    // StartRoutine alone accounts for 1, so 2 or more means that frames have resumed the routine
    // while the component rested.
    EXPECT_GE(framesResting, 2);

    // Resumed, it updates in its creation order between its neighbours.
    still.SetTicking(true);
    updates();
    std::vector<std::string> order;
    for (auto& c : gCalls) {
        if (c.ends_with(".Update")) order.push_back(c);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"before.Update", "still.Update", "after.Update"}));

    // Stopped and resumed before the phase that drops it: it stays listed once, not twice.
    still.SetTicking(false);
    still.SetTicking(true);
    EXPECT_EQ(updates(), all);

    // Enabling does not resume a resting one, and resuming a disabled one waits for it to be enabled.
    still.SetTicking(false);
    still.SetEnabled(false);
    // Enabled and ticking are separate flags, and the phases want both. This pair of calls
    // restores the first and leaves the second off.
    still.SetEnabled(true);
    EXPECT_TRUE(updates().empty());
    still.SetEnabled(false);
    still.SetTicking(true);
    EXPECT_TRUE(updates().empty());
    still.SetEnabled(true);
    EXPECT_EQ(updates(), all);

    // A copy of a resting one ticks until it rests itself, as its run-time state starts afresh.
    still.SetTicking(false);
    GameObject& copy = GameObject::Instantiate(go);
    // Asked before a frame runs the copy's Start, which would put it to rest as well.
    EXPECT_TRUE(copy.GetComponent<Still>()->IsTicking());
    EXPECT_GT(still.routineFrames, framesResting);
}

/// Modules that only say who they are.
struct FirstModule : EngineModule {};
struct SecondModule : EngineModule {};

TEST_F(LifecycleTest, AModuleIsFoundByTypeAlsoOnceAddedAfterItWasAskedFor) {
    // Asked before the module exists: a remembered answer of none must not hide the module added
    // next.
    EXPECT_EQ(engine.GetModule<FirstModule>(), nullptr);
    FirstModule& first = engine.AddModule<FirstModule>();
    EXPECT_EQ(engine.GetModule<FirstModule>(), &first);
    EXPECT_EQ(engine.GetModule<SecondModule>(), nullptr);
    SecondModule& second = engine.AddModule<SecondModule>();
    EXPECT_EQ(engine.GetModule<SecondModule>(), &second);
    EXPECT_EQ(engine.GetModule<FirstModule>(), &first);
    EXPECT_EQ(engine.GetModule<EngineModule>(), &first) << "the first module of a base type";
}

TEST_F(LifecycleTest, OnlyComponentsInAnActiveHierarchyUpdate) {
    struct Switcher : Recorder {
        GameObject* deactivate = nullptr;
        void Update() override {
            Recorder::Update();
            // One shot: the pointer is null afterwards, so middle can be activated again without
            // the next Update undoing it.
            if (deactivate) std::exchange(deactivate, nullptr)->SetActive(false);
        }
    };
    GameObject& root = GameObject::Create("Root");
    Switcher& switcher = root.AddComponent<Switcher>();
    switcher.label = "switcher";
    GameObject& middle = GameObject::Create("Middle", &root.transform());
    GameObject& leaf = GameObject::Create("Leaf", &middle.transform());
    // Two levels below switcher and created after it, so switcher's Update has run when deep's
    // turn comes.
    Recorder& deep = leaf.AddComponent<Recorder>();
    deep.label = "deep";
    GameObject& shelf = GameObject::Create("Shelf");
    shelf.SetActive(false);
    auto updates = [&] {
        gCalls.clear();
        Frame();
        std::vector<std::string> out;
        for (auto& c : gCalls) {
            if (c.ends_with("Update") && !c.starts_with("switcher")) out.push_back(c);
        }
        return out;
    };
    const std::vector<std::string> all{"deep.FixedUpdate", "deep.Update", "deep.LateUpdate"};
    EXPECT_EQ(updates(), all);

    // An ancestor two levels up switched off during the phase: the leaf's update later in it is skipped too.
    switcher.deactivate = &middle;
    // FixedUpdate has run before switcher switches middle off in its Update; deep's Update and
    // LateUpdate in the same frame are both skipped.
    EXPECT_EQ(updates(), (std::vector<std::string>{"deep.FixedUpdate"}));
    EXPECT_TRUE(updates().empty());
    middle.SetActive(true);
    EXPECT_EQ(updates(), all);

    // Under an inactive parent it rests, and back under an active one it updates again.
    leaf.transform().SetParent(&shelf.transform());
    EXPECT_TRUE(updates().empty());
    leaf.transform().SetParent(&middle.transform());
    EXPECT_EQ(updates(), all);
}

TEST_F(LifecycleTest, CloneRemapsReferencesAndBindingsInsideTheTree) {
    struct Linker : Component {
        Ref<Transform> inside;
        Ref<Transform> outside;
        Event<int> changed;
        int heard = 0;
        void OnChanged(int v) { heard += v; }
    };
    GameObject& outsider = GameObject::Create("Outsider");
    GameObject& original = GameObject::Create("Car");
    GameObject& wheel = GameObject::Create("Wheel", &original.transform());
    wheel.transform().SetLocalPosition({1, 0, 2});
    auto& linker = original.AddComponent<Linker>();
    linker.inside = wheel.transform();
    linker.outside = outsider.transform();
    // The binding names linker itself as the listener, so the clone must bind its own component
    // and not keep calling the original.
    linker.changed.Subscribe(&linker, &Linker::OnChanged);

    GameObject& copy = GameObject::Instantiate(original);
    auto* copiedLinker = copy.GetComponent<Linker>();
    ASSERT_NE(copiedLinker, nullptr);
    Transform* copiedWheel = copy.transform().Find("Wheel");
    ASSERT_NE(copiedWheel, nullptr);
    EXPECT_EQ(copiedLinker->inside.Get(), copiedWheel);
    EXPECT_EQ(copiedLinker->outside.Get(), &outsider.transform());
    EXPECT_EQ(copiedWheel->LocalPosition(), glm::vec3(1, 0, 2));
    copiedLinker->changed.Raise(5);
    // Raised on the copy with 5: its own heard becomes 5. A binding copied unchanged would have
    // given 5 to the original and left 0 here.
    EXPECT_EQ(copiedLinker->heard, 5);
    EXPECT_EQ(linker.heard, 0) << "the copy's binding calls the copy";
}

TEST_F(LifecycleTest, ReparentingKeepsWorldOrLocalPose) {
    GameObject& parent = GameObject::Create("P");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    GameObject& child = GameObject::Create("C");
    child.transform().SetPosition({0, 0, 5});
    // true keeps the world pose: the local pose is worked out anew against a parent at x = 10
    // turned by 90 degrees, and the child stays at (0, 0, 5).
    child.transform().SetParent(&parent.transform(), true);
    glm::vec3 p = child.transform().Position();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    child.transform().SetParent(nullptr, true);
    child.transform().SetLocalPosition({0, 0, 5});
    child.transform().SetParent(&parent.transform(), false);
    EXPECT_NEAR(child.transform().LocalPosition().z, 5, 1e-4);
    EXPECT_NEAR(child.transform().Position().x, 15, 1e-4) << "local pose kept: 5 forward of a parent facing +x";
    EXPECT_EQ(child.SceneHandle(), parent.SceneHandle());
}

TEST(EngineLifetimeTest, KeysPressedUnderOneEngineMeanNothingToTheNext) {
    // Frame numbers start again with every engine; the keyboard's stamps must not.
    auto frame = [](Engine& e) { e.Frame(Engine::kDefaultFixedStep); };
    {
        Engine first;
        first.Scenes().CreateScene("First");
        for (int i = 0; i < 3; ++i) frame(first);
        Input::SetKey(Key::Escape, true);  // Read by frame 4 as a press...
        Input::SetKey(Key::Space, true);   // ...and this one still held as the engine ends.
        frame(first);
        ASSERT_TRUE(Input::GetKeyDown(Key::Escape));
        Input::SetKey(Key::Escape, false);  // Read by frame 5 as a release.
    }
    Engine next;
    next.Scenes().CreateScene("Next");
    // Six frames run past numbers 4 and 5, under which the first engine's press and release were
    // to be read. A stamp compared by bare frame number would match again there.
    for (int i = 1; i <= 6; ++i) {
        frame(next);
        SCOPED_TRACE(i);
        EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
        EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
        // Space was not released under the first engine, yet a key held when its engine ended does
        // not count as held under the next.
        EXPECT_FALSE(Input::GetKey(Key::Space));
        EXPECT_FALSE(Input::AnyKey());
    }
    // The new engine's own presses count as ever.
    Input::SetKey(Key::Escape, true);
    frame(next);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Input::SetKey(Key::Escape, false);
    frame(next);
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
}

}  // namespace
}  // namespace sv
