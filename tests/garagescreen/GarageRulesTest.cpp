// The garage's rules that a picture cannot show: row padding, bar inputs, footer widths, badges, the animated
// skill value, and the profile's quality cycle.
#include "data/DataTestSupport.h"

#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/garage/Notification.h"
#include "menu/garagescreen/CorePartButton.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/StatBar.h"
#include "menu/garagescreen/StatRow.h"
#include "menu/garagescreen/StatsPanel.h"
#include "menu/profile/WindowPlayerProfile.h"
#include "ui/Label.h"

namespace sv {
namespace {

// The current car is dereferenced unchecked, so a first start must provide one. Current() calls
// FirstStart() each time; the tests call it once and keep the reference.
class GarageRulesTest : public test::DataTest {
protected:
    CarStats& Current() { return *FirstStart().GetCurrentCarStats(); }
};

// Padding is what the rows leave over at 100 units each: 650 - 5 * 100 = 150. Eight rows in 600
// would give -200, which becomes 0, and no rows give 0 instead of the whole height.
TEST(GarageLayoutRules, RowsAreNeverTallerThanAHundredUnits) {
    struct Case {
        float height;
        int rows;
        int padding;
    };
    for (Case c :
         {Case{600, 4, 200}, Case{600, 6, 0}, Case{600, 0, 0}, Case{600, 8, 0}, Case{650, 5, 150}, Case{300, 1, 200}}) {
        EXPECT_EQ(StatsPanel::PaddingForRows(c.height, c.rows), c.padding) << c.height << " / " << c.rows;
    }
}

// The width is linear between the two aspects and held at 350 and 450 outside them. For 1.5 the
// share is (1.5 - 1.3333) / (1.7778 - 1.3333) = 0.375, so 350 + 0.375 * 100 = 387.5.
TEST(GarageLayoutRules, FooterButtonsWidenFromFourThirdsToSixteenNinths) {
    EXPECT_FLOAT_EQ(GarageFooterResizerOnAspectRatio::WidthForAspect(4.0f / 3.0f), 350.0f);
    EXPECT_FLOAT_EQ(GarageFooterResizerOnAspectRatio::WidthForAspect(1.25f), 350.0f);
    EXPECT_FLOAT_EQ(GarageFooterResizerOnAspectRatio::WidthForAspect(16.0f / 9.0f), 450.0f);
    EXPECT_FLOAT_EQ(GarageFooterResizerOnAspectRatio::WidthForAspect(20.0f / 9.0f), 450.0f);
    EXPECT_NEAR(GarageFooterResizerOnAspectRatio::WidthForAspect(1.5f), 387.5f, 1e-3f);
}

TEST(ProfileRules, QualityCyclesLowMediumHighAndUnknownStartsAtMedium) {
    using Q = GameQualitySettings::QualityLevel;
    // Unknown behaves as Low throughout: it carries Low's label below, and a press moves it to
    // Medium, so the player sees a change.
    EXPECT_EQ(WindowPlayerProfile::NextQuality(Q::Unknown), Q::Medium);
    Q level = Q::Low;
    for (int i = 0; i < 3; ++i) level = WindowPlayerProfile::NextQuality(level);
    EXPECT_EQ(level, Q::Low) << "three presses from Low come back to Low";
    EXPECT_EQ(WindowPlayerProfile::QualityKey(Q::Unknown), "OptionsQualityLow");
    EXPECT_EQ(WindowPlayerProfile::QualityKey(Q::High), "OptionsQualityHigh");
    EXPECT_EQ(WindowPlayerProfile::OptionKey(PlayerPrefsHelper::PrefType::FPS60, true), "OptionsFPS60On");
    EXPECT_EQ(WindowPlayerProfile::OptionKey(PlayerPrefsHelper::PrefType::EnableMusic, false), "OptionsMusicOff");
}

// The same bar is used throughout, so each step builds on the settings before it: first the fill
// range, then the current zone, then installed, then animating.
TEST_F(GarageRulesTest, BarInputsMapTheFillAndDrawAnInstalledShareAsItsOwnZone) {
    StatBar& bar = GameObject::Create("Bar").AddComponent<StatBar>();
    bar.fillStart = 0.1f;
    bar.fillEnd = 0.9f;
    bar.SetPercentage(0.0f);
    EXPECT_FLOAT_EQ(bar.Inputs().cutRight, 0.0f) << "empty stays empty whatever the fill range";
    bar.SetPercentage(1.0f);
    // The ends skip the range: 0 and 1 stay exact rather than becoming 0.1 and 0.9. Between them
    // the range applies, and the midpoint maps to itself: 0.1 + 0.5 * 0.8 = 0.5.
    EXPECT_FLOAT_EQ(bar.Inputs().cutRight, 1.0f);
    bar.SetPercentage(0.5f);
    EXPECT_FLOAT_EQ(bar.Inputs().cutRight, 0.5f);
    bar.SetPercentage(1.7f);
    EXPECT_FLOAT_EQ(bar.percentage(), 1.0f) << "the setter clamps";

    // With the full range the fill equals the percentage, so the cuts below are plain differences:
    // 0.7 - 0.2 = 0.5 once installed.
    bar.fillStart = 0.0f;
    bar.fillEnd = 1.0f;
    bar.SetPercentage(0.7f);
    bar.SetEnableCurrentZone(true);
    bar.SetCurrentZonePercentage(0.2f);
    EXPECT_FLOAT_EQ(bar.Inputs().cutRight, 0.7f) << "a part not installed adds its share after the fill";
    bar.SetIsInstalled(true);
    EXPECT_NEAR(bar.Inputs().cutRight, 0.5f, 1e-6f) << "an installed part's share is cut off the fill";
    bar.SetAnimateEnabled(true);
    EXPECT_FLOAT_EQ(bar.Inputs().cutRight, 0.7f) << "no cut while an upgrade animates";
    // Unlike SetPercentage, this setter keeps values above 1, so code reading the animation's end
    // must expect them.
    bar.SetAnimatePercentage(1.4f);
    EXPECT_FLOAT_EQ(bar.animatePercentage(), 1.4f) << "the animation's end is not clamped";
}

TEST_F(GarageRulesTest, AnimatedValueStartsFromTheShownNumberWhenTheLabelWasNeverSet) {
    StatRow& row = GameObject::Create("Row").AddComponent<StatRow>();
    CarStats& car = Current();
    // The row has no label attached here, so the number must be kept by the row itself and not
    // read back from a text.
    row.ChangeSkill(CarSkillType::MaxSpeed, car, true);
    // The value counts up over several frames; forty give it time to arrive before the exact
    // comparison.
    RunFrames(40);
    EXPECT_EQ(row.shownValue(), car.GetUIFormattedSkillValueByType(CarSkillType::MaxSpeed));
    // Without this check, a row stuck at 0 would pass if the car's own value were 0 as well.
    EXPECT_GT(row.shownValue(), 0);
    // A skill the car has no value for counts 0.
    row.ChangeSkill(CarSkillType::Magnet, car, true);
    RunFrames(40);
    EXPECT_EQ(row.shownValue(), car.GetUIFormattedSkillValueByType(CarSkillType::Magnet));
}

TEST_F(GarageRulesTest, InstallingStopsTheFlashAtFullAlpha) {
    // A highlighted row of an unlocked part that is not installed flashes its zones and number; installing the
    // part half way through a fade must not leave them dimmed.
    GameObject& go = GameObject::Create("Row");
    StatBar& bar = GameObject::Create("Bar", &go.transform()).AddComponent<StatBar>();
    Label& value = GameObject::CreateWith<RectTransform>("Value", &go.transform()).AddComponent<Label>();
    StatRow& row = go.AddComponent<StatRow>();
    // The bar and label are wired by hand, and before the state calls, because those calls start
    // and stop the flash on them.
    row._statBar = bar;
    row._valueLabel = value;
    row.SetHighlighted(true);
    row.SetInstalled(false, true);
    // Runs through the wait and half of the first fade, turned from seconds into whole frames, so
    // the flash is caught part way down.
    RunFrames(int((StatRow::kFlashWaitSeconds + StatRow::kFlashHalfSeconds * 0.5f) / Engine::kDefaultFixedStep));
    // An assertion that stops the test: if nothing had dimmed, the full alpha checked below would
    // prove nothing.
    ASSERT_LT(value.GetColor().w, 0.99f) << "the flash is dimming";
    row.SetInstalled(true, true);
    // No frame runs between installing and these checks, so SetInstalled itself must restore the
    // alpha; the frames after them show that no flash starts again.
    EXPECT_FLOAT_EQ(value.GetColor().w, 1.0f);
    EXPECT_FLOAT_EQ(bar.upgradeColor().w, 1.0f);
    EXPECT_FLOAT_EQ(bar.currentZoneColor().w, 1.0f);
    RunFrames(30);
    EXPECT_FLOAT_EQ(value.GetColor().w, 1.0f) << "no flash runs on an installed part";
}

TEST_F(GarageRulesTest, CorePartBadgeFollowsTheBalanceAndNewItemsBadgeUntilLookedAt) {
    CarStats& car = Current();
    const std::string part = car.GetCarCorePartStatsOrdered().front()->carCorePartIdent;
    using Level = Notification::Level;
    // Adding the negative of the balance brings it to exactly 0, whatever a first start grants.
    CurrencyManager::AddCurrency(CurrencyType::Soft, -CurrencyManager::GetCurrency(CurrencyType::Soft));
    EXPECT_FALSE(
        Notification::ShouldShow(Level::UpgradeCorePart, car.carIdent, NotificationInfo::Type::CorePart, part));
    CurrencyManager::AddCurrency(CurrencyType::Soft, 100000);
    EXPECT_TRUE(Notification::ShouldShow(Level::UpgradeCorePart, car.carIdent, NotificationInfo::Type::CorePart, part));
    // The car level gathers every kind of badge: it is true here because of the affordable core
    // part, although a tuning part is asked about.
    EXPECT_TRUE(Notification::ShouldShow(Level::Car, car.carIdent, NotificationInfo::Type::TuningPart, {}));

    const CarSkin* skin = car.GetCarData()->skins[1].get();
    // Checked before the purchase, so the badge that follows can only come from the new skin's
    // record.
    EXPECT_FALSE(Notification::ShouldShow(Level::Type, car.carIdent, NotificationInfo::Type::Skin, {}));
    car.PurchaseSkin(skin);
    EXPECT_TRUE(Notification::ShouldShow(Level::Type, car.carIdent, NotificationInfo::Type::Skin, {}));
    EXPECT_TRUE(Notification::ShouldShow(Level::Ident, car.carIdent, NotificationInfo::Type::Skin, skin->ident));
    // Clearing the single skin also ends the badge of its type, since the type level draws on the
    // same records.
    Notification::Clear(NotificationInfo::Type::Skin, car.carIdent, skin->ident);
    EXPECT_FALSE(Notification::ShouldShow(Level::Type, car.carIdent, NotificationInfo::Type::Skin, {}));

    // A car the player does not own never shows a badge, even with records.
    for (const auto& other : Catalogue().cars) {
        CarStats* stats = PlayerStats::instance().GetCarStatsByIdent(other->ident);
        if (!stats || stats->state == CarStats::State::Purchased) continue;
        // The record is put in directly, so ownership alone can hold the badge back.
        PlayerStats::instance().notificationInfos.emplace_back(NotificationInfo::Type::Skin, other->ident, "x");
        EXPECT_FALSE(Notification::ShouldShow(Level::Car, other->ident, NotificationInfo::Type::Skin, {}));
        break;
    }
}

TEST_F(GarageRulesTest, NoVideoIsOfferedAtTheLastLevel) {
    CarStats& car = Current();
    CorePartButton& button = GameObject::Create("Core").AddComponent<CorePartButton>();
    CarCorePartStats& part = *car.GetCarCorePartStatsOrdered().front();
    // The level is raised before Populate, so the button is filled from a part already at its end.
    part.level = part.GetMaxLevel(car);
    button.Populate(car, part.carCorePartIdent, true);
    EXPECT_FALSE(button.CanUpgradeByVideo());
    // Calls the handler directly, as though the button had been pressed anyway: it must refuse by
    // itself and not rely on the offer being hidden.
    button.OnVideoButtonPressed();
    EXPECT_EQ(part.level, part.GetMaxLevel(car));
}

}  // namespace
}  // namespace sv
