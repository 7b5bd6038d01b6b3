/*
 * Draws the entries of a car's tuning part list and handles presses on them. The first press
 * selects an entry by raising an event that all entries hear; a press on the active entry installs
 * or uninstalls its part in the selected configuration. Changes come back as events, which entries
 * match by part ident to update themselves. Populate must run before an entry can do more than be
 * selected, as it sets the pointers the other methods test. The list builds its entries from one
 * template, sorted by the catalogue's order.
 */
#include "menu/garagescreen/TuningPartPanelButton.h"

#include <algorithm>

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/garagescreen/GarageParts.h"
#include "menu/garagescreen/Notification.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"

namespace sv {
namespace {

// Tint of the level labels on the active entry; the others use white, which leaves the label's
// look unchanged.
constexpr glm::vec4 kSelectedLevelColor{0.5f, 0.5f, 0.5f, 1.0f};

void ShowImage(const Ref<Image>& image, bool show) {
    if (Image* i = image.Get()) i->gameObject().SetActive(show);
}

}  // namespace

void TuningPartPanelButton::Start() {
    EventManager::Subscribe(&EventManager::onTuningPartPanelButtonChange, this,
                            &TuningPartPanelButton::OnTuningPartPanelButtonChange);
    EventManager::Subscribe(&EventManager::onTuningPartInstall, this, &TuningPartPanelButton::OnTuningPartInstall);
    EventManager::Subscribe(&EventManager::onTuningPartUninstall, this, &TuningPartPanelButton::OnTuningPartUninstall);
    EventManager::Subscribe(&EventManager::onCarTuningPartStatsUpgrade, this,
                            &TuningPartPanelButton::OnCarTuningPartStatsUpgrade);
    EventManager::Subscribe(&EventManager::onTuningPartConfigButtonChange, this,
                            &TuningPartPanelButton::OnTuningPartConfigButtonChange);
}

void TuningPartPanelButton::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onTuningPartPanelButtonChange, this,
                              &TuningPartPanelButton::OnTuningPartPanelButtonChange);
    EventManager::Unsubscribe(&EventManager::onTuningPartInstall, this, &TuningPartPanelButton::OnTuningPartInstall);
    EventManager::Unsubscribe(&EventManager::onTuningPartUninstall, this,
                              &TuningPartPanelButton::OnTuningPartUninstall);
    EventManager::Unsubscribe(&EventManager::onCarTuningPartStatsUpgrade, this,
                              &TuningPartPanelButton::OnCarTuningPartStatsUpgrade);
    EventManager::Unsubscribe(&EventManager::onTuningPartConfigButtonChange, this,
                              &TuningPartPanelButton::OnTuningPartConfigButtonChange);
}

// False until Populate has found both the car and the part, so an unfilled entry shows no
// installed mark.
bool TuningPartPanelButton::IsInstalledInSelectedConfig() const {
    return carStats && tuningPartStats && carStats->GetCurrentTuningConfig().IsCarTuningPartInstalled(*tuningPartStats);
}

void TuningPartPanelButton::ShowInstalled(bool show) {
    if (RectTransform* mark = installed.Get()) mark->gameObject().SetActive(show);
}

// Stores plain pointers into the car's stats and the catalogue without owning them, then draws
// from them. It is also the refresh after an upgrade, so it must be repeatable on the same entry.
void TuningPartPanelButton::Populate(CarStats& stats, const std::string& ident) {
    carStats = &stats;
    tuningPartStats = stats.GetCarTuningPartStatsWithIdent(ident);
    const CarData* data = stats.GetCarData();
    tuningPartLevelPath = data ? data->GetCarTuningPartLevelPathFromIdent(ident) : nullptr;
    tuningPartData = tuningPartLevelPath ? tuningPartLevelPath->carTuningPartData : nullptr;
    const InventoryData* inventory = InventoryData::instance();
    rarityData = inventory && tuningPartData ? inventory->GetRarityByType(tuningPartData->rarityType) : nullptr;
    // The pointers are set before this check, so after a failed lookup the null values stop the
    // other methods from acting on an old part.
    if (!tuningPartStats || !tuningPartLevelPath) return;
    if (RectTransform* container = partContainer.Get()) GarageParts::PlacePicture(ident, *container);
    ShowInstalled(IsInstalledInSelectedConfig());
    // White stands in when the rarity is unknown, which keeps the edge and text visible.
    glm::vec4 rarityColor = rarityData ? rarityData->color : glm::vec4(1.0f);
    int collected = tuningPartStats->collectedBlueprints();
    int required = tuningPartLevelPath->GetRequiredBlueprintsForCurrentLevel(tuningPartStats->level);
    if (Label* label = blueprints.Get()) {
        // With 12 of 20 blueprints this reads "12 / 20": the collected count gets its own size,
        // the rest takes the rarity colour.
        label->SetText(RichText::Create(std::to_string(collected))
                           .SetSize(kBlueprintsCountSize, RichText::SizeFormat::Percentage)
                           .ToString() +
                       RichText::Create(" / " + std::to_string(required)).SetColor(rarityColor).ToString());
    }
    bool unlocked = tuningPartStats->IsUnlocked();
    if (Label* l = level.Get()) l->gameObject().SetActive(unlocked);
    if (Label* l = levelNumber.Get()) {
        l->gameObject().SetActive(unlocked);
        // Levels are stored from 0 and shown from 1, so level 0 reads "1".
        l->SetText(std::to_string(tuningPartStats->level + 1));
    }
    if (Label* l = title.Get(); l && tuningPartData) l->SetText(LocalizationUtil::Get(tuningPartData->keyName));
    if (Image* edge = rarityEdge.Get()) edge->SetColor(rarityColor);
    ShowImage(locked, !unlocked);
    // The description copy of a locked part keeps its lock but is not darkened.
    ShowImage(darkener, !unlocked && !isDescription);
    if (Notification* badge = notification.Get()) {
        // Car ident, type and part ident together name the notification; the selection handler
        // clears it with the same three values.
        badge->SetContext(stats.carIdent, NotificationInfo::Type::TuningPart, ident);
    }
}

// Runs on every entry for each selection, so one call marks the new entry and unmarks the old. A
// description copy never becomes active, and a null argument deselects.
void TuningPartPanelButton::OnTuningPartPanelButtonChange(TuningPartPanelButton* selected) {
    bool isSelected = selected == this;
    isActiveButton = isSelected && !isDescription;
    if (ButtonCommon* common = gameObject().GetComponent<ButtonCommon>()) common->SetMarkAsSelected(isActiveButton);
    glm::vec4 color = isActiveButton ? kSelectedLevelColor : glm::vec4(1.0f);
    for (Label* l : {level.Get(), levelNumber.Get()}) {
        if (l) l->SetColor(color);
    }
    // Selecting a part counts as having seen it, so its notification goes away. This tests
    // isSelected, not isActiveButton, and so holds for the description copy too.
    if (isSelected && carStats && tuningPartStats) {
        Notification::Clear(NotificationInfo::Type::TuningPart, carStats->carIdent,
                            tuningPartStats->carTuningPartIdent);
    }
}

void TuningPartPanelButton::OnButtonPressed() {
    // The flag is not set here but by the handler of the raised event, so this press only selects
    // and the next one acts.
    if (!isActiveButton) {
        EventManager::Raise(&EventManager::onTuningPartPanelButtonChange, this);
        return;
    }
    if (!carStats || !tuningPartStats) return;
    // Taken by reference, so the change lands in the car's own configuration. The installed mark
    // is not touched here; it follows the install and uninstall events.
    CarTuningPartConfig& config = carStats->GetCurrentTuningConfig();
    if (config.IsCarTuningPartInstalled(*tuningPartStats)) {
        PlayGarageSound(GarageSound::Uninstall);
        config.UninstallTuningPart(*carStats, *tuningPartStats);
    } else if (config.CanInstallCarTuningPart(*tuningPartStats)) {
        PlayGarageSound(GarageSound::Install);
        config.InstallCarTuningPart(*carStats, *tuningPartStats);
    } else {
        Log::Info("Another tuning part must be uninstalled first (or tuningPart is not unlocked)");
    }
}

void TuningPartPanelButton::OnTuningPartInstall(CarStats* /*car*/, CarTuningPartStats* part, int /*slot*/) {
    // Compares idents, not pointers or entries, so the list entry and the description copy of the
    // same part both update.
    if (part && tuningPartStats && part->carTuningPartIdent == tuningPartStats->carTuningPartIdent) ShowInstalled(true);
}

void TuningPartPanelButton::OnTuningPartUninstall(CarStats* /*car*/, CarTuningPartStats* part, int /*slot*/) {
    if (part && tuningPartStats && part->carTuningPartIdent == tuningPartStats->carTuningPartIdent)
        ShowInstalled(false);
}

void TuningPartPanelButton::OnCarTuningPartStatsUpgrade(const CarTuningPartStatsUpgrade& upgrade,
                                                        const std::vector<CarSkillValue>& /*skills*/) {
    CarTuningPartStats* part = upgrade.carTuningPartStats;
    if (!part || !tuningPartStats || !carStats || part->carTuningPartIdent != tuningPartStats->carTuningPartIdent) {
        return;
    }
    // An upgrade changes the level and the blueprint counts together, so the whole entry is
    // redrawn.
    Populate(*carStats, part->carTuningPartIdent);
}

void TuningPartPanelButton::OnTuningPartConfigButtonChange(TuningPartConfigButton* /*button*/) {
    ShowInstalled(IsInstalledInSelectedConfig());
}

// --- The list --------------------------------------------------------------------------------------------------------

void TuningPartsPanel::PopulateButtons(CarStats& carStats) {
    TuningPartPanelButton* templ = _buttonTemplate.Get();
    const InventoryData* inventory = InventoryData::instance();
    const CarData* data = inventory ? inventory->GetCarByIdent(carStats.carIdent) : nullptr;
    if (!templ || !data) return;
    // Cleared only after the template and car data are known to exist; otherwise the former list
    // stays.
    buttons.clear();
    Transform* parent = templ->transform().Parent();
    if (parent) {
        for (Transform* child : parent->Children()) {
            // Removes the copies of an earlier call. Any child of this parent other than the
            // template is destroyed, so nothing else may be placed there.
            if (child != &templ->transform()) GameObject::Destroy(child->gameObject());
        }
    }
    std::vector<const CarTuningPartLevelPath*> parts;
    for (const CarTuningPartLevelPath& path : data->tuningParts) {
        // Paths without part data are left out here, because the sort and the final loop read that
        // data unchecked.
        if (path.carTuningPartData) parts.push_back(&path);
    }
    // A stable sort keeps parts with equal order in catalogue sequence: orders 2, 1, 1 give the
    // two 1s as listed, then the 2.
    std::stable_sort(parts.begin(), parts.end(), [](const auto* a, const auto* b) {
        return a->carTuningPartData->order < b->carTuningPartData->order;
    });
    if (parts.empty()) {
        templ->gameObject().SetActive(false);
        return;
    }
    // Undoes the hiding done for a car without parts, before copies are made from the template.
    templ->gameObject().SetActive(true);
    buttons.emplace_back(templ);
    // The template itself serves as the first entry, so five parts need four copies, and
    // buttons[i] lines up with parts[i].
    for (std::size_t i = 1; i < parts.size(); ++i) {
        GameObject& copy = GameObject::Instantiate(templ->gameObject(), parent);
        buttons.emplace_back(copy.GetComponent<TuningPartPanelButton>());
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (TuningPartPanelButton* b = buttons[i].Get()) b->Populate(carStats, parts[i]->carTuningPartData->ident);
    }
}

// Acts as a real press: an inactive entry gets selected, the active one is installed or
// uninstalled. An ident not in the list does nothing.
void TuningPartsPanel::ProgrammaticallyButtonPressed(const std::string& ident) {
    for (const auto& ref : buttons) {
        TuningPartPanelButton* b = ref.Get();
        if (b && b->tuningPartStats && b->tuningPartStats->carTuningPartIdent == ident) b->OnButtonPressed();
    }
}

// Null matches no entry, so all are deselected. The handler is called directly, without an event,
// so other listeners are not told.
void TuningPartsPanel::ResetToDefault() {
    for (const auto& ref : buttons) {
        if (TuningPartPanelButton* b = ref.Get()) b->OnTuningPartPanelButtonChange(nullptr);
    }
}

}  // namespace sv
