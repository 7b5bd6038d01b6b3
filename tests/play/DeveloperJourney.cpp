// The developer window through the menu of a development build: currencies and league points are added, a car is
// unlocked and bought, test play is switched off, and clearing all data restarts the game as on a first start.
#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/SceneLoader.h"
#include "content/devtools/RaceProbesLayout.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "data/save/PlayerPrefsHelper.h"
#include "devtools/HUDDebug.h"
#include "devtools/WindowDeveloper.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widgets.h"
#include "menu/MenuManager.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/hud/HUDManager.h"
#include "ui/Label.h"

namespace sv {
namespace {

constexpr double kLoadTimeout = 60.0;
/// The prize panel's own backdrop (other panels have one of that name).
constexpr const char* kPrizeBackdrop = "PendingPrizes/PendingPrizesPanel/Panel/Backdrop";

bool MenuShown() {
    MenuManager* menu = MenuManager::instance.Get();
    return menu && !LoadingShows() && menu->IsLeagueProgressBooked();
}

/// Taps through the prizes that the menu presents on entry, card by card, then the summary, until the header's
/// developer button can be reached again.
void TapThroughPrizes(Journey& journey) {
    for (int step = 0; step < 16; ++step) {
        journey.Seconds(1.0);
        if (step == 0) journey.Shot("league_prizes");
        if (journey.WhyNotTappable("DeveloperWindowButton").empty()) return;
        if (journey.WhyNotTappable("PrizeOk").empty()) {
            journey.Tap("PrizeOk");
        } else if (journey.WhyNotTappable(kPrizeBackdrop).empty()) {
            journey.Tap(kPrizeBackdrop);
        }
    }
    journey.Shot("prizes_stuck");
    FAIL() << "the prizes never let the menu go: " << journey.WhyNotTappable("DeveloperWindowButton") << "; "
           << journey.WhyNotTappable(kPrizeBackdrop) << "; " << journey.WhyNotTappable("PrizeOk");
}

WindowDeveloper* DeveloperWindow() {
    GameObject* grid = GameObject::Find("CurrencyAmount");
    return grid ? grid->GetComponentInParent<WindowDeveloper>() : nullptr;
}

void OpenDeveloperWindow(Journey& journey) {
    ASSERT_TRUE(journey.Tap("DeveloperWindowButton"));
    ASSERT_TRUE(journey.WaitFor([] { return DeveloperWindow() != nullptr; }, 5.0, "the developer window"));
    ASSERT_TRUE(journey.WaitFor([] { return !TouchesBlocked(); }, 5.0, "the window's opening sweep"));
}

/// Taps a number field, types into it as a keyboard would, and ends the edit.
void Type(Journey& journey, const std::string& field, const std::string& text) {
    ASSERT_TRUE(journey.Tap(field));
    journey.Frames(1);
    TextInput::Type(text);
    journey.Frames(2);
    journey.PressKey(Key::Return);
    journey.Frames(1);
}

struct TestPlayRestored {
    ~TestPlayRestored() { MenuManager::testPlayEnabled = true; }
};

TEST(Developer, TheWindowEditsTheProgressSwitchesTestPlayAndClearingDataStartsTheGameAnew) {
    ASSERT_TRUE(PlayerPrefsHelper::IsDevelopmentBuild()) << "the journeys run on a development build";
    TestPlayRestored restore;
    Journey journey("developer");
    ASSERT_TRUE(EnterMenuAsReturningPlayer(journey));
    OpenDeveloperWindow(journey);
    journey.Shot("developer_window");

    // Currencies: an amount added, another set.
    const int soft = PlayerStats::instance().currencySoft;
    Type(journey, "CurrencyAmount", "5000");
    ASSERT_TRUE(journey.Tap("AddSoft"));
    EXPECT_EQ(PlayerStats::instance().currencySoft, soft + 5000);
    ASSERT_TRUE(journey.Tap("CurrencyAmount"));
    for (int i = 0; i < 4; ++i) journey.PressKey(Key::Backspace);
    TextInput::Type("777");
    journey.Frames(2);
    journey.PressKey(Key::Return);
    ASSERT_TRUE(journey.Tap("SetHard"));
    EXPECT_EQ(PlayerStats::instance().currencyHard, 777);

    // A car of the list unlocked, then bought.
    ASSERT_TRUE(journey.Tap("CarsList"));
    journey.Frames(2);
    journey.Shot("cars_list");
    ASSERT_TRUE(journey.Tap("Item 1"));
    journey.Frames(1);
    Dropdown* cars = GameObject::Find("CarsList")->GetComponent<Dropdown>();
    ASSERT_EQ(cars->Value(), 1);
    const std::string carIdent = cars->options[1];
    CarStats* car = PlayerStats::instance().GetCarStatsByIdent(carIdent);
    ASSERT_NE(car, nullptr);
    const CarStats::State firstState = car->state;
    ASSERT_NE(firstState, CarStats::State::Purchased);
    ASSERT_TRUE(journey.Tap("UnlockCar"));
    EXPECT_EQ(car->state, CarStats::State::Unlocked);
    ASSERT_TRUE(journey.Tap("PurchaseCar"));
    EXPECT_EQ(car->state, CarStats::State::Purchased);

    // Test play off: the next Play asks for ghosts.
    ASSERT_TRUE(MenuManager::testPlayEnabled);
    ASSERT_TRUE(journey.Tap("TestPlayToggle"));
    journey.Frames(2);
    EXPECT_FALSE(MenuManager::testPlayEnabled);

    // League points: accepted, saved, and the menu comes back. (The bought car's reveal, queued by the purchase,
    // is the prize journeys' concern; it is taken off the queue here.)
    PlayerStats::instance().pendingPrizes.clear();
    const int target = PlayerStats::instance().targetLeaguePoints;
    Type(journey, "LeaguePointsAmount", "25");
    ASSERT_TRUE(journey.Tap("AddLeaguePoints"));
    EXPECT_EQ(PlayerStats::instance().targetLeaguePoints, target + 25);
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 10.0, "the menu's reload"));
    ASSERT_TRUE(journey.WaitFor(MenuShown, kLoadTimeout, "the menu again"));
    TapThroughPrizes(journey);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_FALSE(MenuManager::testPlayEnabled) << "test play stays as the window last showed it";

    // Clearing all data: a message, and closing it starts the game anew on a fresh record.
    OpenDeveloperWindow(journey);
    ASSERT_TRUE(journey.Tap("ClearData"));
    ASSERT_TRUE(journey.WaitForText("Data cleared successfully", 5.0));
    journey.Seconds(0.6);
    journey.Shot("data_cleared");
    journey.PressKey(Key::Escape);
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 10.0, "the restart"));
    ASSERT_TRUE(journey.WaitFor(MenuShown, kLoadTimeout, "the menu of the fresh start"));
    PlayerStats& fresh = PlayerStats::instance();
    EXPECT_EQ(fresh.currencySoft, soft);
    EXPECT_NE(fresh.currencyHard, 777);
    EXPECT_FALSE(fresh.carsStats.empty()) << "the fresh record has its cars, as on a first start";
    EXPECT_NE(fresh.GetCurrentCarStats(), nullptr);
    ASSERT_NE(fresh.GetCarStatsByIdent(carIdent), nullptr);
    EXPECT_EQ(fresh.GetCarStatsByIdent(carIdent)->state, firstState);
    EXPECT_TRUE(fresh.isGameTutorialComplete);
    journey.Seconds(1.0);
    journey.Shot("fresh_menu");
}

/// The race probes over a bot cup launched from home: the frame-rate label reads, the drift bars follow a drift,
/// and the measuring panel all but freezes the race and lets it go again.
TEST(Developer, TheProbesMeasureARealRace) {
    Journey journey("developer-probes");
    RaceDriver driver(journey);
    ASSERT_TRUE(EnterMenuAsReturningPlayer(journey));
    RaceProbesHost::Attach();
    ASSERT_TRUE(journey.Tap("PlayButton"));
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, kLoadTimeout, "the race"));
    ASSERT_TRUE(journey.WaitFor(
        [] {
            HUDManager* hud = HUDManager::Current();
            return hud && hud->startGameButton && hud->startGameButton->ActiveInHierarchy();
        },
        30.0, "the start button"));
    ASSERT_TRUE(journey.Tap(HUDManager::Current()->startGameButton->Path()));
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->stateType() == GameManagerStateType::Start; }, 10.0,
                                "the grid"));
    ASSERT_TRUE(driver.RevAndStart());
    driver.DrawRace(false);  // the probes run every frame; the race is drawn for the picture only

    Slider* yaw = GameObject::Find("DriftYaw")->GetComponent<Slider>();
    Slider* acceleration = GameObject::Find("DriftYawAcceleration")->GetComponent<Slider>();
    bool drifted = false;
    bool restedOutOfDrift = false;
    for (int frame = 0; frame < 60 * 12 && !drifted; ++frame) {
        driver.Steer();
        journey.Frames(1);
        if (RaceDriver::LocalCar()->IsSkidding()) {
            drifted = yaw->Value() != HUDDebug::kRestingYaw || acceleration->Value() > 0.0f;
        } else {
            restedOutOfDrift =
                restedOutOfDrift || (yaw->Value() == HUDDebug::kRestingYaw && acceleration->Value() == 0.0f);
        }
    }
    EXPECT_TRUE(restedOutOfDrift) << "out of a drift the bars rest at 0.5 and 0";
    EXPECT_TRUE(drifted) << "a drift moves the bars";
    driver.Hold(0);
    const std::string rate = GameObject::Find("FPSLabel")->GetComponent<Label>()->GetText();
    EXPECT_TRUE(rate.starts_with("FPS ")) << rate;
    driver.Shot("probes_in_race");

    ASSERT_TRUE(journey.Tap("PauseToggle"));
    journey.Seconds(1.0);
    EXPECT_LT(Time::TimeScale(), 0.05f) << "the race all but stops";
    ASSERT_TRUE(journey.Tap("PauseToggle"));
    journey.Seconds(1.0);
    EXPECT_GT(Time::TimeScale(), 0.5f) << "and runs again";
    ASSERT_TRUE(journey.Tap("RTScaleButton"));
    journey.Frames(1);
    EXPECT_TRUE(GameObject::Find("RTScaleButton")->GetComponentInChildren<Label>()->GetText().starts_with("RT Scale"));
}

}  // namespace
}  // namespace sv
