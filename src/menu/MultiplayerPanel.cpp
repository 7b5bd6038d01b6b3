#include "menu/MultiplayerPanel.h"

#include "app/analytics/AnalyticsManager.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/MenuHeader.h"
#include "menu/MenuManager.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"

namespace sv {

void AnimateMenuPanel(MenuPanel& panel, bool inAnimation, bool header, MenuPanel::Callback then) {
    MenuManager* menu = MenuManager::instance.Get();
    MultiGraphicMaskAnimatorManager* animator = menu ? menu->animatorManager.Get() : nullptr;
    if (!animator) {
        if (then) then();
        return;
    }
    animator->AutoAnimateGraphicMaskAnimatorInOutWrappers(panel.transform(), inAnimation, header, std::move(then),
                                                          true);
}

GarageCarPreview* ShowCurrentCarInViewer(bool setLookAt) {
    MenuManager* menu = MenuManager::instance.Get();
    GameObject* viewerObject = menu ? menu->garageCarPreviewObject() : nullptr;
    if (!viewerObject) return nullptr;
    viewerObject->SetActive(true);
    GarageCarPreview* viewer = viewerObject->GetComponent<GarageCarPreview>();
    if (!viewer) return nullptr;
    if (GarageCamera* camera = viewer->mainCamera()) {
        camera->offsetXType = GarageCamera::OffsetXType::Left;
        if (setLookAt) camera->lookAtOffsetType = GarageCamera::LookAtOffsetType::Normal;
        camera->location = GarageCamera::Location::Garage;
    }
    if (CarStats* car = PlayerStats::instance().GetCurrentCarStats()) {
        viewer->Preview(car, car->GetSelectedSkin(), car->GetSelectedWheelData(), true);
    } else {
        viewer->Clear();
    }
    return viewer;
}

void ShowViewerPicture(RawImage* picture) {
    if (!picture) return;
    MenuManager* menu = MenuManager::instance.Get();
    GameObject* viewerObject = menu ? menu->garageCarPreviewObject() : nullptr;
    GarageCarPreview* viewer = viewerObject ? viewerObject->GetComponent<GarageCarPreview>() : nullptr;
    std::shared_ptr<RenderTexture> output = viewer ? viewer->GetTextureOutput() : nullptr;
    if (picture->texture != output) picture->texture = output;
    picture->SetEnabled(output != nullptr);
}

void MultiplayerPanel::Awake() {
    type = Type::Multiplayer;
}

void MultiplayerPanel::OnEnable() {
    // A car browsed in the garage but not owned is dropped on the way home.
    PlayerStats& stats = PlayerStats::instance();
    if (!stats.currentPurchasedCarIdent.empty()) stats.currentCarIdent = stats.currentPurchasedCarIdent;
    SetupGaragePreview();
}

void MultiplayerPanel::Start() {
    SetupGaragePreview();
}

void MultiplayerPanel::SetupGaragePreview() {
    ShowCurrentCarInViewer(true);
}

void MultiplayerPanel::Update() {
    ShowViewerPicture(_raw3D.Get());
    MenuManager* menu = MenuManager::instance.Get();
    GameObject* viewerObject = menu ? menu->garageCarPreviewObject() : nullptr;
    GarageCarPreview* viewer = viewerObject ? viewerObject->GetComponent<GarageCarPreview>() : nullptr;
    if (GarageCamera* camera = viewer ? viewer->mainCamera() : nullptr) {
        camera->lookAtOffsetType = GarageCamera::LookAtOffsetType::Normal;
    }
}

void MultiplayerPanel::OpenPanel(Callback callback) {
    gameObject().SetActive(true);
    AnimateMenuPanel(*this, true, false, [callback = std::move(callback)] {
        MenuManager* menu = MenuManager::instance.Get();
        if (MenuHeader* header = menu ? menu->header.Get() : nullptr) header->SetActiveButton(Type::Multiplayer);
        if (callback) callback();
    });
}

void MultiplayerPanel::ClosePanel(Callback callback) {
    AnimateMenuPanel(*this, false, false, std::move(callback));
}

void MultiplayerPanel::OnPlayPressed() {
    AnalyticsManager::SetMenuFirstInteraction(AnalyticsManager::MenuFirstInteraction::play);
    MenuManager* menu = MenuManager::instance.Get();
    if (!menu) return;
    Ref<Transform> label = _playButtonLabel;
    Ref<Transform> dots = _playButtonLoadingDots;
    auto show = [label, dots](bool loading) {
        if (Transform* d = dots.Get()) d->gameObject().SetActive(loading);
        if (Transform* l = label.Get()) l->gameObject().SetActive(!loading);
    };
    menu->TryPlay([show] { show(true); }, [show] { show(false); });
}

void MultiplayerPanel::OnGaragePressed() {
    AnalyticsManager::SetMenuFirstInteraction(AnalyticsManager::MenuFirstInteraction::garage);
    if (MenuManager* menu = MenuManager::instance.Get()) menu->SetActivePanel(Type::Garage, nullptr);
}

}  // namespace sv
