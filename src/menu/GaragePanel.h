#pragma once

#include <string>

#include "menu/MenuPanel.h"

namespace sv {

class ButtonCommon;
class Label;
class RawImage;
class RectTransform;
class Transform;

/// The garage panel: the car chosen in the car list with the league that unlocks it and, by the car's state, Play
/// and customise (bought), its price (unlocked) or the locked mark.
class GaragePanel : public MenuPanel {
public:
    Ref<RawImage> _raw3D;
    Ref<Transform> _playButtonLabel;
    Ref<Transform> _playButtonLoadingDots;
    Ref<Label> _leagueLabel;
    Ref<RectTransform> _leagueIconContainer;
    Ref<ButtonCommon> _playButton;
    Ref<ButtonCommon> _customizeButton;
    Ref<ButtonCommon> _buyButton;
    Ref<RectTransform> _lockedContainer;

    /// Shows the current car and the buttons its state allows.
    void SetupGaragePreview();
    void OnCarSelect(const std::string& carIdent);
    void OpenPanel(Callback callback) override;
    void ClosePanel(Callback callback) override;
    void OnPlayPressed();
    /// Buys the current car; a shortage changes nothing.
    void OnBuyPressed();
    void OnCustomizePressed();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    /// While the garage screen covers the panel, the panel leaves the viewer to it.
    bool IsGarageScreenOpen() const;

    bool _garageScreenWasOpen = false;
};

}  // namespace sv
