/*
 * Runs the garage's skin and wheel picker: tabs choose a kind, a list shows that kind's items for
 * the current car, and a panel opens and closes around them. Presses raise events through
 * EventManager, and tabs, items and panel each react for themselves, so a button does not unmark
 * its neighbours directly. An item's first press selects and previews it; a second fits it if
 * owned, then takes a snapshot and saves. On a tab change the list is rebuilt before the fitted
 * item is selected, because building leaves the items unselected.
 */
#include "menu/garagescreen/CustomizePanel.h"

#include "app/assets/AssetBundleManager.h"
#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/download/WindowDownload.h"
#include "menu/garage/Notification.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/GarageParts.h"
#include "menu/garagescreen/MenuGarage.h"
#include "menu/garagescreen/StatsPanel.h"
#include "menu/garagescreen/TuningPanel.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/animation/CanvasAnimation.h"
#include "ui/effects/UIEffects.h"

namespace sv {
namespace {

// Looked up on each call rather than kept, so a handler works on the car that is current when it
// runs. Callers test for null.
CarStats* CurrentCar() {
    return PlayerStats::instance().GetCurrentCarStats();
}

}  // namespace

// --- Tabs ------------------------------------------------------------------------------------------------------------

void CustomizeButton::Start() {
    // Called directly because the event only reports later car changes.
    OnCarSelect(PlayerStats::instance().currentCarIdent);
    EventManager::Subscribe(&EventManager::onCustomizeButtonChange, this, &CustomizeButton::OnCustomizeButtonChange);
    EventManager::Subscribe(&EventManager::onCarSelect, this, &CustomizeButton::OnCarSelect);
}

void CustomizeButton::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCustomizeButtonChange, this, &CustomizeButton::OnCustomizeButtonChange);
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &CustomizeButton::OnCarSelect);
}

void CustomizeButton::OnCarSelect(const std::string& carIdent) {
    if (Notification* badge = notification.Get()) {
        badge->SetContext(carIdent, customizeType == CustomizeType::Skin ? NotificationInfo::Type::Skin
                                                                         : NotificationInfo::Type::Wheels);
    }
}

// Sets the flag that OnButtonPressed tests together with the look, so the two stay in step. Open
// uses this because the event would build the list a second time.
void CustomizeButton::Mark(bool active) {
    isActiveButton = active;
    if (ButtonCommon* common = gameObject().GetComponent<ButtonCommon>()) common->SetMarkAsSelected(active);
}

void CustomizeButton::OnButtonPressed() {
    // A press on the active tab is ignored; the event would rebuild the list and drop the current
    // item's preview.
    if (!isActiveButton) EventManager::Raise(&EventManager::onCustomizeButtonChange, this);
}

// Each tab compares the event's button with itself, so a null button unmarks them all.
void CustomizeButton::OnCustomizeButtonChange(CustomizeButton* button) {
    Mark(button == this);
}

// --- Items -----------------------------------------------------------------------------------------------------------

void CustomizePanelButton::Start() {
    EventManager::Subscribe(&EventManager::onCustomizePanelButtonChange, this,
                            &CustomizePanelButton::OnCustomizePanelButtonChange);
    EventManager::Subscribe(&EventManager::onSkinChange, this, &CustomizePanelButton::OnSkinChange);
    EventManager::Subscribe(&EventManager::onWheelsChange, this, &CustomizePanelButton::OnWheelsChange);
}

void CustomizePanelButton::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCustomizePanelButtonChange, this,
                              &CustomizePanelButton::OnCustomizePanelButtonChange);
    EventManager::Unsubscribe(&EventManager::onSkinChange, this, &CustomizePanelButton::OnSkinChange);
    EventManager::Unsubscribe(&EventManager::onWheelsChange, this, &CustomizePanelButton::OnWheelsChange);
}

// A non-null carSkin makes this a skin item; otherwise it counts as wheels. Before Populate there
// is no car, and the item is reported as not owned.
bool CustomizePanelButton::IsOwned() const {
    if (!carStats) return false;
    return carSkin ? carStats->IsSkinPurchased(carSkin) : carStats->IsWheelsPurchased(carWheelData);
}

bool CustomizePanelButton::IsFitted() const {
    if (!carStats) return false;
    return carSkin ? carStats->IsSkinInstalled(carSkin) : carStats->IsWheelsInstalled(carWheelData);
}

// Binds the item to a car and one skin or set of wheels. Only pointers are kept, so those objects
// must outlive the item's use of them. The list reuses its template as the first entry, so a call
// must overwrite what an earlier one showed.
void CustomizePanelButton::Populate(CarStats& stats, const CarSkin* skin, const CarWheelData* wheelData,
                                    bool needButtonFadeAnimation) {
    carStats = &stats;
    carSkin = skin;
    // A skin wins if both are given. At most one pointer is then set, which lets the other methods
    // tell the kind from carSkin alone.
    carWheelData = skin ? nullptr : wheelData;
    for (RawImage* picture : {snapshotCar.Get(), snapshotWheel.Get()}) {
        if (picture) picture->gameObject().SetActive(false);
    }
    const InventoryData* inventory = InventoryData::instance();
    RawImage* picture = nullptr;
    if (carSkin) {
        _customizeType = CustomizeType::Skin;
        rarity = inventory ? inventory->GetRarityByType(carSkin->rarity) : nullptr;
        picture = snapshotCar.Get();
        if (Notification* badge = notification.Get()) {
            badge->SetContext(stats.carIdent, NotificationInfo::Type::Skin, carSkin->ident);
        }
    } else if (carWheelData) {
        _customizeType = CustomizeType::Wheels;
        rarity = inventory ? inventory->GetRarityByType(carWheelData->rarity) : nullptr;
        picture = snapshotWheel.Get();
        if (Notification* badge = notification.Get()) {
            badge->SetContext(stats.carIdent, NotificationInfo::Type::Wheels, carWheelData->ident);
        }
    }
    // The mark and the lock below ask IsFitted and IsOwned, which read the pointers set above.
    if (RectTransform* mark = installed.Get()) mark->gameObject().SetActive(IsFitted());
    if (picture) {
        if (pictureSource) picture->texture = pictureSource(stats, carSkin, carWheelData);
        picture->SetVerticesDirty();
        picture->gameObject().SetActive(true);
    }
    if (Image* lock = lockedIcon.Get()) lock->SetEnabled(!IsOwned());
    if (ButtonCommon* common = gameObject().GetComponent<ButtonCommon>(); common && rarity) {
        common->SetWhiteTint(rarity->color);
    }
    if (needButtonFadeAnimation) {
        if (CanvasAnimationInOutWrapper* fade = snapshotFadeInOutWrapper.Get()) fade->Play(true);
    }
}

void CustomizePanelButton::FadeOut() {
    CanvasAnimationInOutWrapper* fade = snapshotFadeInOutWrapper.Get();
    CanvasAnimation* out = fade ? fade->outAnimation.Get() : nullptr;
    if (out) out->Play();
}

// The job depends on isActiveButton. For an owned skin that is not fitted, the first press raises
// the selection event, whose handler sets the flag, and the second gets past that branch and
// installs the skin. A selected item that is not owned, or is already fitted, ignores further
// presses.
void CustomizePanelButton::OnButtonPressed() {
    if (!carStats) return;
    if (!isActiveButton) {
        // A skin whose model is delivered on demand is fetched first; the item is chosen once the player continues
        // after the download.
        if (carSkin && carSkin->bundleConfig.IsDownloadBundleNeeded()) {
            // The list may be rebuilt while the window is open, so the callback holds a Ref and
            // checks that the item still exists.
            Ref<CustomizePanelButton> self(this);
            WindowDownload::ShowWindow(AssetBundleManager::GetCloudCarBundleNamesNotDownloaded(), "view_car", [self] {
                if (CustomizePanelButton* item = self.Get()) {
                    EventManager::Raise(&EventManager::onCustomizePanelButtonChange, item);
                }
            });
            return;
        }
        EventManager::Raise(&EventManager::onCustomizePanelButtonChange, this);
        return;
    }
    if (!IsOwned() || IsFitted()) return;
    MenuGarage* garage = MenuGarage::Current();
    if (carSkin) {
        PlayGarageSound(GarageSound::InstallSkin);
        carStats->ChangeSkin(carSkin);
    } else {
        PlayGarageSound(GarageSound::InstallWheels);
        carStats->ChangeWheels(carWheelData);
    }
    // The change is made first, so that the snapshot and the save are taken from the updated car.
    if (garage && garage->viewer.takeSnapshot) garage->viewer.takeSnapshot(*carStats);
    PlayerStats::instance().Save(false);
}

// The event reaches each subscribed item, so the old choice unmarks itself as the new one is
// marked. Null deselects; the list also passes it directly to reset an item. Only the chosen item
// goes on to the preview and clears its badge.
void CustomizePanelButton::OnCustomizePanelButtonChange(CustomizePanelButton* chosen) {
    bool here = chosen == this;
    isActiveButton = here;
    if (ButtonCommon* common = gameObject().GetComponent<ButtonCommon>()) common->SetMarkAsSelected(here);
    if (Image* dim = darkener.Get()) dim->gameObject().SetActive(!here);
    if (!here || !carStats) return;
    if (MenuGarage* garage = MenuGarage::Current(); garage && garage->viewer.preview) {
        const CarData* data = carStats->GetCarData();
        // An item carries only a skin or only wheels, so the other half is filled in here. A wheel
        // item is previewed on the fitted skin.
        const CarSkin* fittedSkin = data ? data->GetSkinBySkinIdent(carStats->selectedSkinIdent, true) : nullptr;
        const CarSkin* skin = carSkin ? carSkin : fittedSkin;
        const CarWheelData* wheels = carWheelData;
        // For a skin item the wheels depend on ownership. An unpurchased skin with the
        // default-wheel flag is shown on its own default wheels; any other skin keeps the car's
        // selected wheels, looked up for that skin.
        if (!wheels && data) {
            bool unownedSkin = carSkin && !carStats->IsSkinPurchased(carSkin);
            if (unownedSkin && carSkin->useDefaultWheelOnNonPurchasedPreview) {
                wheels = data->GetWheelDataByWheelIdent(carSkin->defaultWheelsIdent, carSkin, true);
            } else {
                wheels = data->GetWheelDataByWheelIdent(carStats->selectedWheelsIdent, skin, true);
            }
        }
        garage->viewer.preview(*carStats, skin, wheels);
    }
    // Selecting an item is enough to clear its badge, whether or not it is owned or a preview hook
    // is set.
    Notification::Clear(carSkin ? NotificationInfo::Type::Skin : NotificationInfo::Type::Wheels, carStats->carIdent,
                        carSkin ? carSkin->ident : (carWheelData ? carWheelData->ident : std::string()));
}

// Compares addresses, so the event must carry the same skin object that the item was populated
// with.
void CustomizePanelButton::OnSkinChange(const CarSkin* skin) {
    if (!carSkin) return;
    if (RectTransform* mark = installed.Get()) mark->gameObject().SetActive(skin == carSkin);
}

// Without the early return, a skin item would hold a null carWheelData and a null event would mark
// it as fitted.
void CustomizePanelButton::OnWheelsChange(const CarWheelData* wheels) {
    if (!carWheelData) return;
    if (RectTransform* mark = installed.Get()) mark->gameObject().SetActive(wheels == carWheelData);
}

// --- The list --------------------------------------------------------------------------------------------------------

void CustomizeButtonsPanel::PopulateButtons(CarStats& carStats, CustomizeType type, bool needButtonsFadeAnimation) {
    CustomizePanelButton* templ = _buttonTemplate.Get();
    const InventoryData* inventory = InventoryData::instance();
    const CarData* data = inventory ? inventory->GetCarByIdent(carStats.carIdent) : nullptr;
    if (!templ || !data) return;
    // The old refs are dropped before their objects are destroyed. The template is spared because
    // it is both the source of the copies and the first item.
    buttons.clear();
    Transform* parent = templ->transform().Parent();
    if (parent) {
        for (Transform* child : parent->Children()) {
            if (child != &templ->transform()) GameObject::Destroy(child->gameObject());
        }
    }
    std::size_t count = type == CustomizeType::Skin ? data->skins.size() : data->wheels.size();
    // With nothing to show, the template is hidden and buttons stays empty, so the list's other
    // methods have nothing to walk.
    if (count == 0) {
        templ->gameObject().SetActive(false);
        return;
    }
    templ->gameObject().SetActive(true);
    buttons.emplace_back(templ);
    // Starts at 1 because the template is entry 0: four skins give the template plus three copies.
    for (std::size_t i = 1; i < count; ++i) {
        GameObject& copy = GameObject::Instantiate(templ->gameObject(), parent);
        buttons.emplace_back(copy.GetComponent<CustomizePanelButton>());
    }
    for (std::size_t i = 0; i < count; ++i) {
        CustomizePanelButton* item = buttons[i].Get();
        if (!item) continue;
        item->gameObject().name =
            "Item_" + (type == CustomizeType::Skin ? data->skins[i]->ident : data->wheels[i]->ident);
        if (type == CustomizeType::Skin) {
            item->Populate(carStats, data->skins[i].get(), nullptr, needButtonsFadeAnimation);
        } else {
            item->Populate(carStats, nullptr, data->wheels[i], needButtonsFadeAnimation);
        }
        // New items start unselected and dimmed until one is chosen.
        item->OnCustomizePanelButtonChange(nullptr);
    }
}

// Sets the state directly instead of raising the event, so the fitted item is marked without a new
// preview and without clearing its badge. The first match wins; if nothing is fitted, the items
// are all unmarked and dimmed.
void CustomizeButtonsPanel::SelectFitted(CustomizeType type) {
    CustomizePanelButton* fitted = nullptr;
    for (const auto& ref : buttons) {
        CustomizePanelButton* item = ref.Get();
        if (item && item->customizeType() == type && item->IsFitted()) {
            fitted = item;
            break;
        }
    }
    for (const auto& ref : buttons) {
        if (CustomizePanelButton* item = ref.Get()) {
            item->isActiveButton = item == fitted;
            if (ButtonCommon* common = item->gameObject().GetComponent<ButtonCommon>()) {
                common->SetMarkAsSelected(item == fitted);
            }
            if (Image* dim = item->darkener.Get()) dim->gameObject().SetActive(item != fitted);
        }
    }
}

void CustomizeButtonsPanel::ButtonsFadeOut() {
    for (const auto& ref : buttons) {
        if (CustomizePanelButton* item = ref.Get()) item->FadeOut();
    }
}

// Calls each handler with null rather than raising the event, so only this list's items are
// touched and no preview starts.
void CustomizeButtonsPanel::ResetToDefault() {
    for (const auto& ref : buttons) {
        if (CustomizePanelButton* item = ref.Get()) item->OnCustomizePanelButtonChange(nullptr);
    }
}

// --- The mode --------------------------------------------------------------------------------------------------------

void CustomizePanel::Start() {
    EventManager::Subscribe(&EventManager::onCustomizeButtonChange, this, &CustomizePanel::OnCustomizeButtonChange);
}

void CustomizePanel::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCustomizeButtonChange, this, &CustomizePanel::OnCustomizeButtonChange);
}

// Works as a toggle: while the panel is open, a press is passed on as the back button.
void CustomizePanel::OnCustomizePanelPressed() {
    MenuGarage* screen = garage.Get();
    if (!screen) return;
    if (IsOpen()) {
        screen->OnBackButtonPressed();
        return;
    }
    CarStats* car = CurrentCar();
    if (StatsPanel* stats = screen->statsPanel.Get(); stats && car) {
        stats->PopulateStatsWithCarStats(*car, GarageType::Customize, true, false);
    }
    TuningPanel* tuning = screen->tuningPanel.Get();
    // Opening is handed to the tuning panel's close callback. Open(false) then skips the touch
    // hold and footer swap that the direct path below requests with true.
    if (tuning && tuning->IsOpen()) {
        Ref<CustomizePanel> self(this);
        tuning->Close(GarageType::Customize, [self] {
            if (CustomizePanel* p = self.Get()) p->Open(false);
        });
        return;
    }
    screen->ChangeGarageType(GarageType::Customize);
    Open(true);
}

void CustomizePanel::Open(bool needsFooterChange) {
    BeginOpen(GarageType::Customize);
    CustomizeButton* tab = defaultCustomizeButtonOnOpen.Get();
    CustomizeButtonsPanel* list = customizeButtonsPanel.Get();
    CarStats* car = CurrentCar();
    // A hard close switches the list object off, so it is switched on again before it is filled.
    if (list && car && tab) {
        list->gameObject().SetActive(true);
        list->PopulateButtons(*car, tab->customizeType, true);
    }
    // Both tabs were left marked by a hard close before: opening marks the default one and clears the other.
    MenuGarage* screen = garage.Get();
    GarageFooter* footer = screen ? screen->footer.Get() : nullptr;
    if (footer) {
        footer->BuildButtonArrays();
        for (const auto& ref : footer->customizeButtons) {
            if (CustomizeButton* other = ref.Get(); other && other != tab) other->Mark(false);
        }
    }
    if (tab) tab->Mark(true);
    if (needsFooterChange) {
        HoldTouches(true);
        RunFooterSwap();
    }
    AnimatePanel(true, {});
}

// Starts the fades and the footer swap, and leaves the cleanup to the animation's callback so that
// the items are not reset while they are still fading.
void CustomizePanel::Close(GarageType garageType, std::function<void()> callback) {
    BeginClose(garageType);
    HoldTouches(true);
    if (CustomizeButtonsPanel* list = customizeButtonsPanel.Get()) list->ButtonsFadeOut();
    RunFooterSwap();
    Ref<CustomizePanel> self(this);
    AnimatePanel(false, [self, callback = std::move(callback)] {
        if (callback) callback();
        // Looked up after the caller's callback, which may itself destroy the panel. The caller is
        // called back even if the panel is already gone.
        CustomizePanel* panel = self.Get();
        if (!panel) return;
        if (CustomizeButtonsPanel* list = panel->customizeButtonsPanel.Get()) list->ResetToDefault();
        // Null unmarks the tabs and makes this panel's own handler put the fitted look back on the
        // car. The cast gives the null the event's pointer type.
        EventManager::Raise(&EventManager::onCustomizeButtonChange, static_cast<CustomizeButton*>(nullptr));
        panel->gameObject().SetActive(false);
    });
}

// Closes at once, with no animation, callback or event, so the mode button and caption are put
// back by hand here.
void CustomizePanel::HardCloseOnHeaderNavigation() {
    if (ButtonCommon* button = modeButton.Get()) button->SetMarkAsSelected(false);
    if (Label* caption = _caption.Get()) caption->SetFontSize(kCaptionClosedSize);
    if (CustomizeButtonsPanel* list = customizeButtonsPanel.Get()) {
        list->gameObject().SetActive(false);
        list->ResetToDefault();
    }
    gameObject().SetActive(false);
}

void CustomizePanel::OnCustomizeButtonChange(CustomizeButton* button) {
    CarStats* car = CurrentCar();
    MenuGarage* screen = garage.Get();
    if (!car || !screen) return;
    // Comes before the null check because closing sends null and still needs the preview undone.
    screen->PreviewFitted(*car);
    if (!button) return;
    CustomizeButtonsPanel* list = customizeButtonsPanel.Get();
    if (!list) return;
    bool wasHidden = !list->gameObject().ActiveSelf();
    // A hidden list is switched on and its items fade in; a visible one plays the panel effect
    // instead and its items skip their fade.
    if (wasHidden) {
        list->gameObject().SetActive(true);
    } else if (UIEffects* fx = list->effects.Get()) {
        fx->Animate();
    }
    list->PopulateButtons(*car, button->customizeType, wasHidden);
    // Must follow PopulateButtons, which replaces the items and deselects them.
    list->SelectFitted(button->customizeType);
}

}  // namespace sv
