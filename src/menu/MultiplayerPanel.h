#pragma once

#include "menu/MenuPanel.h"

namespace sv {

class RawImage;
class Transform;

/// The home panel: the current car, the next cup's Play, the way to the garage.
class MultiplayerPanel : public MenuPanel {
public:
    Ref<RawImage> _raw3D;  ///< Shows the car viewer's picture.
    Ref<Transform> _playButtonLabel;
    Ref<Transform> _playButtonLoadingDots;

    /// Shows the current car in the viewer.
    void SetupGaragePreview();
    void OpenPanel(Callback callback) override;
    void ClosePanel(Callback callback) override;
    void OnPlayPressed();
    void OnGaragePressed();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
};

/// Runs the panel's mask reveal or hide through the menu's animator manager; `then` runs at its end, at once
/// without a manager.
void AnimateMenuPanel(MenuPanel& panel, bool inAnimation, bool header, MenuPanel::Callback then);

}  // namespace sv
