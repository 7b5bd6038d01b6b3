/*
 * Tests the EventManager hub: its single current instance, its event subscriptions, and the back
 * key that it passes on to registered bindings. Helper components write what they hear into a
 * shared log, and the tests compare that log, order included. Time moves only when a test runs a
 * frame, so the half-second limits on back presses are checked by adding up frame lengths. The
 * static helpers work on whichever hub is current, which is why several tests replace or destroy
 * the hub and then look at who is still called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AndroidBackButtonBinding.h"
#include "core/BackKeyControls.h"
#include "core/EventManager.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

// Shared by all helper components and all tests in this file, so SetUp has to clear it before each
// one.
std::vector<std::string> gLog;

// Logs its label for each event received, so relabelling a listener is enough to tell several
// apart in one log.
class Listener : public Component {
public:
    std::string label = "l";
    void OnGameRace() { gLog.push_back(label); }
    void OnCarSelect(const std::string& ident) { gLog.push_back(label + ":" + ident); }
};

/// A button that records presses; stands for the UI's configurable and plain buttons.
class FakeButton : public Component, public BackKeyPressable {
public:
    std::string label = "button";
    void OnPressed() override { gLog.push_back(label); }
};

// Click and sound are logged as separate entries, so a test can see both that they happen and in
// which order.
class FakePlainButton : public Component, public BackKeyClickable, public BackKeyClickSound {
public:
    bool interactable = true;
    bool IsInteractable() const override { return interactable; }
    void RaiseClick() override { gLog.push_back("click"); }
    void PlayClick() override { gLog.push_back("sound"); }
};

// Builds a scene with one hub under a root object for each test. Input is static and outlives the
// engine, so it is reset both before and after, and a key left down cannot leak into the next
// test.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLog.clear();
        Input::Reset();
        // The scene comes first because the objects created next need one to live in.
        engine.Scenes().CreateScene("Test");
        root = &GameObject::Create("Root");
        hub = &NewHub();
    }
    void TearDown() override { Input::Reset(); }

    // Does not update the `hub` member. A test that replaces the hub must use the returned
    // reference, as `hub` still points to the old one.
    EventManager& NewHub() {
        return GameObject::Create("EventManager", &root->transform()).AddComponent<EventManager>();
    }
    void Frame(double seconds = 0.1) { engine.Frame(seconds); }
    /// Runs one frame in which the back key goes down (and up again).
    void PressBack(double frameSeconds = 0.1) {
        // Both changes happen before the frame runs, so the hub must notice a key that went down
        // and up again between two frames.
        Input::SetKey(Key::Escape, true);
        Input::SetKey(Key::Escape, false);
        Frame(frameSeconds);
    }
    /// Advances past the start-up guard, so that the next press is dispatched.
    void WaitPastGuard() {
        // Six frames of 0.1 s make 0.6 s, just past the half second. The same wait also clears the
        // pause after a handled press.
        for (int i = 0; i < 6; ++i) Frame();
    }
    // The button and the binding share one object, and a press that reaches the binding shows up
    // in the log as that object's label.
    AndroidBackButtonBinding& Binding(const std::string& label) {
        GameObject& go = GameObject::Create(label);
        go.AddComponent<FakeButton>().label = label;
        return go.AddComponent<AndroidBackButtonBinding>();
    }

    Engine engine;
    GameObject* root = nullptr;
    EventManager* hub = nullptr;
};

TEST_F(EventManagerTest, OneHubAtATimeAndReplacementDropsOldSubscribers) {
    EXPECT_EQ(EventManager::instance.Get(), hub);
    // The first hub keeps its place, and the newcomer is marked for destruction at once, before
    // any frame has run.
    EventManager& second = NewHub();
    EXPECT_EQ(EventManager::Current(), hub) << "a later copy removes itself";
    EXPECT_TRUE(second.IsBeingDestroyed());

    Listener& old = GameObject::Create("Old").AddComponent<Listener>();
    EventManager::Subscribe(&EventManager::onGameRace, &old, &Listener::OnGameRace);
    // The instance is cleared right away although the object itself goes later, which lets the
    // next hub take the place within the same frame.
    hub->DestroyAndClear();
    EXPECT_FALSE(EventManager::instance) << "cleared before the object goes";
    EventManager& fresh = NewHub();
    EXPECT_EQ(EventManager::Current(), &fresh) << "the fresh hub claims the place at once";
    EventManager::Raise(&EventManager::onGameRace);
    EXPECT_TRUE(gLog.empty()) << "a subscriber of the previous scene hears nothing";
    // The frame completes the removal of the old hub. The check after it makes sure that this late
    // destruction does not clear the place that the fresh hub now holds.
    Frame();
    EXPECT_EQ(EventManager::Current(), &fresh);
}

TEST_F(EventManagerTest, HelpersDoNothingWithoutAHub) {
    Listener& a = GameObject::Create("A").AddComponent<Listener>();
    Listener& b = GameObject::Create("B").AddComponent<Listener>();
    b.label = "b";
    EventManager::Subscribe(&EventManager::onGameRace, &a, &Listener::OnGameRace);
    hub->DestroyAndClear();
    Frame();
    // An unsubscribe from a component disabled after its hub went away.
    EventManager::Unsubscribe(&EventManager::onGameRace, &a, &Listener::OnGameRace);
    // With no hub the call must simply return. Had it reached `a`, an extra "l" would appear in
    // the log compared at the end.
    EventManager::Raise(&EventManager::onGameRace);
    EventManager::Subscribe(&EventManager::onGameRace, &a, &Listener::OnGameRace);

    // An unsubscribe made after a replacement leaves the new hub's subscribers alone.
    EventManager& fresh = NewHub();
    EventManager::Subscribe(&EventManager::onGameRace, &b, &Listener::OnGameRace);
    // `a` was never subscribed to the fresh hub, so removing it must find nothing and leave `b` in
    // place.
    EventManager::Unsubscribe(&EventManager::onGameRace, &a, &Listener::OnGameRace);
    fresh.onGameRace.Raise();
    EXPECT_EQ(gLog, (std::vector<std::string>{"b"}));
}

TEST_F(EventManagerTest, RaiseSurvivesListenersThatDestroyOthersOrTheHub) {
    struct Wrecker : Component {
        Ref<GameObject> victim;
        bool killHub = false;
        void OnGameRace() {
            gLog.push_back("wrecker");
            // The victim is destroyed at once, while the raise that would call it next is still
            // running. The reference tests false once its object is gone.
            if (victim) GameObject::DestroyImmediate(*victim);
            if (killHub) GameObject::DestroyImmediate(EventManager::Current()->gameObject());
        }
    };
    Wrecker& w = GameObject::Create("W").AddComponent<Wrecker>();
    Listener& late = GameObject::Create("Late").AddComponent<Listener>();
    Listener& after = GameObject::Create("After").AddComponent<Listener>();
    after.label = "after";
    w.victim = late.GameObjectRef();
    w.killHub = true;
    // The order of subscription matters: the wrecker must be called first, so that the victim and
    // the hub are gone before the other two have their turn.
    EventManager::Subscribe(&EventManager::onGameRace, &w, &Wrecker::OnGameRace);
    EventManager::Subscribe(&EventManager::onGameRace, &late, &Listener::OnGameRace);
    EventManager::Subscribe(&EventManager::onGameRace, &after, &Listener::OnGameRace);
    // The hub that owns this event is destroyed during the call, yet "after" must still be heard,
    // so the raise has to carry on without the hub.
    hub->onGameRace.Raise();
    EXPECT_EQ(gLog, (std::vector<std::string>{"wrecker", "after"})) << "the destroyed listener is skipped";
    EXPECT_FALSE(EventManager::instance);
}

TEST_F(EventManagerTest, ChangesDuringARaiseCountFromTheNextOne) {
    struct Adder : Component {
        Ref<Listener> other;
        void OnCarSelect(const std::string&) {
            gLog.push_back("adder");
            // Adds one subscriber and removes another in the middle of a raise. For "car1" only
            // the adder is called; for "car2" only the listener is, which gives the two log
            // entries expected below.
            EventManager::Subscribe(&EventManager::onCarSelect, other.Get(), &Listener::OnCarSelect);
            EventManager::Unsubscribe(&EventManager::onCarSelect, this, &Adder::OnCarSelect);
        }
    };
    Adder& adder = GameObject::Create("Adder").AddComponent<Adder>();
    Listener& l = GameObject::Create("L").AddComponent<Listener>();
    adder.other = Ref<Listener>(l);
    EventManager::Subscribe(&EventManager::onCarSelect, &adder, &Adder::OnCarSelect);
    int currencyChanges = 0;
    // A lambda has no object of its own, so the listener `l` is passed along as its owner.
    EventManager::Subscribe(&EventManager::onCurrencyChanged, l,
                            [&](CurrencyType, int amount) { currencyChanges += amount; });
    EventManager::Raise(&EventManager::onCurrencyChanged, static_cast<CurrencyType>(1), 25);
    EXPECT_EQ(currencyChanges, 25);
    EventManager::Raise(&EventManager::onCarSelect, std::string("car1"));
    EventManager::Raise(&EventManager::onCarSelect, std::string("car2"));
    EXPECT_EQ(gLog, (std::vector<std::string>{"adder", "l:car2"}));
}

TEST_F(EventManagerTest, BackKeyIgnoredInTheFirstHalfSecondOfTheRun) {
    Binding("A");
    // The press comes in the very first frame, 0.1 s into the run, and must be dropped, not kept
    // for later: after the wait the log holds a single "A", from the second press.
    PressBack();
    EXPECT_TRUE(gLog.empty());
    WaitPastGuard();
    PressBack();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A"}));
}

TEST_F(EventManagerTest, PressesCloserThanHalfASecondAfterAHandledOne) {
    Binding("A");
    WaitPastGuard();
    PressBack();
    Frame(0.2);
    PressBack(0.2);  // 0.4 s after the handled one.
    EXPECT_EQ(gLog.size(), 1u);
    // This press comes 0.8 s after the handled one but only 0.4 s after the refused one. That it
    // is answered shows that a refused press does not restart the wait.
    Frame(0.2);
    PressBack(0.2);
    EXPECT_EQ(gLog.size(), 2u);
}

TEST_F(EventManagerTest, AnUnansweredOrInhibitedPressDoesNotStamp) {
    WaitPastGuard();
    PressBack();  // No binding answers.
    AndroidBackButtonBinding& a = Binding("A");
    // Only 0.1 s after the unanswered press, so it could not get through if that press had counted
    // as handled.
    PressBack();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A"}));

    GameObject& overlay = GameObject::Create("Overlay");
    // The inhibitor sits on a child, so switching off the overlay tests that it unregisters when a
    // parent is deactivated, not only its own object.
    GameObject& inner = GameObject::Create("Inner", &overlay.transform());
    inner.AddComponent<AndroidBackButtonInhibitor>();
    WaitPastGuard();
    PressBack();
    PressBack();
    EXPECT_EQ(gLog.size(), 1u) << "an inhibitor blocks every press";
    overlay.SetActive(false);
    EXPECT_EQ(hub->AndroidBackButtonInhibitorCount(), 0u) << "deactivating a parent unregisters it";
    // Comes 0.1 s after the last inhibited press but 0.9 s after the last handled one, so it is
    // answered only if the inhibited presses left the time alone.
    PressBack();
    EXPECT_EQ(gLog.size(), 2u) << "the inhibited presses stamped nothing";
    (void)a;
}

TEST_F(EventManagerTest, NewestBindingAnswersAndDisablingFallsBack) {
    AndroidBackButtonBinding& a = Binding("A");
    AndroidBackButtonBinding& b = Binding("B");
    a.gameObject().AddComponent<AndroidBackButtonBinding>();  // A second binding on A's object registers too.
    EXPECT_EQ(hub->AndroidBackButtonBindingCount(), 3u);
    hub->AddAndroidBackButtonBinding(b);
    EXPECT_EQ(hub->AndroidBackButtonBindingCount(), 3u) << "no duplicates";
    WaitPastGuard();
    // Disabling the component takes B out of the running. Both of A's bindings lead to the same
    // button, so a single "A" also shows that one press is answered by one binding only.
    b.SetEnabled(false);
    PressBack();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A"}));
    // Deactivating the object removes both of A's bindings together, which leaves the re-enabled B
    // as the only one to answer.
    a.gameObject().SetActive(false);
    b.SetEnabled(true);
    WaitPastGuard();
    PressBack();
    EXPECT_EQ(gLog, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventManagerTest, TargetEventNeedsALiveConfiguredHandler) {
    GameObject& go = GameObject::Create("Panel");
    FakePlainButton& plain = go.AddComponent<FakePlainButton>();
    AndroidBackButtonBinding& binding = go.AddComponent<AndroidBackButtonBinding>();
    Listener& runtimeOnly = GameObject::Create("R").AddComponent<Listener>();
    // Subscribed at run time and not configured, so it does not count as a reason to raise the
    // event, and the press goes to the button on the same object.
    binding.targetEvent.runtime.Subscribe(&runtimeOnly, &Listener::OnGameRace);
    WaitPastGuard();
    PressBack();
    EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "click"})) << "run-time handlers fall through to the button";

    GameObject& target = GameObject::Create("Target");
    Listener& configured = target.AddComponent<Listener>();
    configured.label = "configured";
    // One live configured handler is enough to raise the event. The run-time handler is then
    // called as well, after the configured one, and the button is no longer clicked.
    binding.targetEvent.AddConfigured(configured, &Listener::OnGameRace);
    gLog.clear();
    WaitPastGuard();
    PressBack();
    EXPECT_EQ(gLog, (std::vector<std::string>{"configured", "l"})) << "the whole event is raised";

    // The configured handler is still listed but its object is gone, so the event is not raised,
    // and the living run-time handler stays silent too. The button is then switched off to close
    // the last way out.
    GameObject::DestroyImmediate(target);
    plain.interactable = false;
    gLog.clear();
    WaitPastGuard();
    PressBack();
    EXPECT_TRUE(gLog.empty()) << "a dead target and a non-interactable button answer nothing";
}

TEST_F(EventManagerTest, FreshHubAnswersAtOnceAfterASceneChange) {
    Binding("A");
    WaitPastGuard();
    PressBack();
    hub->DestroyAndClear();
    Frame();
    NewHub();
    // Created after the new hub so that it registers there. A's binding had registered with the
    // old hub, and the second press reaches B.
    Binding("B");
    // Two rules meet here: the time of the last handled press goes with the old hub, and the
    // start-up guard counts from the start of the run, not from the creation of the hub.
    PressBack();  // 0.2 s after the handled press, on a fresh hub.
    EXPECT_EQ(gLog, (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace sv
