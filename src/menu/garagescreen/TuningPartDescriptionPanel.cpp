/*
 * Shows the tuning part picked in the list, offers to install or upgrade it, and draws the
 * footer's slots for installed parts. A press on a list entry arrives as an event and becomes
 * lastButton, from which each action reads its car and part. Populate then fills the texts, the
 * entry copy and the skill lines, with mask animators covering the change while touches are held.
 * Installing goes back through the list entry, and upgrading goes through a payment or a video.
 * Both components refresh themselves from events, so Start must have subscribed them first.
 */
#include "menu/garagescreen/TuningPartDescriptionPanel.h"

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextLayout.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/GarageModePanel.h"
#include "menu/garagescreen/GarageParts.h"
#include "menu/garagescreen/TuningPanel.h"
#include "menu/garagescreen/TuningPartPanelButton.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"
#include "ui/effects/UIEffects.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {
namespace {

// A reference that is not set is skipped, so the callers need no null checks of their own.
void ShowT(const Ref<Transform>& t, bool show) {
    if (Transform* x = t.Get()) x->gameObject().SetActive(show);
}

void ShowB(const Ref<ButtonCommon>& b, bool show) {
    if (ButtonCommon* x = b.Get()) x->gameObject().SetActive(show);
}

// Null when either the wrapper or its animator is missing; callers test for that and carry on
// without the animation.
GraphicMaskAnimator* In(const Ref<GraphicMaskAnimatorInOutWrapper>& w) {
    GraphicMaskAnimatorInOutWrapper* x = w.Get();
    return x ? x->inAnimator.Get() : nullptr;
}

GraphicMaskAnimator* Out(const Ref<GraphicMaskAnimatorInOutWrapper>& w) {
    GraphicMaskAnimatorInOutWrapper* x = w.Get();
    return x ? x->outAnimator.Get() : nullptr;
}

}  // namespace

// The object is switched off only after all subscriptions are in place, and _hasBeenStarted is set
// last. Until then TuningPanelOpen leaves the object alone.
void TuningPartDescriptionPanel::Start() {
    ResetToDefault();
    EventManager::Subscribe(&EventManager::onTuningPartPanelButtonChange, this,
                            &TuningPartDescriptionPanel::OnTuningPartPanelButtonPressed);
    EventManager::Subscribe(&EventManager::onCarTuningPartStatsUpgrade, this,
                            &TuningPartDescriptionPanel::OnCarTuningPartStatsUpgrade);
    EventManager::Subscribe(&EventManager::onTuningPartInstall, this, &TuningPartDescriptionPanel::OnTuningPartInstall);
    EventManager::Subscribe(&EventManager::onTuningPartUninstall, this,
                            &TuningPartDescriptionPanel::OnTuningPartUninstall);
    EventManager::Subscribe(&EventManager::onStatRowFinishUpgradeAnimation, this,
                            &TuningPartDescriptionPanel::OnStatRowFinishUpgradeAnimation);
    EventManager::Subscribe(&EventManager::onTuningPartConfigButtonChange, this,
                            &TuningPartDescriptionPanel::OnTuningPartConfigButtonChange);
    // The animators of the whole panel also drive the video button's effects: they begin once the
    // panel has fully appeared and stop as soon as it starts to leave.
    if (GraphicMaskAnimator* in = In(graphicMaskAnimatorInOutWrapper)) {
        in->callbackOnFinish.Subscribe(this, &TuningPartDescriptionPanel::InCallback);
    }
    if (GraphicMaskAnimator* out = Out(graphicMaskAnimatorInOutWrapper)) {
        out->callbackOnStart.Subscribe(this, &TuningPartDescriptionPanel::OutCallback);
    }
    gameObject().SetActive(false);
    _hasBeenStarted = true;
}

// Mirrors the EventManager subscriptions made in Start. They are registered with this object's
// pointer, so a new one there needs its counterpart here, or the event would reach a destroyed
// panel.
void TuningPartDescriptionPanel::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onTuningPartPanelButtonChange, this,
                              &TuningPartDescriptionPanel::OnTuningPartPanelButtonPressed);
    EventManager::Unsubscribe(&EventManager::onCarTuningPartStatsUpgrade, this,
                              &TuningPartDescriptionPanel::OnCarTuningPartStatsUpgrade);
    EventManager::Unsubscribe(&EventManager::onTuningPartInstall, this,
                              &TuningPartDescriptionPanel::OnTuningPartInstall);
    EventManager::Unsubscribe(&EventManager::onTuningPartUninstall, this,
                              &TuningPartDescriptionPanel::OnTuningPartUninstall);
    EventManager::Unsubscribe(&EventManager::onStatRowFinishUpgradeAnimation, this,
                              &TuningPartDescriptionPanel::OnStatRowFinishUpgradeAnimation);
    EventManager::Unsubscribe(&EventManager::onTuningPartConfigButtonChange, this,
                              &TuningPartDescriptionPanel::OnTuningPartConfigButtonChange);
}

// Null while no entry is selected. The pointer is read from the entry on each call and not kept
// here, so it follows whatever the entry's own Populate stored last.
CarStats* TuningPartDescriptionPanel::SelectedCar() const {
    TuningPartPanelButton* entry = lastButton.Get();
    return entry ? entry->carStats : nullptr;
}

// Can be null even with an entry selected, because the entry's lookup by ident may find no part.
// That is why callers test the car and the part separately.
CarTuningPartStats* TuningPartDescriptionPanel::SelectedPart() const {
    TuningPartPanelButton* entry = lastButton.Get();
    return entry ? entry->tuningPartStats : nullptr;
}

void TuningPartDescriptionPanel::TuningPanelOpen() {
    if (_hasBeenStarted) gameObject().SetActive(false);
}

// Only starts the leaving animation and does not deactivate the object itself. A panel that is not
// visible in the hierarchy has nothing to animate.
void TuningPartDescriptionPanel::TuningPanelClose() {
    if (!gameObject().ActiveInHierarchy()) return;
    if (GraphicMaskAnimator* out = Out(graphicMaskAnimatorInOutWrapper)) out->StartAnimator();
}

void TuningPartDescriptionPanel::ResetToDefault() {
    if (Label* l = preinfoLabel.Get()) l->gameObject().SetActive(true);
    ShowT(info, false);
    // Must come before lastButton is cleared: the exit event reads its car and part through
    // lastButton, so listeners still learn which part is being left.
    ExitUpgradeMode(true, false);
    lastButton = nullptr;
}

void TuningPartDescriptionPanel::OnTuningPartPanelButtonPressed(TuningPartPanelButton* entry) {
    // Ignores the panel's own copy of an entry, which must never become the selection, and a
    // repeated press on the current entry, which would replay the animation for the same content.
    if (!entry || entry->isDescription || entry == lastButton.Get()) return;
    lastButton = entry;
    // Raised after lastButton has changed, so the exit event carries the newly selected car and
    // part, not the previous ones.
    ExitUpgradeMode(false, false);
    // From here every path has to end in HoldTouches(false): directly when an animator is missing,
    // otherwise through OnReleaseTouches when the last animation finishes.
    HoldTouches(true);
    GraphicMaskAnimator* refreshOut = Out(refreshGraphicMaskAnimatorInOutWrapper);
    // A panel already on screen keeps its frame and swaps only its content: the refresh animator
    // hides the old part, and OnRefreshOut fills in the new one. Without that animator the code
    // falls through to the full entry animation.
    if (gameObject().ActiveSelf() && refreshOut) {
        refreshOut->callbackOnFinish.Subscribe(this, &TuningPartDescriptionPanel::OnRefreshOut);
        refreshOut->StartAnimator();
        return;
    }
    // Filled before activation, so the panel does not appear with the previous part's content.
    Populate(false);
    gameObject().SetActive(true);
    GraphicMaskAnimator* in = In(graphicMaskAnimatorInOutWrapper);
    if (!in) {
        HoldTouches(false);
        return;
    }
    // Subscribed before the start, so that the finish which releases the touches cannot be missed.
    in->callbackOnFinish.Subscribe(this, &TuningPartDescriptionPanel::OnReleaseTouches);
    in->StartAnimator();
}

// Second half of the content swap, run while the old content is masked. It removes itself from the
// callback first, since each swap subscribes again and a leftover subscription would populate more
// than once.
void TuningPartDescriptionPanel::OnRefreshOut(GraphicMaskAnimator* animator) {
    if (animator) animator->callbackOnFinish.Unsubscribe(this, &TuningPartDescriptionPanel::OnRefreshOut);
    Populate(false);
    GraphicMaskAnimator* in = In(refreshGraphicMaskAnimatorInOutWrapper);
    if (!in) {
        HoldTouches(false);
        return;
    }
    in->callbackOnFinish.Subscribe(this, &TuningPartDescriptionPanel::OnReleaseTouches);
    in->StartAnimator();
}

// Serves both the entry and the refresh animation, and unsubscribes from whichever animator has
// just finished.
void TuningPartDescriptionPanel::OnReleaseTouches(GraphicMaskAnimator* animator) {
    if (animator) animator->callbackOnFinish.Unsubscribe(this, &TuningPartDescriptionPanel::OnReleaseTouches);
    HoldTouches(false);
}

void TuningPartDescriptionPanel::Populate(bool isFromUpgrade) {
    TuningPartPanelButton* entry = lastButton.Get();
    CarStats* car = SelectedCar();
    CarTuningPartStats* part = SelectedPart();
    // Everything is checked before the first change, so an incomplete entry leaves the panel's
    // content as it was.
    if (!entry || !car || !part || !entry->tuningPartData || !entry->tuningPartLevelPath) return;
    if (Label* l = preinfoLabel.Get()) l->gameObject().SetActive(false);
    ShowT(info, true);
    const std::string& key = entry->tuningPartData->keyName;
    if (Label* l = title.Get()) l->SetText(LocalizationUtil::Get(key));
    // Both texts come from one key: a keyName of "turbo" looks up "turbo" for the title and
    // "turboDescription" for the text below it.
    if (Label* l = descriptionLabel.Get()) l->SetText(LocalizationUtil::Get(key + "Description"));
    if (TuningPartPanelButton* copy = _tuningPart.Get()) {
        if (ButtonCommon* common = copy->gameObject().GetComponent<ButtonCommon>()) common->SetInteractable(false);
        // Has to be set before the copy is populated, because the entry's Populate uses it to
        // leave out the darkener on a locked part.
        copy->isDescription = true;
        copy->Populate(*car, part->carTuningPartIdent);
        // Called directly, not raised as an event, so no list entry is deselected. As a
        // description the copy stays unmarked, but the call still clears the part's notification.
        copy->OnTuningPartPanelButtonChange(copy);
    }
    RecalculateActiveObjectsOnNonUpgradeMode(false, isFromUpgrade);
    Transform* layout = descriptionAndSkillsLayout.Get();
    Label* templ = labelTemplate.Get();
    Label* description = descriptionLabel.Get();
    if (layout && templ) {
        // The description stays, also when the layout holds it inside a wrapper of its own.
        for (Transform* child : layout->Children()) {
            if (!description || !description->transform().IsChildOf(*child)) GameObject::Destroy(child->gameObject());
        }
        const InventoryData* inventory = InventoryData::instance();
        const auto& levels = entry->tuningPartLevelPath->levels;
        // Levels count from 0 and index the path directly: with five levels, 0 to 4 give lines,
        // while -1 or 5 gives none.
        if (part->level >= 0 && std::size_t(part->level) < levels.size() && inventory) {
            for (const CarSkillValue& value : levels[std::size_t(part->level)].carSkillValues) {
                const CarSkillData* skill = inventory->GetCarSkillByType(value.skillType);
                if (!skill) continue;
                // A gain that rounds to nothing on screen adds nothing the player can see: it gets no line.
                const int gain = skill->GetUIFormattedValue(float(value.quantity));
                if (gain == 0) continue;
                GameObject& line = GameObject::Instantiate(templ->gameObject(), layout);
                line.SetActive(true);
                Label* label = line.GetComponent<Label>();
                if (!label) continue;
                label->SetFontSize(kSkillLineSize);
                label->SetAutoSize(true);
                label->SetWrapping(false);
                label->SetHorizontalAlignment(HorizontalAlignment::Left);
                // A gain of 12 gives the translated skill name followed by " +12", with only the
                // number part in the base colour.
                label->SetText(
                    LocalizationUtil::Get(skill->keyName) +
                    RichText::Create(" +" + std::to_string(gain)).SetColor(GarageParts::BaseColor()).ToString());
            }
        }
    }
    // Asks the selected configuration, as the same part can be installed in one configuration and
    // not in another.
    SetInstallButtonText(car->GetCurrentTuningConfig().IsCarTuningPartInstalled(*part));
}

// The last level is ruled out before the blueprint need is looked up. With 20 blueprints needed,
// 19 fail and 20 pass. The currency price plays no part here.
bool TuningPartDescriptionPanel::CanUpgradeHere(CarStats& car, CarTuningPartStats& part) {
    const CarTuningPartLevelPath* path = part.GetPath(car);
    if (!path || path->IsMaxLevel(part.level)) return false;
    return part.collectedBlueprints() >= path->GetRequiredBlueprintsForCurrentLevel(part.level);
}

// Chooses the visible buttons. A reset, a missing selection or a locked part hides them all; an
// unlocked part can always be equipped, and upgrade controls are added only when CanUpgradeHere
// agrees.
void TuningPartDescriptionPanel::RecalculateActiveObjectsOnNonUpgradeMode(bool resetToDefault, bool isFromUpgrade) {
    CarStats* car = SelectedCar();
    CarTuningPartStats* part = SelectedPart();
    if (resetToDefault || !car || !part || !part->IsUnlocked()) {
        ShowB(preupgradeButton, false);
        ShowT(upgradeButtonsLayout, false);
        ShowB(equipButton, false);
        return;
    }
    ShowB(equipButton, true);
    if (!CanUpgradeHere(*car, *part)) {
        ShowB(preupgradeButton, false);
        ShowT(upgradeButtonsLayout, false);
        return;
    }
    bool offered = GarageVideos::IsVideoRequestAvailable(GarageVideos::UPGRADE_TUNING_PART);
    // With a video on offer, level 4 still qualifies and level 5 does not. The result is kept,
    // because OnStatRowFinishUpgradeAnimation uses it later to decide whether to enter upgrade
    // mode by itself.
    _availableAds = offered && part->level < kVideoLevelLimit;
    ShowB(preupgradeButton, _availableAds);
    ShowT(videoButton, _availableAds);
    ShowT(upgradeButtonsLayout, !_availableAds);
    // Without a video there is nothing to choose between, so the price is shown at once. After an
    // upgrade this waits for the stat rows to finish animating.
    if (!_availableAds && !isFromUpgrade) EnterUpgradeMode();
}

// Replaces the pre-upgrade button with the price controls and tells listeners which part is
// concerned. The event is raised even without a path, so its car and part can be null.
void TuningPartDescriptionPanel::EnterUpgradeMode() {
    CarStats* car = SelectedCar();
    CarTuningPartStats* part = SelectedPart();
    const CarTuningPartLevelPath* path = car && part ? part->GetPath(*car) : nullptr;
    ShowB(preupgradeButton, false);
    if (ButtonCommon* button = upgradeButton.Get(); button && path) {
        button->SetCurrencyValue(path->GetPriceForCurrentLevel(part->level));
    }
    ShowT(upgradeButtonsLayout, true);
    EventManager::Raise(&EventManager::onTuningPartEnterUpgradeMode, car, part);
}

// Without resetToDefault this only raises the event and leaves the buttons as they are; the
// Populate that follows sets them for the new part.
void TuningPartDescriptionPanel::ExitUpgradeMode(bool resetToDefault, bool isFromUpgrade) {
    if (resetToDefault) RecalculateActiveObjectsOnNonUpgradeMode(true, isFromUpgrade);
    EventManager::Raise(&EventManager::onTuningPartExitUpgradeMode, SelectedCar(), SelectedPart());
}

void TuningPartDescriptionPanel::OnPreupgradeButtonPressed() {
    EnterUpgradeMode();
}

void TuningPartDescriptionPanel::OnUpgradeButtonPressed() {
    CarStats* car = SelectedCar();
    CarTuningPartStats* part = SelectedPart();
    const CarTuningPartLevelPath* path = car && part ? part->GetPath(*car) : nullptr;
    // Checked again at the press, since the buttons show the state of the last refresh and the
    // part may have changed since.
    if (!path || !CanUpgradeHere(*car, *part)) return;
    std::string carIdent = car->carIdent;
    std::string partIdent = part->carTuningPartIdent;
    // The callback captures idents by value and looks the car and part up again, so it holds no
    // pointer across the payment. The upgrade goes to the part that was paid for, even if another
    // has been selected by then.
    CurrencyManager::SpendCurrency(path->GetPriceForCurrentLevel(part->level), [carIdent, partIdent](bool paid) {
        if (!paid) return;
        CarStats* c = PlayerStats::instance().GetCarStatsByIdent(carIdent);
        CarTuningPartStats* p = c ? c->GetCarTuningPartStatsWithIdent(partIdent) : nullptr;
        if (!p) return;
        PlayGarageSound(GarageSound::Upgrade);
        p->Upgrade(*c, false);
    });
}

void TuningPartDescriptionPanel::OnVideoButtonPressed() {
    // The callback holds a Ref, not the bare pointer, so a panel that is gone when the video ends
    // is noticed and nothing is upgraded.
    Ref<TuningPartDescriptionPanel> self(this);
    GarageVideos::RequestAndPlayVideo(true, GarageVideos::UPGRADE_TUNING_PART, [self](bool watched) {
        TuningPartDescriptionPanel* panel = self.Get();
        if (!watched || !panel) return;
        CarStats* car = panel->SelectedCar();
        CarTuningPartStats* part = panel->SelectedPart();
        if (!car || !part) return;
        PlayGarageSound(GarageSound::Upgrade);
        part->Upgrade(*car, true);
    });
}

// Presses the matching list entry instead of changing the configuration here, so the install rules
// live in one place. That entry is normally the active one, so the press installs or uninstalls
// the part.
void TuningPartDescriptionPanel::OnEquipButtonPressed() {
    TuningPanel* panel = _tuningPanel.Get();
    TuningPartsPanel* list = panel ? panel->tuningPartsPanel.Get() : nullptr;
    CarTuningPartStats* part = SelectedPart();
    if (list && part) list->ProgrammaticallyButtonPressed(part->carTuningPartIdent);
}

// The label names what the next press will do, not the present state: an installed part shows the
// uninstall text.
void TuningPartDescriptionPanel::SetInstallButtonText(bool partIsInstalled) {
    if (ButtonCommon* button = equipButton.Get()) {
        button->SetText(LocalizationUtil::Get(partIsInstalled ? "garage.uninstall" : "garage.install"));
    }
}

// Leaves upgrade mode, then rebuilds the panel for the new level. Passing true keeps Populate from
// entering upgrade mode again while the stat rows still animate.
void TuningPartDescriptionPanel::OnCarTuningPartStatsUpgrade(const CarTuningPartStatsUpgrade& /*upgrade*/,
                                                             const std::vector<CarSkillValue>& /*skills*/) {
    EventManager::Raise(&EventManager::onTuningPartExitUpgradeMode, SelectedCar(), SelectedPart());
    Populate(true);
}

// Completes what Populate(true) held back: if the new level can be upgraded too and no video is on
// offer, the next price appears now.
void TuningPartDescriptionPanel::OnStatRowFinishUpgradeAnimation() {
    CarStats* car = SelectedCar();
    CarTuningPartStats* part = SelectedPart();
    if (!car || !part || _availableAds || !CanUpgradeHere(*car, *part)) return;
    EnterUpgradeMode();
}

void TuningPartDescriptionPanel::OnTuningPartInstall(CarStats* /*car*/, CarTuningPartStats* /*part*/, int /*slot*/) {
    SetInstallButtonText(true);
}

void TuningPartDescriptionPanel::OnTuningPartUninstall(CarStats* /*car*/, CarTuningPartStats* /*part*/, int /*slot*/) {
    SetInstallButtonText(false);
}

// The selected part stays the same, but the new configuration may or may not hold it, so only the
// button's text is worked out again.
void TuningPartDescriptionPanel::OnTuningPartConfigButtonChange(TuningPartConfigButton* /*button*/) {
    CarStats* car = SelectedCar();
    CarTuningPartStats* part = SelectedPart();
    if (car && part) SetInstallButtonText(car->GetCurrentTuningConfig().IsCarTuningPartInstalled(*part));
}

void TuningPartDescriptionPanel::InCallback(GraphicMaskAnimator* /*animator*/) {
    if (UIEffects* effects = videoButtonEffects.Get()) effects->Animate();
}

void TuningPartDescriptionPanel::OutCallback(GraphicMaskAnimator* /*animator*/) {
    if (UIEffects* effects = videoButtonEffects.Get()) effects->StopShineRepeat();
}

// --- Footer slots ----------------------------------------------------------------------------------------------------

void TuningPartButton::Start() {
    // Applies the initial type, so that the three state objects agree with _type even if Populate
    // has not been called yet.
    ParametersUpdated();
    EventManager::Subscribe(&EventManager::onTuningPartInstall, this, &TuningPartButton::OnTuningPartInstall);
    EventManager::Subscribe(&EventManager::onTuningPartUninstall, this, &TuningPartButton::OnTuningPartUninstall);
}

void TuningPartButton::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onTuningPartInstall, this, &TuningPartButton::OnTuningPartInstall);
    EventManager::Unsubscribe(&EventManager::onTuningPartUninstall, this, &TuningPartButton::OnTuningPartUninstall);
}

void TuningPartButton::SetType(Type type) {
    _type = type;
    ParametersUpdated();
}

// Keeps exactly one of the three state objects visible; anything that changes _type must call
// this, as SetType does.
void TuningPartButton::ParametersUpdated() {
    ShowT(locked, _type == Type::Locked);
    ShowT(empty, _type == Type::Empty);
    ShowT(installed, _type == Type::Installed);
}

// An empty ident means a free slot, and the stored part is dropped so that a press cannot reach
// the part shown before.
void TuningPartButton::Populate(CarStats& stats, const std::string& ident) {
    if (ident.empty()) {
        SetType(Type::Empty);
        installedPart = nullptr;
        return;
    }
    SetType(Type::Installed);
    installedPart = stats.GetCarTuningPartStatsWithIdent(ident);
    const CarTuningPartLevelPath* path = installedPart ? installedPart->GetPath(stats) : nullptr;
    if (Transform* parent = partPictureParent.Get()) GarageParts::PlacePicture(ident, *parent);
    // Without a level path there is no level count or name to show, so only the picture has been
    // placed.
    if (!path) return;
    if (Label* l = levelLabel.Get())
        l->SetText(GarageParts::SlotLevelText(installedPart->level, int(path->levels.size())));
    if (Label* l = title.Get(); l && path->carTuningPartData) {
        l->SetText(LocalizationUtil::Get(path->carTuningPartData->keyName));
    }
}

void TuningPartButton::OnTuningPartInstall(CarStats* car, CarTuningPartStats* part, int slot) {
    GarageFooter* footer = garageFooter.Get();
    // Every slot button hears each install, and the footer tells it which index it has. For slot
    // 1, only the button with index 1 repopulates.
    if (!car || !part || !footer || footer->IndexOfTuningSlot(*this) != slot) return;
    Populate(*car, part->carTuningPartIdent);
}

void TuningPartButton::OnTuningPartUninstall(CarStats* car, CarTuningPartStats* /*part*/, int slot) {
    GarageFooter* footer = garageFooter.Get();
    if (!car || !footer || footer->IndexOfTuningSlot(*this) != slot) return;
    Populate(*car, CarTuningPartConfig::EMPTY_SLOT);
}

void TuningPartButton::OnButtonPressed() {
    // Only a filled slot reacts. The press goes to the part's list entry, so the first one selects
    // the part and another, once it is active, uninstalls it.
    if (_type != Type::Installed || !installedPart) return;
    TuningPanel* panel = tuningPanel.Get();
    TuningPartsPanel* list = panel ? panel->tuningPartsPanel.Get() : nullptr;
    if (list) list->ProgrammaticallyButtonPressed(installedPart->carTuningPartIdent);
}

}  // namespace sv
