#pragma once

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "menu/garagescreen/GarageType.h"

namespace sv {

class AndroidBackButtonBinding;
class ButtonCommon;
class CanvasGroup;
class CarStats;
class CarWheelData;
class CarSkin;
class CupConfig;
class CustomizePanel;
class GarageFooter;
class GraphicMaskAnimatorInOutWrapper;
class Image;
class Label;
class RawImage;
class MultiGraphicMaskAnimatorManager;
class RectTransform;
class StatsPanel;
class Transform;
class TuningPanel;
class TuningPartConfigShortcut;
class TuningPartsPanel;

/// What the garage asks of the 3D car viewer behind it.
struct GarageViewer {
    /// Shows the car in a skin on a set of wheels; a request equal to what it shows changes nothing.
    std::function<void(CarStats& car, const CarSkin* skin, const CarWheelData* wheels)> preview;
    /// Empties the viewer.
    std::function<void()> clear;
    /// Renders the car's menu picture anew (after a new skin or wheels are fitted).
    std::function<void(CarStats& car)> takeSnapshot;
    /// Puts the picture the viewer draws into the screen's raw image, under the screen, each frame.
    std::function<void(RawImage& picture)> showPicture;
};

/// The garage screen: the current car over the 3D viewer with its skill rows, PR, the footer of part buttons and
/// the configuration shortcut, in three modes (core parts, tuning, customise).
class MenuGarage : public Component {
public:
    static constexpr glm::vec4 GarageNormalColor{1.0f, 1.0f, 1.0f, 1.0f};  ///< Viewer tint outside tuning.
    static constexpr glm::vec4 GarageTuningColor{0.9f, 0.9f, 0.9f, 1.0f};  ///< Viewer tint in tuning.
    static constexpr float kHeaderFadeSeconds = 0.15f;
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kFadeOutSeconds = 0.7f;
    static constexpr float kBotCupWaitMin = 1.0f;  ///< Seconds before a bot cup starts.
    static constexpr float kBotCupWaitMax = 2.0f;

    Ref<StatsPanel> statsPanel;
    Ref<TuningPanel> tuningPanel;
    Ref<CustomizePanel> customizePanel;
    Ref<RawImage> raw3D;  ///< The viewer's picture over the whole screen; tinted by the modes.
    Ref<GarageFooter> footer;
    Ref<RectTransform> playButtonContainer;
    Ref<GraphicMaskAnimatorInOutWrapper> prMaskAnimatorInOutWrapper;
    Ref<Transform> playButtonLabel;
    Ref<Transform> playButtonLoadingDots;
    Ref<RectTransform> _buyButtonContainer;
    Ref<ButtonCommon> _buyButton;
    Ref<TuningPartConfigShortcut> _configShortcut;
    Ref<AndroidBackButtonBinding> fullScreenAndroidBackButtonBinding;
    Ref<CanvasGroup> header;  ///< The menu header, faded while the car fills the screen; may be empty.
    Ref<MultiGraphicMaskAnimatorManager> animatorManager;  ///< Runs the panels' mask animations.
    Ref<Transform> mapContainer;                           ///< The menu's background map; may be empty.
    Ref<Image> mapBackground;
    GarageViewer viewer;

    /// The garage on the current scene, or nullptr.
    static MenuGarage* Current();

    GarageType garageType() const { return _garageType; }
    void SetGarageType(GarageType type);
    bool carPreviewOnFullScreen() const { return _carPreviewIsOnFullScreen; }

    void Open();
    void Close(std::function<void()> callback);
    void DisableUpgradeParts();
    void ChangeGarageType(GarageType type);
    void ChangeElementsVisibility(GarageType type);
    void GarageCarHandlerChangeCarPreviewState();
    void HardCloseOnHeaderNavigation();
    void FadeIn(float delay);
    void FadeOut();
    void KillFadeInSequence();
    void OnBuyButtonPressed();
    void OnPlayButtonPressed();
    void PlayCup(CupConfig cupConfig, bool incrementCupConveyorBelt);
    /// The back key while the garage shows: closes the tuning or customise mode, else leaves full screen.
    /// Returns false when there was nothing to close here.
    bool OnBackButtonPressed();
    /// Shows the car as fitted.
    void PreviewFitted(CarStats& car);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Routine BotCupAfterWait(std::string cupIdent);

    bool _opening = false;
    bool _openPending = false;   ///< Enabled by the menu: filled for the current car at the next update.
    bool _bannerHidden = false;  ///< The screen hid the ad banner when it opened and shows it again when it closes.
    Tween _fadeInSequence;
    Tween _headerFade;
    GarageType _garageType = GarageType::CoreParts;
    bool _carPreviewIsOnFullScreen = false;
};

/// The current car's performance rating on the garage screen, kept up to date as the car is upgraded.
class GaragePerformanceLabel : public Component {
public:
    Ref<Label> value;
    int shown() const { return _shown; }
    void LateUpdate() override;

private:
    int _shown = -1;
};

}  // namespace sv
