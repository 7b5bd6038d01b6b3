/*
 * Runs the garage's tuning mode: opening and closing the panel, tinting the 3D view, and
 * refreshing the stats and footer when another configuration is chosen. Opening and closing go
 * through the shared GaragePanel steps, with the tint and the description panel handled here. A
 * configuration change plays the footer's out animation, refills its buttons, then plays the in
 * animation, each stage started by the finish callback of the one before. Touches are held for
 * that whole chain, so each way out of it has to release them.
 */
#include "menu/garagescreen/TuningPanel.h"

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "menu/garagescreen/CustomizePanel.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/MenuGarage.h"
#include "menu/garagescreen/StatsPanel.h"
#include "menu/garagescreen/TuningPartConfigButton.h"
#include "menu/garagescreen/TuningPartDescriptionPanel.h"
#include "menu/garagescreen/TuningPartPanelButton.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

// The template itself serves as the first button and is copied for the remaining configurations,
// so the list's positions match the configuration indices that Open hands out. Without a template
// the list stays empty.
void TuningPanel::GarageAwakeTuning() {
    GarageAwake();
    tuningPartConfigButtons.clear();
    TuningPartConfigButton* templ = tuningPartConfigButtonTemplate.Get();
    if (!templ) return;
    tuningPartConfigButtons.emplace_back(templ);
    for (int i = 1; i < CarStats::AVAILABLE_TUNING_PART_CONFIGS; ++i) {
        GameObject& copy = GameObject::Instantiate(templ->gameObject(), templ->transform().Parent());
        tuningPartConfigButtons.emplace_back(copy.GetComponent<TuningPartConfigButton>());
    }
}

void TuningPanel::Start() {
    EventManager::Subscribe(&EventManager::onTuningPartConfigButtonChange, this,
                            &TuningPanel::OnTuningPartConfigButtonChange);
}

void TuningPanel::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onTuningPartConfigButtonChange, this,
                              &TuningPanel::OnTuningPartConfigButtonChange);
}

// Sets the colour at once when seconds is zero or less, and fades to it otherwise.
void TuningPanel::TintViewer(glm::vec4 color, float seconds) {
    MenuGarage* screen = garage.Get();
    RawImage* view = screen ? screen->raw3D.Get() : nullptr;
    if (!view) return;
    // Stops a fade still running on the view, which would otherwise go on writing its own colour
    // over the new one. This is needed for the immediate case too.
    Tween::KillAll(*view);
    if (seconds <= 0.0f) {
        view->SetColor(color);
        return;
    }
    Tween::Color(Ref<RawImage>(view), color, seconds).SetRealTime();
}

// Works as a toggle: pressed while the panel is open, it acts as the back button.
void TuningPanel::OnTuningButtonPressed() {
    MenuGarage* screen = garage.Get();
    if (!screen) return;
    if (IsOpen()) {
        screen->OnBackButtonPressed();
        return;
    }
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    if (StatsPanel* stats = screen->statsPanel.Get(); stats && car) {
        // Asks for the sweep, since the mode change can alter which skills are listed. A
        // configuration change keeps the mode and animates the rows instead.
        stats->PopulateStatsWithCarStats(*car, GarageType::Tuning, true, false);
    }
    CustomizePanel* customize = screen->customizePanel.Get();
    if (customize && customize->IsOpen()) {
        Ref<TuningPanel> self(this);
        // The customize panel has to finish closing first, and its callback then opens this one
        // without a second footer change. The Ref covers the case where this panel is gone by
        // then.
        customize->Close(GarageType::Tuning, [self] {
            if (TuningPanel* p = self.Get()) p->Open(false);
        });
        return;
    }
    screen->ChangeGarageType(GarageType::Tuning);
    Open(true);
}

void TuningPanel::Open(bool needsFooterChange) {
    TintViewer(MenuGarage::GarageTuningColor, kTintSeconds);
    BeginOpen(GarageType::Tuning);
    for (std::size_t i = 0; i < tuningPartConfigButtons.size(); ++i) {
        if (TuningPartConfigButton* b = tuningPartConfigButtons[i].Get()) b->InitializeWithIndex(int(i));
    }
    if (TuningPartDescriptionPanel* description = tuningPartDescriptionPanel.Get()) description->TuningPanelOpen();
    if (needsFooterChange) {
        HoldTouches(true);
        RunFooterSwap();
    }
    AnimatePanel(true, {});
}

// The object stays active until the closing animation ends, because the resets and the
// deactivation happen in its callback. The caller's callback may be empty, and it runs before this
// panel is reset and switched off.
void TuningPanel::Close(GarageType garageType, std::function<void()> callback) {
    BeginClose(garageType);
    TintViewer(MenuGarage::GarageNormalColor, kTintSeconds);
    HoldTouches(true);
    RunFooterSwap();
    if (TuningPartDescriptionPanel* description = tuningPartDescriptionPanel.Get()) description->TuningPanelClose();
    Ref<TuningPanel> self(this);
    AnimatePanel(false, [self, callback = std::move(callback)] {
        TuningPanel* panel = self.Get();
        if (callback) callback();
        if (!panel) return;
        if (TuningPartDescriptionPanel* d = panel->tuningPartDescriptionPanel.Get()) d->ResetToDefault();
        if (TuningPartsPanel* list = panel->tuningPartsPanel.Get()) list->ResetToDefault();
        panel->gameObject().SetActive(false);
    });
}

// Brings the panel to its closed state in one step, without animation, footer swap or callback.
// What Close does over time has to be set directly here, including the mode button's mark and the
// caption's size.
void TuningPanel::HardCloseOnHeaderNavigation() {
    TintViewer(MenuGarage::GarageNormalColor, 0.0f);
    if (TuningPartDescriptionPanel* d = tuningPartDescriptionPanel.Get()) {
        d->gameObject().SetActive(false);
        d->ResetToDefault();
    }
    if (TuningPartsPanel* list = tuningPartsPanel.Get()) list->ResetToDefault();
    if (ButtonCommon* button = modeButton.Get()) button->SetMarkAsSelected(false);
    if (Label* caption = _caption.Get()) caption->SetFontSize(kCaptionClosedSize);
    gameObject().SetActive(false);
}

// Shortcut buttons raise the same event but are ignored here, as is any change while the panel is
// closed.
void TuningPanel::OnTuningPartConfigButtonChange(TuningPartConfigButton* button) {
    if (!button || button->isShortcutButton || !IsOpen()) return;
    MenuGarage* screen = garage.Get();
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    if (!screen || !car) return;
    HoldTouches(true);
    if (StatsPanel* stats = screen->statsPanel.Get())
        stats->PopulateStatsWithCarStats(*car, GarageType::Tuning, false, true);
    GarageFooter* footer = screen->footer.Get();
    GraphicMaskAnimatorInOutWrapper* wrapper = footer ? footer->buttonLayoutMaskAnimatorInOutWrapper.Get() : nullptr;
    GraphicMaskAnimator* out = wrapper ? wrapper->outAnimator.Get() : nullptr;
    // With an out animator the footer is refilled once its buttons have been masked out, and
    // touches stay held until the chain ends. Without one, the refill and the release happen right
    // away.
    if (out) {
        out->callbackOnFinish.Subscribe(this, &TuningPanel::OnConfigFooterOut);
        out->StartAnimator();
    } else {
        if (footer) footer->PopulateButtons(*car);
        HoldTouches(false);
    }
    TuningPartsPanel* list = tuningPartsPanel.Get();
    StatsPanel* stats = screen->statsPanel.Get();
    if (!list) return;
    for (const auto& ref : list->buttons) {
        TuningPartPanelButton* entry = ref.Get();
        if (!entry || !entry->isActiveButton) continue;
        // Refilling the stats above reset the rows, so the active part's selection is raised again
        // to restore its highlight and values. The upgrade event has to come second, because it
        // adds the gain preview on top of that selection.
        EventManager::Raise(&EventManager::onTuningPartPanelButtonChange, entry);
        if (stats && stats->isOnUpgradeMode) {
            EventManager::Raise(&EventManager::onTuningPartEnterUpgradeMode, car, entry->tuningPartStats);
        }
    }
}

void TuningPanel::OnConfigFooterOut(GraphicMaskAnimator* animator) {
    // Unsubscribes first so that the handler runs once per swap. The animator keeps its callback
    // list between runs, and each configuration change subscribes again.
    if (animator) animator->callbackOnFinish.Unsubscribe(this, &TuningPanel::OnConfigFooterOut);
    MenuGarage* screen = garage.Get();
    GarageFooter* footer = screen ? screen->footer.Get() : nullptr;
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    if (footer && car) footer->PopulateButtons(*car);
    GraphicMaskAnimatorInOutWrapper* wrapper = footer ? footer->buttonLayoutMaskAnimatorInOutWrapper.Get() : nullptr;
    GraphicMaskAnimator* in = wrapper ? wrapper->inAnimator.Get() : nullptr;
    // Without an in animator no further callback will come, so touches are released here.
    if (!in) {
        HoldTouches(false);
        return;
    }
    in->callbackOnFinish.Subscribe(this, &TuningPanel::OnConfigFooterIn);
    in->StartAnimator();
}

void TuningPanel::OnConfigFooterIn(GraphicMaskAnimator* animator) {
    if (animator) animator->callbackOnFinish.Unsubscribe(this, &TuningPanel::OnConfigFooterIn);
    HoldTouches(false);
}

}  // namespace sv
