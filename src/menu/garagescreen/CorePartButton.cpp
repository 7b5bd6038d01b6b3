/*
 * Runs one core part's button in the garage, which works in two presses: the first selects it, the
 * next buys a level. Populate ties the button to a car and a part and fills both of its faces.
 * Selection travels as an event that the subscribed buttons receive, so the chosen one opens while
 * the others close. Money and video upgrades both end in a callback that looks the part up again,
 * and the upgrade event then refills the button.
 */
#include "menu/garagescreen/CorePartButton.h"

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/garage/Notification.h"
#include "menu/garagescreen/GarageParts.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {
namespace {

// An empty reference is skipped, so a button may leave out any of its optional pieces.
void Show(const Ref<RectTransform>& rect, bool show) {
    if (RectTransform* r = rect.Get()) r->gameObject().SetActive(show);
}

}  // namespace

ButtonCommon* CorePartButton::Common() const {
    return gameObject().GetComponent<ButtonCommon>();
}

void CorePartButton::Start() {
    // The subscriptions last from Start to OnDestroy and do not follow the button being enabled or
    // disabled.
    EventManager::Subscribe(&EventManager::onCarCorePartButtonChange, this, &CorePartButton::OnCarCorePartButtonChange);
    EventManager::Subscribe(&EventManager::onCarCorePartStatsUpgrade, this, &CorePartButton::OnCarCorePartStatsUpgrade);
}

void CorePartButton::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCarCorePartButtonChange, this,
                              &CorePartButton::OnCarCorePartButtonChange);
    EventManager::Unsubscribe(&EventManager::onCarCorePartStatsUpgrade, this,
                              &CorePartButton::OnCarCorePartStatsUpgrade);
}

void CorePartButton::Populate(CarStats& carStats, const std::string& partIdent, bool hideUpgradeContainer) {
    if (Notification* badge = notification.Get()) badge->SetUpgradeCorePartContext(carStats.carIdent, partIdent);
    // A plain pointer that the button does not own: the car's state must outlive the button or be
    // replaced by another Populate. It is stored before the checks below, so it changes even when
    // they end the call and leave the old texts in place.
    stats = &carStats;
    ident = partIdent;
    isHidingUpgradeContainer = hideUpgradeContainer;
    CarCorePartStats* part = carStats.GetCarCorePartStatsWithIdent(partIdent);
    const CarCorePartLevelPath* path = part ? part->GetPath(carStats) : nullptr;
    if (!part || !path || path->levels.empty()) return;
    std::string name = path->carCorePartData ? LocalizationUtil::Get(path->carCorePartData->keyName) : partIdent;
    for (Label* title : {unselectedTitle.Get(), upgradeTitle.Get()}) {
        if (title) title->SetText(name);
    }
    std::string picture = path->carCorePartData ? path->carCorePartData->uiPrefab : std::string();
    for (RectTransform* root : {unselectedPartIconRoot.Get(), upgradePartIconRoot.Get()}) {
        if (root) GarageParts::PlacePicture(picture, *root);
    }
    int count = int(path->levels.size());
    if (Label* label = unselectedLevelLabel.Get()) label->SetText(GarageParts::LevelText(part->level, count, false));
    if (Label* label = upgradeLevelLabel.Get()) label->SetText(GarageParts::LevelText(part->level, count, true));
    bool atMax = path->IsMaxLevel(part->level);
    if (Label* price = upgradePrice.Get(); price && !atMax) {
        // The entry at the current level holds the price of the next step: at level 2 it is
        // levels[2], the same entry that OnButtonPressed charges. The test for the last level must
        // come first, because there is no next step to price there.
        price->SetText(path->levels[std::size_t(part->level)].price.AsText(CurrencyFormat::Spaced, glm::vec4(1.0f)));
    }
    Show(upgradePriceContainer, !atMax);
    Show(upgradeMaxContainer, atMax);
    Show(videoButton, isActiveButton && CanUpgradeByVideo());
    // True closes the container, but false does not open it; opening is left to the selection
    // event.
    if (hideUpgradeContainer) Show(upgradeContainer, false);
}

bool CorePartButton::CanUpgradeByVideo() const {
    if (!stats) return false;
    CarCorePartStats* part = stats->GetCarCorePartStatsWithIdent(ident);
    // Two limits apply: the end of the part's own path, and kVideoLevelLimit, from which level on
    // only currency counts even if the path continues.
    if (!part || part->IsMaxLevel(*stats) || part->level >= kVideoLevelLimit) return false;
    return GarageVideos::IsVideoRequestAvailable(GarageVideos::UPGRADE_CORE_PART);
}

void CorePartButton::OnButtonPressed() {
    // The resting position is read once, before this class has ever moved the face. Read after a
    // rise, it would include that rise: were the rise 20, a face resting at 0 would be recorded at
    // 20 and next be placed at 40.
    if (RectTransform* face = upgradeContainer.Get(); face && !_upgradeContainerLocalPositionInitialized) {
        _upgradeContainerLocalPosition = face->LocalPosition();
        _upgradeContainerLocalPositionInitialized = true;
    }
    // The first press spends nothing. It announces this button, and the handler of that event sets
    // isActiveButton, so the following press gets past this check.
    if (!isActiveButton) {
        EventManager::Raise(&EventManager::onCarCorePartButtonChange, this);
        return;
    }
    if (!stats) return;
    CarCorePartStats* part = stats->GetCarCorePartStatsWithIdent(ident);
    const CarCorePartLevelPath* path = part ? part->GetPath(*stats) : nullptr;
    if (!part || !path || path->IsMaxLevel(part->level)) return;
    // The answer may come later, from a shortfall window; it upgrades the part recorded now.
    std::string carIdent = stats->carIdent;
    std::string partIdent = ident;
    CurrencyManager::SpendCurrency(path->levels[std::size_t(part->level)].price, [carIdent, partIdent](bool paid) {
        if (!paid) return;
        // The car and the part are found again by ident, since the stored pointers may no longer
        // be valid, or may belong to another part, when the answer comes.
        CarStats* car = PlayerStats::instance().GetCarStatsByIdent(carIdent);
        CarCorePartStats* p = car ? car->GetCarCorePartStatsWithIdent(partIdent) : nullptr;
        if (!p) return;
        PlayGarageSound(GarageSound::Upgrade);
        p->Upgrade(*car, false);
    });
}

void CorePartButton::OnVideoButtonPressed() {
    // A video is offered only when it can pay for a level: at the last level it would be watched for nothing.
    if (!CanUpgradeByVideo()) return;
    std::string carIdent = stats->carIdent;
    std::string partIdent = ident;
    GarageVideos::RequestAndPlayVideo(true, GarageVideos::UPGRADE_CORE_PART, [carIdent, partIdent](bool watched) {
        if (!watched) return;
        CarStats* car = PlayerStats::instance().GetCarStatsByIdent(carIdent);
        CarCorePartStats* p = car ? car->GetCarCorePartStatsWithIdent(partIdent) : nullptr;
        // The level is checked again because it can change while the video plays: a part one step
        // below its last level may have been upgraded with currency meanwhile.
        if (!p || p->IsMaxLevel(*car)) return;
        PlayGarageSound(GarageSound::Upgrade);
        p->Upgrade(*car, true);
    });
}

// Runs on each subscribed button, whichever was pressed. Comparing the sender with this button
// leaves at most one selected, and a null sender closes them all.
void CorePartButton::OnCarCorePartButtonChange(CorePartButton* selected) {
    bool selectedHere = selected == this;
    if (selectedHere) ChangeButtonHeightAdderBasedOnVideoAvailability();
    if (ButtonCommon* common = Common()) common->SetMarkAsSelected(selectedHere);
    Show(unselectedContainer, !selectedHere);
    Show(upgradeContainer, selectedHere);
    // From here on a press buys instead of selecting, and Populate may show the video button.
    isActiveButton = selectedHere;
    isHidingUpgradeContainer = !selectedHere;
    Show(videoButton, selectedHere && CanUpgradeByVideo());
}

void CorePartButton::OnCarCorePartStatsUpgrade(const CarCorePartStatsUpgrade& upgrade,
                                               const std::vector<CarSkillValue>& /*skills*/) {
    // Only the button of the upgraded part adjusts its height, as only its own level has moved and
    // may have reached the video limit.
    if (upgrade.carCorePartStats && upgrade.carCorePartStats->carCorePartIdent == ident) {
        ChangeButtonHeightAdderBasedOnVideoAvailability();
    }
    // Refilled after any part's upgrade, not just this one's, because the level path is looked up
    // from the state of the whole car.
    if (stats) Populate(*stats, ident, false);
}

// The button's height and the face's position follow from one answer, so that the room made for
// the video button and the raised face agree.
void CorePartButton::ChangeButtonHeightAdderBasedOnVideoAvailability() {
    bool video = CanUpgradeByVideo();
    if (ButtonCommon* common = Common()) {
        common->heightAdder = video ? kHeightWithVideo : kHeightPlain;
        common->ParametersUpdated();
    }
    RectTransform* face = upgradeContainer.Get();
    // Before the first press the resting position is unknown, so the face stays where it is and
    // only the height changes.
    if (!face || !_upgradeContainerLocalPositionInitialized) return;
    // The face's local position is in canvas units already: scaling the rise by the canvas would shrink it on
    // smaller screens until the video button covers the face's hint.
    float raise = video ? kFaceRaiseWithVideo : 0.0f;
    // Placed from the resting position, not from the current one, so repeated calls do not add up
    // and a call without a video brings the face back down.
    face->SetLocalPositionAnchored(_upgradeContainerLocalPosition + glm::vec3(0.0f, raise, 0.0f));
}

}  // namespace sv
