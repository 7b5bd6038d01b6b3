/*
 * Buttons and lists edit the player's progress directly, and most handlers then save it. The lists
 * take their idents from the catalogue: the chosen car decides what the skin, wheel and part lists
 * hold, so a change of car refills those three. Markers and list rows share the same colour
 * lookups, which compare the catalogue entry with the player's own state. Update polls the
 * progress for the numbers and button visibility, so handlers needn't refresh these. Clearing the
 * data leaves a separate component behind that loads the first scene once a message window closes.
 */
#include "devtools/WindowDeveloper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>

#include "app/boot/SceneLoader.h"
#include "app/services/backend/DBManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarParts.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "data/save/PlayerPrefsHelper.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "menu/MenuManager.h"
#include "menu/WindowMessage.h"
#include "menu/WindowRateUs.h"
#include "menu/garage/GarageCarPreview.h"
#include "shop/NewChestPanel.h"
#include "shop/ShopContext.h"
#include "ui/Label.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

constexpr const char* kClearedTitle = "Developer";
constexpr const char* kClearedMessage = "Data cleared successfully";

// Limits a 64-bit value to the int range instead of letting the cast wrap: 3000000000 becomes
// 2147483647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// Null when there is no menu or it has no window manager; callers then open nothing.
WindowManager* MenuWindows() {
    MenuManager* menu = MenuManager::instance.Get();
    return menu ? menu->windowManager.Get() : nullptr;
}

// Sets the flag only when it differs, since Update calls this every frame for each object.
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void SetNumber(const Ref<Label>& label, int value) {
    if (Label* l = label.Get()) l->SetText(std::to_string(value));
}

}  // namespace

// Accepts one whole number with an optional sign and blanks around it. " +25 " gives 25 and "-5"
// gives -5, while "12a", "+-5", an empty text and a number beyond int give no value.
std::optional<int> WindowDeveloper::ParseAmount(std::string_view text) {
    // isspace is undefined for negative values, and a plain char can be negative outside ASCII,
    // hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars doesn't take a leading plus, so it is removed here. A minus right after it is
    // refused, or "+-5" would pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that doesn't fit, so the end must be checked as
    // well: "12a" reads 12 without an error but stops before the "a".
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void WindowDeveloper::SaveLocal() {
    PlayerStats::instance().Save(false);
}

// --- Opening and the per-frame refresh ----------------------------------------------------------------------------

void WindowDeveloper::Start() {
    if (Dropdown* cars = carsDropdown.Get())
        cars->onValueChanged.Subscribe(this, &WindowDeveloper::OnCarsDropdownValueChanged);
    if (Dropdown* skins = skinsDropdown.Get()) {
        skins->onValueChanged.Subscribe(this, &WindowDeveloper::OnSkinsDropdownValueChanged);
    }
    if (Dropdown* wheels = wheelsDropdown.Get()) {
        wheels->onValueChanged.Subscribe(this, &WindowDeveloper::OnWheelsDropdownValueChanged);
    }
    if (Dropdown* parts = tuningPartsDropdown.Get()) {
        parts->onValueChanged.Subscribe(this, &WindowDeveloper::OnTuningPartsDropdownValueChanged);
    }
    // The cars must come first, because the detail lists are filled from the car selected in that
    // list.
    FillCars();
    FillCarDetails();
    SizeGridCells();
    // The toggle takes over the stored setting here, because Update copies the toggle back into it
    // every frame and would otherwise overwrite it with the toggle's initial state.
    if (Toggle* toggle = testPlayToggle.Get()) toggle->SetIsOn(MenuManager::testPlayEnabled, false);
}

void WindowDeveloper::Update() {
    PlayerStats& stats = PlayerStats::instance();
    // One free slot is enough to offer the three chest buttons; with none, the label takes their
    // place.
    bool slotFree = stats.IsSomeChestSlotOnState(ChestSlotStats::State::Empty);
    SetShown(ironChestButton, slotFree);
    SetShown(silverChestButton, slotFree);
    SetShown(goldChestButton, slotFree);
    SetShown(unavailableSlotsLabel, !slotFree);
    SetNumber(currentLeaguePointsLabel, stats.currentLeaguePoints);
    SetNumber(targetLeaguePointsLabel, stats.targetLeaguePoints);
    SetNumber(conveyorBeltIndexLabel, stats.cupConveyorBeltIndex);
    SetNumber(cupChestLabel, stats.numCups);
    // The cup controls and the restore button exclude each other: while cups can be added, the
    // count and its two buttons show, otherwise only restore does.
    bool cupsOpen = stats.CanCupsBeAdded();
    SetShown(cupChestAddButton, cupsOpen);
    SetShown(cupChestRemoveButton, cupsOpen);
    if (Label* cups = cupChestLabel.Get(); cups && cups->gameObject().ActiveSelf() != cupsOpen) {
        cups->gameObject().SetActive(cupsOpen);
    }
    SetShown(cupChestRestoreButton, !cupsOpen);
    if (Toggle* toggle = testPlayToggle.Get()) MenuManager::testPlayEnabled = toggle->IsOn();
    if (RectTransform* rect = grid ? dynamic_cast<RectTransform*>(&grid->transform()) : nullptr) {
        // The cells are worked out again only when the grid's size has changed since the last
        // time.
        if (rect->Size() != _gridSizeSeen) SizeGridCells();
    }
}

// Divides the grid into three columns and two rows, after taking off the padding, two column gaps
// and one row gap. A grid of 960 by 620 with spacing 20 and padding 10 on each side gives (960 -
// 40 - 20) / 3 = 300 by (620 - 20 - 20) / 2 = 290.
void WindowDeveloper::SizeGridCells() {
    GridLayoutGroup* layout = grid.Get();
    auto* rect = layout ? dynamic_cast<RectTransform*>(&layout->transform()) : nullptr;
    if (!rect) return;
    glm::vec2 size = rect->Size();
    _gridSizeSeen = size;
    const glm::vec4& pad = layout->padding;  // left, right, top, bottom
    float width = (size.x - 2.0f * layout->spacing.x - pad.x - pad.y) / 3.0f;
    float height = (size.y - layout->spacing.y - pad.z - pad.w) / 2.0f;
    // A grid smaller than its gaps and padding would give negative cells, so they stop at zero.
    layout->cellSize = {std::max(0.0f, width), std::max(0.0f, height)};
}

// --- Lists and markers ----------------------------------------------------------------------------------------------

std::string WindowDeveloper::SelectedOption(const Dropdown* dropdown) const {
    // A missing or empty list gives an empty ident, which callers treat as nothing selected.
    if (!dropdown || dropdown->options.empty()) return "";
    // Keeps the index inside the list: value 7 with three options reads option 2.
    int value = std::clamp(dropdown->Value(), 0, static_cast<int>(dropdown->options.size()) - 1);
    return dropdown->options[value];
}

// The player's own state of the selected car; SelectedCarData gives the catalogue's entry for the
// same ident. Either can be null without the other, so callers that need both check both.
CarStats* WindowDeveloper::SelectedCarStats() const {
    std::string ident = SelectedOption(carsDropdown.Get());
    return ident.empty() ? nullptr : PlayerStats::instance().GetCarStatsByIdent(ident);
}

const CarData* WindowDeveloper::SelectedCarData() const {
    std::string ident = SelectedOption(carsDropdown.Get());
    const InventoryData* inventory = InventoryData::instance();
    if (ident.empty() || !inventory) return nullptr;
    for (const auto& car : inventory->cars) {
        if (car->ident == ident) return car.get();
    }
    return nullptr;
}

// Returns both pointers or neither, so callers need to test only the part before using the path.
std::pair<CarTuningPartStats*, const CarTuningPartLevelPath*> WindowDeveloper::SelectedTuningPart() const {
    CarStats* stats = SelectedCarStats();
    const CarData* data = SelectedCarData();
    std::string ident = SelectedOption(tuningPartsDropdown.Get());
    if (!stats || !data || ident.empty()) return {nullptr, nullptr};
    CarTuningPartStats* part = stats->GetCarTuningPartStatsWithIdent(ident);
    const CarTuningPartLevelPath* path = data->GetCarTuningPartLevelPathFromIdent(ident);
    if (!part || !path) return {nullptr, nullptr};
    return {part, path};
}

namespace {

// Replaces the options and goes back to the first one, as the old index may not fit the new list.
// Callers refresh the matching marker or label themselves afterwards.
void Refill(Dropdown* dropdown, std::vector<std::string> options) {
    if (!dropdown) return;
    dropdown->Hide();
    dropdown->options = std::move(options);
    dropdown->SetValue(0, false);
}

}  // namespace

void WindowDeveloper::FillCars() {
    std::vector<std::string> idents;
    if (const InventoryData* inventory = InventoryData::instance()) {
        for (const auto& car : inventory->cars) idents.push_back(car->ident);
    }
    Refill(carsDropdown.Get(), std::move(idents));
    RefreshCarMarker();
}

// Fills the skin, wheel and part lists for the selected car. Without a car all three become empty,
// which turns the two markers white and the blueprint count to 0. Each refresh follows its own
// refill because it reads the new selection.
void WindowDeveloper::FillCarDetails() {
    std::vector<std::string> skins, wheels, parts;
    if (const CarData* car = SelectedCarData()) {
        for (const auto& skin : car->skins) skins.push_back(skin->ident);
        for (const CarWheelData* w : car->wheels) {
            if (w) wheels.push_back(w->ident);
        }
        for (const CarTuningPartLevelPath& path : car->tuningParts) {
            if (path.carTuningPartData) parts.push_back(path.carTuningPartData->ident);
        }
    }
    Refill(skinsDropdown.Get(), std::move(skins));
    RefreshSkinMarker();
    Refill(wheelsDropdown.Get(), std::move(wheels));
    RefreshWheelsMarker();
    Refill(tuningPartsDropdown.Get(), std::move(parts));
    RefreshBlueprintsLabel();
}

// White stands for a car the progress doesn't know.
glm::vec4 WindowDeveloper::GetCarColorFromIdent(const std::string& ident) const {
    const CarStats* stats = PlayerStats::instance().GetCarStatsByIdent(ident);
    if (!stats) return kWhite;
    switch (stats->state) {
        case CarStats::State::Purchased: return PURCHASED_COLOR;
        case CarStats::State::Unlocked: return UNLOCKED_COLOR;
        case CarStats::State::Locked: return LOCKED_COLOR;
    }
    return kWhite;
}

glm::vec4 WindowDeveloper::GetSkinColorFromIdent(const std::string& ident) const {
    const CarStats* stats = SelectedCarStats();
    const CarData* data = SelectedCarData();
    const CarSkin* skin = data ? data->GetSkinBySkinIdent(ident, true) : nullptr;
    if (!stats || !skin) return kWhite;
    // A locked car comes before the purchase check, so its skins show as locked even if one is
    // owned.
    if (stats->state == CarStats::State::Locked) return LOCKED_COLOR;
    return stats->IsSkinPurchased(skin) ? PURCHASED_COLOR : UNLOCKED_COLOR;
}

glm::vec4 WindowDeveloper::GetWheelsColorFromIdent(const std::string& ident) const {
    const CarStats* stats = SelectedCarStats();
    const CarData* data = SelectedCarData();
    const CarWheelData* wheels = data ? data->GetWheelDataByWheelIdent(ident, nullptr, false) : nullptr;
    if (!stats || !wheels) return kWhite;
    if (stats->state == CarStats::State::Locked) return LOCKED_COLOR;
    return stats->IsWheelsPurchased(wheels) ? PURCHASED_COLOR : UNLOCKED_COLOR;
}

void WindowDeveloper::RefreshCarMarker() {
    if (Image* marker = carsMarker.Get()) marker->color = GetCarColorFromIdent(SelectedOption(carsDropdown.Get()));
}

void WindowDeveloper::RefreshSkinMarker() {
    std::string ident = SelectedOption(skinsDropdown.Get());
    if (Image* marker = skinsMarker.Get()) marker->color = ident.empty() ? kWhite : GetSkinColorFromIdent(ident);
}

void WindowDeveloper::RefreshWheelsMarker() {
    std::string ident = SelectedOption(wheelsDropdown.Get());
    if (Image* marker = wheelsMarker.Get()) marker->color = ident.empty() ? kWhite : GetWheelsColorFromIdent(ident);
}

void WindowDeveloper::RefreshMarkers() {
    RefreshCarMarker();
    RefreshSkinMarker();
    RefreshWheelsMarker();
}

// Shows 0 when no part is selected or the part is missing from the progress or the catalogue.
void WindowDeveloper::RefreshBlueprintsLabel() {
    auto [part, path] = SelectedTuningPart();
    if (Label* label = blueprintsLabel.Get()) label->SetText(part ? std::to_string(part->collectedBlueprints()) : "0");
}

// The index passed in is ignored; the selection is read from the list itself. The other lists
// belong to the previous car at this point, so they are filled again.
void WindowDeveloper::OnCarsDropdownValueChanged(int) {
    RefreshCarMarker();
    FillCarDetails();
}

void WindowDeveloper::OnSkinsDropdownValueChanged(int) {
    RefreshSkinMarker();
}

void WindowDeveloper::OnWheelsDropdownValueChanged(int) {
    RefreshWheelsMarker();
}

void WindowDeveloper::OnTuningPartsDropdownValueChanged(int) {
    RefreshBlueprintsLabel();
}

// --- Currencies, league and cups ---------------------------------------------------------------------------------

void WindowDeveloper::AddCurrency(CurrencyType type) {
    InputField* field = currencyInputField.Get();
    // An empty or missing field skips the addition but still goes on to the save. A negative
    // number is passed on as it is, so "-50" adds -50.
    if (field && !field->GetText().empty()) {
        if (std::optional<int> amount = ParseAmount(field->GetText())) {
            CurrencyManager::AddCurrency(type, *amount);
        } else {
            return;  // not a whole number: nothing changes and nothing is saved
        }
    }
    SaveLocal();
}

// Reaches the target by adding or spending the difference, not by writing the balance. From 300, a
// target of 1000 adds 700 and a target of 100 spends 200. An empty or unreadable field changes and
// saves nothing.
void WindowDeveloper::SetCurrency(CurrencyType type) {
    InputField* field = currencyInputField.Get();
    if (!field || field->GetText().empty()) return;
    std::optional<int> target = ParseAmount(field->GetText());
    if (!target) return;
    // In 64 bits: a target far below a large balance would overflow the difference.
    std::int64_t balance = CurrencyManager::GetCurrency(type);
    std::int64_t difference = static_cast<std::int64_t>(*target) - balance;
    if (difference >= 1) {
        // A negative balance can push the difference past int: from -2000000000 to 2000000000 is
        // 4000000000, which is cut to INT_MAX.
        CurrencyManager::AddCurrency(type, ClampToInt(difference));
    } else if (-difference <= INT_MAX) {
        CurrencyManager::SpendCurrency(type, static_cast<int>(-difference));
    } else if (balance < INT_MAX) {
        // More than any balance: the largest spend is short too and offers the same shortfall handling.
        CurrencyManager::SpendCurrency(type, INT_MAX);
    }
    // With a balance of exactly INT_MAX and a target below zero no branch above runs, because that
    // balance would cover a spend of INT_MAX.
    SaveLocal();
}

// Saves before the menu scenes are loaded again. An empty or unreadable amount stops it before
// either step.
void WindowDeveloper::AddLeaguePoints() {
    InputField* field = leaguePointsInputField.Get();
    if (!field || field->GetText().empty()) return;
    std::optional<int> amount = ParseAmount(field->GetText());
    if (!amount) return;
    LeagueManager::AddLeaguePoints(*amount);
    SaveLocal();
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadMenuScenes();
}

void WindowDeveloper::MoveConveyorBeltIndex() {
    // A reference, so that the increment changes the progress itself.
    int& index = PlayerStats::instance().cupConveyorBeltIndex;
    // Stops at INT_MAX, since overflowing a signed int is undefined.
    if (index < INT_MAX) ++index;
    SaveLocal();
}

void WindowDeveloper::CupChestsAdd() {
    PlayerStats::instance().AddChestCups(1, false);
    SaveLocal();
}

void WindowDeveloper::CupChestsRemove() {
    PlayerStats::instance().AddChestCups(-1, false);
    SaveLocal();
}

void WindowDeveloper::CupChestsRestore() {
    PlayerStats& stats = PlayerStats::instance();
    // The old date trigger is removed before the new cups date is requested. The buttons need no
    // refresh here, as Update asks CanCupsBeAdded every frame.
    stats.RemoveDateTrigger(PlayerStats::GetChestCupsDateTriggerKey());
    stats.NewChestCupsDate();
    SaveLocal();
}

// --- Cars, skins, wheels and blueprints --------------------------------------------------------------------------

void WindowDeveloper::UnlockCar() {
    if (CarStats* car = SelectedCarStats()) {
        car->Unlock();
        // All three markers are refreshed, because the car's state also decides the colours of its
        // skins and wheels.
        RefreshMarkers();
    }
    SaveLocal();
}

void WindowDeveloper::UnlockAllCars() {
    for (const auto& car : PlayerStats::instance().carsStats) car->Unlock();
    RefreshMarkers();
    SaveLocal();
}

void WindowDeveloper::PurchaseCar() {
    if (CarStats* car = SelectedCarStats()) {
        car->Purchase(kPurchaseContext);
        RefreshMarkers();
    }
    SaveLocal();
}

void WindowDeveloper::PurchaseAllCars() {
    for (const auto& car : PlayerStats::instance().carsStats) car->Purchase(kPurchaseContext);
    RefreshMarkers();
    SaveLocal();
}

// Works on the progress alone and uses no list or label, so the window's refresh is left to
// UnlockAndPurchaseAll. Each car is unlocked before it is purchased, then gets its skins, wheels
// and blueprints, with one save after the last car.
void WindowDeveloper::StaticUnlockAndPurchaseAll() {
    for (const auto& car : PlayerStats::instance().carsStats) {
        car->Unlock();
        car->Purchase(kPurchaseContext);
        const CarData* data = car->GetCarData();
        // A car without catalogue data is still unlocked and purchased; only its skins, wheels and
        // parts are passed over.
        if (!data) continue;
        for (const auto& skin : data->skins) car->PurchaseSkin(skin.get());
        for (const CarWheelData* wheels : data->wheels) car->PurchaseWheels(wheels);
        for (const auto& part : car->tuningPartStats) {
            const CarTuningPartLevelPath* path = data->GetCarTuningPartLevelPathFromIdent(part->carTuningPartIdent);
            if (!path) continue;
            // Fills the part up to the most blueprints its current level asks for; the level
            // itself isn't raised here.
            part->SetCollectedBlueprints(path->MaxBlueprintsRequiredForCurrentLevel(part->level), car->carIdent);
        }
    }
    SaveLocal();
}

void WindowDeveloper::UnlockAndPurchaseAll() {
    // This has already saved, so only the display is left to bring up to date.
    StaticUnlockAndPurchaseAll();
    RefreshMarkers();
    RefreshBlueprintsLabel();
}

void WindowDeveloper::PurchaseSkin() {
    CarStats* car = SelectedCarStats();
    const CarData* data = SelectedCarData();
    std::string ident = SelectedOption(skinsDropdown.Get());
    // Needs the car in both the progress and the catalogue, as well as a selected skin. The save
    // below runs either way.
    if (car && data && !ident.empty()) {
        if (const CarSkin* skin = data->GetSkinBySkinIdent(ident, false)) {
            car->PurchaseSkin(skin);
            RefreshSkinMarker();
        }
    }
    SaveLocal();
}

void WindowDeveloper::PurchaseWheels() {
    CarStats* car = SelectedCarStats();
    const CarData* data = SelectedCarData();
    std::string ident = SelectedOption(wheelsDropdown.Get());
    if (car && data && !ident.empty()) {
        if (const CarWheelData* wheels = data->GetWheelDataByWheelIdent(ident, nullptr, false)) {
            car->PurchaseWheels(wheels);
            RefreshWheelsMarker();
        }
    }
    SaveLocal();
}

void WindowDeveloper::PurchaseAllSkins() {
    CarStats* car = SelectedCarStats();
    const CarData* data = SelectedCarData();
    // Without a selected car this returns before the save, unlike the single purchase.
    if (!car || !data) return;
    for (const auto& skin : data->skins) car->PurchaseSkin(skin.get());
    RefreshSkinMarker();
    SaveLocal();
}

void WindowDeveloper::PurchaseAllWheels() {
    CarStats* car = SelectedCarStats();
    const CarData* data = SelectedCarData();
    if (!car || !data) return;
    for (const CarWheelData* wheels : data->wheels) car->PurchaseWheels(wheels);
    RefreshWheelsMarker();
    SaveLocal();
}

void WindowDeveloper::AddBlueprint() {
    auto [part, path] = SelectedTuningPart();
    if (part) {
        // The count stops at the most the current level asks for: with a most of 10, 3 becomes 4
        // and 10 stays 10.
        int most = path->MaxBlueprintsRequiredForCurrentLevel(part->level);
        // Checked before adding one, so that a count at INT_MAX can't overflow.
        int next = part->collectedBlueprints() < INT_MAX ? part->collectedBlueprints() + 1 : INT_MAX;
        part->SetCollectedBlueprints(std::min(most, next), SelectedOption(carsDropdown.Get()));
        RefreshBlueprintsLabel();
    }
    SaveLocal();
}

void WindowDeveloper::RemoveBlueprint() {
    auto [part, path] = SelectedTuningPart();
    if (part) {
        // The count never goes below zero, so removing from 0 leaves 0.
        part->SetCollectedBlueprints(std::max(0, part->collectedBlueprints() - 1), SelectedOption(carsDropdown.Get()));
        RefreshBlueprintsLabel();
    }
    SaveLocal();
}

// --- Chests, rating, clearing --------------------------------------------------------------------------------------

void WindowDeveloper::AddChest(const char* chestIdent) {
    const InventoryData* inventory = InventoryData::instance();
    const ChestData* chest = inventory ? inventory->GetChestByIdent(chestIdent) : nullptr;
    PlayerStats::instance().AddChestToSlot(chest, HardcodedChestData::HardcodedChestID::None, false, 0);
    SaveLocal();
    // Captures nothing and looks up the shop only when it runs, so it doesn't depend on this
    // window still being there after the close.
    auto showNewChests = [] {
        ShopContext* shop = ShopContext::instance.Get();
        if (NewChestPanel* panel = shop ? shop->newChestPanel.Get() : nullptr) panel->Show();
    };
    // Inside a window shell, the panel is handed to the close call as its callback; without a
    // shell there is nothing to close, and it is shown directly.
    if (Window* shell = GetWindow()) {
        shell->Close(showNewChests, true);
    } else {
        showNewChests();
    }
}

void WindowDeveloper::RateUs() {
    if (WindowManager* windows = MenuWindows()) windows->NewWindow<WindowRateUs>();
}

// Clears the progress, the garage snapshots, the database manager's data and the preferences, then
// shows a message and arranges the reload. The flag decides whether the emptied progress is marked
// as past the tutorial.
void WindowDeveloper::ClearData(bool markTutorialComplete) {
    PlayerStats::instance().ClearData();
    RefreshMarkers();
    if (MenuManager* menu = MenuManager::instance.Get()) {
        GameObject* viewer = menu->garageCarPreviewObject();
        if (GarageCarPreview* preview = viewer ? viewer->GetComponent<GarageCarPreview>() : nullptr) {
            preview->RemoveAllSnapshots();
        }
    }
    DBManager::instance().Clear();
    PlayerPrefsHelper::ClearPrefs();
    if (markTutorialComplete) {
        // Set after all the clearing, so that none of those steps can undo it, and saved at once
        // because the first scene is loaded later.
        PlayerStats::instance().isGameTutorialComplete = true;
        SaveLocal();
    }
    if (WindowManager* windows = MenuWindows()) {
        if (WindowMessage* message = windows->NewWindow<WindowMessage>()) {
            message->Customize(kClearedTitle, kClearedMessage, WindowMessage::Level::Info);
        }
    }
    // The reload waits beside the hub, not in this window, so that closing this window first changes nothing.
    if (EventManager* hub = EventManager::Current()) {
        // Parented to the event hub, whose window-closed event it listens to. With no hub to
        // listen to, the first scene is loaded at once.
        GameObject::Create("ClearDataReload", &hub->transform()).AddComponent<ClearDataReload>();
    } else if (SceneLoader* loader = SceneLoader::instance.Get()) {
        loader->LoadFirstScene();
    }
}

// --- Rows of the open lists and the reload after clearing --------------------------------------------------------

void WindowDeveloperDropdownItem::Update() {
    WindowDeveloper* owner = window.Get();
    Text* text = label.Get();
    Image* image = background.Get();
    // A row missing its window, text or background is left as it is.
    if (!owner || !text || !image) return;
    // Asked again every frame, so an open list follows a purchase or unlock at once. The row's
    // text serves as the ident, so it must stay the plain ident. Skin and wheel rows are judged
    // for the car selected in the window.
    switch (type) {
        case Type::Car: image->color = owner->GetCarColorFromIdent(text->GetText()); break;
        case Type::Skin: image->color = owner->GetSkinColorFromIdent(text->GetText()); break;
        case Type::Wheel: image->color = owner->GetWheelsColorFromIdent(text->GetText()); break;
        case Type::Other: break;
    }
}

void ClearDataReload::Start() {
    EventManager::Subscribe(&EventManager::onWindowClosed, this, &ClearDataReload::ReloadAfterClearData);
}

void ClearDataReload::OnDestroy() {
    // Covers the case where the object is destroyed before any message window has closed, so the
    // hub keeps no handler to a dead component.
    EventManager::Unsubscribe(&EventManager::onWindowClosed, this, &ClearDataReload::ReloadAfterClearData);
}

void ClearDataReload::ReloadAfterClearData(Window* window) {
    // The event also comes for other windows, such as the developer window itself; only a message
    // window starts the reload.
    if (!window || window->windowType != WindowType::Message) return;
    // Unsubscribed before the load, so that another message window closing can't start a second
    // one.
    EventManager::Unsubscribe(&EventManager::onWindowClosed, this, &ClearDataReload::ReloadAfterClearData);
    GameObject::Destroy(gameObject());
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadFirstScene();
}

}  // namespace sv
