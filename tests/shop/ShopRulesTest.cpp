// The shop's rules without its screens: offer rolls and prices, the daily renewal, purchases that own their item,
// chest slot prices and openings, and the texts that numbers turn into.
#include <cmath>

#include "data/DataTestSupport.h"
#include "shop/ChestPrizeList.h"
#include "shop/ChestSlot.h"
#include "shop/ShopContent.h"
#include "shop/ShopContext.h"
#include "shop/ShopItem.h"
#include "shop/ShopScroll.h"
#include "shop/SpecialOffersScrollButton.h"
#include "shop/WindowDailyReward.h"

namespace sv {
namespace {

// Runs FirstStart on top of the data fixture, so that every test begins with a player whose cars,
// chest slots and offers can be changed directly through PlayerStats.
class ShopRules : public test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        FirstStart();
    }
    static CarStats* FirstOwnedCar() {
        for (const auto& car : PlayerStats::instance().carsStats) {
            if (car->state != CarStats::State::Locked) return car.get();
        }
        return nullptr;
    }
};

TEST_F(ShopRules, BlueprintOffersArePricedByRarity) {
    struct Case {
        RarityType rarity;
        int quantity;
        CurrencyValue price;
    };
    // Common and Rare are paid in soft currency, Epic and Legendary in hard. By the piece that is
    // 10000 / 40 = 250 and 15000 / 15 = 1000 soft, then 250 / 5 = 50 and 500 / 1 = 500 hard.
    const Case cases[] = {{RarityType::Common, 40, {CurrencyType::Soft, 10000}},
                          {RarityType::Rare, 15, {CurrencyType::Soft, 15000}},
                          {RarityType::Epic, 5, {CurrencyType::Hard, 250}},
                          {RarityType::Legendary, 1, {CurrencyType::Hard, 500}}};
    for (const Case& c : cases) {
        const CarTuningPartData* part = nullptr;
        // Keeps the last part of the wanted rarity; which one it is does not matter, as the
        // expected price names only rarity and quantity.
        for (const auto& p : Catalogue().carTuningPartDatas) {
            if (p->rarityType == c.rarity) part = p.get();
        }
        ASSERT_NE(part, nullptr) << RarityData::GetStringFromRarityType(c.rarity);
        auto item = ShopContent::CreateDynamicBlueprintsShopItemData({"CarVeltra", part->ident, c.quantity});
        EXPECT_EQ(item->price.currencyType, c.price.currencyType) << part->ident;
        EXPECT_EQ(item->price.quantity, c.price.quantity) << part->ident;
        EXPECT_EQ(item->type, ShopItemData::Type::Priced);
        EXPECT_EQ(KindOfShopItem(*item), ShopItemKind::Blueprints);
    }
    // The quantity is one of two values for each of these rarities, so it is asked for repeatedly;
    // each answer has to be one of the pair, in whatever mix they come.
    for (int i = 0; i < 20; ++i) {
        const int common = ShopContent::GetQuantityForRarity(RarityType::Common);
        const int rare = ShopContent::GetQuantityForRarity(RarityType::Rare);
        EXPECT_TRUE(common == 40 || common == 60) << common;
        EXPECT_TRUE(rare == 10 || rare == 15) << rare;
    }
    // The value 3 is made by a cast instead of being taken from a name, and it is answered with a
    // quantity of 0.
    EXPECT_EQ(ShopContent::GetQuantityForRarity(static_cast<RarityType>(3)), 0);
}

TEST_F(ShopRules, ChestOffersAreThreePlainThenThreeCarChestsAtAFifthMore) {
    ShopContent::RenewChests();
    const auto& chests = PlayerStats::instance().currentShopChests;
    ASSERT_EQ(chests.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        // Entries 3, 4 and 5 repeat the chests of 0, 1 and 2 in the same order; only the later
        // three also name a car.
        EXPECT_EQ(chests[i].chestIdent, chests[i % 3].chestIdent);
        EXPECT_EQ(chests[i].carIdent.empty(), i < 3);
        auto item = ShopContent::CreateDynamicChestsShopItemData(chests[i]);
        ASSERT_NE(item, nullptr);
        auto plain = ShopContent::CreateDynamicChestsShopItemData({chests[i].chestIdent, ""});
        // The expected price repeats the float multiplication and cuts off the fraction: a plain
        // price of 99 would give 118.8 and so 118. Rounding up or to the nearest in the shop would
        // break the match.
        EXPECT_EQ(item->price.quantity,
                  i < 3 ? plain->price.quantity : static_cast<int>(static_cast<float>(plain->price.quantity) * 1.2f));
    }
    auto free = ShopContent::CreateDynamicChestsShopItemData({ShopContent::kFreeChestIdent, ""});
    ASSERT_NE(free, nullptr);
    // The free chest is marked as paid for with a video, unlike the Priced items above.
    EXPECT_EQ(free->type, ShopItemData::Type::Video);
}

TEST_F(ShopRules, BlueprintOffersAreAtMostThreeDistinctPartsOfOwnedCars) {
    ShopContent::RenewBlueprintsOffers();
    const auto& offers = PlayerStats::instance().currentShopBlueprints;
    // Fewer than three offers are allowed, so the loops below must also cope with an empty list.
    EXPECT_LE(offers.size(), 3u);
    for (std::size_t i = 0; i < offers.size(); ++i) {
        EXPECT_NE(PlayerStats::instance().GetCarStatsByIdent(offers[i].carIdent)->state, CarStats::State::Locked);
        // Compares each pair of offers once. The same car may come up twice with different parts,
        // and so may one part on different cars; only the same car with the same part is a
        // duplicate.
        for (std::size_t j = i + 1; j < offers.size(); ++j) {
            EXPECT_FALSE(offers[i].carIdent == offers[j].carIdent &&
                         offers[i].carTuningPartIdent == offers[j].carTuningPartIdent);
        }
    }
    // The list still holds the first renewal's offers here, so the second one has to clear them as
    // well as add none; otherwise offers for locked cars would remain.
    for (const auto& car : PlayerStats::instance().carsStats) car->state = CarStats::State::Locked;
    ShopContent::RenewBlueprintsOffers();
    EXPECT_TRUE(PlayerStats::instance().currentShopBlueprints.empty()) << "no unlocked car, no blueprint offer";
}

TEST_F(ShopRules, TheRenewalFallsDueAtTheNextTwoOClock) {
    struct Case {
        int hour, minute;
        int expectedDayOffset;
    };
    PlayerStats& player = PlayerStats::instance();
    const std::string key = PlayerStats::GetRenewShopDateTriggerKey();
    // At 01:59 the renewal is due the same day at 02:00. At exactly 02:00 that moment already
    // counts as past, so it moves to the next day, as it does at 15:30.
    for (Case c : {Case{1, 59, 0}, Case{2, 0, 1}, Case{15, 30, 1}}) {
        // Without this, the due date left by the previous case would decide whether anything
        // renews. With no date stored, the call below renews at once and stores the next one.
        player.RemoveDateTrigger(key);
        const DateTime now = DateTime::FromCivil(2026, 3, 14, c.hour, c.minute, 0);
        WallClock::Set(now);
        EXPECT_TRUE(ShopContent::RenewOffersIfDue(false));
        DateTime due;
        ASSERT_TRUE(player.GetDateTrigger(key, due));
        EXPECT_EQ(due, DateTime::FromCivil(2026, 3, 14, 2, 0, 0).AddDays(c.expectedDayOffset)) << c.hour;
        EXPECT_FALSE(ShopContent::RenewOffersIfDue(false)) << "renewed once";
        EXPECT_EQ(player.currentShopChests.size(), 6u);
    }
    // The last case left the due date at 15 March 02:00, so this moment is one day and one second
    // past it.
    WallClock::Set(DateTime::FromCivil(2026, 3, 16, 2, 0, 1));
    EXPECT_TRUE(ShopContent::RenewOffersIfDue(false)) << "after 02:00 the offers renew";
}

TEST_F(ShopRules, PurchasesGrantOnceAndRefuseASoldCarOffer) {
    PlayerStats& player = PlayerStats::instance();
    ShopContent::RenewOffersIfDue(true);
    // Calling front() on an empty list is undefined, so the test has to stop here if no car is on
    // offer.
    ASSERT_FALSE(player.currentShopCars.empty());
    auto offer = ShopContent::CreateDynamicCarsShopItemData(player.currentShopCars.front());
    int answers = 0;
    int successes = 0;
    // Every purchase in this test reports to this one callback, so both counters are running
    // totals and the later checks build on the earlier ones.
    auto count = [&](bool success) {
        ++answers;
        successes += success ? 1 : 0;
    };
    // Two purchases of one offer opened together, as a window left open over a renewal could make them.
    auto first = std::make_shared<ShopPurchase>(offer, count, false);
    auto second = std::make_shared<ShopPurchase>(offer, count, false);
    first->Start();
    // Starting the same purchase again must not answer again. The total of 2 is one answer from
    // each purchase: the first succeeds, and the second is refused because the offer was sold in
    // between.
    first->Start();
    second->Start();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(std::count(player.purchasedCarOffers.begin(), player.purchasedCarOffers.end(), offer->ident), 1);

    // A priced chest short of gold with no window to offer: nothing is spent, nothing granted.
    player.currencyHard = 10;
    const std::size_t prizes = player.pendingPrizes.size();
    auto chest = ShopContent::CreateDynamicChestsShopItemData({"ChestEpic", ""});
    // The temporary pointer ends with this statement and the checks follow directly, with no frame
    // in between, so the purchase has to settle inside Start.
    std::make_shared<ShopPurchase>(chest, count, false)->Start();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(player.currencyHard, 10);
    EXPECT_EQ(player.pendingPrizes.size(), prizes);
    player.currencyHard = 1000;
    std::make_shared<ShopPurchase>(chest, count, false)->Start();
    EXPECT_EQ(successes, 2);
    // Exactly one price is taken, and the refused attempt before it left nothing to be charged
    // later.
    EXPECT_EQ(player.currencyHard, 1000 - chest->price.quantity);
    EXPECT_GT(player.pendingPrizes.size(), prizes);
}

TEST_F(ShopRules, TheFirstFreeChestNeedsNoVideoAndTheNextOneDoes) {
    PlayerStats& player = PlayerStats::instance();
    auto free = ShopContent::CreateDynamicChestsShopItemData({ShopContent::kFreeChestIdent, ""});
    int successes = 0;
    auto count = [&](bool success) { successes += success ? 1 : 0; };
    std::make_shared<ShopPurchase>(free, count, false)->Start();
    EXPECT_EQ(successes, 1);
    // The same item data is bought twice in this test, so the different outcome must come from the
    // player's record, where this flag is set by the first opening.
    EXPECT_TRUE(player.hasOpenedFirstFreeChest);
    const std::size_t prizes = player.pendingPrizes.size();
    // No video service here: the video is not watched and nothing is granted.
    std::make_shared<ShopPurchase>(free, count, false)->Start();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(player.pendingPrizes.size(), prizes);
}

TEST_F(ShopRules, ChestSlotPricesFollowTheTimeLeft) {
    PlayerStats& player = PlayerStats::instance();
    // Read from the catalogue so that the expectations hold when the price per hour is retuned.
    const int perHour = Catalogue().HardCoinPricePerChestSlotHourUnlock;
    ChestSlotStats& slot = player.chestsSlots[0];
    slot.chestIdent = "ChestRare";
    slot.unlockDuration = 3 * 3600;
    slot.state = ChestSlotStats::State::Locked;
    // A locked slot has not started its timer, so the price covers the full unlockDuration of 3
    // hours.
    EXPECT_EQ(ChestSlotUnlockPrice(0), 3 * perHour);
    slot.state = ChestSlotStats::State::Unlocking;
    // The trigger is deliberately set to 5 hours, unlike the unlockDuration of 3: a price of 5
    // hours proves that an unlocking slot is priced by the time left.
    player.SetTriggerAddingSeconds(ChestSlotTriggerKey(0), 5 * 3600);
    EXPECT_EQ(ChestSlotUnlockPrice(0), 5 * perHour);
    player.SetTriggerAddingSeconds(ChestSlotTriggerKey(0), 1801);
    // Part hours are charged in proportion and the result is rounded up. With a price of 10 per
    // hour, 1800 seconds would cost 5, but 1801 seconds come to 5.003 and cost 6.
    EXPECT_EQ(ChestSlotUnlockPrice(0), static_cast<int>(std::ceil(perHour * (1801.0f / 3600.0f))));
    player.SetTriggerAddingSeconds(ChestSlotTriggerKey(0), -60);
    EXPECT_EQ(ChestSlotUnlockPrice(0), 0) << "never below 0";
    slot.state = ChestSlotStats::State::Empty;
    // The slot still has its chest and duration from above, but an Empty state costs nothing.
    EXPECT_EQ(ChestSlotUnlockPrice(0), 0);
    EXPECT_EQ(ChestSlotUnlockPrice(7), 0) << "no such slot";
}

TEST_F(ShopRules, AnOpenSlotOpensOnceAndALatePaymentDoesNotReopenIt) {
    PlayerStats& player = PlayerStats::instance();
    // A reference into the player's slots, so whatever the component does to slot 1 shows here,
    // and assigning to it rewrites the stored record in place.
    ChestSlotStats& record = player.chestsSlots[1];
    record = {ChestSlotStats::State::Open, "ChestRare", 3600, 40, HardcodedChestID::None};
    // A trigger 5 seconds in the past: the waiting time of this open slot is already over.
    player.SetTriggerAddingSeconds(ChestSlotTriggerKey(1), -5);
    auto& slot = GameObject::Create("Slot").AddComponent<ChestSlot>();
    slot.slotIndex = 1;
    const std::size_t prizes = player.pendingPrizes.size();
    slot.OnButtonPressed();
    EXPECT_EQ(record.state, ChestSlotStats::State::Empty);
    // Opening must clear the cached price and the trigger together with the state, so that the
    // next chest in this slot does not inherit them.
    EXPECT_EQ(record.priceCache, 0);
    EXPECT_FALSE(player.ExistsDateTrigger(ChestSlotTriggerKey(1)));
    const std::size_t granted = player.pendingPrizes.size();
    EXPECT_GT(granted, prizes);
    // Neither another press nor a late payment may act on an empty slot; the number of prizes has
    // to stay at what the first press granted.
    slot.OnButtonPressed();
    slot.OnUnlockPaid(30);  // a payment or video that ends after the slot was opened
    EXPECT_EQ(record.state, ChestSlotStats::State::Empty);
    EXPECT_EQ(player.pendingPrizes.size(), granted);
    // A locked slot paid for opens and is granted at once.
    record = {ChestSlotStats::State::Locked, "ChestCommon", 600, 0, HardcodedChestID::None};
    slot.OnUnlockPaid(-5);
    EXPECT_EQ(record.state, ChestSlotStats::State::Empty);
    EXPECT_GT(player.pendingPrizes.size(), granted);
}

TEST_F(ShopRules, TheCarouselWithoutPagesJustOpensTheShop) {
    auto& context = GameObject::Create("Context").AddComponent<ShopContext>();
    int opened = 0;
    // Takes the place of the real panel: it counts the request and runs the continuation at once,
    // so everything the button does is finished when OnButtonPressed returns.
    context.openShopPanel = [&](std::function<void()> onShown) {
        ++opened;
        if (onShown) onShown();
    };
    GameObject& go = GameObject::Create("Carousel", nullptr, false);
    auto& carousel = go.AddComponent<SpecialOffersScrollButton>();
    // Points at a third page although the carousel has none, so the press must not rely on this
    // index and has to open the shop without a page.
    carousel.current = 2;
    carousel.OnButtonPressed();
    EXPECT_EQ(opened, 1);
}

TEST_F(ShopRules, ContentNoTallerThanTheViewportScrollsNowhere) {
    GameObject& root = GameObject::CreateWith<RectTransform>("Root");
    // CreateWith gives the object a RectTransform as its transform, which is what permits this
    // cast and the ones below.
    auto& viewport = static_cast<RectTransform&>(root.transform());
    viewport.SetSizeDelta({400, 600});
    GameObject& contentObject = GameObject::CreateWith<RectTransform>("Content", &viewport);
    auto& content = static_cast<RectTransform&>(contentObject.transform());
    // The same height as the viewport, so the distance to scroll is 600 - 600 = 0. Dividing by
    // that distance would give NaN, which would then spread into the scroll position; the expected
    // answer is 1.
    content.SetSizeDelta({400, 600});
    GameObject& anchorObject = GameObject::CreateWith<RectTransform>("Anchor", &content);
    auto& scroll = root.AddComponent<ShopScroll>();
    scroll.scrollViewport = Ref<RectTransform>(&viewport);
    scroll.scrollContent = Ref<RectTransform>(&content);
    const float p = scroll.PositionOf(static_cast<RectTransform&>(anchorObject.transform()));
    EXPECT_FALSE(std::isnan(p));
    EXPECT_EQ(p, 1.0f);
    EXPECT_EQ(scroll.MoveToSection(ShopItemSection::Chest, true), 0.0f) << "no anchor of that section";
}

TEST(ShopTexts, NumbersBecomeTheirPicturesAndPercentages) {
    // One decimal is kept when there is something to show, and a whole percentage is written
    // without one: "100%", not "100.0%".
    EXPECT_EQ(ChestPrizeList::Percent(0.125f), "12.5%");
    EXPECT_EQ(ChestPrizeList::Percent(1.0f), "100%");
    struct Case {
        bool soft;
        int quantity;
        const char* picture;
    };
    // The first two rows of each currency pin down the lower bound of Medium, which includes the
    // bound itself: 8000 for soft and 15 for hard. The rows for 12000 and 65 show quantities that
    // are Large, not where Large begins.
    for (Case c :
         {Case{true, 7999, "SoftPackSmall"}, Case{true, 8000, "SoftPackMedium"}, Case{true, 12000, "SoftPackLarge"},
          Case{false, 14, "HardPackSmall"}, Case{false, 15, "HardPackMedium"}, Case{false, 65, "HardPackLarge"}}) {
        EXPECT_STREQ(DailyReward::CurrencyPictureName(c.soft, c.quantity), c.picture) << c.quantity;
    }
    // The ident ChestMystery gets the picture of the common chest instead of a null or empty name.
    EXPECT_STREQ(DailyReward::ChestPictureName("ChestMystery"), "ChestCommon");
}

}  // namespace
}  // namespace sv
