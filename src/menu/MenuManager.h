#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "menu/MenuPanel.h"

namespace sv {

class CanvasGroup;
class CarStats;
struct CarCorePartStatsUpgrade;
struct CarSkillValue;
class CupConfig;
class GameObject;
class Image;
class MenuBackgroundCamera;
class MenuHeader;
class MenuPendingPrizesPanel;
class MultiGraphicMaskAnimatorManager;
class RectTransform;
class Transform;
class WindowManager;
struct CupData;

/// The controller of the menu scene and its directory: every menu screen reaches the header, the window manager,
/// the panels and the car viewer through `instance`. It runs the menu entry after each return from a race
/// (abandoned-cup penalty, league progress, pending prizes), switches panels behind a fade to black, answers the
/// back key and launches the next cup (MenuManagerPlay.cpp).
///
/// Screens plug in as panels under `panelsContainer` (a MenuPanel component on a direct child, shown by
/// SetActivePanel by its type) or as windows opened through `windowManager`; content/menu/MenuScene.h says where
/// their layouts are added.
class MenuManager : public Component {
public:
    static Ref<MenuManager> instance;
    /// The cup launch builds bot cups while set; only the developer window clears it.
    static inline bool testPlayEnabled = true;

    /// Seconds of game time over which the screen changer goes from clear to black, and back.
    static constexpr float kFadeAlphaPerSecond = 4.0f;
    /// Game seconds that the bot-cup launch waits before loading the race, drawn once per launch.
    static constexpr float kBotCupMinWaitSeconds = 1.0f;
    static constexpr float kBotCupMaxWaitSeconds = 2.0f;
    /// Bounds of the ghost query's performance band.
    static constexpr int kGhostQueryMinPR = 0;
    static constexpr int kGhostQueryMaxPR = 1000;

    /// Where the shop was entered from, sent by name with the shop visit.
    enum class ShopAccessPoint { scroll = 0, top_bar = 1, no_hard_currency_window = 2 };

    // Scene references.
    Ref<MenuHeader> header;
    Ref<WindowManager> windowManager;
    Ref<MultiGraphicMaskAnimatorManager> animatorManager;
    Ref<GameObject> mapContainer;
    Ref<Image> mapBackground;
    Ref<GameObject> particles;
    Ref<MenuBackgroundCamera> menuBackgroundCamera;
    Ref<CanvasGroup> menuBackgroundCanvasGroup;
    Ref<Transform> menuForeground;
    /// The car list's object: shown exactly while the garage panel is.
    Ref<GameObject> carSelector;
    /// The garage screen's object, a child of the controller's; it covers the panels while open.
    Ref<GameObject> garage;
    Ref<RectTransform> panelsContainer;
    Ref<Image> _screenChanger;
    /// Presents the queued prizes over the windows; may be empty.
    Ref<MenuPendingPrizesPanel> pendingPrizesPanel;

    /// The panel shown now; empty until the first switch.
    Ref<MenuPanel> currentPanel;

    /// The car viewer's object of the "Garage" scene (tagged "CarPreview"), found at start; may be absent.
    GameObject* garageCarPreviewObject() const;

    /// Shows the panel of `type` behind the screen-change fade; `onActive` runs once it is shown.
    void SetActivePanel(MenuPanel::Type type, std::function<void()> onActive);
    /// Shows the garage panel, then the car list's unlock of the cars that the leagues reached so far made
    /// available (they stay locked until the list has shown them).
    void OpenGaragePanel();
    /// Fades to black (unless `useScreenChanger` is false), runs `actionOnBlack`, fades back. A new fade replaces
    /// a running one and goes on from the screen changer's current alpha.
    void ChangeScreenSequence(bool useScreenChanger, bool clearMemory, std::function<void()> actionOnBlack);
    MenuPanel* GetMenuPanelWithType(MenuPanel::Type type) const;
    const std::vector<Ref<MenuPanel>>& menuPanels() const { return _menuPanels; }

    /// The abandoned-cup penalty, the league progress card and the league prizes.
    void AddLeaguePointsProgress();
    /// One step back: the garage screen's modes, then the panel it was opened from, then the home panel. Nothing
    /// while touches are blocked (an animation or a launch is under way).
    void OnBackButtonPressed();
    /// Opens the garage screen over the panels behind the fade.
    void CloseCarSelectorToGarage();
    /// Closes the garage screen back to the current panel.
    void CloseGarageToCarSelector();

    /// Opens the league window on the current league and the next.
    void OpenLeagueWindow();
    /// Opens the developer window (development builds offer a header button for it).
    void OpenDeveloperWindow();

    // The cup launch (MenuManagerPlay.cpp).
    /// The rating check, then Play: a current car below the league's recommended rating asks first.
    void TryPlay(std::function<void()> onLoadingCallback, std::function<void()> onFailureCallback);
    void Play(std::function<void()> onLoadingCallback, std::function<void()> onFailureCallback);
    /// Hands the cup to the race and loads the race scenes.
    void PlayCup(std::shared_ptr<CupConfig> cupConfig, bool incrementCupConveyorBelt);
    /// Presents the queued prizes, then the new chests; `then` runs when both are done. The place where the
    /// prize panel and the new-chest panel plug in.
    void ShowPendingPrizes(std::function<void()> then);
    /// Whether this visit's league progress has been booked (it is, in the menu's first frame).
    bool IsLeagueProgressBooked() const { return _leagueProgressBooked; }
    /// Whether a launch is waiting for its race to load.
    bool IsLaunching() const { return _launching; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine CopyRenderSettings();
    Routine WaitForSceneToBeInstantiated();
    Routine ScreenChange(int generation, bool useScreenChanger, bool clearMemory, std::function<void()> actionOnBlack);
    Routine BotCupLaunch(const CupData* cupData);
    void OnCarSelect(const std::string& carIdent);
    void OnCarCorePartStatsUpgrade(const CarCorePartStatsUpgrade& upgrade, const std::vector<CarSkillValue>& skills);
    void OnCarUnlocked(CarStats* car);
    void OnCarPurchased(CarStats* car);
    void OnPlayerStatsCleared();
    /// Renews the car list's button of one car, or of every car for an empty ident, without animation.
    void RenewCarSelector(const std::string& carIdent);
    void SetScreenChangerAlpha(float alpha);
    float ScreenChangerAlpha() const;
    /// Lowers the touch block of the running fade, when it holds one.
    void ReleaseFadeBlock();

    std::vector<Ref<MenuPanel>> _menuPanels;
    bool _clearMemoryOnChangeScreen = false;
    Ref<GameObject> _garageCarPreview;
    int _fadeGeneration = 0;  ///< Counts fades; a fade whose number is no longer the last has been replaced.
    bool _fadeHoldsTouches = false;
    bool _launching = false;
    bool _leagueProgressBooked = false;
};

}  // namespace sv
