/*
 * Runs the home panel: it puts the owned car back and shows the viewer whenever the panel is
 * enabled, and passes the Play and garage presses to the MenuManager singleton. Opening and
 * closing both go through AnimateMenuPanel, which the panel's callbacks wait on. The Play button's
 * loading look is driven by the two callbacks given to TryPlay.
 */
#include "menu/MultiplayerPanel.h"

#include "app/analytics/AnalyticsManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "menu/MenuHeader.h"
#include "menu/MenuManager.h"
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"

namespace sv {

void AnimateMenuPanel(MenuPanel& panel, bool inAnimation, bool header, MenuPanel::Callback then) {
    MenuManager* menu = MenuManager::instance.Get();
    MultiGraphicMaskAnimatorManager* animator = menu ? menu->animatorManager.Get() : nullptr;
    // The callback must still run without an animator, or whoever waits for the panel to open or
    // close would wait forever.
    if (!animator) {
        if (then) then();
        return;
    }
    animator->AutoAnimateGraphicMaskAnimatorInOutWrappers(panel.transform(), inAnimation, header, std::move(then),
                                                          true);
}

void MultiplayerPanel::Awake() {
    type = Type::Multiplayer;
}

void MultiplayerPanel::OnEnable() {
    // A car browsed in the garage but not owned is dropped on the way home.
    PlayerStats& stats = PlayerStats::instance();
    // An empty purchased ident means there is no owned car to go back to, so the current one is
    // kept.
    if (!stats.currentPurchasedCarIdent.empty()) stats.currentCarIdent = stats.currentPurchasedCarIdent;
    SetupGaragePreview();
}

void MultiplayerPanel::Start() {
    SetupGaragePreview();
}

void MultiplayerPanel::SetupGaragePreview() {
    MenuManager* menu = MenuManager::instance.Get();
    GameObject* viewer = menu ? menu->garageCarPreviewObject() : nullptr;
    if (!viewer) return;
    viewer->SetActive(true);
}

void MultiplayerPanel::OpenPanel(Callback callback) {
    gameObject().SetActive(true);
    // The header's button is marked only when the reveal ends, and before the caller's callback.
    // The menu is looked up again at that point because it may have gone during the animation.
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
    // The lambda takes copies of the Refs instead of `this`: the failure callback can arrive after
    // a backend answer, when the panel may no longer exist.
    Ref<Transform> label = _playButtonLabel;
    Ref<Transform> dots = _playButtonLoadingDots;
    auto show = [label, dots](bool loading) {
        if (Transform* d = dots.Get()) d->gameObject().SetActive(loading);
        if (Transform* l = label.Get()) l->gameObject().SetActive(!loading);
    };
    // Dots replace the label once the launch is under way, and the label returns if it fails. A
    // press that ends in the download window runs neither, so the label stays.
    menu->TryPlay([show] { show(true); }, [show] { show(false); });
}

void MultiplayerPanel::OnGaragePressed() {
    AnalyticsManager::SetMenuFirstInteraction(AnalyticsManager::MenuFirstInteraction::garage);
    if (MenuManager* menu = MenuManager::instance.Get()) menu->OpenGaragePanel();
}

}  // namespace sv
