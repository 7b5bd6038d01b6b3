/*
 * Lets the player switch between a car's tuning configurations and shows the chosen one's parts in
 * a shortcut view. A pressed button stores its index on the current car, recalculates and saves,
 * and then raises an event. Each subscribed button, the pressed one included, sets its mark from
 * that event, so buttons in different places with the same index stay in step. The shortcut
 * listens to the same event, and to installs and uninstalls, and redraws its part containers from
 * the car's configuration.
 */
#include "menu/garagescreen/TuningPartConfigButton.h"

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/GarageParts.h"
#include "ui/ButtonCommon.h"

namespace sv {

void TuningPartConfigButton::Start() {
    EventManager::Subscribe(&EventManager::onTuningPartConfigButtonChange, this,
                            &TuningPartConfigButton::OnTuningPartConfigButtonChange);
}

void TuningPartConfigButton::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onTuningPartConfigButtonChange, this,
                              &TuningPartConfigButton::OnTuningPartConfigButtonChange);
}

void TuningPartConfigButton::Mark(bool active) {
    isActiveButton = active;
    if (ButtonCommon* common = gameObject().GetComponent<ButtonCommon>()) common->SetMarkAsSelected(active);
}

// Sets the index, the mark and the caption together, and can be called again to refresh a button.
// Without a current car the button keeps the mark it had.
void TuningPartConfigButton::InitializeWithIndex(int index) {
    configIndex = index;
    bool active = isActiveButton;
    if (CarStats* car = PlayerStats::instance().GetCurrentCarStats()) active = index == car->selectedTuningPartConfig;
    Mark(active);
    // The caption is the configuration's number as it stands, in every language.
    if (ButtonCommon* common = gameObject().GetComponent<ButtonCommon>()) {
        // Indices count from 0 and captions from 1, so index 0 reads "Config 1".
        common->SetText("Config " + std::to_string(index + 1));
    }
}

void TuningPartConfigButton::OnButtonPressed() {
    // The active configuration is already selected, so pressing it again neither saves nor raises
    // the event.
    if (isActiveButton) return;
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    if (!car) return;
    // The order matters: the listeners read the selected configuration and the car's values from
    // the car, so both have to be up to date before the event is raised. The button's own mark
    // changes through that event, not here.
    car->selectedTuningPartConfig = configIndex;
    car->UpdateStats();
    PlayerStats::instance().Save(false);
    EventManager::Raise(&EventManager::onTuningPartConfigButtonChange, this);
}

// Compares indices rather than button identity, so a press on a shortcut button also marks the
// matching button in the tuning panel.
void TuningPartConfigButton::OnTuningPartConfigButtonChange(TuningPartConfigButton* button) {
    if (button) Mark(button->configIndex == configIndex);
}

// --- Shortcut --------------------------------------------------------------------------------------------------------

void TuningPartConfigShortcut::Awake() {
    // Builds the configuration buttons first and the part containers second. The two are
    // independent, so a missing button template does not stop the containers from being made.
    _configButtons.clear();
    if (TuningPartConfigButton* templ = tuningPartConfigButtonTemplate.Get()) {
        templ->InitializeWithIndex(0);
        _configButtons.emplace_back(templ);
        for (int i = 1; i < CarStats::AVAILABLE_TUNING_PART_CONFIGS; ++i) {
            GameObject& copy = GameObject::Instantiate(templ->gameObject(), templ->transform().Parent());
            auto* button = copy.GetComponent<TuningPartConfigButton>();
            if (button) button->InitializeWithIndex(i);
            _configButtons.emplace_back(button);
        }
    }
    _partContainers.clear();
    TuningPartConfigShortcutPartContainer* templ = _partContainerTemplate.Get();
    HorizontalLayoutGroup* parent = _tuningPartsParent.Get();
    if (!templ || !parent) return;
    _partContainers.emplace_back(templ);
    // The template counts as the first container, so this adds MAX_PARTS - 1 copies, one container
    // for each slot a configuration can hold.
    while (int(_partContainers.size()) < CarTuningPartConfig::MAX_PARTS) {
        GameObject& copy = GameObject::Instantiate(templ->gameObject(), &parent->transform());
        _partContainers.emplace_back(copy.GetComponent<TuningPartConfigShortcutPartContainer>());
    }
}

void TuningPartConfigShortcut::Start() {
    EventManager::Subscribe(&EventManager::onTuningPartConfigButtonChange, this,
                            &TuningPartConfigShortcut::OnTuningPartConfigButtonChange);
    EventManager::Subscribe(&EventManager::onTuningPartInstall, this, &TuningPartConfigShortcut::OnTuningPartInstall);
    EventManager::Subscribe(&EventManager::onTuningPartUninstall, this,
                            &TuningPartConfigShortcut::OnTuningPartUninstall);
}

void TuningPartConfigShortcut::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onTuningPartConfigButtonChange, this,
                              &TuningPartConfigShortcut::OnTuningPartConfigButtonChange);
    EventManager::Unsubscribe(&EventManager::onTuningPartInstall, this, &TuningPartConfigShortcut::OnTuningPartInstall);
    EventManager::Unsubscribe(&EventManager::onTuningPartUninstall, this,
                              &TuningPartConfigShortcut::OnTuningPartUninstall);
}

// Redraws whenever the view is switched on, so it starts from the current car and its selected
// configuration rather than from what it showed before.
void TuningPartConfigShortcut::OnEnable() {
    if (CarStats* car = PlayerStats::instance().GetCurrentCarStats()) Populate(*car, car->selectedTuningPartConfig);
}

void TuningPartConfigShortcut::Refresh(CarStats& carStats) {
    for (const auto& ref : _configButtons) {
        // Passes each button its own index again, which leaves the caption as it was and works out
        // the mark anew.
        if (TuningPartConfigButton* b = ref.Get()) b->InitializeWithIndex(b->configIndex);
    }
    Populate(carStats, carStats.selectedTuningPartConfig);
}

// Shows slot i of the configuration in container i and stops at the shorter of the two lists. A
// slot whose container is missing is skipped without shifting the ones after it.
void TuningPartConfigShortcut::Populate(CarStats& carStats, int configIndex) {
    CarTuningPartConfig& config = carStats.GetTuningPartConfig(configIndex);
    const CarData* data = carStats.GetCarData();
    const InventoryData* inventory = InventoryData::instance();
    for (std::size_t i = 0; i < config.idents.size() && i < _partContainers.size(); ++i) {
        TuningPartConfigShortcutPartContainer* container = _partContainers[i].Get();
        if (!container) continue;
        const std::string& ident = config.idents[i];
        // White is the fallback tint. It remains for an empty slot and whenever the car data,
        // inventory, level path, part data or rarity cannot be found. Setting it for each slot
        // also removes the colour of a part that was there before.
        glm::vec4 tint{1.0f};
        if (RectTransform* holder = container->partContainer.Get()) {
            // An empty slot still makes the call, with an empty name, so the holder is handled for
            // empty and filled slots alike.
            GarageParts::PlacePicture(ident.empty() ? std::string_view() : std::string_view(ident), *holder);
        }
        if (!ident.empty() && data && inventory) {
            const CarTuningPartLevelPath* path = data->GetCarTuningPartLevelPathFromIdent(ident);
            const RarityData* rarity = path && path->carTuningPartData
                                           ? inventory->GetRarityByType(path->carTuningPartData->rarityType)
                                           : nullptr;
            if (rarity) tint = rarity->color;
        }
        if (Image* edge = container->edge.Get()) edge->SetColor(tint);
        if (Image* corner = container->corner.Get()) corner->SetColor(tint);
    }
}

void TuningPartConfigShortcut::OnTuningPartConfigButtonChange(TuningPartConfigButton* button) {
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    if (!button || !car) return;
    Populate(*car, button->configIndex);
    // Only a shortcut press refills the footer here. For the other buttons TuningPanel does it,
    // timed to the footer's animation, and a refill at this point would change the buttons before
    // they are masked out.
    if (button->isShortcutButton) {
        if (GarageFooter* f = footer.Get()) f->PopulateButtons(*car);
    }
}

// The slot is not needed, because Populate redraws the whole selected configuration. Uninstalling
// works the same way.
void TuningPartConfigShortcut::OnTuningPartInstall(CarStats* car, CarTuningPartStats* /*part*/, int /*slot*/) {
    if (car) Populate(*car, car->selectedTuningPartConfig);
}

void TuningPartConfigShortcut::OnTuningPartUninstall(CarStats* car, CarTuningPartStats* /*part*/, int /*slot*/) {
    if (car) Populate(*car, car->selectedTuningPartConfig);
}

}  // namespace sv
