/*
 * Checks the rules of player progress: leagues, cups and their results, daily missions and
 * rewards, date triggers, cups chests and mission texts. The fixture starts a player record for
 * each test; tests then mix direct writes to its fields with manager calls and read the outcome
 * back from the same record. The catalogue and the loaded language are process-wide, so the order
 * in which a test replaces one and fetches pointers from it matters. Time comes from a wall clock
 * that stands still until a test moves it.
 */
#include <set>

#include "DataTestSupport.h"
#include "core/UnitSystem.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/CupConfig.h"
#include "data/progress/CupResult.h"
#include "data/progress/Leagues.h"
#include "data/save/PlayerPrefsHelper.h"
#include "ui/Localization.h"

namespace sv {
namespace {

RacePlayerResult Entry(std::shared_ptr<RacePlayerInfo> racer, int points) {
    RacePlayerResult result;
    result.racePlayerInfo = std::move(racer);
    result.racePoints = points;
    return result;
}

class ProgressionTest : public test::DataTest {
protected:
    // The pointer kept here does not own the record: a test that starts the player again must
    // assign it anew, as the bot cup test does after changing the catalogue.
    void SetUp() override {
        DataTest::SetUp();
        player = &FirstStart();
    }
    PlayerStats* player = nullptr;
};

TEST_F(ProgressionTest, LeagueOfPointsAndTheDowngradeFloor) {
    // Thresholds are inclusive: 129 points are still Rookie and 130 are already Bronze. Values
    // beyond either end of the table give the first or the last league.
    auto league = [](int points) { return LeagueManager::GetLeagueDataForLeaguePoints(points)->ident; };
    EXPECT_EQ(league(-40), "LeagueRookie01") << "below the first threshold is the first league, not the last";
    EXPECT_EQ(league(129), "LeagueRookie01");
    EXPECT_EQ(league(130), "LeagueBronze01");
    EXPECT_EQ(league(100000), "LeagueChampion01");
    EXPECT_TRUE(LeagueManager::GetLeagueDataForLeaguePoints(100000)->isLastLeague());

    LeagueManager::AddLeaguePoints(-10);
    EXPECT_EQ(player->targetLeaguePoints, 0) << "the first league cannot be left downwards";
    player->currentLeaguePoints = player->targetLeaguePoints = 130;  // Bronze can be left downwards
    LeagueManager::AddLeaguePoints(-10);
    EXPECT_EQ(player->targetLeaguePoints, 120);
    // Unclamped, the target would become 460 - 200 = 260. The league of the current 330 points may
    // not be left downwards, so the result stops at 330.
    player->currentLeaguePoints = 330;  // Silver cannot: the floor comes from the current points
    player->targetLeaguePoints = 460;
    LeagueManager::AddLeaguePoints(-200);
    EXPECT_EQ(player->targetLeaguePoints, 330);

    LeagueManager::SetLeaguePrizeClaimed(LeagueManager::GetCurrentLeague());
    LeagueManager::SetLeaguePrizeClaimed(LeagueManager::GetCurrentLeague());
    EXPECT_EQ(player->leaguePrizesClaimed.size(), 1u);
    // GetConveyorBeltCup also writes to the record: with an index of 40 it returns the first cup
    // and stores 0 as the new index.
    player->cupConveyorBeltIndex = 40;
    EXPECT_EQ(LeagueManager::GetCurrentLeague()->GetConveyorBeltCup(), LeagueManager::GetCurrentLeague()->cups[0]);
    EXPECT_EQ(player->cupConveyorBeltIndex, 0);
}

TEST_F(ProgressionTest, BotCupsHaveUniqueIdentsAndMatchedCars) {
    // A pool where every bot draws the same name: idents must still differ.
    auto catalogue = test::LoadShippedCatalogue();
    catalogue->randomPlayers.players = {{"Same Name", "FR"}};
    InventoryData::SetInstance(std::move(catalogue));
    // The player is started again once the new catalogue is in place, and the cup below is looked
    // up after that too, so neither points into the catalogue that was replaced.
    player = &FirstStart();
    const CupData* cup = InventoryData::instance()->GetCupByIdent("CupCoast");
    for (int round = 0; round < 10; ++round) {
        CupConfig config = CupConfig::CreateBotCupConfig(cup);
        ASSERT_EQ(config.playerCount(), 4);
        std::set<std::string> idents;
        for (const auto& racer : config.players()) idents.insert(racer->playerInfo.ident);
        EXPECT_EQ(idents.size(), 4u);
        EXPECT_EQ(config.GetPlayer(1)->playerInfo.name, "Same Name") << "names may repeat";
        EXPECT_EQ(config.GetLocalPlayer()->carStats.get(), player->GetCurrentCarStats()) << "the player's own record";
        ASSERT_EQ(config.raceConfigCount(), 2);
        EXPECT_EQ(config.GetRaceConfig(1).players[3]->numPlayer, 4);
        EXPECT_EQ(config.GetRaceConfig(0).players[2]->playerConfig, config.GetPlayer(2)) << "races share the racers";
        for (int i = 1; i < 4; ++i) {
            const auto& bot = config.GetPlayer(i);
            EXPECT_FLOAT_EQ(bot->gasMultiplier, 0.75f) << "difficulty factor 0";
            EXPECT_FALSE(bot->carStats->GetSelectedSkin()->bundleConfig.IsDownloadBundleNeeded());
        }
        CupResult result(std::make_shared<CupConfig>(config));
        RaceResult race;
        // The scores 3, 2, 1, 0 differ, so points credited to the wrong racer would show up in the
        // totals below even though the three bots share one name.
        for (int i = 0; i < 4; ++i) race.playerResults.push_back(Entry(config.GetRaceConfig(0).players[i], 3 - i));
        result.AddRaceResult(race);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(result.cupPlayerResults[i].points, 3 - i) << "each bot keeps its own points";
    }
}

TEST_F(ProgressionTest, GhostsFromTheBackendAreCheckedBeforeTheyRace) {
    // An empty type stands in for a real recording. The test compares the pointer with null and
    // does not read through it, and the deleter casts back so that delete sees the type that was
    // allocated.
    struct FakeRecord {};
    GhostReaders readers;
    readers.readRecording = [](const std::string& text) -> std::shared_ptr<RaceRecord> {
        if (text != "recording") return nullptr;
        return std::shared_ptr<RaceRecord>(reinterpret_cast<RaceRecord*>(new FakeRecord()),
                                           [](RaceRecord* r) { delete reinterpret_cast<FakeRecord*>(r); });
    };
    readers.readPhoto = [](const std::string&) -> std::shared_ptr<const Sprite> { return nullptr; };
    // Produces a ghost with the same recording for both races but different times, 61.5 and 70.25,
    // so a mix-up between the races can be seen. The wheels are unknown in each entry.
    auto ghost = [](std::string name, std::string car, std::string skin, std::string recording) {
        DBGhost g;
        g.name = std::move(name);
        g.country_code = "SE";
        g.photo = "not a png";
        g.car_model = std::move(car);
        g.car_skin = std::move(skin);
        g.car_wheels = "WheelNoSuch";
        g.ghost_01 = g.ghost_02 = recording;
        g.time_01 = 61.5f;
        g.time_02 = 70.25f;
        return g;
    };
    // Two of the four are dropped, one for its unknown car and one for its unreadable recording.
    // An unknown skin or unknown wheels fall back to a default instead. The local player plus the
    // two that remain make 3.
    std::vector<DBGhost> ghosts = {
        ghost("Known", "CarKestrel", "KestrelApex", "recording"), ghost("UnknownCar", "CarNoSuch", "", "recording"),
        ghost("Broken", "CarTalon", "TalonStock", "garbage"), ghost("OddSkin", "CarTalon", "NoSuchSkin", "recording")};
    CupConfig config(InventoryData::instance()->GetCupByIdent("CupCoast"), ghosts, readers);
    ASSERT_EQ(config.playerCount(), 3);
    EXPECT_EQ(config.GetPlayer(1)->playerInfo.ident, "Player2");
    // Idents are numbered after the rejects are gone: OddSkin is the fourth ghost passed in, yet
    // becomes Player3, without a gap.
    EXPECT_EQ(config.GetPlayer(2)->playerInfo.ident, "Player3");
    EXPECT_EQ(config.GetPlayer(2)->playerInfo.name, "OddSkin");
    EXPECT_EQ(config.GetPlayer(2)->carStats->selectedSkinIdent, "TalonStock") << "unknown skin: the default";
    EXPECT_EQ(config.GetPlayer(2)->carStats->selectedWheelsIdent, "WheelTurbine")
        << "unknown wheels: the skin's default";
    EXPECT_EQ(config.GetPlayer(1)->playerInfo.photo, nullptr) << "a bad photo is no photo";
    const RaceConfig& second = config.GetRaceConfig(1);
    ASSERT_EQ(second.players.size(), 3u);
    EXPECT_NE(second.players[1]->raceRecord, nullptr);
    EXPECT_FLOAT_EQ(second.players[1]->ghost->raceTime, 70.25f);
    EXPECT_EQ(second.players[0]->ghost, nullptr);
}

TEST_F(ProgressionTest, TheTutorialCupLeavesItsTemplateAlone) {
    const RaceConfig& design = InventoryData::instance()->tutorialRaceConfig;
    float gasBefore = design.players[1]->playerConfig->gasMultiplier;
    std::string identBefore = design.players[0]->playerConfig->playerInfo.ident;
    for (bool current : {true, false}) {
        CupConfig cup = CupConfig::CreateTutorialCupConfig(current);
        ASSERT_EQ(cup.raceConfigCount(), 1);
        EXPECT_TRUE(cup.GetRaceConfig(0).isTutorial);
        auto local = cup.GetLocalPlayer();
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->carStats->carIdent, "CarVeltra");
        EXPECT_EQ(local->carStats->selectedSkinIdent, "VeltraRally");
        EXPECT_EQ(local->carStats->selectedWheelsIdent, "WheelVeltraRally");
        EXPECT_EQ(local->playerInfo.ident, player->playerInfo->ident);
        // Different addresses prove that the cup has its own car stats. With a shared object,
        // adjusting the opponent for one cup would alter the template for the next.
        EXPECT_NE(cup.GetPlayer(1)->carStats, design.players[1]->playerConfig->carStats);
        EXPECT_LE(cup.GetPlayer(1)->gasMultiplier, 1.0f);
    }
    EXPECT_EQ(design.players[1]->playerConfig->gasMultiplier, gasBefore);
    EXPECT_EQ(design.players[0]->playerConfig->playerInfo.ident, identBefore);
    EXPECT_FALSE(design.players[0]->playerConfig->playerInfo.isLocalPlayer);
}

TEST_F(ProgressionTest, CupResultRanksAndEndRules) {
    CupConfig config = CupConfig::CreateBotCupConfig(InventoryData::instance()->GetCupByIdent("CupCoast"));
    CupResult result(std::make_shared<CupConfig>(config));
    auto race = [&](std::vector<int> points) {
        RaceResult r;
        for (int i = 0; i < 4; ++i) r.playerResults.push_back(Entry(config.GetRaceConfig(0).players[i], points[i]));
        result.AddRaceResult(r);
    };
    race({1, 3, 2, 0});
    // After the first race bot1 led bot2 by 3 points to 2. Now both have 3, and that earlier order
    // settles the tie.
    race({3, 0, 1, 2});  // local 4, bot1 3, bot2 3, bot3 2: bot1 stays above bot2 (rank before)
    EXPECT_EQ(result.GetRankForLocalPlayer(), 1);
    EXPECT_EQ(result.cupPlayerResults[1].rank, 2);
    EXPECT_EQ(result.cupPlayerResults[2].rank, 3);
    race({0, 1, 1, 3});  // local 4, bot1 4, bot2 4, bot3 5: the local player goes first on equal points
    // The rows stay in player order and carry their rank as a field: bot3 is still at index 3
    // although it now leads.
    EXPECT_EQ(result.cupPlayerResults[3].rank, 1);
    EXPECT_EQ(result.GetRankForLocalPlayer(), 2);
    EXPECT_EQ(result.GetChestCups(), 2);
    EXPECT_FLOAT_EQ(result.GetCupDifficultyResultFactor(), 0.0f);
    int points = result.GetLeaguePointsForLocalPlayer();
    EXPECT_GE(points, 17);
    EXPECT_LE(points, 23);
    EXPECT_EQ(CupResult::GetCupLeaguePointsForRankAndNumPlayers(4, 4), -10);
    EXPECT_EQ(CupResult::GetCupLeaguePointsForRankAndNumPlayers(1, 1), -10) << "the last-rank rule is tested first";
    player->cupDifficultyFactor = 0.2f;
    player->AddCupDifficultyFactorPoints(CupResult::GetUnfinishedDifficultyResultFactor());
    EXPECT_EQ(player->cupDifficultyFactor, 0.0f);
}

TEST_F(ProgressionTest, MissionsProgressCompleteAndClaimOnce) {
    DailyMissionsManager& missions = player->dailyMissionsManager;
    // Roll fills four slots: index 0 is the combined mission, which counts completed missions, and
    // 1 to 3 are ordinary ones.
    missions.Roll();
    ASSERT_EQ(missions.dailyMissions.size(), 4u);
    EXPECT_EQ(missions.dailyMissions[0].dailyMissionValue.type, DailyMissionType::CompleteMissions);
    EXPECT_EQ(missions.dailyMissions[0].prizeValue.chest.ident, "ChestRare");
    EXPECT_FALSE(missions.dailyMissions[1].Claim()) << "not completed: nothing granted";
    int soft = player->currencySoft;
    CurrencyManager::SpendCurrency(CurrencyType::Soft, 0);
    // The mission in slot 1 has a target of 1, so 5 races are cut to 1 and complete it. That
    // completion in turn advances slot 0 from 0 to 1.
    missions.Notify(DailyMissionType::DriveRaces, 5);
    EXPECT_EQ(missions.dailyMissions[1].current, 1) << "progress stops at the target";
    EXPECT_TRUE(missions.dailyMissions[1].isCompleted);
    EXPECT_EQ(missions.dailyMissions[0].current, 1) << "completing one advances the combined mission";
    EXPECT_TRUE(missions.dailyMissions[1].Claim());
    EXPECT_FALSE(missions.dailyMissions[1].Claim()) << "claimed once only";
    EXPECT_EQ(player->currencySoft, soft + missions.dailyMissions[1].prizeValue.currencyValue.quantity);

    missions.numRolls = 30;
    missions.Roll();
    EXPECT_EQ(missions.numRolls, 31);
    EXPECT_EQ(DailyMissionsRollHelper::GetSpeedMetersObjValue(30), 0);
    EXPECT_EQ(DailyMissionsRollHelper::GetSpeedMetersObjValue(12), 240);
    std::set<DailyMissionData::Difficulty> difficulties;
    // Slot 0 is skipped, since the combined mission is not part of the mix. Three missions giving
    // three set entries means that no difficulty is repeated.
    for (std::size_t i = 1; i < missions.dailyMissions.size(); ++i) {
        difficulties.insert(InventoryData::instance()
                                ->GetDailyMissionDataByType(missions.dailyMissions[i].dailyMissionValue.type)
                                ->difficulty);
    }
    EXPECT_EQ(difficulties.size(), 3u);
}

TEST_F(ProgressionTest, SpeedAndPrConditions) {
    DailyMissionValue value;
    value.type = DailyMissionType::SpeedMeters;
    value.target = 500;
    // The number is the least speed that counts, and it is inclusive: of the three notices below,
    // 200 is too slow, 210 adds its 100, and the one without speed information is ignored. The
    // target of 500 is too far away to cap the sum.
    value.extraInfo = DailyMissionValue::ExtraInfo{"", 210};
    DailyMission speed(value);
    DailyMissionValue::ExtraInfo slow{"", 200};
    DailyMissionValue::ExtraInfo fast{"", 210};
    speed.Notify(DailyMissionType::SpeedMeters, 100, &slow);
    speed.Notify(DailyMissionType::SpeedMeters, 100, &fast);
    speed.Notify(DailyMissionType::SpeedMeters, 100, nullptr);
    EXPECT_EQ(speed.current, 100);
    int low = 0;
    int high = 0;
    DailyMissionsRollHelper::GetWinUsingCarPRObjValue(0, low, high);
    EXPECT_LE(low, high);
}

TEST_F(ProgressionTest, DailyRewardsWrapAndWaitForTwoAM) {
    DailyRewardsManager& rewards = player->dailyRewardsManager;
    EXPECT_TRUE(rewards.IsAnyDailyRewardClaimable());
    // One minute before two, the claim sets the next date to 02:00 of the same day, not of the day
    // after. The clock has not moved by the second claim, so that one fails.
    WallClock::Set(DateTime::FromCivil(2026, 3, 14, 1, 59, 0));
    EXPECT_TRUE(rewards.ClaimCurrentReward());
    DateTime trigger;
    ASSERT_TRUE(player->GetDateTrigger(PlayerStats::GetDailyRewardDateTriggerKey(), trigger));
    EXPECT_EQ(trigger, DateTime::FromCivil(2026, 3, 14, 2, 0, 0));
    EXPECT_FALSE(rewards.ClaimCurrentReward()) << "not before 02:00";
    // Each step lands on 01:59 of the next day, past the 02:00 of the day before. One claim above
    // plus six here make seven, which takes the index back to 0.
    for (int day = 0; day < 6; ++day) {
        WallClock::Advance(86400);
        EXPECT_TRUE(rewards.ClaimCurrentReward());
    }
    EXPECT_EQ(rewards.dailyRewardIndex(), 0) << "after the seventh reward the calendar starts again";
}

TEST_F(ProgressionTest, DateTriggersFollowTheLocalClock) {
    const std::string key = "TEST_TRIGGER";
    // Each case gives a time on the 14th and the day on which the next 02:00 falls. At 00:10 it is
    // still ahead on the same day; at 23:30 and 02:00:30 it has passed, so the 15th is expected.
    for (auto [hour, minute, second, expectedDay] : std::vector<std::tuple<int, int, int, int>>{
             {23, 30, 0, 15}, {0, 10, 0, 14}, {2, 0, 30, 15}, {1, 59, 59, 14}}) {
        WallClock::Set(DateTime::FromCivil(2026, 3, 14, hour, minute, second));
        player->SetTriggerForNextHourDayDate(key, 2);
        DateTime t;
        player->GetDateTrigger(key, t);
        EXPECT_EQ(t, DateTime::FromCivil(2026, 3, expectedDay, 2, 0, 0)) << hour << ":" << minute;
    }
    player->SetTriggerNow(key);
    EXPECT_FALSE(player->IsDateTriggerReached(key)) << "equal to now is not reached";
    WallClock::Advance(1);
    EXPECT_TRUE(player->IsDateTriggerReached(key));
    EXPECT_EQ(player->GetRemainingTimeForTrigger("MISSING").ticks, 0);
    // 90 minutes are 5400 seconds. The two remaining times can be compared exactly because the
    // clock does not run between the calls.
    player->SetTriggerAddingMinutes("A", 90);
    player->SetTriggerAddingSeconds("B", 5400);
    EXPECT_EQ(player->GetRemainingTimeForTrigger("A"), player->GetRemainingTimeForTrigger("B"));
    // The key is derived from where the slot sits in the player's own array, so a pointer to that
    // very element has to be passed. A slot from elsewhere yields index -1.
    EXPECT_EQ(player->GetChestSlotDateTriggerKey(&player->chestsSlots[2]), "CHEST_SLOT_DATE_TRIGGER_02");
    ChestSlotStats stray;
    EXPECT_EQ(player->GetChestSlotDateTriggerKey(&stray), "CHEST_SLOT_DATE_TRIGGER_-01");

    // Without a trigger the first call lets cups count at once, and the second blocks them for the
    // rest of the day. After the third the date is midnight of the 15th, not a day later.
    player->RemoveDateTrigger(PlayerStats::GetChestCupsDateTriggerKey());
    WallClock::Set(DateTime::FromCivil(2026, 3, 14, 15, 0, 0));
    player->NewChestCupsDate();
    EXPECT_TRUE(player->CanCupsBeAdded());
    player->NewChestCupsDate();
    EXPECT_FALSE(player->CanCupsBeAdded()) << "opened today: counting resumes tomorrow";
    player->NewChestCupsDate();
    DateTime cups;
    player->GetDateTrigger(PlayerStats::GetChestCupsDateTriggerKey(), cups);
    EXPECT_EQ(cups, DateTime::FromCivil(2026, 3, 15));
}

TEST_F(ProgressionTest, CupsTowardTheCupsChest) {
    // 5 cups are offered, but the count stops at the 3 needed, and the same 3 is the target of the
    // queued prize. Taking 5 away further down stops at 0 in the same way.
    player->AddChestCups(5, true);
    EXPECT_EQ(player->numCups, 3) << "3 needed while no cups chest has been opened";
    ASSERT_EQ(player->pendingPrizes.back().type, PrizeType::CupPoints);
    EXPECT_EQ(player->pendingPrizes.back().cupPoints.targetPoints, 3);
    std::size_t queued = player->pendingPrizes.size();
    player->AddCupsPrizeIfNeeded(-1);
    EXPECT_EQ(player->pendingPrizes.size(), queued) << "a cups prize is already pending";
    player->AddChestCups(-5, true);
    EXPECT_EQ(player->numCups, 0);
    EXPECT_EQ(player->pendingPrizes.size(), queued);
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST_F(ProgressionTest, MissionTextParametersFollowThePlayersUnits) {
    DailyMissionValue drift;
    drift.type = DailyMissionType::DriftMeters;
    drift.target = 750;
    EXPECT_EQ(drift.GetLocalizationParameters(false),
              (std::vector<std::string>{"750", UnitSystem::GetDistanceText(UnitSystem::Distance::Meters)}));
    // The preference is read when the parameters are built: the same drift value, left unchanged,
    // now reports yards.
    PlayerPrefsHelper::SetInt(PlayerPrefsHelper::PrefType::UnitSystemPreset, 1);
    EXPECT_EQ(drift.GetLocalizationParameters(false)[1], UnitSystem::GetDistanceText(UnitSystem::Distance::Yards));
    DailyMissionValue car;
    car.type = DailyMissionType::RaceWithCar;
    car.extraInfo = DailyMissionValue::ExtraInfo{"CarKestrel", 0};
    EXPECT_EQ(car.GetLocalizationParameters(false), std::vector<std::string>{"Kestrel"});
    DailyMissionValue pr;
    pr.type = DailyMissionType::WinUsingCarPR;
    pr.rangeMin = 520;
    pr.rangeMax = 720;
    EXPECT_EQ(pr.GetLocalizationParameters(true)[1], "<color=#FF0000FF>720</color>");
    EXPECT_FALSE(pr.GetLocalization(false).empty());
}

TEST_F(ProgressionTest, AMissionCountOfOneReadsInTheSingularWhereTheLanguageHasIt) {
    ASSERT_TRUE(Localization::LoadLanguage(R"({"language": {"code": "en", "name": "English"}, "texts": {
        "MissionUseNitro": "Use the nitro {0} times", "MissionUseNitroOne": "Use the nitro once",
        "MissionWinRaces": "Win {0} races", "MissionDriftMeters": "Drift {0} {1}"}})",
                                           "test"));
    struct Case {
        DailyMissionType type;
        int target;
        const char* expected;
    };
    const Case cases[] = {
        {DailyMissionType::UseNitro, 1, "Use the nitro once"},
        {DailyMissionType::UseNitro, 3, "Use the nitro 3 times"},
        {DailyMissionType::WinRaces, 1, "Win 1 races"},   // no singular form in this data: the plural text stays
        {DailyMissionType::DriftMeters, 1, "Drift 1 m"},  // a distance is not a count
    };
    // For a target of 3 the nitro mission fills {0} in the plural text; for 1 it takes the text
    // under the One key, which has no placeholder.
    for (const Case& c : cases) {
        DailyMissionValue value;
        value.type = c.type;
        value.target = c.target;
        EXPECT_EQ(value.GetLocalization(false), c.expected) << c.target;
    }
    // The loaded language is shared by the whole process and would otherwise reach into tests that
    // run later.
    Localization::Clear();
}

}  // namespace
}  // namespace sv
