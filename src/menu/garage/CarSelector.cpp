/*
 * Builds the garage's row of car buttons, keeps each one in step with the player's stats, and
 * moves the current car, the scroll and the unlock reveals. A press goes from the button to the
 * selector, by way of the download window when the skin's bundle is missing, and the selector then
 * raises onCarSelect, through which enabled buttons redraw their highlight. The state they share
 * is PlayerStats: the current car, each car's state and the list of unlocks still to be revealed.
 * Buttons must exist before anything scrolls or renews, so Awake builds them and Start makes the
 * first scroll.
 */
#include "menu/garage/CarSelector.h"

#include <algorithm>
#include <cctype>

#include "app/analytics/AnalyticsManager.h"
#include "app/assets/AssetBundleManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/Widgets.h"
#include "menu/MenuHeader.h"
#include "menu/MenuManager.h"
#include "menu/MenuTutorialMarker.h"
#include "menu/download/WindowDownload.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/garage/Notification.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/mask/GraphicMaskAnimator.h"
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"

namespace sv {

namespace {

constexpr const char* kMaxRatingColor = "#8FA3C8";  ///< The muted text colour of the rating's maximum.

std::string StatusName(CarStats::State state) {
    switch (state) {
        case CarStats::State::Locked: return "locked";
        case CarStats::State::Unlocked: return "unlocked";
        case CarStats::State::Purchased: return "purchased";
    }
    // Reached only by a value outside the enumerators; it is then reported as locked.
    return "locked";
}

// A null car sends nothing, so callers pass a lookup's result unchecked. A car without data or
// class is still reported, with an empty car_class.
void SendCarVisualized(const CarStats* car) {
    if (!car) return;
    const CarData* data = car->GetCarData();
    AnalyticsManager::instance().SendEvent(
        AnalyticsManager::Event::car_visualized,
        AnalyticsParameters::Create()
            .Append("car_status", StatusName(car->state))
            .Append("car_id", car->carIdent)
            .Append("car_class", data && data->carClass ? data->carClass->className : std::string()));
}

}  // namespace

// ---- Button -------------------------------------------------------------------------------------------------------

void CarSelectorButton::Awake() {
    // Held from Awake to OnDestroy, unlike the selection event: a button that is switched off
    // still takes a new snapshot of its car.
    EventManager::Subscribe(&EventManager::onSnapshotTake, this, &CarSelectorButton::OnSnapshotTake);
}

void CarSelectorButton::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onSnapshotTake, this, &CarSelectorButton::OnSnapshotTake);
    // The sequence's callbacks use this button, so it must not outlive it.
    _renew.Kill();
}

void CarSelectorButton::OnEnable() {
    EventManager::Subscribe(&EventManager::onCarSelect, this, &CarSelectorButton::OnCarSelect);
    // The button hears no selections while disabled, so it reads rating, lock and highlight afresh
    // here. Before a car is set the ident is empty and Populate returns at once.
    Populate(_carIdent);
    ChangeStateWithCarIdent(PlayerStats::instance().currentCarIdent);
}

void CarSelectorButton::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &CarSelectorButton::OnCarSelect);
}

// The one place where a button takes its car. Renew comes back here with the same ident to reread
// everything, so calling it again must stay harmless.
void CarSelectorButton::SetCarWithIdent(const std::string& ident) {
    _carIdent = ident;
    // Each button is found by its car: the list holds one per car.
    gameObject().name = ident + "Button";
    std::shared_ptr<Sprite> sprite;
    // A list built before the garage scene loaded reads the snapshots of its viewer.
    if (!carPreview.Get()) {
        // The viewer found is stored in carPreview, so later calls search again only if that
        // reference has become empty.
        if (GarageCarPreview* main = GarageCarPreview::Main()) carPreview = *main;
    }
    if (GarageCarPreview* preview = carPreview.Get()) sprite = preview->GetSnapshotAsSprite(ident);
    // The snapshot wins; the default picture is asked for only when there is none. If both are
    // missing the image is given an empty sprite.
    if (!sprite && defaultSnapshot) sprite = defaultSnapshot(ident);
    if (Image* image = carSnapshot.Get()) {
        image->SetSprite(sprite);
        image->SetEnabled(true);
    }
    if (Notification* badge = notification.Get()) badge->SetContext(ident);
    Populate(ident);
    ChangeStateWithCarIdent(PlayerStats::instance().currentCarIdent);
}

void CarSelectorButton::Populate(const std::string& ident) {
    if (ident.empty()) return;
    CarStats* car = PlayerStats::instance().GetCarStatsByIdent(ident);
    if (!car) return;
    if (Label* label = performanceLabel.Get()) {
        label->SetText(std::to_string(car->GetCurrentPerformance()) + "<color=" + kMaxRatingColor + "><size=60%> / " +
                       std::to_string(car->GetMaxPerformance()) + "</size></color>");
    }
    // Only Locked shows the icon: a car that is unlocked but not yet bought has none.
    if (Image* lock = lockedIcon.Get()) lock->gameObject().SetActive(car->state == CarStats::State::Locked);
}

void CarSelectorButton::ChangeStateWithCarIdent(const std::string& selected) {
    if (Image* background = selectedBackground.Get()) background->SetEnabled(selected == _carIdent);
    // This badge follows the selected car, not the button's own, so it is updated on every button
    // at each selection.
    if (Notification* badge = customizeButtonNotification.Get()) {
        badge->SetContext(selected, NotificationInfo::Type::Skin);
    }
    if (Image* image = carSnapshot.Get()) image->SetAlpha(selected == _carIdent ? 1.0f : kUnselectedAlpha);
}

// Redraws the button from the current stats. When animated, the flash rises for 0.2 s, the content
// is swapped while the flash hides it, and the flash fades for 1.4 s, 1.6 s in all. Without a
// flash image the swap is immediate.
void CarSelectorButton::Renew(bool animated) {
    Image* flash = renewAnimationRect.Get();
    if (!animated || !flash) {
        SetCarWithIdent(_carIdent);
        return;
    }
    // Two sequences would otherwise drive the same alpha. A renewal stopped before its swap loses
    // nothing, since the new one makes its own.
    _renew.Kill();
    flash->gameObject().SetActive(true);
    flash->SetAlpha(0.0f);
    Ref<Image> target = *flash;
    Sequence s = Sequence::Create(*this);
    s.Append(Tween::Alpha(target, 1.0f, kRenewFadeInSeconds));
    s.AppendCallback([this] { SetCarWithIdent(_carIdent); });
    s.Append(Tween::Alpha(target, 0.0f, kRenewFadeOutSeconds).SetEase(Ease::OutSine));
    s.AppendCallback([target] {
        if (Image* i = target.Get()) i->gameObject().SetActive(false);
    });
    _renew = s;
}

void CarSelectorButton::OnSnapshotTake(const std::string& ident, Sprite* sprite) {
    // The event reaches every button, whichever car was photographed; the others drop it here.
    if (ident != _carIdent || !sprite) return;
    // The event hands a borrowed picture: the button keeps a copy that shares its texture.
    if (Image* image = carSnapshot.Get()) image->SetSprite(std::make_shared<Sprite>(*sprite));
}

void CarSelectorButton::OnCarSelect(const std::string& ident) {
    ChangeStateWithCarIdent(ident);
}

void CarSelectorButton::OnButtonPressed() {
    CarStats* car = PlayerStats::instance().GetCarStatsByIdent(_carIdent);
    CarSelector* selector = carSelector.Get();
    if (!car || !selector) return;
    const CarSkin* skin = car->GetSelectedSkin();
    // A car with no selected skin, or whose bundle needs no download, is selected straight away.
    if (!skin || !skin->bundleConfig.IsDownloadBundleNeeded()) {
        selector->SelectCar(_carIdent);
        return;
    }
    // The callback runs later, when the button or the list may be gone: it holds a checked
    // reference to the selector and its own copy of the ident, and nothing of the button.
    Ref<CarSelector> owner = *selector;
    const std::string ident = _carIdent;
    WindowDownload::ShowWindow(AssetBundleManager::GetCloudCarBundleNamesNotDownloaded(), "view_car", [owner, ident] {
        CarSelector* s = owner.Get();
        CarStats* c = PlayerStats::instance().GetCarStatsByIdent(ident);
        const CarSkin* k = c ? c->GetSelectedSkin() : nullptr;
        // Asked again after the window, so the car becomes current only if its bundle is no longer
        // needed, however the window ended. The skin is looked up anew as well.
        if (s && k && !k->bundleConfig.IsDownloadBundleNeeded()) s->SelectCar(ident);
    });
}

// ---- Arrow --------------------------------------------------------------------------------------------------------

void CarSelectorArrowHandler::OnPointerDown(PointerEventData&) {
    // A count rather than a flag: with two fingers on the arrow, lifting one keeps it scrolling.
    ++_pointersDown;
}

void CarSelectorArrowHandler::OnPointerUp(PointerEventData&) {
    // Bounded at zero because OnDisable may already have cleared the count. A late release would
    // otherwise leave -1, and the next press would only bring it back to 0 and not scroll.
    _pointersDown = std::max(0, _pointersDown - 1);
}

void CarSelectorArrowHandler::OnDisable() {
    _pointersDown = 0;
}

void CarSelectorArrowHandler::Update() {
    ScrollRect* s = scroll.Get();
    if (_pointersDown <= 0 || !s) return;
    glm::vec2 p = s->NormalizedPosition();
    // Scaled by frame time, so speed does not depend on frame rate: at a ratio of 1, a 0.02 s
    // frame moves 0.50 to 0.52, or to 0.48 for the left arrow. The clamp stops it at the ends.
    p.x = std::clamp(p.x + scrollUpdateRatio * Time::DeltaTime() * (isLeftArrow ? -1.0f : 1.0f), 0.0f, 1.0f);
    s->SetNormalizedPosition(p);
}

// ---- Selector -----------------------------------------------------------------------------------------------------

void CarSelector::Awake() {
    // Must come before the wrappers are gathered, so that those on the copied buttons can be found
    // too.
    CacheResources();
    for (GraphicMaskAnimatorInOutWrapper* wrapper :
         gameObject().GetComponentsInChildren<GraphicMaskAnimatorInOutWrapper>()) {
        _activeWrappersOnAwake.emplace_back(wrapper);
    }
}

void CarSelector::Start() {
    MoveScrollToCurrentCar();
}

void CarSelector::OnEnable() {
    SendCarVisualized(PlayerStats::instance().GetCurrentCarStats());
}

void CarSelector::CacheResources() {
    // The list is built once. Later calls change nothing, so changes in a car's state reach the
    // buttons through RenewCar and RenewAllCars.
    if (!_buttons.empty()) return;
    CarSelectorButton* first = buttonTemplate.Get();
    if (!first) return;
    const PlayerStats& player = PlayerStats::instance();
    if (player.carsStats.empty()) {
        first->gameObject().SetActive(false);
        return;
    }
    // The template itself serves as the first button: five cars need four copies.
    _buttons.emplace_back(*first);
    while (_buttons.size() < player.carsStats.size()) {
        GameObject& copy = GameObject::Instantiate(first->gameObject(), first->transform().Parent());
        _buttons.emplace_back(*copy.GetComponent<CarSelectorButton>());
    }
    const auto ordered = player.GetCarsStatsOrderedByDefault();
    for (std::size_t i = 0; i < ordered.size() && i < _buttons.size(); ++i) {
        CarSelectorButton* b = _buttons[i].Get();
        if (!b) continue;
        b->carSelector = *this;
        b->SetCarWithIdent(ordered[i]->carIdent);
        // While the menu tutorial is on the player owns one car: the ring points at it and it breathes.
        if (ordered[i]->state != CarStats::State::Purchased) continue;
        // Runs for every purchased car, so with several owned the marker ends on the last of them
        // in the default order.
        if (MenuTutorialMarker* marker = _tutorialMarker.Get()) {
            marker->Recenter(static_cast<RectTransform*>(&b->transform()));
        }
        if (!b->gameObject().GetComponent<MenuTutorialScaler>()) b->gameObject().AddComponent<MenuTutorialScaler>();
    }
}

void CarSelector::RenewCar(const std::string& carIdent, bool animated) {
    for (const auto& ref : _buttons) {
        if (CarSelectorButton* b = ref.Get(); b && b->carIdent() == carIdent) b->Renew(animated);
    }
}

void CarSelector::RenewAllCars(bool animated) {
    for (const auto& ref : _buttons) {
        if (CarSelectorButton* b = ref.Get()) b->Renew(animated);
    }
}

// Makes any car current, locked ones included, so the player can view it; only a purchased one
// also becomes currentPurchasedCarIdent.
void CarSelector::SelectCar(const std::string& ident) {
    PlayerStats& player = PlayerStats::instance();
    // Written before the event, so a listener that reads the player's current car already sees the
    // new one.
    player.currentCarIdent = ident;
    EventManager::Raise(&EventManager::onCarSelect, ident);
    CarStats* car = player.GetCarStatsByIdent(ident);
    const bool purchased = car && car->state == CarStats::State::Purchased;
    if (purchased) player.currentPurchasedCarIdent = ident;
    SendCarVisualized(car);
    if (purchased) AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::ftue_car_selected);
}

float CarSelector::ScrollTarget(float buttonX, float buttonWidth, float leftInset, float contentWidth,
                                float viewportWidth) {
    const float scrollable = contentWidth - viewportWidth;
    // A list that fits its viewport has nothing to scroll.
    if (scrollable <= 0.0f) return 0.0f;
    // buttonX is the button's centre, hence the half width. With x 450, width 300, inset 20,
    // content 2000 and viewport 1000 this is (450 - 150 - 20) / 1000 = 0.28. Buttons near the end
    // would pass 1 and are held there.
    return std::clamp((buttonX - buttonWidth * 0.5f - leftInset) / scrollable, 0.0f, 1.0f);
}

void CarSelector::MoveScrollToCar(const std::string& carIdent, bool animated) {
    ScrollRect* s = scroll.Get();
    RectTransform* content = scrollContent.Get();
    if (!s || !content) return;
    // Positions and the content's width are read below; without this they could date from before
    // the buttons were added.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    CarSelectorButton* target = nullptr;
    for (const auto& ref : _buttons) {
        if (CarSelectorButton* b = ref.Get(); b && b->carIdent() == carIdent) target = b;
    }
    // Stopped on every path, or a scroll still running would overwrite the position set here.
    _scrollTween.Kill();
    // An ident with no button sends the list back to its start.
    if (!target) {
        s->SetNormalizedPosition({0.0f, s->NormalizedPosition().y});
        return;
    }
    RectTransform& rect = static_cast<RectTransform&>(target->transform());
    RectTransform* viewport = scrollViewport.Get();
    const float viewportWidth = viewport ? viewport->Size().x : 0.0f;
    const float inset = layout ? layout->padding.x : 0.0f;
    const float p = ScrollTarget(rect.LocalPosition().x, rect.Size().x, inset, content->Size().x, viewportWidth);
    if (!animated) {
        s->SetNormalizedPosition({p, s->NormalizedPosition().y});
        return;
    }
    Ref<ScrollRect> target2 = *s;
    const float from = s->NormalizedPosition().x;
    _scrollTween = Tween::Value(*this, from, p, MOVE_SCROLL_DURATION, [target2](float x) {
        // Only x is animated; y is reread at each step, so the vertical position is left alone.
        if (ScrollRect* r = target2.Get()) r->SetNormalizedPosition({x, r->NormalizedPosition().y});
    });
}

void CarSelector::MoveScrollToCurrentCar() {
    MoveScrollToCar(PlayerStats::instance().currentCarIdent, false);
}

// Brings car states up to the current league, then plays a reveal for each pending car with
// touches blocked. Safe to repeat: the state checks skip cars already moved on.
void CarSelector::PerformUnlockingCars() {
    PlayerStats& player = PlayerStats::instance();
    for (const LeagueData* league : LeagueManager::GetAllLeaguesUpTo(LeagueManager::GetCurrentLeague())) {
        if (!league) continue;
        for (const std::string& ident : league->carsToUnlock) {
            CarStats* car = player.GetCarStatsByIdent(ident);
            if (car && car->state == CarStats::State::Locked) {
                car->Unlock();
                player.pendingCarsToUnlock.push_back(ident);
            }
        }
        // Runs after the league's unlocks, so a car named in both lists can be unlocked and bought
        // in the same call.
        for (const std::string& ident : league->carsToAutomaticPurchase) {
            CarStats* car = player.GetCarStatsByIdent(ident);
            if (car && car->state == CarStats::State::Unlocked) car->Purchase("Automatic");
        }
    }
    // Tests the stored list, not what this call unlocked: cars left over from an interrupted
    // reveal are shown as well.
    if (player.pendingCarsToUnlock.empty()) return;
    RenewAllCars(false);
    TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker();
    if (blocker) blocker->DisableTouches(*this);
    Sequence s = Sequence::Create(*this);
    s.AppendInterval(MOVE_SCROLL_DURATION);
    // Two cars start at 0.5 s and 3.0 s, and touches return at 5.5 s. Each reveal takes 0.5 s of
    // scrolling plus 1.6 s of flash, 2.1 s in all, which fits in its 2.5 s slot; longer animations
    // need a longer TOTAL_UNLOCK_DURATION. The loop walks a copy because the reveals remove cars
    // from the stored list.
    for (const std::string& ident : std::vector<std::string>(player.pendingCarsToUnlock)) {
        s.AppendCallback([this, ident] { MoveScrollAndAnimateUnlockForCar(ident); });
        s.AppendInterval(TOTAL_UNLOCK_DURATION);
    }
    s.AppendCallback([this] {
        // The same object that blocked touches must release them, and the blocker is looked up
        // again because it may have gone meanwhile.
        if (TouchSwallower* b = LoadingAndTouchSwallower::SharedBlocker()) b->EnableTouches(*this);
    });
    _unlockSequence = s;
}

void CarSelector::MoveScrollAndAnimateUnlockForCar(const std::string& ident) {
    MoveScrollToCar(ident, true);
    Sequence s = Sequence::Create(*this);
    s.AppendInterval(MOVE_SCROLL_DURATION);
    s.AppendCallback([this, ident] {
        PlayerStats& player = PlayerStats::instance();
        // Removed and saved only once the scroll has arrived: a car whose turn never came stays
        // pending for the next call.
        std::erase(player.pendingCarsToUnlock, ident);
        player.Save(false);
        RenewCar(ident, true);
    });
}

void CarSelector::Open() {
    // The list and its wrappers are switched on before the animation is asked for. If another
    // batch is running, the list simply appears.
    gameObject().SetActive(true);
    MenuManager* menu = MenuManager::instance.Get();
    if (MenuHeader* header = menu ? menu->header.Get() : nullptr) header->SetType(MenuHeader::HeaderType::Garage);
    for (const Ref<GraphicMaskAnimatorInOutWrapper>& wrapper : _activeWrappersOnAwake) {
        if (GraphicMaskAnimatorInOutWrapper* w = wrapper.Get()) w->gameObject().SetActive(true);
    }
    MultiGraphicMaskAnimatorManager* animators = menu ? menu->animatorManager.Get() : nullptr;
    if (animators && !animators->IsRunning()) {
        animators->AutoAnimateGraphicMaskAnimatorInOutWrappers(transform(), true, true, nullptr, true);
    }
}

// Plays the list out and hands the callback to the animator. It does not deactivate the object
// itself; what follows the closing belongs in the callback, which may be empty.
void CarSelector::Close(std::function<void()> callback) {
    MenuManager* menu = MenuManager::instance.Get();
    MultiGraphicMaskAnimatorManager* animators = menu ? menu->animatorManager.Get() : nullptr;
    // A batch already under way cannot take another: the list then closes without its animation.
    if (!animators || animators->IsRunning()) {
        if (callback) callback();
        return;
    }
    animators->AutoAnimateGraphicMaskAnimatorInOutWrappers(transform(), false, true, std::move(callback), true);
}

}  // namespace sv
