/*
 * Fills and switches the garage footer's buttons, fades their badges and fits the bottom of the
 * screen to its width. The footer gathers its buttons from one parent, PopulateButtons binds them
 * to a car, and ActivateContext shows those of one mode. The mask animator's callbacks drive the
 * badges: gone at once when the in animation starts, faded in when it finishes, faded out when the
 * out animation starts. The resizer works apart from this and recomputes widths and scales in each
 * LateUpdate.
 */
#include "menu/garagescreen/GarageFooter.h"

#include <algorithm>

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Display.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "menu/garage/Notification.h"
#include "menu/garagescreen/CorePartButton.h"
#include "menu/garagescreen/CustomizePanel.h"
#include "menu/garagescreen/TuningPartDescriptionPanel.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

void FadeBadge(Notification* badge, float alpha, float duration) {
    CanvasGroup* group = badge ? badge->canvasGroup.Get() : nullptr;
    if (!group) return;
    // An earlier fade has to stop first, or it would go on writing alpha over the new value.
    Tween::KillAll(*group);
    if (badge->forceHide || duration <= 0.0f) {
        group->alpha = alpha;
        return;
    }
    // The group may be destroyed before the tween ends, so each step goes through a Ref and checks
    // it.
    Ref<CanvasGroup> ref(group);
    Tween::Value(*group, group->alpha, alpha, duration, [ref](float a) {
        if (CanvasGroup* g = ref.Get()) g->alpha = a;
    }).SetRealTime();
}

// --- Tab badges ------------------------------------------------------------------------------------------------------

void GarageFooterNotification::Start() {
    SetCar(PlayerStats::instance().currentCarIdent);
    EventManager::Subscribe(&EventManager::onCarSelect, this, &GarageFooterNotification::OnCarSelect);
    EventManager::Subscribe(&EventManager::onGarageTypeChanged, this, &GarageFooterNotification::OnGarageTypeChanged);
}

void GarageFooterNotification::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCarSelect, this, &GarageFooterNotification::OnCarSelect);
    EventManager::Unsubscribe(&EventManager::onGarageTypeChanged, this, &GarageFooterNotification::OnGarageTypeChanged);
}

// Tuning uses only the first badge; customise uses the first for skins and the second for wheels.
// For another mode nothing is set.
void GarageFooterNotification::SetCar(const std::string& carIdent) {
    Notification* first = _notification.Get();
    if (_garageType == GarageType::Tuning) {
        if (first) first->SetContext(carIdent, NotificationInfo::Type::TuningPart);
    } else if (_garageType == GarageType::Customize) {
        if (first) first->SetContext(carIdent, NotificationInfo::Type::Skin);
        if (Notification* second = _notification2.Get()) second->SetContext(carIdent, NotificationInfo::Type::Wheels);
    }
}

void GarageFooterNotification::OnCarSelect(const std::string& carIdent) {
    SetCar(carIdent);
}

// A badge is held hidden while the mode it belongs to is open. The flag is stored as well as
// applied, because LateUpdate rewrites the second badge's forceHide and has to include it.
void GarageFooterNotification::OnGarageTypeChanged(GarageType type) {
    _forceHiding = type == _garageType;
    if (Notification* first = _notification.Get()) first->forceHide = _forceHiding;
    if (Notification* second = _notification2.Get()) second->forceHide = _forceHiding;
}

void GarageFooterNotification::LateUpdate() {
    Notification* second = _notification2.Get();
    if (!second) return;
    Notification* first = _notification.Get();
    // Of the skins and wheels badges at most one shows, the skins badge first.
    second->forceHide = (first && first->IsActive()) || _forceHiding;
}

void GarageFooterNotification::AlphaNotifications(float alpha, float duration) {
    FadeBadge(_notification.Get(), alpha, duration);
    FadeBadge(_notification2.Get(), alpha, duration);
}

// --- Footer ----------------------------------------------------------------------------------------------------------

void GarageFooter::Start() {
    ActivateContext(GarageType::CoreParts);
    if (GraphicMaskAnimatorInOutWrapper* wrapper = maskAnimatorInOutWrapper.Get()) {
        if (GraphicMaskAnimator* in = wrapper->inAnimator.Get()) {
            in->callbackOnStart.Subscribe(this, &GarageFooter::OnFooterInStart);
            in->callbackOnFinish.Subscribe(this, &GarageFooter::OnFooterInFinish);
        }
        if (GraphicMaskAnimator* out = wrapper->outAnimator.Get()) {
            out->callbackOnStart.Subscribe(this, &GarageFooter::OnFooterOutStart);
        }
    }
}

// Mirrors the subscriptions in Start, so an animator that outlives the footer does not call into
// it.
void GarageFooter::OnDestroy() {
    if (GraphicMaskAnimatorInOutWrapper* wrapper = maskAnimatorInOutWrapper.Get()) {
        if (GraphicMaskAnimator* in = wrapper->inAnimator.Get()) {
            in->callbackOnStart.Unsubscribe(this, &GarageFooter::OnFooterInStart);
            in->callbackOnFinish.Unsubscribe(this, &GarageFooter::OnFooterInFinish);
        }
        if (GraphicMaskAnimator* out = wrapper->outAnimator.Get()) {
            out->callbackOnStart.Unsubscribe(this, &GarageFooter::OnFooterOutStart);
        }
    }
}

void GarageFooter::OnFooterInStart(GraphicMaskAnimator* /*animator*/) {
    // A duration of zero hides the badges before the buttons are revealed; the finish handler
    // fades them back in.
    AlphaNotifications(0.0f, 0.0f);
}

void GarageFooter::OnFooterInFinish(GraphicMaskAnimator* /*animator*/) {
    AlphaShowNotifications(true);
}

void GarageFooter::OnFooterOutStart(GraphicMaskAnimator* /*animator*/) {
    AlphaHideNotifications(true);
}

// Collects the buttons in child order, which fixes the indices used for core parts and tuning
// slots. Once all three lists are filled they are kept, and children added later are not noticed;
// while any list is empty, each call scans again.
void GarageFooter::BuildButtonArrays() {
    if (!corePartButtons.empty() && !tuningPartButtons.empty() && !customizeButtons.empty()) return;
    corePartButtons.clear();
    tuningPartButtons.clear();
    customizeButtons.clear();
    Transform* parent = buttonsParent.Get();
    if (!parent) return;
    for (Transform* child : parent->Children()) {
        GameObject& go = child->gameObject();
        if (auto* core = go.GetComponent<CorePartButton>()) corePartButtons.emplace_back(core);
        if (auto* slot = go.GetComponent<TuningPartButton>()) tuningPartButtons.emplace_back(slot);
        if (auto* tab = go.GetComponent<CustomizeButton>()) customizeButtons.emplace_back(tab);
    }
}

// A core button also needs an index below _usedCorePartButtons, which PopulateButtons sets for the
// car. With 4 used out of 6, buttons 0 to 3 show in the core parts mode and 4 and 5 stay hidden.
void GarageFooter::ActivateContext(GarageType garageType) {
    BuildButtonArrays();
    for (std::size_t i = 0; i < corePartButtons.size(); ++i) {
        bool used = i < _usedCorePartButtons;
        if (CorePartButton* c = corePartButtons[i].Get())
            c->gameObject().SetActive(used && garageType == GarageType::CoreParts);
    }
    for (auto& b : tuningPartButtons) {
        if (TuningPartButton* t = b.Get()) t->gameObject().SetActive(garageType == GarageType::Tuning);
    }
    for (auto& b : customizeButtons) {
        if (CustomizeButton* c = b.Get()) c->gameObject().SetActive(garageType == GarageType::Customize);
    }
}

// Binds the buttons to the given car. It hides spare core buttons but does not activate the used
// ones; ActivateContext does that, so a refresh during another mode does not bring them up.
void GarageFooter::PopulateButtons(CarStats& stats) {
    BuildButtonArrays();
    auto parts = stats.GetCarCorePartStatsOrdered();
    _usedCorePartButtons = std::min(parts.size(), corePartButtons.size());
    for (std::size_t i = 0; i < corePartButtons.size(); ++i) {
        CorePartButton* button = corePartButtons[i].Get();
        if (!button) continue;
        // A car with fewer core parts than the footer has buttons leaves the spare ones hidden.
        bool used = i < parts.size() && parts[i];
        if (!used) {
            button->gameObject().SetActive(false);
            continue;
        }
        button->Populate(stats, parts[i]->carCorePartIdent, button->isHidingUpgradeContainer);
    }
    const CarTuningPartConfig& config = stats.GetCurrentTuningConfig();
    for (std::size_t i = 0; i < tuningPartButtons.size(); ++i) {
        TuningPartButton* slot = tuningPartButtons[i].Get();
        if (!slot) continue;
        // A config shorter than the row is padded: two idents and three slots leave the third slot
        // empty.
        slot->Populate(stats, i < config.idents.size() ? config.idents[i] : CarTuningPartConfig::EMPTY_SLOT);
    }
    for (GarageFooterNotification* badge :
         {tuningButtonFooterNotification.Get(), customizeButtonFooterNotification.Get()}) {
        if (badge) badge->SetCar(stats.carIdent);
    }
}

// Matches by address and gives the same index that PopulateButtons uses into the config's idents.
// The result is -1 for a button outside the footer, so test it before indexing.
int GarageFooter::IndexOfTuningSlot(const TuningPartButton& slot) {
    BuildButtonArrays();
    for (std::size_t i = 0; i < tuningPartButtons.size(); ++i) {
        if (tuningPartButtons[i].Get() == &slot) return int(i);
    }
    return -1;
}

void GarageFooter::AlphaHideNotifications(bool animated) {
    AlphaNotifications(0.0f, animated ? ALPHA_NOTIFICATION_DURATION : 0.0f);
}

void GarageFooter::AlphaShowNotifications(bool animated) {
    AlphaNotifications(1.0f, animated ? ALPHA_NOTIFICATION_DURATION : 0.0f);
}

// Covers the core parts, the customise tabs and the two mode buttons; badges on tuning slots are
// not touched.
void GarageFooter::AlphaNotifications(float alpha, float duration) {
    BuildButtonArrays();
    for (auto& b : corePartButtons) {
        if (CorePartButton* c = b.Get()) FadeBadge(c->notification.Get(), alpha, duration);
    }
    for (auto& b : customizeButtons) {
        if (CustomizeButton* c = b.Get()) FadeBadge(c->notification.Get(), alpha, duration);
    }
    for (GarageFooterNotification* badge :
         {tuningButtonFooterNotification.Get(), customizeButtonFooterNotification.Get()}) {
        if (badge) badge->AlphaNotifications(alpha, duration);
    }
}

// --- Widths ----------------------------------------------------------------------------------------------------------

float GarageFooterResizerOnAspectRatio::WidthForAspect(float aspect) {
    // Linear between the narrow and the wide setting, and clamped to the end widths beyond them.
    // An aspect halfway between gives t = 0.5 and the mean of both widths.
    float t = std::clamp((aspect - kNarrowAspect) / (kWideAspect - kNarrowAspect), 0.0f, 1.0f);
    return kNarrowWidth + (kWideWidth - kNarrowWidth) * t;
}

// Shrinks but never enlarges: a 1200-unit row in 900 units of room gets 0.75, a 600-unit row stays
// at 1. A width or room of zero or less also gives 1, which avoids a division by zero and a
// negative scale.
float GarageFooterResizerOnAspectRatio::RowScale(float rowWidth, float room) {
    if (rowWidth <= 0.0f || room <= 0.0f) return 1.0f;
    return std::min(1.0f, room / rowWidth);
}

void GarageFooterResizerOnAspectRatio::LateUpdate() {
    int height = Screen::Height();
    // The aspect below divides by the height.
    if (height <= 0) return;
    float w = WidthForAspect(float(Screen::Width()) / float(height));
    for (RectTransform* rect :
         {_tuningButton.Get(), _customizeButton.Get(), _playButton.Get(), _tuningConfigsShortcut.Get()}) {
        if (rect) rect->SetSizeWithCurrentAnchors(0, w);
    }
    // The middle area begins w from the left and ends w from the right, which leaves the side
    // buttons their width. The vertical offsets are read back and kept.
    for (RectTransform* rect : {_middleButtons.Get(), _middleButtonsMaskRectangle.Get()}) {
        if (!rect) continue;
        rect->SetOffsetMin({w, rect->OffsetMin().y});
        rect->SetOffsetMax({-w, rect->OffsetMax().y});
    }
    if (RectTransform* configs = _tuningConfigs.Get()) {
        configs->SetOffsetMin({w + kConfigsInset, configs->OffsetMin().y});
        // Read after the middle area's offsets are set, so the configs take a third of its new
        // width.
        if (RectTransform* middle = _middleButtons.Get())
            configs->SetSizeWithCurrentAnchors(0, middle->Size().x / 3.0f);
    }
    // The stats panel's inset is from the left edge, the plate's from the shortcut's right end (the screen's edge):
    // what is left of w once the inset and the clearance are taken is the panel's room.
    auto fit = [](RectTransform* panel, float room) {
        if (!panel) return;
        const float scale = RowScale(panel->Size().x, room - kSidePanelClearance);
        // The scale is written only when it differs, so an unchanged layout does not touch the
        // transform.
        if (panel->LocalScale().x != scale) panel->SetLocalScale({scale, scale, 1.0f});
    };
    // With w = 400 and a panel at x = 30, the room is 370 before the clearance. The plate's x is
    // negative when it sits inward, so adding -30 gives the same 370.
    if (RectTransform* stats = _statsPanel.Get()) fit(stats, w - stats->AnchoredPosition().x);
    if (RectTransform* plate = _tuningConfigsShortcutPlate.Get()) fit(plate, w + plate->AnchoredPosition().x);
    if (RectTransform* row = _buttonRow.Get()) {
        float width = 0.0f;
        int shown = 0;
        for (Transform* child : row->Children()) {
            if (!child->gameObject().ActiveSelf()) continue;
            if (auto* rect = dynamic_cast<RectTransform*>(child)) width += rect->Size().x;
            ++shown;
        }
        // There is one gap fewer than there are shown children. Four buttons of 200 with a spacing
        // of 20 need 800 + 60 = 860, so a row 645 wide is scaled to 0.75.
        if (const auto* layout = row->gameObject().GetComponent<HorizontalLayoutGroup>(); layout && shown > 1) {
            width += layout->spacing * float(shown - 1);
        }
        const float scale = RowScale(width, row->Size().x);
        if (row->LocalScale().x != scale) row->SetLocalScale({scale, scale, 1.0f});
    }
}

}  // namespace sv
