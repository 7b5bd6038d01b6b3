#include "content/garage/MenuShowroomLayout.h"

#include "content/garage/GarageCarList.h"
#include "content/menu/MenuLayout.h"
#include "content/prizes/PendingPrizesLayout.h"
#include "core/AndroidBackButtonBinding.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/MenuManager.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCarHandler.h"
#include "menu/garage/GaragePreviewPicture.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"

namespace sv {

namespace {

/// Above the windows (10) and the header's foreground (20), below the screen changer (60) and the blocker (100).
constexpr int kPrizesSorting = 40;
/// The car list runs along the bottom of the garage panel, above the banner's strip.
constexpr glm::vec2 kCarListSize{1700.0f, 230.0f};
constexpr float kCarListBottom = menulook::kBannerStrip + kCarListSize.y * 0.5f;

/// Puts the viewer's picture and its touch surface on the panel's "CarViewer" child, when the panel has one.
void WireViewerPicture(kit::Node panels, const char* path) {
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
}

}  // namespace

void BuildMenuShowroom(MenuLayout& layout) {
    WireViewerPicture(layout.panels, "HomePanel/CarViewer");
    WireViewerPicture(layout.panels, "GaragePanel/CarViewer");

    CarSelector& list = BuildCarSelector(layout.screen, nullptr, kCarListSize, kCarListBottom);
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
