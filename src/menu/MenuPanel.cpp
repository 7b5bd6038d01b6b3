/*
 * Gives panels a default open and close that finish at once, so a panel without animation still
 * reports back to its caller. Header buttons pass their panel type to the MenuManager singleton,
 * which does the switching, and do nothing while there is no menu.
 */
#include "menu/MenuPanel.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsParameters.h"
#include "engine/ui/Image.h"
#include "menu/MenuManager.h"

namespace sv {

void MenuPanel::OpenPanel(Callback callback) {
    if (callback) callback();
}

void MenuPanel::ClosePanel(Callback callback) {
    if (callback) callback();
}

void MenuPanel::SetDarken(float opacity) {
    if (Image* darkener = _darkener.Get()) darkener->color.w = opacity;
}

void EventsPanel::Awake() {
    type = Type::Events;
}

void MenuPanelButton::OnButtonPressed() {
    MenuManager* menu = MenuManager::instance.Get();
    if (!menu) return;
    MenuPanel* current = menu->currentPanel.Get();
    // Counts a visit only when the shop is not already the current panel, so repeated presses
    // inside it send nothing; having no current panel counts as being elsewhere.
    if (type == MenuPanel::Type::Shop && (!current || current->type != type)) {
        AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::iap_store_access,
                                               AnalyticsParameters::Create().Append("access_point", "top_bar"));
    }
    // The garage's header button also plays the unlock of new cars, as the home's garage button does.
    if (type == MenuPanel::Type::Garage) {
        menu->OpenGaragePanel();
        return;
    }
    menu->SetActivePanel(type, nullptr);
}

}  // namespace sv
