// The developer window's rules: amounts as 32-bit whole numbers, added and set amounts that never overflow, the
// blueprint bounds, the ownership colours, and unlocking and buying everything.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "ToolSceneRunner.h"
#include "data/car/CarData.h"
#include "data/car/CarParts.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "devtools/ToolSceneStarter.h"
#include "devtools/WindowDeveloper.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"

namespace sv {
namespace {

// These cases fix where reading an amount stops being a number. Blanks around it are dropped, so "
// -7 " gives -7, but one sign must stand directly before the digits, so "- 3" and "+-3" give
// nothing. 2147483648 is one past INT_MAX and gives nothing instead of wrapping to a negative
// amount. The empty optional differs from a typed 0, which is what lets the callers leave a
// balance alone.
TEST(WindowDeveloper, AmountsAreSignedThirtyTwoBitWholeNumbers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {{"42", 42},
                          {"  -7 ", -7},
                          {"+5", 5},
                          {"2147483647", INT_MAX},
                          {"-2147483648", INT_MIN},
                          {"2147483648", std::nullopt},
                          {"", std::nullopt},
                          {"   ", std::nullopt},
                          {"1.5", std::nullopt},
                          {"12a", std::nullopt},
                          {"- 3", std::nullopt},
                          {"+-3", std::nullopt}};
    // The text is printed in quotes so that a failing empty or blank case can be told apart in the
    // log.
    for (const Case& c : cases) EXPECT_EQ(WindowDeveloper::ParseAmount(c.text), c.value) << '"' << c.text << '"';
}

/// The window's rules over the progress of a running game, with the controls the rules read.
class DeveloperRules : public ::testing::Test {
protected:
    // The order matters: the progress has to be loaded before the window exists, and its three
    // controls have to be assigned before time runs on, because the window reads them when it
    // starts. A failed ASSERT here skips the test's body, while TearDown still runs.
    void SetUp() override {
        runner = std::make_unique<test::ToolSceneRunner>("TestLeague");
        ASSERT_TRUE(runner->RunUntil([] { return ToolSceneStarter::IsProgressReady(); }, 10.0));
        GameObject& object = GameObject::Create("DeveloperRules");
        field = &object.AddComponent<InputField>();
        cars = &GameObject::Create("Cars", &object.transform()).AddComponent<Dropdown>();
        parts = &GameObject::Create("Parts", &object.transform()).AddComponent<Dropdown>();
        window = &object.AddComponent<WindowDeveloper>();
        window->currencyInputField = *field;
        window->carsDropdown = *cars;
        window->tuningPartsDropdown = *parts;
        runner->Seconds(0.1);  // the window fills its lists when it starts
    }
    // Ends the running game after each test; the raw pointers below own nothing and must not be
    // used once the runner is gone.
    void TearDown() override { runner.reset(); }

    // Puts the text into the field that the window's add and set methods read their amount from.
    void Type(const std::string& text) { field->SetText(text, false); }

    std::unique_ptr<test::ToolSceneRunner> runner;
    InputField* field = nullptr;
    Dropdown* cars = nullptr;
    Dropdown* parts = nullptr;
    WindowDeveloper* window = nullptr;
};

TEST_F(DeveloperRules, AddedAndSetAmountsNeverOverflowAndATextThatIsNoNumberChangesNothing) {
    PlayerStats& stats = PlayerStats::instance();
    // Adding 100 to INT_MAX - 10 would pass the largest int by 90, so the sum has to be clamped.
    stats.currencySoft = INT_MAX - 10;
    Type("100");
    window->AddSoftCurrency();
    EXPECT_EQ(stats.currencySoft, INT_MAX) << "an addition stops at the largest balance";

    // The add and the set are both tried: a set that took "abc" for 0 would empty the balance of
    // 50.
    stats.currencyHard = 50;
    Type("abc");
    window->AddHardCurrency();
    window->SetHardCurrency();
    EXPECT_EQ(stats.currencyHard, 50);
    Type("");
    window->AddHardCurrency();
    EXPECT_EQ(stats.currencyHard, 50) << "an empty field adds nothing";

    stats.currencyScrap = INT_MAX;
    // The change asked for is -2147483648 - 2147483647 = -4294967295, so the subtraction must not
    // be done in 32 bits.
    Type("-2147483648");
    window->SetScrapCurrency();  // the difference does not fit 32 bits: asked as the largest spend, refused
    EXPECT_EQ(stats.currencyScrap, INT_MAX);
    // The hard balance still stands at 50 here, so setting 40 spends 10; setting 2147483647 after
    // that adds 2147483607, which fits without clamping.
    Type("40");
    window->SetHardCurrency();
    EXPECT_EQ(stats.currencyHard, 40) << "setting lower spends the difference";
    Type("2147483647");
    window->SetHardCurrency();
    EXPECT_EQ(stats.currencyHard, INT_MAX);
}

TEST_F(DeveloperRules, BlueprintsStayWithinZeroAndWhatThePartCanStillUse) {
    ASSERT_FALSE(cars->options.empty());
    ASSERT_FALSE(parts->options.empty()) << "the first car's tuning parts are listed";
    // The window is given no car or part by name. The test looks at the first entry of both lists,
    // since nothing here moves the selection away from them.
    CarStats* car = PlayerStats::instance().GetCarStatsByIdent(cars->options[0]);
    CarTuningPartStats* part = car->GetCarTuningPartStatsWithIdent(parts->options[0]);
    const CarTuningPartLevelPath* path = car->GetCarData()->GetCarTuningPartLevelPathFromIdent(parts->options[0]);
    ASSERT_TRUE(part && path);
    // The upper bound depends on the part's level and may be 0, which is why one added blueprint
    // is expected to give min(1, most) and not simply 1.
    const int most = path->MaxBlueprintsRequiredForCurrentLevel(part->level);
    part->SetCollectedBlueprints(0, car->carIdent);
    window->RemoveBlueprint();
    EXPECT_EQ(part->collectedBlueprints(), 0);
    window->AddBlueprint();
    EXPECT_EQ(part->collectedBlueprints(), std::min(1, most));
    // Starts 7 above the bound, so adding has to lower the count to the bound, not just refuse to
    // raise it.
    part->SetCollectedBlueprints(most + 7, car->carIdent);
    window->AddBlueprint();
    EXPECT_EQ(part->collectedBlueprints(), most) << "a part holding more is lowered to the total";
}

TEST_F(DeveloperRules, UnlockAndPurchaseAllLeavesEveryCarBoughtWithEverySkinAndTheMarkersFollow) {
    PlayerStats& stats = PlayerStats::instance();
    CarStats* locked = nullptr;
    for (const auto& car : stats.carsStats) {
        // Keeps the last locked car found. The test needs one car that starts locked, and the
        // assertion after the loop stops it if the progress has none.
        if (car->state == CarStats::State::Locked) locked = car.get();
    }
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(window->GetCarColorFromIdent(locked->carIdent), WindowDeveloper::LOCKED_COLOR);
    locked->Purchase(WindowDeveloper::kPurchaseContext);
    EXPECT_EQ(locked->state, CarStats::State::Locked) << "a purchase needs an unlocked car";
    EXPECT_EQ(window->GetCarColorFromIdent("NoSuchCar"), WindowDeveloper::kWhite);

    window->UnlockAndPurchaseAll();
    for (const auto& car : stats.carsStats) {
        EXPECT_EQ(car->state, CarStats::State::Purchased) << car->carIdent;
        EXPECT_EQ(window->GetCarColorFromIdent(car->carIdent), WindowDeveloper::PURCHASED_COLOR);
        for (const auto& skin : car->GetCarData()->skins) EXPECT_TRUE(car->IsSkinPurchased(skin.get()));
    }
    // A skin's colour is asked by the skin's name alone, so the skin is taken from the first car
    // in the list, the one the window stands on.
    const CarData* first = stats.GetCarStatsByIdent(cars->options[0])->GetCarData();
    EXPECT_EQ(window->GetSkinColorFromIdent(first->skins.front()->ident), WindowDeveloper::PURCHASED_COLOR);
}

}  // namespace
}  // namespace sv
