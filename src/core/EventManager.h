#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"

namespace sv {

// Types that events carry. Their owners define them later; the hub only passes them on.
class Camera;
class Car;
class CarStats;
class CarTuningPartStats;
class CarWheelData;
class CorePartButton;
class CustomizeButton;
class CustomizePanelButton;
class DailyMission;
class Sprite;
class Transform;
class TuningPartConfigButton;
class TuningPartPanelButton;
class Window;
struct CarCorePartStatsUpgrade;
struct CarTuningPartStatsUpgrade;
struct CarSkillValue;
/// A car's skin record. Declared at namespace scope so that it can be named here; `CarData` nests it as
/// `using CarSkin = sv::CarSkin;`.
class CarSkin;
// Enumerations nested in their owners' classes elsewhere (`CurrencyData::Type`, `MenuPanel::Type`,
// `ShopItemData::Section`). Each owner defines the enumeration at namespace scope with `int` as its underlying
// type and aliases it inside its class, e.g. `using Type = CurrencyType;`.
enum class CurrencyType : int;
enum class MenuPanelType : int;
enum class ShopItemSection : int;
enum class GarageType : int;

class AndroidBackButtonBinding;

/// The one hub through which the game announces what happened without knowing who listens, and the dispatcher of
/// the back key (Escape) to the on-screen control that should answer it. It lives on the object "EventManager"
/// under the persistent root and is replaced at every full scene change, so a subscription lasts at most as long
/// as the scene that made it.
///
/// Subscribers reach the hub through `instance`, which is empty between two hubs. Subscribing and unsubscribing
/// through the static helpers below does nothing when there is no hub, so a component disabled or destroyed after
/// its hub went away needs no check of its own. A raise calls the listeners of the moment, in subscription order,
/// skipping any whose object has been destroyed meanwhile; the hub may be replaced or destroyed by a listener.
class EventManager : public Component {
public:
    // The named event types. They add nothing to the typed event of their payload.
    using CarEvent = Event<Car*>;
    using OnShowingPlayerGridInfo = Event<int>;                   ///< Player number, from 1.
    using OnRoadColliderFinishEnter = Event<bool, int, Camera*>;  ///< cameraOnLeft, race position, finish camera.
    using OnCarCorePartStatsUpgrade = Event<const CarCorePartStatsUpgrade&, const std::vector<CarSkillValue>&>;
    using OnCarTuningPartStatsUpgrade = Event<const CarTuningPartStatsUpgrade&, const std::vector<CarSkillValue>&>;
    using OnMenuPanelChange = Event<MenuPanelType>;
    using OnCarSelect = Event<const std::string&>;  ///< Car ident.
    using OnGarageTypeChanged = Event<GarageType>;
    using OnGarageChangedCarPreviewFullscreen = Event<bool>;
    using OnCarCoreButtonChange = Event<CorePartButton*>;
    using OnTuningPartPanelButtonChange = Event<TuningPartPanelButton*>;
    using OnTuningPartInstall = Event<CarStats*, CarTuningPartStats*, int>;    ///< Slot index 0 to 2.
    using OnTuningPartUninstall = Event<CarStats*, CarTuningPartStats*, int>;  ///< Slot index 0 to 2.
    using OnTuningPartEnterUpgradeMode = Event<CarStats*, CarTuningPartStats*>;
    using OnTuningPartExitUpgradeMode = Event<CarStats*, CarTuningPartStats*>;  ///< Both may be null.
    using OnTuningPartConfigButtonChange = Event<TuningPartConfigButton*>;
    using OnCustomizeButtonChange = Event<CustomizeButton*>;  ///< Null when the customise mode closes.
    using OnCustomizePanelButtonChange = Event<CustomizePanelButton*>;
    using OnSkinChange = Event<const CarSkin*>;
    using OnWheelsChange = Event<const CarWheelData*>;
    using OnSnapshotTake = Event<const std::string&, Sprite*>;  ///< Car ident, the new picture.
    using OnCurrencyChanged = Event<CurrencyType, int>;         ///< Currency, signed change of its balance.
    using OnCarUnlocked = Event<CarStats*>;
    using OnCarPurchased = Event<CarStats*>;
    using OnShopScrollMoved = Event<ShopItemSection>;
    using OnDailyMissionUpdated = Event<DailyMission*>;
    using OnWindowWillOpen = Event<Window*, float>;  ///< Window, opening time in seconds.
    using OnWindowOpened = Event<Window*>;
    using OnWindowWillClose = Event<Window*>;
    using OnWindowClosed = Event<Window*>;

    /// The current hub; empty between the destruction of one hub and the creation of the next.
    static Ref<EventManager> instance;

    // The 52 events, in the order in which the hub declares them.
    Event<> onGameStart;
    Event<> onGameRaceCountdownStarted;
    Event<> onGameRaceCountdownChanged;
    Event<> onGameRace;
    CarEvent onCarCrossedFinishLine;
    CarEvent onCarRespawn;
    CarEvent onCarFatalDamaged;
    Event<> onGameVictory;
    Event<> onGameOver;
    CarEvent onBoostEnable;
    Event<> onCarEngineStarted;
    OnShowingPlayerGridInfo onShowingPlayerGridInfo;
    Event<> onFinishPlayerGridInfo;
    OnRoadColliderFinishEnter onRoadColliderFinishEnter;
    OnCarCorePartStatsUpgrade onCarCorePartStatsUpgrade;
    OnCarTuningPartStatsUpgrade onCarTuningPartStatsUpgrade;
    Event<> onPlayerStatsCleared;
    Event<> onGarageCarLoadFinish;
    Event<> onGarageCarLoadAsyncFinish;
    OnMenuPanelChange onMenuPanelChange;
    OnCarSelect onCarSelect;
    OnGarageTypeChanged onGarageTypeChanged;
    OnGarageChangedCarPreviewFullscreen onGarageChangedCarPreviewFullscreen;
    Event<> onStatRowFinishUpgradeAnimation;
    OnCarCoreButtonChange onCarCorePartButtonChange;
    OnTuningPartPanelButtonChange onTuningPartPanelButtonChange;
    OnTuningPartInstall onTuningPartInstall;
    OnTuningPartUninstall onTuningPartUninstall;
    OnTuningPartEnterUpgradeMode onTuningPartEnterUpgradeMode;
    OnTuningPartExitUpgradeMode onTuningPartExitUpgradeMode;
    OnTuningPartConfigButtonChange onTuningPartConfigButtonChange;
    OnCustomizeButtonChange onCustomizeButtonChange;
    OnCustomizePanelButtonChange onCustomizePanelButtonChange;
    OnSkinChange onSkinChange;
    OnWheelsChange onWheelsChange;
    OnSnapshotTake onSnapshotTake;
    OnCurrencyChanged onCurrencyChanged;
    OnCarUnlocked onCarUnlocked;
    OnCarPurchased onCarPurchased;
    OnShopScrollMoved onShopScrollMoved;
    Event<> onDailyMissionsRolled;
    OnDailyMissionUpdated onDailyMissionUpdated;
    Event<> onDailyRewardsManagerUpdated;
    OnWindowWillOpen onWindowWillOpen;
    OnWindowOpened onWindowOpened;
    OnWindowWillClose onWindowWillClose;
    OnWindowClosed onWindowClosed;
    Event<> onSceneLoaderCanvasFinishIntro;
    Event<> onSceneLoaderLoadedAllScenes;
    Event<> onSceneLoaderCanvasFinishOutro;
    Event<> onGameManagerAwaked;
    Event<> onGameManagerStarted;

    /// Subscribes `owner`'s method to one event of the current hub, e.g.
    /// `EventManager::Subscribe(&EventManager::onGameRace, this, &HUDManager::OnGameRace)`. Nothing happens when
    /// there is no hub.
    template <class T, class... Args>
    static void Subscribe(Event<Args...> EventManager::*event, T* owner, void (T::*method)(Args...)) {
        if (EventManager* hub = Current()) (hub->*event).Subscribe(owner, method);
    }
    /// Subscribes a callable that ends with `owner`.
    template <class... Args>
    static void Subscribe(Event<Args...> EventManager::*event, const Object& owner,
                          std::type_identity_t<std::function<void(Args...)>> callback) {
        if (EventManager* hub = Current()) (hub->*event).Subscribe(owner, std::move(callback));
    }
    /// Removes `owner`'s method from one event of the current hub. Nothing happens when there is no hub, or when
    /// the subscription was made on a hub that has been replaced since.
    template <class T, class... Args>
    static void Unsubscribe(Event<Args...> EventManager::*event, T* owner, void (T::*method)(Args...)) {
        if (EventManager* hub = Current()) (hub->*event).Unsubscribe(owner, method);
    }
    /// Removes every callable and method of `owner` from one event of the current hub; nothing when there is none.
    template <class... Args>
    static void UnsubscribeAll(Event<Args...> EventManager::*event, const Object& owner) {
        if (EventManager* hub = Current()) (hub->*event).UnsubscribeAll(owner);
    }
    /// Raises one event of the current hub; nothing when there is none.
    template <class... Params, class... Args>
    static void Raise(Event<Params...> EventManager::*event, Args&&... args) {
        if (EventManager* hub = Current()) (hub->*event).Raise(std::forward<Args>(args)...);
    }

    /// The current hub, or nullptr. A hub whose destruction is under way no longer counts.
    static EventManager* Current();

    /// Clears `instance` when it is this hub, then destroys the hub's object at the end of the frame.
    void DestroyAndClear();

    /// Appends a binding unless it is registered already.
    void AddAndroidBackButtonBinding(AndroidBackButtonBinding& binding);
    /// Removes a binding; nothing when it is not registered.
    void RemoveAndroidBackButtonBinding(AndroidBackButtonBinding& binding);
    void AddAndroidBackButtonInhibitor(Transform& inhibitor);
    void RemoveAndroidBackButtonInhibitor(Transform& inhibitor);

    std::size_t AndroidBackButtonBindingCount() const { return _androidBackButtonBindings.size(); }
    std::size_t AndroidBackButtonInhibitorCount() const { return _androidBackButtonInhibitors.size(); }

    /// Repeated back-key presses closer together than this are ignored, in seconds of unscaled time.
    static constexpr float kAndroidBackButtonInterval = 0.5f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<Ref<AndroidBackButtonBinding>> _androidBackButtonBindings;  ///< In order of registration.
    std::vector<Ref<Transform>> _androidBackButtonInhibitors;
    double _lastAndroidBackButtonTime = 0.0;  ///< Unscaled seconds since the application started.
};

}  // namespace sv
