/*
 * Steers the race screen from the countdown to the way out, driven by race events and button taps.
 * A finished or crashed race starts a timed routine that hides the HUD and opens the standings,
 * while the analytics go out at once. From there each continue tap takes one step: the next track,
 * or after the last one the cup standings, the tricks money and the menu. The flags
 * _raceResultAdded, _showCupResume and _showTricksResume remember which steps are done, so that
 * repeated taps do not book anything twice.
 */
#include "racehud/hud/HUDManager.h"

#include <algorithm>

#include "app/analytics/AnalyticsManager.h"
#include "app/audio/AudioManager.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdInterstitialManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/Chests.h"
#include "data/progress/CupConfig.h"
#include "data/progress/CupResult.h"
#include "data/progress/Cups.h"
#include "data/progress/DailyMissions.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "race/GameManager.h"
#include "race/RaceConfig.h"
#include "race/RaceResult.h"
#include "race/car/Car.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDRoadSignal.h"
#include "racehud/results/LeaderboardResume.h"
#include "racehud/results/TricksResume.h"
#include "track/TrackData.h"

namespace sv {

namespace {

/// A returning player gets an interstitial as the last race of a cup ends; it is loaded as that race starts.
bool InterstitialDueAtCupEnd() {
    // Asked twice in a race, to load the ad at the start tap and to show it before the standings.
    // OnContinueTap advances trackIndex after both, so they ask about the same track.
    NavigationManager& navigation = NavigationManager::instance();
    const std::shared_ptr<CupConfig>& cup = navigation.cupConfig();
    return cup && cup->IsLastTrack(navigation.trackIndex) && PlayerStats::instance().playerStatistics.gamesPlayed > 1;
}

void SetActive(GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void SetActive(Transform* t, bool active) {
    if (t) t->gameObject().SetActive(active);
}

}  // namespace

void HUDManager::Awake() {
    if (instance && instance.Get() != this) {
        // OnEnable reads this flag, so a second manager on its way to destruction subscribes to
        // nothing and does not handle the race events a second time.
        _duplicate = true;
        GameObject::Destroy(gameObject());
        return;
    }
    instance = *this;
    GameManager* game = GameManager::Current();
    // With no current game the tutorial panel is switched off as well.
    SetActive(hudTutorialRoot.Get(), game && game->isTutorial());
}

void HUDManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager that is in use.
    if (instance.Get() == this) instance.Reset();
}

void HUDManager::OnEnable() {
    if (_duplicate) return;
    EventManager::Subscribe(&EventManager::onGameRaceCountdownStarted, this, &HUDManager::OnGameRaceCountdown);
    EventManager::Subscribe(&EventManager::onGameRace, this, &HUDManager::OnGameRace);
    EventManager::Subscribe(&EventManager::onGameVictory, this, &HUDManager::OnGameVictory);
    EventManager::Subscribe(&EventManager::onGameOver, this, &HUDManager::OnGameOver);
    EventManager::Subscribe(&EventManager::onCarCrossedFinishLine, this, &HUDManager::OnCarCrossedFinishLine);
    EventManager::Subscribe(&EventManager::onCarFatalDamaged, this, &HUDManager::OnCarFatalDamaged);
}

// Mirrors OnEnable pair for pair; a subscription added there needs its removal here, or the event
// would still reach a disabled manager.
void HUDManager::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onGameRaceCountdownStarted, this, &HUDManager::OnGameRaceCountdown);
    EventManager::Unsubscribe(&EventManager::onGameRace, this, &HUDManager::OnGameRace);
    EventManager::Unsubscribe(&EventManager::onGameVictory, this, &HUDManager::OnGameVictory);
    EventManager::Unsubscribe(&EventManager::onGameOver, this, &HUDManager::OnGameOver);
    EventManager::Unsubscribe(&EventManager::onCarCrossedFinishLine, this, &HUDManager::OnCarCrossedFinishLine);
    EventManager::Unsubscribe(&EventManager::onCarFatalDamaged, this, &HUDManager::OnCarFatalDamaged);
}

Routine HUDManager::NextFrameThen(std::function<void()> action) {
    // The action runs before the wait, in the routine's first step, so the frame that follows does
    // not delay it. An empty function is skipped.
    if (action) action();
    co_await NextFrame{};
}

void HUDManager::OnGameRaceCountdown() {
    StartRoutine(NextFrameThen([this] {
        if (HUD* panel = hud.Get()) panel->gameObject().SetActive(true);
    }));
}

void HUDManager::OnGameRace() {
    StartRoutine(NextFrameThen([this] {
        if (HUD* panel = hud.Get()) panel->DisableStartTachometer();
    }));
}

void HUDManager::EnablePause(bool enable) {
    GameManager* game = GameManager::Current();
    if (enable) {
        if (game) game->PauseRace();
        // Pausing hides the in-race HUD through the group's alpha, and resuming only disables the
        // group and leaves the alpha at 0. The HUD is therefore visible again because the group is
        // off, not because the alpha was restored.
        if (CanvasGroup* g = hudGameCanvasGroup.Get()) {
            g->alpha = 0.0f;
            g->SetEnabled(true);
        }
        SetActive(hudPauseRoot.Get(), true);
    } else {
        if (CanvasGroup* g = hudGameCanvasGroup.Get()) g->SetEnabled(false);
        SetActive(hudPauseRoot.Get(), false);
        // The race runs on only after the pause panel is gone.
        if (game) game->ResumeRace();
    }
}

void HUDManager::OnStartGameTap() {
    // The mark of the cup under way stays until the cup ends or is abandoned; the menu penalises a cup that was
    // left any other way.
    const std::shared_ptr<CupConfig>& cup = NavigationManager::instance().cupConfig();
    if (cup && cup->data()) {
        PlayerStats& stats = PlayerStats::instance();
        stats.cupIDBeingPlayed = cup->data()->ident;
        stats.Save(false);
    }
    AdInterstitialManager* ads = AdInterstitialManager::instance.Get();
    if (ads) ads->GamePlayed();
    if (ads && InterstitialDueAtCupEnd()) ads->RequestInterstitial(AdInterstitialManager::END_CUP);
    // The button goes before the race starts, so it cannot be tapped a second time.
    SetActive(startGameButton.Get(), false);
    if (GameManager* game = GameManager::Current()) game->StartGame();
}

void HUDManager::OnGameVictory() {
    GameManager* game = GameManager::Current();
    // The tutorial leaves here: it gets no standings, no end event and no mission progress.
    if (game && game->isTutorial()) {
        StartRoutine(TutorialResultsSequence());
        return;
    }
    StartRoutine(RaceResultsSequence());
    // StartRoutine does not hold up this method, so the event and the missions are handled without
    // waiting for the results sequence to end.
    SendEndRaceAnalytics("end_race");
    NotifyWonRaceMissions();
}

// Reports the finished race to the daily missions, from the general to the particular. Second
// place gives one DriveRaces and stops; first place adds WinRaces and then whichever of the other
// win missions apply. OnGameOver does not come here, so a crashed race does not count as driven.
void HUDManager::NotifyWonRaceMissions() {
    using Type = DailyMissionType;
    DailyMissionsManager& missions = PlayerStats::instance().dailyMissionsManager;
    missions.Notify(Type::DriveRaces, 1);
    GameManager* game = GameManager::Current();
    RacePlayerResult* local = game ? game->raceResult().GetLocalRacePlayerResult() : nullptr;
    if (!local || local->racePosition != 1) return;
    missions.Notify(Type::WinRaces, 1);
    // The game needs no second null check, because a local result can only have come from an
    // existing one.
    Car* car = game->GetLocalPlayerCar();
    const RacePlayerCurrentStatus* status = car ? game->raceCurrentStatus().GetPlayerCurrentStatus(*car) : nullptr;
    if (status && !status->overtaked) missions.Notify(Type::WinWithoutOvertakes, 1);
    const RacePlayerInfo* entry = car ? car->racePlayerInfo().get() : nullptr;
    CarStats* stats = entry && entry->playerConfig ? entry->playerConfig->carStats.get() : nullptr;
    if (stats) {
        // One notice goes out for each fitted part: three slots with one empty give two.
        for (const std::string& ident : stats->GetCurrentTuningConfig().idents) {
            if (ident.empty()) continue;  // A slot without a part.
            DailyMissionValue::ExtraInfo part{ident, 0};
            missions.Notify(Type::WinUsingTuningPart, 1, &part);
        }
        const CarData* data = stats->GetCarData();
        // The car's class travels in the text of the extra info and its rating in the number; a
        // car without a class sends an empty text.
        DailyMissionValue::ExtraInfo tier{data && data->carClass ? data->carClass->className : std::string(), 0};
        missions.Notify(Type::WinUsingCarTier, 1, &tier);
        DailyMissionValue::ExtraInfo rating{"", stats->GetCurrentPerformance()};
        missions.Notify(Type::WinUsingCarPR, 1, &rating);
    }
    // Stands outside the block above because it needs no car stats.
    if (NavigationManager::instance().boostsLastRace == 0) missions.Notify(Type::WinWithoutNitro, 1);
}

// A crash leads to the same standings as a finish but is reported as "car_crash" and brings no
// mission progress.
void HUDManager::OnGameOver() {
    StartRoutine(RaceResultsSequence());
    SendEndRaceAnalytics("car_crash");
}

Routine HUDManager::HideHudForResults() {
    if (HUD* panel = hud.Get()) {
        if (HUDRoadSignal* signal = panel->roadSignal.Get()) signal->gameObject().SetActive(false);
        panel->gameObject().SetActive(false);
    }
    // The waits add up to 0.2 + 0.3 + 3.0 = 3.5 seconds before the results, with the passing sound
    // started at 0.2.
    co_await WaitSeconds{kResultsHideSeconds};
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(audio->audioClipCameraCarPassingBy, audio->guiSource.Get(),
                                  AudioManager::AudioGroup::None);
    }
    co_await WaitSeconds{kResultsPassBySeconds};
    co_await WaitSeconds{kResultsWaitSeconds};
}

Routine HUDManager::RaceResultsSequence() {
    co_await HideHudForResults();
    // The ad is asked for before the standings open, and only at the end of a cup's last race.
    if (InterstitialDueAtCupEnd()) {
        if (AdInterstitialManager* ads = AdInterstitialManager::instance.Get()) ads->ShowInterstitial();
    }
    // The -1 stands where RefreshStandings passes the number of the car that has just finished.
    if (LeaderboardResume* board = leaderboardResume.Get()) board->ShowRaceResults(-1);
    // Without a cup there is nothing to continue to, and OnContinueTap would return without
    // leaving the race.
    SetActive(continueButton.Get(), bool(NavigationManager::instance().cupConfig()));
}

Routine HUDManager::TutorialResultsSequence() {
    co_await HideHudForResults();
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadMenuScenes();
}

void HUDManager::OnCarCrossedFinishLine(Car* car) {
    // The local player's own finish is left out; this refresh serves the rivals that arrive
    // afterwards. OnCarFatalDamaged has no such filter.
    if (!car || car->IsLocalPlayer()) return;
    StartRoutine(RefreshStandings(*car));
}

void HUDManager::OnCarFatalDamaged(Car* car) {
    if (!car) return;
    StartRoutine(RefreshStandings(*car));
}

// The car is held by a Ref because it may be destroyed during the frame of waiting, so it is
// looked up again afterwards. The board is redrawn only if it already shows the race results; a
// car that finishes before that changes nothing here.
Routine HUDManager::RefreshStandings(Ref<Car> car) {
    co_await NextFrame{};
    Car* c = car.Get();
    LeaderboardResume* board = leaderboardResume.Get();
    if (c && board && board->IsShowingRaceResults()) board->ShowRaceResults(c->GetPlayerNumber());
}

// Moves the results on by one step per call. In a cup of three tracks the first two races each
// need one tap, which raises trackIndex and loads the next race. After the third race the first
// tap shows the cup standings, the next the tricks money, and the call after that loads the menu.
void HUDManager::OnContinueTap() {
    SetActive(continueButton.Get(), false);
    NavigationManager& navigation = NavigationManager::instance();
    GameManager* game = GameManager::Current();
    // Each race counts once in the cup, however many taps the results take.
    if (CupResult* cupResult = navigation.cupResult().get(); cupResult && game && !_raceResultAdded) {
        cupResult->AddRaceResult(game->raceResult());
        // Nothing sets this back, so it holds for the life of this manager.
        _raceResultAdded = true;
    }
    const std::shared_ptr<CupConfig>& cup = navigation.cupConfig();
    // Without a cup (a race scene played on its own) the race ends on its standings.
    if (!cup) return;
    if (!cup->IsLastTrack(navigation.trackIndex)) {
        // The index moves before the load, so that the scenes coming up belong to the next track.
        ++navigation.trackIndex;
        if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadGameScenes();
        return;
    }
    if (_showCupResume) {
        ShowCupResume();
        // A cup of one track does not stop at the cup standings: its bookkeeping is done, and the
        // same tap falls through to the tricks money.
        if (!cup->IsOneTrackCup()) {
            SetActive(continueButton.Get(), true);
            return;
        }
    }
    if (_showTricksResume) {
        ShowTricksResume();
        return;
    }
    PlayerStats& stats = PlayerStats::instance();
    // Reached once both result screens are done. The flag is set and saved a single time, by the
    // first cup that has data and is not the tutorial's.
    if (!stats.hasPlayedFirstCup && cup->data() && cup->data()->ident != kTutorialCupIdent) {
        stats.hasPlayedFirstCup = true;
        stats.Save(false);
    }
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadMenuScenes();
}

void HUDManager::ShowCupResume() {
    NavigationManager& navigation = NavigationManager::instance();
    CupResult* cupResult = navigation.cupResult().get();
    if (LeaderboardResume* board = leaderboardResume.Get()) {
        board->gameObject().SetActive(false);
        board->ShowCupResults();
    }
    PlayerStats& stats = PlayerStats::instance();
    // Clearing the mark tells the menu that this cup ended properly; it goes out with the save
    // below.
    stats.cupIDBeingPlayed = "";
    // A missing cup result counts as 0 league points and skips the difficulty and chest cup steps,
    // but the belt still moves on.
    int leaguePoints = cupResult ? cupResult->GetLeaguePointsForLocalPlayer() : 0;
    LeagueManager::AddLeaguePoints(leaguePoints);
    if (cupResult) stats.AddCupDifficultyFactorPoints(cupResult->GetCupDifficultyResultFactor());
    // Sent after the points were added, so the league in the event is the one read after this
    // cup's gain.
    if (navigation.cupConfig()) SendEndCupAnalytics(leaguePoints);
    if (cupResult) stats.dailyMissionsManager.Notify(DailyMissionType::ChestCups, cupResult->GetChestCups());
    AdvanceChestConveyorBelt(stats);
    stats.Save(false);
    // Keeps a later tap from booking the points and the chest again.
    _showCupResume = false;
}

// Gives the player the belt's next chest and moves the saved position. With 5 entries and a
// restart index of 2, the positions run 0, 1, 2, 3, 4, 2, 3, 4 and so on, so the first two are a
// one-time lead-in.
void HUDManager::AdvanceChestConveyorBelt(PlayerStats& stats) {
    const InventoryData* inventory = InventoryData::instance();
    const ChestConveyorBeltData* belt = inventory ? &inventory->chestConveyorBelt : nullptr;
    int count = belt ? static_cast<int>(belt->chestInfos.size()) : 0;
    // An empty belt has to leave before the clamp, whose upper bound would otherwise be -1, below
    // its lower one.
    if (count == 0) return;
    // A saved position beyond the belt (a belt shortened by new design data) starts again where the belt loops.
    int restart = std::clamp(belt->restartIndex, 0, count - 1);
    if (stats.chestConveyorBeltIndex < 0 || stats.chestConveyorBeltIndex >= count)
        stats.chestConveyorBeltIndex = restart;
    const ChestConveyorBeltData::ChestInfo& entry =
        belt->chestInfos[static_cast<std::size_t>(stats.chestConveyorBeltIndex)];
    // The position moves on whatever AddChestToSlot does with the chest, as its outcome is not
    // read. The entry was picked before, so the chest is still that of the old position; the
    // caller saves the new one.
    ++stats.chestConveyorBeltIndex;
    if (stats.chestConveyorBeltIndex >= count) stats.chestConveyorBeltIndex = restart;
    stats.AddChestToSlot(inventory->GetChestByIdent(entry.ident), entry.hardcodedChestID, entry.overrideUnlockDuration,
                         entry.unlockDuration);
}

void HUDManager::ShowTricksResume() {
    if (LeaderboardResume* board = leaderboardResume.Get()) board->gameObject().SetActive(false);
    SetActive(continueButton.Get(), false);
    if (TricksResume* tricks = tricksResume.Get()) tricks->Show();
    // With this cleared, the next OnContinueTap goes past this step to the menu.
    _showTricksResume = false;
}

namespace {

/// What both end events say of the cup and the player's car.
AnalyticsParameters CupParameters(std::string_view type, const CupConfig& cup) {
    // Data that is absent is sent as an empty text or 0, so both events have the same keys in
    // every case.
    AnalyticsParameters p = AnalyticsParameters::Create();
    p.Append("type", std::string(type));
    p.Append("cup_id", cup.data() ? cup.data()->ident : std::string());
    std::shared_ptr<PlayerConfig> local = cup.GetLocalPlayer();
    CarStats* car = local ? local->carStats.get() : nullptr;
    const CarData* data = car ? car->GetCarData() : nullptr;
    p.Append("car_id", car ? car->carIdent : std::string());
    p.Append("car_class", data && data->carClass ? data->carClass->className : std::string());
    p.Append("car_pr", car ? car->GetCurrentPerformance() : 0);
    return p;
}

std::string CurrentLeagueIdent() {
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    return league ? league->ident : std::string();
}

}  // namespace

void HUDManager::SendEndRaceAnalytics(std::string_view type) {
    NavigationManager& navigation = NavigationManager::instance();
    const std::shared_ptr<CupConfig>& cup = navigation.cupConfig();
    GameManager* game = GameManager::Current();
    // A race outside a cup is not reported.
    if (!cup || !game) return;
    AnalyticsParameters p = CupParameters(type, *cup);
    RacePlayerResult* result = game->raceResult().GetLocalRacePlayerResult();
    Car* car = game->GetLocalPlayerCar();
    const RacePlayerCurrentStatus* status = car ? game->raceCurrentStatus().GetPlayerCurrentStatus(*car) : nullptr;
    std::shared_ptr<RaceConfig> race = navigation.GetCurrentRaceConfig();
    // The points come from the race result, the position and time from the car's current status;
    // either may be absent and then gives 0.
    p.Append("points_obtained", result ? result->racePoints : 0);
    p.Append("position_result", status ? status->racePosition : 0);
    p.Append("time", status ? status->raceFinishTime : 0.0f);
    p.Append("turbo_used", navigation.boostsLastRace);
    p.Append("start_result", navigation.lastStartResult);
    p.Append("track_id", race && race->track ? race->track->name : std::string());
    p.Append("league_id", CurrentLeagueIdent());
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::end_race, p);
}

void HUDManager::SendEndCupAnalytics(int leaguePoints) {
    NavigationManager& navigation = NavigationManager::instance();
    const std::shared_ptr<CupConfig>& cup = navigation.cupConfig();
    CupResult* cupResult = navigation.cupResult().get();
    if (!cup) return;
    AnalyticsParameters p = CupParameters("end_cup", *cup);
    p.Append("cup_points", cupResult ? cupResult->GetCupPointsForLocalPlayer() : 0);
    // Handed in by ShowCupResume, so the event reports exactly the amount that was added.
    p.Append("league_points", leaguePoints);
    p.Append("position_result", cupResult ? cupResult->GetRankForLocalPlayer() : 0);
    p.Append("currency_obtained", navigation.GetTotalMoney());
    p.Append("league_id", CurrentLeagueIdent());
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::end_cup, p);
}

}  // namespace sv
