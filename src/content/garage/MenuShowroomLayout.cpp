#include "content/garage/MenuShowroomLayout.h"

#include "content/garage/GarageCarList.h"
#include "content/garagescreen/GarageLayoutParts.h"
#include "content/menu/MenuLayout.h"
#include "content/prizes/PendingPrizesLayout.h"
#include "core/AndroidBackButtonBinding.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/GaragePanel.h"
#include "menu/MenuManager.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCarHandler.h"
#include "menu/garage/GaragePreviewPicture.h"
#include "menu/garage/Notification.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "ui/ButtonCommon.h"

namespace sv {

namespace {

/// Above the windows (10) and the header's foreground (20), below the screen changer (60) and the blocker (100).
constexpr int kPrizesSorting = 40;
/// The car list runs along the bottom of the garage panel, above the banner's strip, across the screen's width.
constexpr float kCarListHeight = 230.0f;
/// Home holds the car between its two columns of cards: the camera stands back a little further than the garage's.
constexpr float kHomeFrameDistanceScale = 1.2f;
/// The columns keep their width on a narrower screen, so at 4:3 the gap between them is well under half of 16:9's:
/// the camera takes in more around the car, which then shows whole between the cards.
constexpr float kHomeNarrowFieldOfViewScale = 1.5f;
constexpr glm::vec2 kBadgeOffset{-6.0f, -6.0f};  ///< From the button's top right corner, as on the garage's tabs.

/// Puts the viewer's picture and its touch surface on the panel's "CarViewer" child, when the panel has one.
void WireViewerPicture(kit::Node panels, const char* path, GarageCamera::LookAtOffsetType lookAt,
                       float frameDistanceScale, float narrowFieldOfViewScale) {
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
    link.narrowFieldOfViewScale = narrowFieldOfViewScale;
}

}  // namespace

void BuildMenuShowroom(MenuLayout& layout) {
    WireViewerPicture(layout.panels, "HomePanel/CarViewer", GarageCamera::LookAtOffsetType::Normal,
                      kHomeFrameDistanceScale, kHomeNarrowFieldOfViewScale);
    WireViewerPicture(layout.panels, "GaragePanel/CarViewer", GarageCamera::LookAtOffsetType::CarSelector, 1.0f, 1.0f);

    CarSelector& list = BuildCarSelector(layout.screen, nullptr, {0.0f, kCarListHeight}, menulook::kBannerStrip);
    if (RectTransform* strip = list.scrollViewport.Get()) {
        strip->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
        strip->SetSizeDelta({-2.0f * menulook::kEdge, kCarListHeight});
    }
    // The garage panel's customise button carries the badge of the chosen car's new paints.
    Transform* garagePanel = layout.panels.transform().Find("GaragePanel");
    GaragePanel* garage = garagePanel ? garagePanel->gameObject().GetComponent<GaragePanel>() : nullptr;
    if (ButtonCommon* customize = garage ? garage->_customizeButton.Get() : nullptr) {
        Notification& badge =
            garagelayout::AddBadge(kit::Node(static_cast<RectTransform&>(customize->transform())), kBadgeOffset);
        // The template's copies, made now or once the list first shows, share it.
        if (CarSelectorButton* first = list.buttonTemplate.Get()) first->customizeButtonNotification = badge;
        for (const Ref<CarSelectorButton>& button : list.buttons()) {
            if (CarSelectorButton* b = button.Get()) b->customizeButtonNotification = badge;
        }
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
