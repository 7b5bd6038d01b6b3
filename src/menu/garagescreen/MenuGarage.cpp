/*
 * Runs the garage screen: fills it for the current car, switches between core parts, tuning and
 * customising, and starts a purchase or a cup. Activating the object only marks an opening, which
 * the next Update carries out through Open. Mode changes have two separate parts, SetGarageType
 * for the state and its event and ChangeElementsVisibility for the animations, and leaving a mode
 * needs both. Most references are tested before use, so a layout may leave elements out.
 */
#include "menu/garagescreen/MenuGarage.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdBannerManager.h"
#include "core/AndroidBackButtonBinding.h"
#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/CupConfig.h"
#include "data/progress/Cups.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "menu/garagescreen/CorePartButton.h"
#include "menu/garagescreen/CustomizePanel.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/GarageParts.h"
#include "menu/garagescreen/StatsPanel.h"
#include "menu/garagescreen/TuningPanel.h"
#include "menu/garagescreen/TuningPartConfigButton.h"
#include "menu/garagescreen/TuningPartPanelButton.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {
namespace {

// The screen that woke last. It is a Ref, so it does not by itself decide how long the screen
// lives.
Ref<MenuGarage> gCurrent;

void Activate(Transform* t, bool on) {
    if (t) t->gameObject().SetActive(on);
}

}  // namespace

MenuGarage* MenuGarage::Current() {
    return gCurrent.Get();
}

// Both panels are hidden first and then receive their awake calls directly, so they are prepared
// without being open.
void MenuGarage::Awake() {
    gCurrent = this;
    if (TuningPanel* tuning = tuningPanel.Get()) tuning->gameObject().SetActive(false);
    if (CustomizePanel* customize = customizePanel.Get()) customize->gameObject().SetActive(false);
    if (RawImage* view = raw3D.Get()) view->SetColor(GarageNormalColor);
    if (TuningPanel* tuning = tuningPanel.Get()) tuning->GarageAwakeTuning();
    if (CustomizePanel* customize = customizePanel.Get()) customize->GarageAwake();
}

void MenuGarage::OnDestroy() {
    _fadeInSequence.Kill();
    _headerFade.Kill();
    // Cleared only if it still points here, since another screen may have woken and taken the
    // place before this one was destroyed.
    if (gCurrent.Get() == this) gCurrent = nullptr;
}

// Only notes the request. Open activates the object itself, and without the _opening test that
// activation would ask for a second opening.
void MenuGarage::OnEnable() {
    // The menu shows the screen by activating it; the screen then fills itself for the current car.
    if (!_opening) _openPending = true;
}

void MenuGarage::OnDisable() {
    // Shown and hidden a moment at the menu's start to run its creation: nothing to fill then.
    _openPending = false;
    // The banner returns only if this screen hid it, so the short activation at the menu's start
    // leaves it alone.
    if (_bannerHidden) {
        _bannerHidden = false;
        if (AdBannerManager* banner = AdBannerManager::instance.Get()) banner->ShowBanner();
    }
}

void MenuGarage::Update() {
    if (_openPending) {
        _openPending = false;
        Open();
    }
    if (RawImage* view = raw3D.Get(); view && viewer.showPicture) viewer.showPicture(*view);
    // Repeated each frame, so the binding's object follows the flag whatever else switched it.
    if (fullScreenAndroidBackButtonBinding) {
        Activate(&fullScreenAndroidBackButtonBinding->transform(), _carPreviewIsOnFullScreen);
    }
}

// The field is set before the event is raised, so listeners that look at the screen already find
// the new mode.
void MenuGarage::SetGarageType(GarageType type) {
    _garageType = type;
    EventManager::Raise(&EventManager::onGarageTypeChanged, type);
}

void MenuGarage::PreviewFitted(CarStats& car) {
    if (!viewer.preview) return;
    const CarData* data = car.GetCarData();
    // The skin is resolved before the wheels because the wheel lookup takes it as an argument.
    // Both stay null when the car has no data, and the preview receives them as null.
    const CarSkin* skin = data ? data->GetSkinBySkinIdent(car.selectedSkinIdent, true) : nullptr;
    const CarWheelData* wheels = data ? data->GetWheelDataByWheelIdent(car.selectedWheelsIdent, skin, true) : nullptr;
    viewer.preview(car, skin, wheels);
}

// Fills the screen for the current car and resets it to the core-parts view. It may run while the
// screen is already open, as it does after a purchase, so each step sets its state outright
// instead of toggling it.
void MenuGarage::Open() {
    _opening = true;
    gameObject().SetActive(true);
    _opening = false;
    // Drops a request left by an earlier activation, which would otherwise fill the screen again
    // on the next Update.
    _openPending = false;
    // The screen's footer runs along the bottom edge, where the menu keeps the ad banner: the banner steps aside
    // while the garage is open.
    if (AdBannerManager* banner = AdBannerManager::instance.Get(); banner && !_bannerHidden) {
        banner->HideBanner();
        _bannerHidden = true;
    }
    PlayerStats& player = PlayerStats::instance();
    CarStats* stats = player.GetCurrentCarStats();
    // Without a current car the screen stays active and the banner hidden, but nothing is filled.
    if (!stats) return;
    PreviewFitted(*stats);
    if (StatsPanel* panel = statsPanel.Get())
        panel->PopulateStatsWithCarStats(*stats, GarageType::CoreParts, false, false);
    if (GarageFooter* f = footer.Get()) f->PopulateButtons(*stats);
    if (TuningPanel* tuning = tuningPanel.Get()) {
        if (TuningPartsPanel* list = tuning->tuningPartsPanel.Get()) list->PopulateButtons(*stats);
        tuning->gameObject().SetActive(false);
    }
    // The footer and the configuration shortcut belong to bought cars; for any other state both
    // are hidden.
    bool purchased = stats->state == CarStats::State::Purchased;
    if (GarageFooter* f = footer.Get()) f->gameObject().SetActive(purchased);
    if (TuningPartConfigShortcut* shortcut = _configShortcut.Get()) {
        shortcut->gameObject().SetActive(purchased);
        // The shortcut shows the car being opened, not the one shown last time.
        shortcut->Refresh(*stats);
    }
    if (GraphicMaskAnimatorInOutWrapper* pr = prMaskAnimatorInOutWrapper.Get()) pr->gameObject().SetActive(true);
    if (RectTransform* play = playButtonContainer.Get()) play->gameObject().SetActive(false);
    if (RectTransform* buy = _buyButtonContainer.Get()) buy->gameObject().SetActive(false);
    if (const CarData* data = stats->GetCarData()) {
        if (ButtonCommon* buy = _buyButton.Get()) buy->SetCurrencyValue(data->purchasePrice);
    }
}

// Clears the core-part selection and calls back before returning. The object stays active, so
// hiding the screen is left to the caller.
void MenuGarage::Close(std::function<void()> callback) {
    DisableUpgradeParts();
    if (callback) callback();
}

void MenuGarage::DisableUpgradeParts() {
    if (GarageFooter* f = footer.Get()) {
        // The arrays are rebuilt first so that the loop covers the footer's present buttons. The
        // null passed to each means that no core part is selected.
        f->BuildButtonArrays();
        for (const auto& ref : f->corePartButtons) {
            if (CorePartButton* b = ref.Get()) b->OnCarCorePartButtonChange(nullptr);
        }
    }
    if (StatsPanel* panel = statsPanel.Get()) panel->ResetState();
}

void MenuGarage::ChangeGarageType(GarageType type) {
    ChangeElementsVisibility(type);
}

// Plays the shortcut and the performance element in for core parts and out for the other two
// modes. It neither stores the mode nor raises the event; callers do that through SetGarageType.
void MenuGarage::ChangeElementsVisibility(GarageType type) {
    GraphicMaskAnimatorInOutWrapper* shortcut =
        _configShortcut ? _configShortcut->gameObject().GetComponent<GraphicMaskAnimatorInOutWrapper>() : nullptr;
    GraphicMaskAnimatorInOutWrapper* pr = prMaskAnimatorInOutWrapper.Get();
    switch (type) {
        case GarageType::CoreParts:
            for (GraphicMaskAnimatorInOutWrapper* w : {shortcut, pr}) {
                GraphicMaskAnimator* in = w ? w->inAnimator.Get() : nullptr;
                if (!in) continue;
                // A swept-out element may have hidden itself; the shortcut shows only for a bought car.
                CarStats* car = PlayerStats::instance().GetCurrentCarStats();
                // The performance element is shown for any car. With a car not yet bought, the
                // loop skips the shortcut and still animates the other.
                bool show = w == pr || (car && car->state == CarStats::State::Purchased);
                if (!show) continue;
                w->gameObject().SetActive(true);
                in->StartAnimator();
            }
            break;
        case GarageType::Tuning:
        case GarageType::Customize:
            if (GraphicMaskAnimator* out = shortcut ? shortcut->outAnimator.Get() : nullptr) out->StartAnimator();
            if (GraphicMaskAnimator* out = pr ? pr->outAnimator.Get() : nullptr) out->StartAnimatorIgnoringDelay();
            break;
    }
}

// Toggles the fullscreen preview. The flag flips first, and the sound, header, back-button binding
// and event all take the new value.
void MenuGarage::GarageCarHandlerChangeCarPreviewState() {
    _carPreviewIsOnFullScreen = !_carPreviewIsOnFullScreen;
    bool full = _carPreviewIsOnFullScreen;
    PlayGarageSound(full ? GarageSound::FullscreenEnter : GarageSound::FullscreenExit);
    if (CanvasGroup* group = header.Get()) {
        _headerFade.Kill();
        // Input to the header changes at once, not when the fade ends, so a header that is fading
        // out no longer takes touches.
        group->blocksRaycasts = !full;
        Ref<CanvasGroup> ref(group);
        // Starts from the present alpha, so toggling again in mid-fade turns back smoothly: at 0.4
        // on the way out, the new fade runs from 0.4 to 1. The callback holds a Ref because the
        // header may be gone before the tween ends.
        _headerFade = Tween::Value(*this, group->alpha, full ? 0.0f : 1.0f, kHeaderFadeSeconds, [ref](float a) {
                          if (CanvasGroup* g = ref.Get()) g->alpha = a;
                      }).SetRealTime();
    }
    if (fullScreenAndroidBackButtonBinding) Activate(&fullScreenAndroidBackButtonBinding->transform(), full);
    EventManager::Raise(&EventManager::onGarageChangedCarPreviewFullscreen, full);
}

// Undoes one layer per press: first the fullscreen preview, then an open panel. True means the
// press was used up here; false means that only the core-part selection was cleared and the caller
// should handle leaving the screen.
bool MenuGarage::OnBackButtonPressed() {
    if (_carPreviewIsOnFullScreen) {
        GarageCarHandlerChangeCarPreviewState();
        return true;
    }
    TuningPanel* tuning = tuningPanel.Get();
    CustomizePanel* customize = customizePanel.Get();
    bool tuningOpen = tuning && tuning->IsOpen();
    bool customizeOpen = customize && customize->IsOpen();
    if (!tuningOpen && !customizeOpen) {
        DisableUpgradeParts();
        return false;
    }
    // The mode and its event come before the panels' closing, so listeners have switched to core
    // parts by the time the animations run. The open states were read earlier, since closing may
    // change them.
    SetGarageType(GarageType::CoreParts);
    ChangeElementsVisibility(GarageType::CoreParts);
    if (tuningOpen) tuning->Close(GarageType::CoreParts, {});
    if (customizeOpen) customize->Close(GarageType::CoreParts, {});
    if (CarStats* car = PlayerStats::instance().GetCurrentCarStats()) {
        if (StatsPanel* panel = statsPanel.Get())
            panel->PopulateStatsWithCarStats(*car, GarageType::CoreParts, true, false);
    }
    return true;
}

// Leaves the garage at once, whatever mode it was in. Turning the object off first also brings the
// ad banner back through OnDisable; the rest puts panels, footer and mode back to core parts for
// the next visit.
void MenuGarage::HardCloseOnHeaderNavigation() {
    gameObject().SetActive(false);
    DisableUpgradeParts();
    if (viewer.clear) viewer.clear();
    ChangeElementsVisibility(GarageType::CoreParts);
    if (GarageFooter* f = footer.Get()) f->ActivateContext(GarageType::CoreParts);
    if (TuningPanel* tuning = tuningPanel.Get()) tuning->HardCloseOnHeaderNavigation();
    if (CustomizePanel* customize = customizePanel.Get()) customize->HardCloseOnHeaderNavigation();
    // The next opening starts in the core-parts mode, with the tabs' badges free to show again.
    SetGarageType(GarageType::CoreParts);
    if (RawImage* view = raw3D.Get()) view->SetColor(GarageNormalColor);
}

// Waits for the delay, brings the 3D view to its normal colour, then hides the map. The map stays
// behind the view until the last step, so nothing shows through while the view is still partly
// transparent. The sequence uses real time and does not depend on the game's time scale.
void MenuGarage::FadeIn(float delay) {
    KillFadeInSequence();
    RawImage* view = raw3D.Get();
    if (!view) return;
    // The sequence outlives this call, so it works on Refs and checks the map again when the
    // callback runs.
    Ref<RawImage> ref(view);
    Ref<Transform> map = mapContainer;
    Sequence sequence = Sequence::Create(*this);
    sequence.AppendInterval(delay);
    sequence.Append(Tween::Color(ref, GarageNormalColor, kFadeInSeconds));
    sequence.AppendCallback([map] {
        if (Transform* m = map.Get()) m->gameObject().SetActive(false);
    });
    sequence.SetRealTime();
    _fadeInSequence = sequence;
}

void MenuGarage::FadeOut() {
    // A fade-in still running would end by hiding the map that is shown on the next line.
    KillFadeInSequence();
    if (Transform* m = mapContainer.Get()) m->gameObject().SetActive(true);
    if (Image* background = mapBackground.Get()) background->SetColor(glm::vec4(1.0f));
    if (RawImage* view = raw3D.Get()) Tween::Color(Ref<RawImage>(view), glm::vec4(0.0f), kFadeOutSeconds).SetRealTime();
}

void MenuGarage::KillFadeInSequence() {
    _fadeInSequence.Kill();
    _fadeInSequence = Tween();
}

// Spends the price first and changes the car only once payment is confirmed. The answer may come
// later, so the callback keeps the ident and looks the car up again instead of holding its
// pointer.
void MenuGarage::OnBuyButtonPressed() {
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    const CarData* data = car ? car->GetCarData() : nullptr;
    if (!data) return;
    std::string carIdent = car->carIdent;
    Ref<MenuGarage> self(this);
    CurrencyManager::SpendCurrency(data->purchasePrice, [self, carIdent](bool paid) {
        if (!paid) return;
        PlayerStats& player = PlayerStats::instance();
        CarStats* c = player.GetCarStatsByIdent(carIdent);
        if (!c) return;
        c->Purchase("Garage");
        PrizeValue prize;
        prize.type = PrizeValue::Type::Car;
        prize.carIdent = carIdent;
        player.pendingPrizes.push_back(prize);
        // Saved after both changes, so the purchase and its pending prize are stored together.
        // This does not depend on the screen, which is checked only afterwards for the refresh.
        player.Save(false);
        if (MenuGarage* garage = self.Get()) {
            garage->KillFadeInSequence();
            // The prize presentation belongs to the menu; the garage shows the bought car again at once.
            garage->Open();
        }
    });
}

// Starts the league's current conveyor cup after a short wait. The event is sent on each press,
// even when there is no cup to play; the loading dots and the touch block follow only when there
// is one.
void MenuGarage::OnPlayButtonPressed() {
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::ftue_garage_play);
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cup = league ? league->GetConveyorBeltCup() : nullptr;
    if (!cup) return;
    Activate(playButtonLoadingDots.Get(), true);
    Activate(playButtonLabel.Get(), false);
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->DisableTouches();
    StartRoutine(BotCupAfterWait(cup->ident));
}

// Takes the ident by value, since a coroutine's parameters must last across the wait. League and
// cup are fetched again afterwards, and the cup starts only if it is still the one that was
// pressed for.
Routine MenuGarage::BotCupAfterWait(std::string cupIdent) {
    co_await WaitSeconds{Random::Range(kBotCupWaitMin, kBotCupWaitMax)};
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cup = league ? league->GetConveyorBeltCup() : nullptr;
    if (!cup || cup->ident != cupIdent) co_return;
    PlayCup(CupConfig::CreateBotCupConfig(cup), true);
}

// Hands the cup to the navigation, counts the game, reports it and loads the game scenes. The
// conveyor index moves on only when asked, so a cup from elsewhere can be played without using up
// the conveyor's turn.
void MenuGarage::PlayCup(CupConfig cupConfig, bool incrementCupConveyorBelt) {
    PlayerStats& player = PlayerStats::instance();
    // Copied now because the configuration is moved away two lines below, while the analytics
    // still need the ident.
    std::string cupIdent = cupConfig.data() ? cupConfig.data()->ident : std::string();
    NavigationManager& navigation = NavigationManager::instance();
    navigation.SetCupConfig(std::make_shared<CupConfig>(std::move(cupConfig)));
    navigation.performedTricksOnCup.clear();
    if (incrementCupConveyorBelt) ++player.cupConveyorBeltIndex;
    ++player.playerStatistics.gamesPlayed;
    // Set after the counters have changed and before loading is requested, so the pending local
    // save is in place when the loader starts.
    SceneLoader::pendingSave = SceneLoader::PendingSaveType::Local;
    CarStats* car = player.GetCurrentCarStats();
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    auto parameters = AnalyticsParameters::Create().Append("cup_id", cupIdent);
    if (car) {
        parameters.Append("car_id", car->carIdent);
        if (const CarData* data = car->GetCarData(); data && data->carClass) {
            parameters.Append("car_class", data->carClass->className);
        }
        parameters.Append("car_pr", car->GetCurrentPerformance());
    }
    if (league) parameters.Append("league_id", league->ident);
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::start_cup, parameters);
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadGameScenes();
}

// Polls the current car each frame, which catches upgrades and car changes alike without any
// event. The text is rebuilt only when the number differs from the last one shown: 310 followed by
// 310 returns early, 310 followed by 325 sets the label.
void GaragePerformanceLabel::LateUpdate() {
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    if (!car) return;
    int pr = car->GetCurrentPerformance();
    if (pr == _shown) return;
    _shown = pr;
    if (Label* label = value.Get()) label->SetText(std::to_string(pr));
}

}  // namespace sv
