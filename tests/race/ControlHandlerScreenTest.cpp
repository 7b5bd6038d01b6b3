/*
 * Feeds made-up touches and key presses to the touch and keyboard control handlers and checks the
 * steering, nitro, brake and countdown requests they report. Most tests call the touch handler's
 * pointer methods themselves and then run an engine frame, because the requests are worked out
 * during a frame, while a swipe's direction is already on the pointer when the drag call returns.
 * The final test goes through the event system and the UI instead, to cover the way a real touch
 * takes. Key states and the time scale are static and outlive a test, so whoever changes them must
 * put them back.
 */
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/car/Car.h"
#include "race/car/CarWheelSystem.h"
#include "race/drivers/ControlHandlerKeyboard.h"
#include "race/drivers/ControlHandlerScreen.h"

namespace sv {
namespace {

using Swipe = ControlHandlerScreen::SwipeDirection;

/// A touch driver on a 1024 x 512 screen whose box is 8 units high: 64 pixels per unit.
class ControlHandlerScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the handler's first frame: a key still down from an earlier test would be
        // held input at the start, and held input keeps steering off until it is released.
        Input::Reset();
        engine.Scenes().CreateScene("Test");
        handler = &GameObject::Create("Touch").AddComponent<ControlHandlerScreen>();
        handler->screenSize = {1024.0f, 512.0f};
        handler->boxOrthographicSize = 4.0f;
        Frame();  // Starts the handler; no finger is down, so steering is live from now on.
    }
    void TearDown() override { Input::Reset(); }
    void Frame(double seconds = 0.02) { engine.Frame(seconds); }
    // Only x matters to these tests: the screen's middle is at 512, so 200 is a left touch and 800
    // a right one.
    void Down(int id, float x) {
        PointerEventData e;
        e.pointerId = id;
        e.position = {x, 250.0f};
        handler->OnPointerDown(e);
    }
    void Up(int id) {
        PointerEventData e;
        e.pointerId = id;
        handler->OnPointerUp(e);
    }
    // A swipe is judged by the delta of the event, not by the distance between two positions, so a
    // test may leave `at` alone unless it needs the finger in a certain half.
    void Drag(int id, glm::vec2 deltaPixels, glm::vec2 at = {500.0f, 250.0f}) {
        PointerEventData e;
        e.pointerId = id;
        e.position = at;
        e.delta = deltaPixels;
        handler->OnDrag(e);
    }
    Engine engine;
    ControlHandlerScreen* handler = nullptr;
};

TEST_F(ControlHandlerScreenTest, AHalfIsFixedWhereTheFingerWentDown) {
    Down(1, 200.0f);
    Frame();
    EXPECT_TRUE(handler->IsSteerLeft());
    // 5 pixels are 5 / 64 = 0.078 units, below the swipe threshold of 0.15, so this is a plain
    // slide across the middle.
    Drag(1, {5.0f, 0.0f}, {800.0f, 250.0f});
    Frame();
    EXPECT_TRUE(handler->IsSteerLeft()) << "slid to the right half, still the left";
    EXPECT_TRUE(handler->IsFastStartGas());
    EXPECT_TRUE(handler->CanStartCountdown());
    Up(1);
    Frame();
    EXPECT_TRUE(handler->IsSteerNeutral());
}

TEST_F(ControlHandlerScreenTest, BothHalvesHeldKeepTheSideAlreadySteeringRightElseLeftWins) {
    Down(1, 800.0f);
    // The frame between the two touches matters: it makes right the current side, which the second
    // finger then fails to take over. Without it both would arrive from neutral and left would
    // win.
    Frame();
    Down(2, 100.0f);
    Frame();
    EXPECT_TRUE(handler->IsSteerRight()) << "right held, then left added";
    Up(1);
    Up(2);
    // A frame with no finger down brings steering back to neutral, so the next pair does not
    // inherit the side of the last one.
    Frame();
    Down(3, 100.0f);
    Frame();
    Down(4, 900.0f);
    Frame();
    EXPECT_TRUE(handler->IsSteerLeft()) << "left held, then right added";
    Up(3);
    Up(4);
    Frame();
    Down(5, 100.0f);
    Down(6, 900.0f);
    Frame();
    EXPECT_TRUE(handler->IsSteerLeft()) << "both in one frame from neutral";
}

TEST_F(ControlHandlerScreenTest, AFingerHeldFromTheGridSteersNothingUntilAllAreLifted) {
    // A car on the grid holds its wheels straight; the car itself is not run here.
    GameObject& object = GameObject::Create("Car");
    CarWheelSystem& wheels = object.AddComponent<CarWheelSystem>();
    Car& car = object.AddComponent<Car>();
    car.SetEnabled(false);
    car.wheelSystem = wheels;
    wheels.blockWheelsDirection = true;
    // A second handler with a car of its own, next to the fixture's. Its events are sent to it
    // directly, so the fixture's handler takes no part.
    auto& grid = GameObject::Create("Touch").AddComponent<ControlHandlerScreen>();
    grid.car = car;
    Frame();
    PointerEventData e;
    e.pointerId = 1;
    e.position = {100.0f, 100.0f};
    grid.OnPointerDown(e);
    Frame();
    EXPECT_TRUE(grid.IsFastStartGas()) << "the finger revs the engine";
    wheels.blockWheelsDirection = false;  // The race event.
    Frame();
    EXPECT_FALSE(grid.IsSteerLeft()) << "still the finger from the grid";
    // Freeing the wheels is not enough: it takes a frame with no finger down before a touch
    // steers. The same finger put down again then counts as a new one.
    grid.OnPointerUp(e);
    Frame();
    grid.OnPointerDown(e);
    Frame();
    EXPECT_TRUE(grid.IsSteerLeft());
}

TEST_F(ControlHandlerScreenTest, SwipesAreOneFastDragEventAndTiesAreVertical) {
    // 0.15 units are 9.6 pixels here.
    Down(1, 600.0f);
    // 9.6 / 64 is 0.15 units, so the threshold itself still counts as a swipe. The 9.5 pixels
    // tried next are 0.148 units and do not.
    Drag(1, {0.0f, 9.6f});
    EXPECT_EQ(handler->GetPointer(1)->swipe, Swipe::Up) << "exactly the threshold";
    Down(2, 600.0f);
    Drag(2, {-9.5f, 0.0f});
    EXPECT_EQ(handler->GetPointer(2)->swipe, Swipe::None) << "below the threshold";
    // Each drag event is judged alone. Added to the 9.5 pixels before it, this one would come to
    // 19.5 across against 10 down and be a swipe to the left.
    Drag(2, {-10.0f, -10.0f});
    EXPECT_EQ(handler->GetPointer(2)->swipe, Swipe::Down) << "equal magnitudes are judged vertically";
    Drag(3, {0.0f, 50.0f});
    EXPECT_EQ(handler->GetPointer(3), nullptr) << "an unknown pointer is ignored";
}

TEST_F(ControlHandlerScreenTest, ASwipeUpIsANitroPulseOfRealTimeAndTheFingerStopsSteering) {
    Down(1, 800.0f);
    Drag(1, {0.0f, 20.0f});
    Frame(0.01);
    EXPECT_TRUE(handler->IsNitro());
    EXPECT_TRUE(handler->GetPointer(1)->used);
    EXPECT_TRUE(handler->IsSteerRight()) << "steering is read before the swipe is consumed";
    // Slowed time tells the two clocks apart: the next two frames are 0.06 s of real time, past
    // the pulse's 0.05 s, but only 0.006 s of game time, in which the pulse would still be on.
    Time::SetTimeScale(0.1f);
    Frame(0.03);
    EXPECT_TRUE(handler->IsNitro());
    EXPECT_TRUE(handler->IsSteerNeutral()) << "a used finger no longer steers";
    Frame(0.03);
    EXPECT_FALSE(handler->IsNitro()) << "0.05 s of real time, whatever the time scale";
    Time::SetTimeScale(1.0f);
}

// Each frame takes one pending swipe, here the first finger's before the second's. The other one
// is kept for the next frame, not dropped.
TEST_F(ControlHandlerScreenTest, TwoSwipesInOneFrameAreConsumedOneAFrame) {
    Down(1, 100.0f);
    Down(2, 900.0f);
    Drag(1, {0.0f, 20.0f});
    Drag(2, {0.0f, 20.0f});
    Frame();
    EXPECT_TRUE(handler->GetPointer(1)->used);
    EXPECT_FALSE(handler->GetPointer(2)->used);
    Frame();
    EXPECT_TRUE(handler->GetPointer(2)->used);
    Down(3, 500.0f);
    Drag(3, {0.0f, -20.0f});
    Frame();
    EXPECT_TRUE(handler->IsBrake());
    // Two frames of 0.3 s make 0.6 s, more than the 0.5 s of the pulse.
    Frame(0.3);
    Frame(0.3);
    EXPECT_FALSE(handler->IsBrake()) << "a brake pulse lasts 0.5 s";
}

TEST_F(ControlHandlerScreenTest, DisabledControlReportsNoRequestButTheCountdownStillSeesTheTouch) {
    handler->isControlEnabled = false;
    Down(1, 100.0f);
    Frame();
    EXPECT_FALSE(handler->IsSteerLeft());
    EXPECT_TRUE(handler->IsSteerNeutral());
    EXPECT_FALSE(handler->IsFastStartGas());
    EXPECT_TRUE(handler->CanStartCountdown());
    EXPECT_FLOAT_EQ(handler->GetSteerSensitivity(), 0.0f);
    // The finger that went down while control was off steers as soon as control is back, with no
    // new press. Five frames of 0.05 s are 0.25 s, so sensitivity has passed its 0.2 s of build-up
    // and must stay at 1.
    handler->isControlEnabled = true;
    for (int i = 0; i < 5; ++i) Frame(0.05);
    EXPECT_FLOAT_EQ(handler->GetSteerSensitivity(), 1.0f) << "0.2 s of steering";
    Up(1);
    Frame(0.05);
    EXPECT_FLOAT_EQ(handler->GetSteerSensitivity(), 0.0f) << "gone within 0.05 s";
}

// The arrow keys act as fingers: left holds one on the left half, while up and down make one
// swipe. Releasing a key lifts its finger, which is why no pointer is left at the end.
TEST_F(ControlHandlerScreenTest, ArrowKeysMakeTheSameGestures) {
    Input::SetKey(Key::LeftArrow, true);
    Frame();
    EXPECT_TRUE(handler->IsSteerLeft());
    Input::SetKey(Key::LeftArrow, false);
    Input::SetKey(Key::UpArrow, true);
    Frame();
    EXPECT_TRUE(handler->IsNitro());
    // Steering is read before a swipe is consumed, so it takes this further frame until the
    // swiping finger stops counting as a steering one.
    Frame();
    EXPECT_TRUE(handler->IsSteerNeutral()) << "the left finger was lifted and the swiping one is used";
    Input::SetKey(Key::UpArrow, false);
    Input::SetKey(Key::DownArrow, true);
    Frame();
    EXPECT_TRUE(handler->IsBrake());
    Input::SetKey(Key::DownArrow, false);
    Frame();
    EXPECT_TRUE(handler->pointers().empty());
}

TEST(ControlHandlerKeyboardTest, ArrowsSteerOnceEveryKeyWasReleased) {
    Input::Reset();
    Engine engine;
    engine.Scenes().CreateScene("Test");
    auto& keys = GameObject::Create("Keys").AddComponent<ControlHandlerKeyboard>();
    // Pressed before the driver's first frame, so it may start the countdown but not steer. The
    // frame run after its release, with no key down, is what unlocks steering.
    Input::SetKey(Key::RightArrow, true);
    engine.Frame(0.02);
    EXPECT_TRUE(keys.CanStartCountdown());
    EXPECT_FALSE(keys.IsSteerRight()) << "held since before the driver started";
    Input::SetKey(Key::RightArrow, false);
    engine.Frame(0.02);
    Input::SetKey(Key::RightArrow, true);
    Input::SetKey(Key::UpArrow, true);
    engine.Frame(0.02);
    EXPECT_TRUE(keys.IsSteerRight());
    EXPECT_TRUE(keys.IsNitro());
    Input::Reset();
}

}  // namespace
}  // namespace sv

#include "engine/ui/UIModule.h"

namespace sv {
namespace {

TEST(ControlHandlerScreenUiTest, TouchesAnywhereOnTheScreenReachTheDriverThroughItsTouchBox) {
    Input::Reset();
    Engine engine;
    engine.AddModule<EventSystem>();
    UIModule& ui = engine.AddModule<UIModule>();
    ui.SetScreenSizeOverride(glm::ivec2(1280, 720));
    engine.Scenes().CreateScene("Test");
    auto& touch = GameObject::Create("Touch").AddComponent<ControlHandlerScreen>();
    engine.Frame(0.02);
    EXPECT_EQ(touch.screenSize, glm::vec2(1280.0f, 720.0f));
    // x = 1200 of 1280 is 0.9375 of the width, well inside the right half. The touch is addressed
    // to the screen, not to the handler, so it arrives only if the touch box covers that point.
    EventSystem::Current()->PointerDown(4, {1200.0f, 50.0f});
    engine.Frame(0.02);
    ASSERT_EQ(touch.pointers().size(), 1u);
    EXPECT_NEAR(touch.pointers()[0].onDownScreenPercPosition.x, 1200.0f / 1280.0f, 1e-5f);
    engine.Frame(0.02);
    EXPECT_TRUE(touch.IsSteerRight());
    EventSystem::Current()->PointerUp(4, {1200.0f, 50.0f});
    engine.Frame(0.02);
    EXPECT_TRUE(touch.pointers().empty());
}

}  // namespace
}  // namespace sv
