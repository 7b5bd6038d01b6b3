/*
 * Drives the menu scene: start-up, the entry steps after a race, the panel switches, the garage
 * screen and the back key. Awake claims the shared `instance`, Start collects the panels and shows
 * the home one, and a routine then books league progress and presents queued prizes once the
 * loading scene is gone. SetActivePanel and CloseCarSelectorToGarage hand their work to
 * ChangeScreenSequence as an action that runs under the black screen, whereas
 * CloseGarageToCarSelector acts at once. `_fadeGeneration` tells a running fade that it has been
 * replaced, and `_fadeHoldsTouches` records whether a fade still owes the touch blocker a release.
 */
#include "menu/MenuManager.h"
#include "menu/garagescreen/MenuGarage.h"

#include <algorithm>

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsParameters.h"
#include "app/audio/AudioManager.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdBannerManager.h"
#include "app/services/ads/AdInterstitialManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/Chests.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/CupResult.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "devtools/WindowDeveloper.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuHeader.h"
#include "menu/garage/CarSelector.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "shop/ShopContent.h"
#include "shop/ShopContext.h"
#include "shop/progression/LeagueInfo.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/window/WindowManager.h"

namespace sv {

Ref<MenuManager> MenuManager::instance;

namespace {

constexpr const char* kCarPreviewTag = "CarPreview";

// Looked up afresh at each use, because callers may be routines that resume frames later. The
// result can be null, so each caller checks it.
TouchSwallower* Blocker() {
    return LoadingAndTouchSwallower::SharedBlocker();
}

}  // namespace

GameObject* MenuManager::garageCarPreviewObject() const {
    return _garageCarPreview.Get();
}

// --- Creation and teardown ------------------------------------------------------------------------------------

void MenuManager::Awake() {
    MenuManager* current = instance.Get();
    // A second manager removes its own object and returns before it loads anything. A manager
    // already being destroyed does not count, so the menu's next controller can take over while
    // the old one is still going away.
    if (current && current != this && !current->IsBeingDestroyed()) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<MenuManager>(this);
    SceneManager& scenes = SceneManager::Current();
    // Loaded only when it is not in the hierarchy yet, which avoids a second copy of the garage,
    // and only when the scene is registered, so the menu also starts without it.
    if (!SceneLoader::IsSceneOnHierarchy(SceneLoader::SCENE_NAME_GARAGE) &&
        scenes.IsRegistered(SceneLoader::SCENE_NAME_GARAGE)) {
        scenes.LoadSceneAsync(SceneLoader::SCENE_NAME_GARAGE, LoadSceneMode::Additive);
    }
    StartRoutine(CopyRenderSettings());
}

Routine MenuManager::CopyRenderSettings() {
    // The load requested in Awake is asynchronous, so the lookup waits a frame. If the scene is
    // still not found by name, the menu keeps its own render settings.
    co_await NextFrame{};
    // The menu draws under the garage's light, fog and sky.
    SceneManager& scenes = SceneManager::Current();
    Scene* garageScene = scenes.GetSceneByName(SceneLoader::SCENE_NAME_GARAGE);
    if (!garageScene) co_return;
    gameObject().scene().renderSettings = garageScene->renderSettings;
}

void MenuManager::OnEnable() {
    // Tied to enable and disable, unlike the four car-list subscriptions, which last from Start to
    // OnDestroy. Keep each Subscribe paired with the Unsubscribe in its matching method.
    EventManager::Subscribe(&EventManager::onCarSelect, this, &MenuManager::OnCarSelect);
}

void MenuManager::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &MenuManager::OnCarSelect);
}

void MenuManager::Start() {
    // Rebuilt from the container's direct children, so a panel nested deeper is not found. The
    // list keeps the children's order, which decides which panel wins if two share a type.
    _menuPanels.clear();
    if (RectTransform* container = panelsContainer.Get()) {
        for (Transform* child : container->Children()) {
            if (MenuPanel* panel = child->gameObject().GetComponent<MenuPanel>()) _menuPanels.emplace_back(panel);
        }
    }
    if (GameObject* viewer = GameObject::FindWithTag(kCarPreviewTag)) {
        _garageCarPreview = Ref<GameObject>(viewer);
        viewer->SetActive(false);
    }
    // `currentPanel` is still empty on the first switch, so SetActivePanel asks for no fade and
    // ScreenChange runs the action without waiting for a frame. The container is switched on only
    // afterwards.
    SetActivePanel(MenuPanel::Type::Multiplayer, nullptr);
    if (RectTransform* container = panelsContainer.Get()) container->gameObject().SetActive(true);
    if (GameObject* garageScreen = garage.Get()) {
        // Runs the garage screen's creation once while the menu starts.
        garageScreen->SetActive(true);
        // Closed again straight away: an active garage object means "the garage screen is open" to
        // SetActivePanel and OnBackButtonPressed.
        garageScreen->SetActive(false);
    }
    // Hidden a second time because the panel switch and the garage screen's creation ran in
    // between; the viewer ends up off whatever they did to it.
    if (GameObject* viewer = _garageCarPreview.Get()) viewer->SetActive(false);
    // The menu's particles are off at every quality level.
    if (GameObject* p = particles.Get()) p->SetActive(false);

    AudioManager::PlayMenuMusic();
    // The ads: an interstitial loads ahead for a returning player's Play, and the banner takes its strip.
    if (PlayerStats::instance().playerStatistics.gamesPlayed > 0) {
        if (AdInterstitialManager* ads = AdInterstitialManager::instance.Get()) {
            ads->RequestInterstitial(AdInterstitialManager::PLAY);
        }
    }
    if (AdBannerManager* banner = AdBannerManager::instance.Get()) {
        banner->RequestBanner("Menu", BannerSizeType::Adaptive, BannerPositionType::Bottom);
        banner->ShowBanner();
    }
    // The car list follows what happens to the cars while the menu shows it.
    EventManager::Subscribe(&EventManager::onCarCorePartStatsUpgrade, this, &MenuManager::OnCarCorePartStatsUpgrade);
    EventManager::Subscribe(&EventManager::onCarUnlocked, this, &MenuManager::OnCarUnlocked);
    EventManager::Subscribe(&EventManager::onCarPurchased, this, &MenuManager::OnCarPurchased);
    EventManager::Subscribe(&EventManager::onPlayerStatsCleared, this, &MenuManager::OnPlayerStatsCleared);
    StartRoutine(WaitForSceneToBeInstantiated());
}

void MenuManager::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCarCorePartStatsUpgrade, this, &MenuManager::OnCarCorePartStatsUpgrade);
    EventManager::Unsubscribe(&EventManager::onCarUnlocked, this, &MenuManager::OnCarUnlocked);
    EventManager::Unsubscribe(&EventManager::onCarPurchased, this, &MenuManager::OnCarPurchased);
    EventManager::Unsubscribe(&EventManager::onPlayerStatsCleared, this, &MenuManager::OnPlayerStatsCleared);
    // The duplicate that Awake rejected also comes through here. Without the comparison it would
    // clear the reference to the manager that is still in use.
    if (instance.Get() == this) instance.Reset();
}

// --- Menu entry ---------------------------------------------------------------------------------------------------

Routine MenuManager::WaitForSceneToBeInstantiated() {
    PlayerStats& stats = PlayerStats::instance();
    // Everything up to the first wait runs before the prize queue is looked at, so the check below
    // sees what both calls added.
    stats.AddCupsPrizeIfNeeded(-1);
    AddLeaguePointsProgress();
    _leagueProgressBooked = true;
    if (!stats.pendingPrizes.empty()) {
        // The background stays invisible behind the loading scene when prizes are waiting, and is
        // set back to 1 at the end of this routine once the prizes have been handed to their
        // panel.
        if (CanvasGroup* group = menuBackgroundCanvasGroup.Get()) group->alpha = 0.0f;
    }
    co_await NextFrame{};
    TouchSwallower* blocker = Blocker();
    if (blocker) blocker->DisableTouches(*this);
    // Polls once per frame until the loading scene is gone, with touches blocked, so neither a tap
    // nor the back key acts on the menu behind it.
    while (true) {
        Scene* loading = SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING);
        if (!loading) break;
        co_await NextFrame{};
    }
    // The blocker is fetched again instead of reusing the pointer from before the loop, since many
    // frames may have passed.
    if (TouchSwallower* b = Blocker()) b->EnableTouches(*this);
    ShowPendingPrizes(nullptr);
    if (CanvasGroup* group = menuBackgroundCanvasGroup.Get()) group->alpha = 1.0f;
}

void MenuManager::ShowPendingPrizes(std::function<void()> then) {
    MenuPendingPrizesPanel* panel = pendingPrizesPanel.Get();
    // Only here does the panel take over `then`. With no panel, an empty queue or a panel already
    // showing, `then` runs at once, so a caller cannot assume that prizes were presented.
    if (panel && !panel->IsShowing() && !PlayerStats::instance().pendingPrizes.empty()) {
        panel->Show(std::move(then));
        return;
    }
    if (then) then();
}

void MenuManager::AddLeaguePointsProgress() {
    PlayerStats& stats = PlayerStats::instance();
    // A non-empty ID is the mark of an unfinished cup. It is cleared at the end of this block, so
    // a later call does not charge the same cup again.
    if (!stats.cupIDBeingPlayed.empty()) {
        // A cup whose race started and that neither ended nor was quit from the pause screen.
        const int change = CupResult::GetUnfinishedCupLeaguePoints();
        CarStats* car = stats.GetCurrentCarStats();
        const CarData* data = car ? car->GetCarData() : nullptr;
        const LeagueData* league = LeagueManager::GetCurrentLeague();
        // Sent before the points are applied, so `league_id` names the league the player was in
        // before the penalty. Missing car, class or league data goes out as an empty string or
        // zero.
        AnalyticsManager::instance().SendEvent(
            AnalyticsManager::Event::end_cup,
            AnalyticsParameters::Create()
                .Append("type", "exit_game")
                .Append("cup_id", stats.cupIDBeingPlayed)
                .Append("car_id", car ? car->carIdent : std::string())
                .Append("car_class", data && data->carClass ? data->carClass->className : std::string())
                .Append("car_pr", car ? car->GetCurrentPerformance() : 0)
                .Append("cup_points", 0)
                .Append("league_points", change)
                .Append("position_result", 0)
                .Append("currency_obtained", 0)
                .Append("league_id", league ? league->ident : std::string()));
        LeagueManager::AddLeaguePoints(change);
        stats.AddCupDifficultyFactorPoints(CupResult::GetUnfinishedDifficultyResultFactor());
        stats.cupIDBeingPlayed.clear();
    }
    // Equal points mean there is no movement to show. This return also skips the league prizes
    // below, which are considered only when the points have changed.
    if (stats.currentLeaguePoints == stats.targetLeaguePoints) return;

    // One league card at a time: a card still queued from a visit that ended before it showed is replaced, so
    // the bar runs once from the points last booked to the new target.
    PrizeValue progress;
    progress.type = PrizeType::LeaguePoints;
    // Holds the start and end of the bar's run. If a queued card says 120 to 140, the current
    // points are still 120 and the target is now 150, the card becomes 120 to 150.
    progress.leaguePoints = {stats.currentLeaguePoints, stats.targetLeaguePoints};
    auto queued = std::find_if(stats.pendingPrizes.begin(), stats.pendingPrizes.end(),
                               [](const PrizeValue& p) { return p.type == PrizeType::LeaguePoints; });
    if (queued != stats.pendingPrizes.end()) {
        *queued = progress;
        // The search starts after the card just rewritten, so that one keeps its place in the
        // queue and any further league cards behind it are dropped.
        stats.pendingPrizes.erase(std::remove_if(std::next(queued), stats.pendingPrizes.end(),
                                                 [](const PrizeValue& p) { return p.type == PrizeType::LeaguePoints; }),
                                  stats.pendingPrizes.end());
    } else {
        stats.pendingPrizes.push_back(progress);
    }

    // The league is looked up from the target points, so its prizes are granted now, before the
    // progress card has been shown.
    const LeagueData* reached = LeagueManager::GetLeagueDataForLeaguePoints(stats.targetLeaguePoints);
    if (!reached || !LeagueManager::IsLeaguePrizesClaimable(reached)) return;
    const InventoryData* inventory = InventoryData::instance();
    for (const PrizeValue& prize : reached->prizes) {
        switch (prize.type) {
            case PrizeType::SoftCurrency:
            case PrizeType::HardCurrency:
                // The balance is credited here, and the prize is also queued for presentation. As
                // the league card is already in the queue, the currency comes after it.
                CurrencyManager::AddCurrency(prize.currencyValue);
                stats.pendingPrizes.push_back(prize);
                break;
            case PrizeType::Chest: {
                const ChestData* chest = inventory ? inventory->GetChestByIdent(prize.chest.ident) : nullptr;
                // The chest is found by its ident in the inventory. An unknown ident, or no
                // inventory at all, is logged and the loop goes on with the next prize.
                if (chest) {
                    chest->ProcessChest(prize.chest.carIdent, false, HardcodedChestData::HardcodedChestID::None, 0, 0,
                                        true);
                } else {
                    Log::Warning("[MenuManager] League prize chest not found: {}", prize.chest.ident);
                }
                break;
            }
            default: Log::Info("[MenuManager] Prize type is not available as league prize"); break;
        }
    }
    // Reached once the whole list has been walked, including when a prize was only logged. An
    // early return added inside the loop would leave the league unclaimed after some prizes had
    // been paid.
    LeagueManager::SetLeaguePrizeClaimed(reached);
}

// --- Panels and the fade --------------------------------------------------------------------------------------

MenuPanel* MenuManager::GetMenuPanelWithType(MenuPanel::Type type) const {
    // Returns the first panel of the type and skips references that no longer resolve. The result
    // is null when there is none.
    for (const Ref<MenuPanel>& ref : _menuPanels) {
        MenuPanel* panel = ref.Get();
        if (panel && panel->type == type) return panel;
    }
    return nullptr;
}

void MenuManager::SetActivePanel(MenuPanel::Type type, std::function<void()> onActive) {
    GameObject* garageScreen = garage.Get();
    // Read now and carried into the action, which may run many frames later.
    const bool garageWasActive = garageScreen && garageScreen->ActiveSelf();
    MenuPanel* current = currentPanel.Get();
    // Nothing to do when the panel is already in view, and `onActive` is not called in that case.
    // An open garage screen covers the panel, so the same type then still goes through, to close
    // the garage.
    if (current && current->type == type && !garageWasActive) return;
    ChangeScreenSequence(current != nullptr, _clearMemoryOnChangeScreen,
                         [this, type, garageWasActive, onActive = std::move(onActive)] {
                             // Cleared when the action runs, not when the fade is requested. If
                             // this fade is replaced before black, its action is dropped and the
                             // flag stays set for the next one.
                             _clearMemoryOnChangeScreen = false;
                             if (garageWasActive) {
                                 // The garage screen closes at once under the black screen.
                                 if (GameObject* g = garage.Get()) {
                                     if (MenuGarage* screen = g->GetComponent<MenuGarage>()) {
                                         // The screen component closes itself when there is one;
                                         // switching the object off is the fallback.
                                         screen->HardCloseOnHeaderNavigation();
                                     } else {
                                         g->SetActive(false);
                                     }
                                 }
                             }
                             MenuHeader* bar = header.Get();
                             if (bar) bar->SetActiveButton(type);
                             MenuPanel* shown = nullptr;
                             for (const Ref<MenuPanel>& ref : _menuPanels) {
                                 MenuPanel* panel = ref.Get();
                                 if (!panel) continue;
                                 // `!shown` lets only the first panel of the type through, so two
                                 // panels of one type are never switched on together.
                                 const bool match = panel->type == type && !shown;
                                 panel->gameObject().SetActive(match);
                                 if (match) shown = panel;
                             }
                             // Moves only when a match was found, so `now` below can still be the
                             // former panel, while `shown` is strictly the result of this switch.
                             if (shown) currentPanel = Ref<MenuPanel>(shown);
                             // The car list belongs to the garage panel.
                             if (GameObject* list = carSelector.Get()) {
                                 list->SetActive(shown && shown->type == MenuPanel::Type::Garage);
                             }
                             MenuPanel* now = currentPanel.Get();
                             if (bar) {
                                 // The home panel is where the back key leads, so there is nothing
                                 // to go back to from it.
                                 if (now && now->type == MenuPanel::Type::Multiplayer) {
                                     bar->DeactivateBackButton();
                                 } else {
                                     bar->ActivateBackButton();
                                 }
                             }
                             // The shop's cards were laid out while the panel was hidden.
                             if (now && now->type == MenuPanel::Type::Shop) {
                                 ShopContext* shop = ShopContext::instance.Get();
                                 if (ShopContent* content = shop ? shop->shopContent.Get() : nullptr) {
                                     content->ForceLayoutRebuild();
                                 }
                             }
                             // Raised after the panels, the car list and the header are up to
                             // date, so listeners that read `currentPanel` see the new state.
                             // `onActive` runs after the listeners.
                             EventManager::Raise(&EventManager::onMenuPanelChange, type);
                             if (onActive) onActive();
                         });
}

void MenuManager::OpenGaragePanel() {
    SetActivePanel(MenuPanel::Type::Garage, [this] {
        // By this point the same action has already switched the car list on, so the unlocks play
        // on a visible list.
        GameObject* list = carSelector.Get();
        if (CarSelector* selector = list ? list->GetComponent<CarSelector>() : nullptr) {
            selector->PerformUnlockingCars();
        }
    });
}

float MenuManager::ScreenChangerAlpha() const {
    Image* changer = _screenChanger.Get();
    return changer ? changer->color.w : 0.0f;
}

void MenuManager::SetScreenChangerAlpha(float alpha) {
    if (Image* changer = _screenChanger.Get()) changer->color.w = alpha;
}

void MenuManager::ReleaseFadeBlock() {
    // The flag pairs each release with one earlier block. Both a replaced fade and a finished one
    // come here, and the second call does nothing.
    if (!_fadeHoldsTouches) return;
    _fadeHoldsTouches = false;
    if (TouchSwallower* blocker = Blocker()) blocker->EnableTouches(*this);
}

void MenuManager::ChangeScreenSequence(bool useScreenChanger, bool clearMemory, std::function<void()> actionOnBlack) {
    // Two fades would pull the one screen changer both ways and neither would ever end: the new one takes over
    // from wherever the old one left the alpha, and the old one stops at its next step.
    ++_fadeGeneration;
    // A replaced routine returns at its generation check without releasing touches, so this is
    // where its block is lifted. It must come before StartRoutine, or it would lift the new fade's
    // block instead.
    ReleaseFadeBlock();
    StartRoutine(ScreenChange(_fadeGeneration, useScreenChanger, clearMemory, std::move(actionOnBlack)));
}

Routine MenuManager::ScreenChange(int generation, bool useScreenChanger, bool /*clearMemory*/,
                                  std::function<void()> actionOnBlack) {
    if (TouchSwallower* blocker = Blocker()) {
        blocker->DisableTouches(*this);
        _fadeHoldsTouches = true;
    }
    if (!useScreenChanger) {
        if (actionOnBlack) actionOnBlack();
        // The action may have started another fade, which now holds the block. Releasing it here
        // would open touches in the middle of that fade.
        if (generation == _fadeGeneration) ReleaseFadeBlock();
        co_return;
    }
    // Alpha rises by 4 per game second, so a full fade takes 0.25 s, or about 15 frames at 60 per
    // second. Taking over at alpha 0.4 leaves 0.6 to go, which takes 0.15 s. The clamp makes the
    // last step land on exactly 1, which ends the loop.
    while (ScreenChangerAlpha() < 1.0f) {
        SetScreenChangerAlpha(std::min(1.0f, ScreenChangerAlpha() + kFadeAlphaPerSecond * Time::DeltaTime()));
        co_await NextFrame{};
        if (generation != _fadeGeneration) co_return;
    }
    // One more frame passes at full black before the action runs, so its work stays hidden. A fade
    // replaced during this wait never runs its action.
    co_await NextFrame{};
    if (generation != _fadeGeneration) co_return;
    // The engine keeps what a bundle loaded until the bundle goes, so nothing more is released while it is black.
    if (actionOnBlack) actionOnBlack();
    // The action may itself have started the next fade, which owns the screen from now on.
    if (generation != _fadeGeneration) co_return;
    // Touches come back before the picture clears. A tap during the fade back can therefore start
    // a new fade, which takes over from the current alpha.
    ReleaseFadeBlock();
    co_await NextFrame{};
    // The generation is tested before every step, so a replaced fade does not pull the alpha down
    // while its successor is raising it.
    while (generation == _fadeGeneration && ScreenChangerAlpha() > 0.0f) {
        SetScreenChangerAlpha(std::max(0.0f, ScreenChangerAlpha() - kFadeAlphaPerSecond * Time::DeltaTime()));
        if (ScreenChangerAlpha() <= 0.0f) break;
        co_await NextFrame{};
    }
}

// --- The garage screen and the back key -----------------------------------------------------------------------

void MenuManager::CloseCarSelectorToGarage() {
    PlayerStats& stats = PlayerStats::instance();
    // Without a current car there is nothing to show in the garage, so the request ends before any
    // fade begins.
    if (!stats.GetCurrentCarStats()) return;
    GameObject* garageScreen = garage.Get();
    if (!garageScreen) return;
    ChangeScreenSequence(true, _clearMemoryOnChangeScreen, [this] {
        // The panel is closed, but `currentPanel` keeps pointing to it. CloseGarageToCarSelector
        // relies on that to reopen the right one.
        if (MenuPanel* panel = currentPanel.Get()) panel->ClosePanel(nullptr);
        // The car list belongs to the garage panel, which the garage screen covers.
        if (GameObject* list = carSelector.Get()) list->SetActive(false);
        if (MenuHeader* bar = header.Get()) bar->SetAllButtonsUnactive();
        if (GameObject* g = garage.Get()) g->SetActive(true);
        _clearMemoryOnChangeScreen = false;
    });
}

void MenuManager::CloseGarageToCarSelector() {
    if (GameObject* g = garage.Get()) g->SetActive(false);
    if (GameObject* list = carSelector.Get()) {
        MenuPanel* shown = currentPanel.Get();
        // The list returns only if the garage was opened over the garage panel; over another panel
        // it stays hidden.
        list->SetActive(shown && shown->type == MenuPanel::Type::Garage);
    }
    if (MenuPanel* panel = currentPanel.Get()) {
        panel->OpenPanel([this] {
            // Runs as the panel's completion callback, so the header is reset again after the
            // panel has opened.
            if (MenuHeader* bar = header.Get()) bar->SetAllButtonsUnactive();
        });
    }
}

void MenuManager::OnBackButtonPressed() {
    // A touch-blocked moment (a fade, a panel animation, a launch) is not interrupted by the key either: without
    // this a quick second press would close a panel twice.
    if (TouchSwallower* blocker = Blocker(); blocker && blocker->IsBlocking()) return;
    GameObject* garageScreen = garage.Get();
    if (!garageScreen || !garageScreen->ActiveSelf()) {
        // On the home panel with the garage closed, SetActivePanel returns early, so the key has
        // no effect there.
        SetActivePanel(MenuPanel::Type::Multiplayer, nullptr);
        return;
    }
    // The garage screen's own steps first: full screen, then its tuning or customise mode.
    if (MenuGarage* screen = garageScreen->GetComponent<MenuGarage>(); screen && screen->OnBackButtonPressed()) return;
    CloseGarageToCarSelector();
}

// --- Car events -----------------------------------------------------------------------------------------------

void MenuManager::OnCarSelect(const std::string& /*carIdent*/) {
    // Only leaves a mark: the next fade passes it on as `clearMemory`, and its action resets it.
    _clearMemoryOnChangeScreen = true;
}

void MenuManager::RenewCarSelector(const std::string& carIdent) {
    GameObject* list = carSelector.Get();
    CarSelector* selector = list ? list->GetComponent<CarSelector>() : nullptr;
    if (!selector) return;
    // An empty ident stands for all cars, which is how OnPlayerStatsCleared uses it. The event
    // handlers check for a null car first, so a missing car does not turn into a full refresh.
    if (carIdent.empty()) {
        selector->RenewAllCars(false);
    } else {
        selector->RenewCar(carIdent, false);
    }
}

void MenuManager::OnCarCorePartStatsUpgrade(const CarCorePartStatsUpgrade& upgrade,
                                            const std::vector<CarSkillValue>& /*skills*/) {
    if (upgrade.carStats) RenewCarSelector(upgrade.carStats->carIdent);
}

void MenuManager::OnCarUnlocked(CarStats* car) {
    if (car) RenewCarSelector(car->carIdent);
}

void MenuManager::OnCarPurchased(CarStats* car) {
    if (car) RenewCarSelector(car->carIdent);
}

void MenuManager::OnPlayerStatsCleared() {
    RenewCarSelector({});
}

// --- Windows --------------------------------------------------------------------------------------------------

void MenuManager::OpenLeagueWindow() {
    WindowManager* windows = windowManager.Get();
    if (!windows) return;
    // The window is created first and then filled, and a null result leaves nothing to fill.
    if (WindowLeagueInfo* window = windows->NewWindow<WindowLeagueInfo>()) {
        const LeagueData* league = LeagueManager::GetCurrentLeague();
        window->SetLeagueData(league, LeagueManager::GetNextLeagueData(league));
    }
}

void MenuManager::OpenDeveloperWindow() {
    // The manager opens the new window itself.
    if (WindowManager* windows = windowManager.Get()) windows->NewWindow<WindowDeveloper>();
}

}  // namespace sv
