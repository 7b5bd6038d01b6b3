/*
 * Tests how currency, blueprints, chests and shop items change the player record. The fixture
 * starts each test from a first-start record with an empty prize queue, and the code under test
 * then works on that shared record, which the tests read back through the player pointer. Two
 * static hooks stand in for the windows that open when the player is short of currency. Prizes
 * show up in two places, credited to the record and listed in pendingPrizes, and several tests
 * compare both.
 */
#include <climits>

#include "DataTestSupport.h"
#include "core/EventManager.h"
#include "data/economy/CurrencyManager.h"

namespace sv {
namespace {

class EconomyTest : public test::DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        player = &FirstStart();
        // A first start already queues a car prize. Clearing it lets the tests count and index
        // only the prizes they cause themselves.
        player->pendingPrizes.clear();
    }
    void TearDown() override {
        // The hooks are static and hold lambdas that capture a test's local variables by
        // reference. They must be cleared before the next test, or a later shortfall would call
        // into variables that no longer exist.
        CurrencyManager::openNoHardCurrencyWindow = nullptr;
        CurrencyManager::openCurrencyConversionWindow = nullptr;
        DataTest::TearDown();
    }
    // Points at the shared record, which DataTest::TearDown drops.
    PlayerStats* player = nullptr;
};

TEST_F(EconomyTest, AddAndSpendKeepStatisticsAndSaturate) {
    GameObject& hub = GameObject::Create("EventManager");
    hub.AddComponent<EventManager>();
    std::vector<std::pair<CurrencyType, int>> changes;
    EventManager::Subscribe(&EventManager::onCurrencyChanged, hub,
                            [&](CurrencyType t, int q) { changes.emplace_back(t, q); });
    CurrencyManager::AddCurrency(CurrencyType::Soft, 200);
    // A negative amount counts as spending: the balance goes to 200 - 30 = 170 and the spent total
    // to 30, while the earned total stays at 200.
    CurrencyManager::AddCurrency(CurrencyType::Soft, -30);
    EXPECT_EQ(player->currencySoft, 170);
    EXPECT_EQ(player->playerStatistics.currencySoftAccum, 200);
    EXPECT_EQ(player->playerStatistics.currencySoftSpent, 30);
    bool answer = false;
    // The price equals the balance, which is enough. The callback has run by the time the call
    // returns, as answer is checked straight after it.
    EXPECT_TRUE(CurrencyManager::SpendCurrency(CurrencyType::Soft, 170, [&](bool ok) { answer = ok; }));
    EXPECT_TRUE(answer);
    EXPECT_EQ(player->currencySoft, 0);
    EXPECT_EQ(changes.back(), std::make_pair(CurrencyType::Soft, -170));
    EXPECT_FALSE(CurrencyManager::SpendCurrency(CurrencyType::Soft, -50)) << "a negative price would pay the player";
    EXPECT_EQ(player->currencySoft, 0);

    // Only 5 more fit into an int, so the balance stops at INT_MAX instead of wrapping round. The
    // earned total still counts the full 100.
    player->currencyHard = INT_MAX - 5;
    CurrencyManager::AddCurrency(CurrencyType::Hard, 100);
    EXPECT_EQ(player->currencyHard, INT_MAX);
    EXPECT_EQ(player->playerStatistics.currencyHardAccum, 100);
    player->playerStatistics.currencyHardAccum = INT_MAX - 1;
    CurrencyManager::AddCurrency(CurrencyType::Hard, 100);
    EXPECT_EQ(player->playerStatistics.currencyHardAccum, INT_MAX) << "statistics saturate too";
    // INT_MIN has no positive counterpart in an int, so the spent total stops at INT_MAX. The
    // balance becomes INT_MAX + INT_MIN = -1: AddCurrency does not stop at zero, unlike
    // SpendCurrency, which refuses a price the player can't pay.
    CurrencyManager::AddCurrency(CurrencyType::Hard, INT_MIN);
    EXPECT_EQ(player->playerStatistics.currencyHardSpent, INT_MAX);
    EXPECT_EQ(player->currencyHard, -1);
}

TEST_F(EconomyTest, ShortfallsOfferTheirWindows) {
    std::vector<std::pair<CurrencyValue, CurrencyValue>> conversions;
    CurrencyManager::SpendCallback convert;
    CurrencyManager::openCurrencyConversionWindow = [&](CurrencyValue from, CurrencyValue to, auto answer) {
        conversions.emplace_back(from, to);
        convert = answer;
    };
    int packsAsked = 0;
    CurrencyManager::SpendCallback packs;
    CurrencyManager::openNoHardCurrencyWindow = [&](int quantity, auto answer) {
        packsAsked = quantity;
        packs = answer;
    };
    player->currencySoft = 80;
    std::vector<bool> answers;
    // With 80 in hand and a price of 150, the offer covers the whole price and not the 70 that are
    // missing: 150 / 100 rounds up to 2 hard, where the shortfall alone would need 1.
    EXPECT_FALSE(CurrencyManager::SpendCurrency(CurrencyType::Soft, 150, [&](bool ok) { answers.push_back(ok); }));
    ASSERT_EQ(conversions.size(), 1u);
    EXPECT_EQ(conversions[0].first.currencyType, CurrencyType::Hard);
    EXPECT_EQ(conversions[0].first.quantity, 2) << "150 soft at 100 a hard unit: the whole price, rounded up";
    EXPECT_TRUE(answers.empty()) << "the request waits for the window";
    player->currencySoft += 150;  // what the window's OK does: buy the whole price
    // The answer makes the waiting request spend its price: 80 + 150 - 150 leaves 80.
    convert(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(player->currencySoft, 80);

    EXPECT_FALSE(CurrencyManager::SpendCurrency(CurrencyType::Hard, 30, [&](bool ok) { answers.push_back(ok); }));
    EXPECT_EQ(packsAsked, 30);
    // Unlike the conversion above, a yes from this window ends the request with false, so the
    // caller has to ask for the spend again.
    packs(true);
    EXPECT_EQ(answers.back(), false) << "buying a pack does not complete the spend";

    CurrencyManager::openNoHardCurrencyWindow = nullptr;
    answers.clear();
    EXPECT_FALSE(CurrencyManager::SpendCurrency(CurrencyType::Scrap, 1, [&](bool ok) { answers.push_back(ok); }));
    EXPECT_EQ(answers, std::vector<bool>{false}) << "scrap cannot be bought: no window, false at once";
}

TEST_F(EconomyTest, HardCurrencyPacksCoveringAnAmountCheapestFirst) {
    // HardPackSmall is the cheapest pack for an amount of 1, so finding HardPackMedium first here
    // shows that the small pack was left out for holding less than 100. An amount that no pack
    // covers gives an empty list, not the largest pack.
    auto packs = CurrencyManager::GetHardCurrencyItemDatasCoveringQuantity(100, true);
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0]->ident, "HardPackMedium");
    EXPECT_EQ(CurrencyManager::GetCheapestHardCurrencyItemData(1)->ident, "HardPackSmall");
    EXPECT_TRUE(CurrencyManager::GetHardCurrencyItemDatasCoveringQuantity(5000, true).empty());
}

TEST_F(EconomyTest, CurrencyTextAndOrder) {
    EXPECT_EQ(CurrencyValue(CurrencyType::Hard, 1500).AsText(CurrencyFormat::Spaced),
              "<nobr><voffset=0.0em><color=#FFC400FF><size=100%><sprite index=0 tint=1></size></color></voffset> "
              "1500</nobr>");
    CurrencyValue soft5(CurrencyType::Soft, 5);
    CurrencyValue hard3(CurrencyType::Hard, 3);
    // The result is not symmetric: hard against soft gives 1, but soft against hard gives 0 and
    // not -1. Swapping the two sides therefore does not negate it.
    EXPECT_EQ(soft5.CompareTo(&hard3), 0);
    EXPECT_EQ(hard3.CompareTo(&soft5), 1);
    EXPECT_EQ(hard3.CompareTo(nullptr), 1);
    // A surplus legendary blueprint pays 500 soft, so 3 pay 1500.
    EXPECT_EQ(RarityData::GetBlueprintCompensation(RarityType::Legendary, 3), 1500);
}

TEST_F(EconomyTest, WeightedPicksUseLessOrEqual) {
    struct Entry : ProbabilityArrayElement {
        int value = 0;
    };
    // Builds a list from pairs of probability and value.
    auto make = [](std::initializer_list<std::pair<float, int>> list) {
        std::vector<Entry> out;
        for (auto [p, v] : list) {
            Entry e;
            e.probability = p;
            e.value = v;
            out.push_back(e);
        }
        return out;
    };
    auto get = [](const Entry& e) { return e.value; };
    auto halves = make({{0.5f, 100}, {0.5f, 200}});
    // The probabilities add up along the list, and the first entry whose running sum reaches the
    // roll wins. The sums here are 0.5 and 1.0: a roll of 0.5 still takes the first entry, 0.6 the
    // second.
    EXPECT_EQ(ProbabilityUtil::PickField<int>(halves, get, 0.5f).value, 100);
    EXPECT_EQ(ProbabilityUtil::PickField<int>(halves, get, 0.6f).value, 200);
    // Because equality counts, a roll of exactly 0 picks a first entry whose probability is 0.
    EXPECT_EQ(ProbabilityUtil::PickField<int>(make({{0.0f, 7}, {1.0f, 8}}), get, 0.0f).value, 7);
    // The running sum ends at 0.8, so a roll of 0.9 finds no entry and isDefault marks the result
    // as no pick.
    EXPECT_TRUE(ProbabilityUtil::PickField<int>(make({{0.4f, 1}, {0.4f, 2}}), get, 0.9f).isDefault);
    auto least =
        ProbabilityUtil::GetMinimumElementField(make({{0.1f, 50}, {0.2f, 20}, {0.3f, 20}, {0.4f, 80}}), get,
                                                std::function<int(int, int)>([](int a, int b) { return a - b; }));
    EXPECT_EQ(least.value, 20);
    EXPECT_TRUE(ProbabilityUtil::ProbabilitiesAreComplete(make({{0.25f, 0}, {0.25f, 0}, {0.5f, 0}})));
    EXPECT_FALSE(ProbabilityUtil::ProbabilitiesAreComplete(make({{0.3f, 0}, {0.3f, 0}})));
}

TEST_F(EconomyTest, BlueprintSurplusIsClampedAndPaidOut) {
    CarStats& car = *player->GetCarStatsByIdent("CarVeltra");
    CarTuningPartStats& ecu = *car.GetCarTuningPartStatsWithIdent("TuneRaceECU");  // Legendary, can use 1 + 2
    PrizeValue prize;
    // Of the 10 offered, the part takes the 3 it can use. The other 7 are paid out at 500 each,
    // which makes 3500 soft.
    ASSERT_TRUE(CreditBlueprints("CarVeltra", "TuneRaceECU", 10, prize));
    EXPECT_EQ(ecu.collectedBlueprints(), 3);
    EXPECT_EQ(prize.blueprint.quantity, 3);
    EXPECT_EQ(prize.blueprint.quantityCompensation, 7);
    EXPECT_EQ(player->currencySoft, 7 * 500);
    // A part that already holds more than it can use: the surplus is the whole offer, never more.
    ecu.SetCollectedBlueprints(50, "CarVeltra");
    // The room left is 3 - 50 = -47. Taken as it stands it would turn an offer of 4 into a surplus
    // of 51, so it has to count as 0. The 50 already collected are kept and not cut down to 3.
    ASSERT_TRUE(CreditBlueprints("CarVeltra", "TuneRaceECU", 4, prize));
    EXPECT_EQ(prize.blueprint.quantity, 0);
    EXPECT_EQ(prize.blueprint.quantityCompensation, 4);
    EXPECT_EQ(ecu.collectedBlueprints(), 50);
    // A blueprint rolled from a chest follows the same split as one credited directly.
    PrizeValue::Blueprint rolled = ChestPrizeData::GetBlueprint(PrizeType::LegendaryBlueprints, "CarVeltra", 4);
    EXPECT_EQ(rolled.quantity, 0);
    EXPECT_EQ(rolled.quantityCompensation, 4);
}

TEST_F(EconomyTest, ChestsBoughtForCurrencyGiveNoHardCurrency) {
    const ChestData* chest = Catalogue().GetChestByIdent("ChestRare");
    int before = player->currencyHard;
    // Opens the chest many times because its contents vary; a single opening without hard currency
    // would show little. The loop below, for a chest that is not bought, shows that this chest can
    // hold hard currency at all.
    for (int i = 0; i < 20; ++i) chest->ProcessChest("", true, HardcodedChestID::None, 60, 0, true);
    EXPECT_EQ(player->currencyHard, before);
    EXPECT_EQ(player->pendingPrizes.front().type, PrizeType::Chest) << "the chest itself is queued first";
    for (int i = 0; i < 20; ++i) chest->ProcessChest("", false, HardcodedChestID::None, 0, 1, true);
    EXPECT_GT(player->currencyHard, before) << "from a slot the hard currency is granted";
}

TEST_F(EconomyTest, HardcodedPrizesAreCopiesAndTheCatalogueStaysAsDesigned) {
    const std::vector<PrizeValue>* fixed = Catalogue().GetPrizeValuesByHardcodedChestID(HardcodedChestID::FirstFree);
    ASSERT_NE(fixed, nullptr);
    // A copy made before the chest is opened, to compare the catalogue with afterwards.
    std::vector<PrizeValue> designed = *fixed;
    Catalogue().GetChestByIdent("ChestFree")->ProcessChest("", false, HardcodedChestID::FirstFree, 0, 0, true);
    // The chest itself takes the first place in the queue, so pendingPrizes[1] is the copy of the
    // first designed prize.
    ASSERT_EQ(player->pendingPrizes.size(), 1 + designed.size());
    // Writes into the queued prize to prove that it shares no storage with the catalogue.
    player->pendingPrizes[1].currencyValue.quantity = 999999;
    EXPECT_EQ((*fixed)[0].currencyValue.quantity, designed[0].currencyValue.quantity);
    EXPECT_EQ(player->currencyHard, 10);
}

TEST_F(EconomyTest, ShopPurchasesGrantEveryProduct) {
    const CarOfferData& offer = *Catalogue().carOffers.front();
    // The item is put together by hand from an offer's parts, so one purchase covers every kind of
    // product.
    ShopItemData item;
    item.ident = offer.ident;
    item.productCars.push_back({offer.carIdent, offer.skinIdent, "WheelForged"});
    item.productCurrencies = {{CurrencyType::Soft, offer.softCurrency}, {CurrencyType::Hard, offer.hardCurrency}};
    item.productBlueprints.push_back({offer.carIdent, offer.blueprints[0].ident, offer.blueprints[0].quantity});
    item.productCars.push_back({"", "", ""});
    item.ProcessPurchase(false, HardcodedChestID::None);
    CarStats& car = *player->GetCarStatsByIdent(offer.carIdent);
    EXPECT_EQ(car.state, CarStats::State::Purchased) << "already owned stays owned";
    EXPECT_TRUE(car.IsSkinPurchased(car.GetCarData()->GetSkinBySkinIdent(offer.skinIdent, false)));
    EXPECT_EQ(player->currencySoft, offer.softCurrency);
    EXPECT_EQ(player->currencyHard, offer.hardCurrency);
    EXPECT_EQ(car.GetCarTuningPartStatsWithIdent(offer.blueprints[0].ident)->collectedBlueprints(),
              offer.blueprints[0].quantity);
    std::vector<PrizeType> kinds;
    for (const PrizeValue& p : player->pendingPrizes) kinds.push_back(p.type);
    // The queue order is fixed: car, skin and wheel, then blueprints, then currencies. The car is
    // listed even though the player owns it already.
    EXPECT_EQ(kinds,
              (std::vector<PrizeType>{PrizeType::Car, PrizeType::Skin, PrizeType::CarWheel, PrizeType::EpicBlueprints,
                                      PrizeType::SoftCurrency, PrizeType::HardCurrency}));
    EXPECT_FALSE(item.IsSold()) << "the shop card records the sale";
}

}  // namespace
}  // namespace sv
