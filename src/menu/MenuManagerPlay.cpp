// The road from the menu's Play to the race: the rating check, the interstitial, the cup's opponents and the
// hand-over to the race scenes.
#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsParameters.h"
#include "app/assets/AssetBundleManager.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdInterstitialManager.h"
#include "app/services/backend/GhostBackend.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Cups.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/math/Random.h"
#include "engine/platform/Log.h"
#include "menu/MenuManager.h"
#include "menu/WindowMessage.h"
#include "menu/WindowRecommendedPR.h"
#include "menu/download/WindowDownload.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/LocalizationUtil.h"
#include "ui/TouchSwallower.h"
#include "ui/window/WindowManager.h"

namespace sv {

// Compares the current car's rating with the league's minPR and goes straight to Play when it is
// high enough, so a car of 350 passes a minimum of 350 while one of 320 opens the warning. A
// missing car counts as 0 and a missing league asks for 0. The warning is only advice: if there is
// no window manager or the window can't be made, the race goes ahead.
void MenuManager::TryPlay(std::function<void()> onLoadingCallback, std::function<void()> onFailureCallback) {
    if (_launching) return;
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const int currentPR = car ? car->GetCurrentPerformance() : 0;
    const int recommendedPR = league ? league->minPR : 0;
    WindowManager* windows = windowManager.Get();
    if (currentPR >= recommendedPR || !windows) {
        Play(std::move(onLoadingCallback), std::move(onFailureCallback));
        return;
    }
    WindowRecommendedPR* window = windows->NewWindow<WindowRecommendedPR>();
    if (!window) {
        Play(std::move(onLoadingCallback), std::move(onFailureCallback));
        return;
    }
    // The window's buttons are pressed long after this call returns, so the lambdas hold a Ref and
    // check it instead of capturing `this`. The two callbacks are copied in for the same reason,
    // and neither has run until the player chooses to race.
    Ref<MenuManager> self(this);
    window->Customize(
        currentPR, recommendedPR,
        [self, onLoadingCallback, onFailureCallback] {
            if (MenuManager* menu = self.Get()) menu->Play(onLoadingCallback, onFailureCallback);
        },
        [self] {
            if (MenuManager* menu = self.Get()) menu->SetActivePanel(MenuPanel::Type::Garage, nullptr);
        });
}

void MenuManager::Play(std::function<void()> onLoadingCallback, std::function<void()> onFailureCallback) {
    // Tested again although TryPlay tests it too, because the warning's button calls Play later,
    // when another launch may have begun.
    if (_launching) return;
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::ftue_garage_play);
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cupData = league ? league->GetConveyorBeltCup() : nullptr;
    if (!cupData) {
        Log::Error("[MenuManager] The current league has no cup to play");
        if (onFailureCallback) onFailureCallback();
        return;
    }
    // Both ways out of this block come before onLoadingCallback, so the caller has no loading look
    // to undo and gets no callback. An empty list of names lets the launch go on.
    if (cupData->bundleConfig.IsDownloadBundleNeeded()) {
        // The download window fetches the league's missing cups; the player presses Play again once they are on
        // the device.
        const std::vector<std::string> names = AssetBundleManager::GetCloudCurrentLeagueCupBundleNamesNotDownloaded();
        if (!names.empty()) {
            WindowDownload::ShowWindow(names, "play_start", nullptr);
            return;
        }
    }
    // From here the launch counts as under way. The failed ghost request below runs
    // onFailureCallback, which lets the caller take back what this call showed.
    if (onLoadingCallback) onLoadingCallback();
    // A returning player sees the interstitial requested when the menu started.
    if (PlayerStats::instance().playerStatistics.gamesPlayed > 0) {
        if (AdInterstitialManager* ads = AdInterstitialManager::instance.Get()) ads->ShowInterstitial();
    }
    if (testPlayEnabled) {
        // Set before the routine starts, so a second press during its random wait returns at the
        // top of Play.
        _launching = true;
        StartRoutine(BotCupLaunch(cupData));
        return;
    }
    // Ghost opponents come from the game backend; touches wait for its answer, which always comes.
    _launching = true;
    TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker();
    if (blocker) blocker->DisableTouches(*this);
    Ref<MenuManager> self(this);
    // First step of both answers: it lets the player launch and touch again, then hands back the
    // menu, or null if the menu has gone. The cast is needed because a lambda's return statements
    // must agree on one type, and a bare nullptr would not match MenuManager*.
    auto release = [self] {
        MenuManager* menu = self.Get();
        if (!menu) return static_cast<MenuManager*>(nullptr);
        menu->_launching = false;
        if (TouchSwallower* b = LoadingAndTouchSwallower::SharedBlocker()) b->EnableTouches(*menu);
        return menu;
    };
    // Exactly one of the two lambdas is meant to run. Success passes the config on to PlayCup;
    // failure leaves the player in the menu, with progress untouched because PlayCup is what
    // changes it.
    GhostBackend::RequestGhostCup(
        *cupData,
        [self, release](std::shared_ptr<CupConfig> config) {
            if (MenuManager* menu = release()) menu->PlayCup(std::move(config), true);
        },
        [release, onFailureCallback] {
            MenuManager* menu = release();
            if (!menu) return;
            if (WindowManager* windows = menu->windowManager.Get()) {
                if (WindowMessage* message = windows->NewWindow<WindowMessage>()) {
                    message->Customize(LocalizationUtil::Get("Error"), LocalizationUtil::Get("ErrorInternet"),
                                       WindowMessage::Level::Error);
                }
            }
            // Runs whether or not the message box could be shown, so the caller's loading look
            // ends either way. It is skipped only when the menu itself has gone.
            if (onFailureCallback) onFailureCallback();
        },
        this);
}

// Launches a cup against bots without asking the backend: it waits a random time between the two
// limits, then builds the config and hands it to PlayCup. `cupData` is a plain pointer kept across
// the wait, so the league data behind it must outlive that wait.
Routine MenuManager::BotCupLaunch(const CupData* cupData) {
    // The race scenes replace the menu, so the block is never lifted: no second launch can start.
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->DisableTouches(*this);
    co_await WaitSeconds{Random::Range(kBotCupMinWaitSeconds, kBotCupMaxWaitSeconds)};
    PlayCup(std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(cupData)), true);
}

// Last step of both launch paths. It stores the config, advances the progress, reports the start
// and then loads the scenes; loading comes last so that the config and the counters are already
// set by then. The config is passed to the navigation manager without a move because the analytics
// below still read it.
void MenuManager::PlayCup(std::shared_ptr<CupConfig> cupConfig, bool incrementCupConveyorBelt) {
    NavigationManager& navigation = NavigationManager::instance();
    navigation.SetCupConfig(cupConfig);
    navigation.performedTricksOnCup.clear();
    PlayerStats& stats = PlayerStats::instance();
    // The belt index and the games count go up at launch, not at the finish of the race.
    if (incrementCupConveyorBelt) ++stats.cupConveyorBeltIndex;
    ++stats.playerStatistics.gamesPlayed;
    // Requested after both counters change, so that the save can take their new values.
    SceneLoader::pendingSave = SceneLoader::PendingSaveType::Local;

    // Every link from config to player to car to car data may be null. The event is still sent
    // then, with empty strings and a rating of 0 in the gaps.
    std::shared_ptr<PlayerConfig> local = cupConfig ? cupConfig->GetLocalPlayer() : nullptr;
    CarStats* car = local ? local->carStats.get() : nullptr;
    const CarData* data = car ? car->GetCarData() : nullptr;
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    AnalyticsManager::instance().SendEvent(
        AnalyticsManager::Event::start_cup,
        AnalyticsParameters::Create()
            .Append("cup_id", cupConfig && cupConfig->data() ? cupConfig->data()->ident : std::string())
            .Append("car_id", car ? car->carIdent : std::string())
            .Append("car_class", data && data->carClass ? data->carClass->className : std::string())
            .Append("car_pr", car ? car->GetCurrentPerformance() : 0)
            .Append("league_id", league ? league->ident : std::string()));
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadGameScenes();
}

}  // namespace sv
