#include "content/garage/MenuShowroomLayout.h"

#include "content/garage/GarageCarList.h"
#include "content/menu/MenuLayout.h"
#include "content/prizes/PendingPrizesLayout.h"
#include "core/AndroidBackButtonBinding.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuManager.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCarHandler.h"
#include "menu/garage/GaragePreviewPicture.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"

namespace sv {

namespace {

/// Above the windows (10) and the header's foreground (20), below the screen changer (60) and the blocker (100).
constexpr int kPrizesSorting = 40;
/// The car list runs along the bottom of the garage panel, above the banner's strip, across the screen's width.
constexpr float kCarListHeight = 230.0f;
/// Home holds the car between its two columns of cards: the camera stands back a little further than the garage's.
constexpr float kHomeFrameDistanceScale = 1.2f;

/// Puts the viewer's picture and its touch surface on the panel's "CarViewer" child, when the panel has one.
void WireViewerPicture(kit::Node panels, const char* path, GarageCamera::LookAtOffsetType lookAt,
                       float frameDistanceScale) {
    Transform* found = panels.transform().Find(path);
    if (!found) return;
    GameObject& object = found->gameObject();
    RawImage* picture = object.GetComponent<RawImage>();
    if (!picture) return;
    // The picture takes the touches that reach it through the panel's own controls.
    picture->raycastTarget = true;
    GarageCarHandler& handler = object.AddComponent<GarageCarHandler>();
    GaragePreviewPicture& link = object.AddComponent<GaragePreviewPicture>();
    link.picture = *picture;
    link.handler = handler;
    link.lookAt = lookAt;
    link.frameDistanceScale = frameDistanceScale;
}

}  // namespace

void BuildMenuShowroom(MenuLayout& layout) {
    WireViewerPicture(layout.panels, "HomePanel/CarViewer", GarageCamera::LookAtOffsetType::Normal,
                      kHomeFrameDistanceScale);
    WireViewerPicture(layout.panels, "GaragePanel/CarViewer", GarageCamera::LookAtOffsetType::CarSelector, 1.0f);

    CarSelector& list = BuildCarSelector(layout.screen, nullptr, {0.0f, kCarListHeight}, menulook::kBannerStrip);
    if (RectTransform* strip = list.scrollViewport.Get()) {
        strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        strip->SetSizeDelta({-2.0f * menulook::kEdge, kCarListHeight});
    }
    list.gameObject().SetActive(false);
    layout.menu.carSelector = Ref<GameObject>(&list.gameObject());

    kit::Node prizes = kit::Node::Screen("PendingPrizes", kPrizesSorting);
    MenuPendingPrizesPanel& panel = BuildPendingPrizesPanel(prizes, nullptr);
    panel.menuContainer = layout.menu.panelsContainer;
    // While a card shows the back key does nothing: the queue is walked by taps only.
    if (Transform* body = panel.panel.Get()) {
        GameObject& inhibitor = GameObject::Create("BackKeyInhibitor", body);
        inhibitor.AddComponent<AndroidBackButtonInhibitor>();
    }
    layout.menu.pendingPrizesPanel = panel;
}

}  // namespace sv
