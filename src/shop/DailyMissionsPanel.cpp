/*
 * Fills the daily missions panel and paints its rows from the saved missions. The panel's Update
 * checks the roll trigger every frame; a roll raises an event that makes the panel rebuild its
 * rows, giving each row a mission index. A row keeps just that index and looks its mission up
 * whenever it needs it, repainting when an event names that mission. Pressing claim goes through
 * the mission, saves the progress and then shows the pending prizes.
 */
#include "shop/DailyMissionsPanel.h"

#include "core/EventManager.h"
#include "core/TimeUtil.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopContext.h"
#include "shop/ShopPictures.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {

constexpr ClaimGlow::Timing kGlowTiming{2.5f, 2.0f, 0.5f, 0.5f, 0.5f};
constexpr float kPrizeFontSize = 40.0f;

// The helpers here skip an unset reference, so a row may lack some of its parts.
void Show(const Ref<Image>& image, bool shown) {
    if (Image* i = image.Get()) i->gameObject().SetActive(shown);
}

void Show(const Ref<RectTransform>& rect, bool shown) {
    if (RectTransform* r = rect.Get()) r->gameObject().SetActive(shown);
}

void Paint(const Ref<Image>& image, glm::vec4 color) {
    if (Image* i = image.Get()) i->SetColor(color);
}

}  // namespace

// --- Row ---------------------------------------------------------------------------------------------------------

void DailyMissionInfo::Start() {
    EventManager::Subscribe(&EventManager::onDailyMissionUpdated, this, &DailyMissionInfo::OnDailyMissionUpdated);
}

void DailyMissionInfo::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onDailyMissionUpdated, this, &DailyMissionInfo::OnDailyMissionUpdated);
    // Kill rather than Stop: the row is going away, so its glow is left untouched.
    _claimGlow.Kill();
}

// Looks the mission up on each call instead of keeping a pointer, which would dangle if the list
// reallocated. An index outside the list, as after a roll to fewer missions, gives nullptr.
DailyMission* DailyMissionInfo::Mission() const {
    auto& missions = PlayerStats::instance().dailyMissionsManager.dailyMissions;
    if (_missionIndex < 0 || _missionIndex >= static_cast<int>(missions.size())) return nullptr;
    return &missions[static_cast<std::size_t>(_missionIndex)];
}

void DailyMissionInfo::Populate(int missionIndex) {
    _missionIndex = missionIndex;
    Repaint();
}

void DailyMissionInfo::OnDailyMissionUpdated(DailyMission* mission) {
    // Compares addresses: the event must carry the list's own element, since an equal copy would
    // not match.
    if (mission && mission == Mission()) Repaint();
}

// Repaints the whole row for one of three states: in progress, completed but unclaimed, or
// claimed. Parts are set in both directions, shown or hidden, so the result does not depend on
// what the row showed before. The combo mission, the one for completing missions, has its own
// accent, background and label.
void DailyMissionInfo::Repaint() {
    DailyMission* m = Mission();
    if (!m) return;
    const ShopPalette& palette = ShopContext::palette;
    const bool combo = m->dailyMissionValue.type == DailyMissionType::CompleteMissions;
    const bool completed = m->isCompleted;
    const bool claimed = m->isPrizeClaimed;
    if (completed) {
        const glm::vec4 accent = combo ? palette.pink : palette.pistachio;
        Paint(claimBorder, accent);
        Paint(border, accent);
        // Only the tint changes; the current alpha is passed back in, so that a repaint during a
        // sweep does not disturb the fade running on `claimGlow`.
        Paint(claimExtraGlow, {accent.x, accent.y, accent.z, claimExtraGlow ? claimExtraGlow->color.w : 1.0f});
        Paint(claimGlow, {accent.x, accent.y, accent.z, claimGlow ? claimGlow->color.w : 1.0f});
        // Exactly one of the three backgrounds is on: pink for the combo mission, pistachio for
        // another mission still unclaimed, and the plain one once that mission is claimed.
        Show(pinkBackground, combo);
        Show(pistachioBackground, !combo && !claimed);
        Show(background, !combo && claimed);
        if (Label* label = comboLabel.Get()) {
            label->gameObject().SetActive(combo);
            label->SetColor(palette.pink);
        }
        Show(claimExtraGlow, !claimed);
    } else {
        Paint(claimBorder, palette.white);
        Paint(border, palette.light);
        Show(pinkBackground, false);
        Show(pistachioBackground, false);
        Show(background, true);
        if (Label* label = comboLabel.Get()) {
            label->gameObject().SetActive(combo);
            label->SetColor(palette.textLight);
        }
        Show(claimExtraGlow, false);
    }
    if (Label* label = missionLabel.Get()) label->SetText(m->dailyMissionValue.GetLocalization(false));
    if (Label* label = percentageLabel.Get()) {
        label->SetText(std::to_string(m->current) + " / " + std::to_string(m->dailyMissionValue.target));
    }
    // The combo row is left out, so its tick and texts keep the colours they already have.
    if (!combo) {
        const glm::vec4 shade = claimed ? palette.pistachio : palette.white;
        Paint(tick, shade);
        if (Label* label = percentageLabel.Get()) label->SetColor(shade);
        if (Label* label = missionLabel.Get()) label->SetColor(shade);
    }
    Show(tick, claimed);
    Show(claimBorder, claimed);
    const bool claimable = completed && !claimed;
    if (ButtonCommon* button = claimButton.Get()) button->gameObject().SetActive(claimable);
    // Both calls can be repeated on every repaint: starting a running glow or stopping an idle one
    // does nothing, so a sweep is not restarted halfway.
    if (claimable)
        StartClaimGlow();
    else
        StopClaimGlow();
    // The row's own prize shows only until completion; from then on the claim button's copy stands
    // for it.
    Show(currenciesPrizeRoot, !completed);
    Show(chestPrizeRoot, !completed);
    // All four roots are emptied before anything is placed, or each repaint would stack another
    // prize on the last. A prize type handled by neither branch below leaves them empty.
    for (const Ref<RectTransform>* root :
         {&currenciesPrizeRoot, &chestPrizeRoot, &claimButtonCurrenciesPrizeRoot, &claimButtonChestPrizeRoot}) {
        if (RectTransform* r = root->Get()) ShopPictures::Clear(*r);
    }
    const PrizeValue& prize = m->prizeValue;
    if (prize.type == PrizeType::Chest) {
        if (RectTransform* root = chestPrizeRoot.Get()) ShopPictures::Place(kChestPrizePicture, *root);
        if (RectTransform* root = claimButtonChestPrizeRoot.Get()) ShopPictures::Place(kChestPrizePicture, *root);
    } else if ((prize.type == PrizeType::SoftCurrency || prize.type == PrizeType::HardCurrency) && labelTemplate) {
        const CurrencyValue& value = prize.currencyValue;
        auto place = [&](RectTransform* root, glm::vec4 iconColor) {
            if (!root) return;
            GameObject& copy = ShopPictures::PlaceCopy(*labelTemplate.Get(), *root);
            if (Label* label = copy.GetComponent<Label>()) {
                label->SetWrapping(false);
                label->SetFontSize(kPrizeFontSize);
                label->SetAutoSize(true);
                label->SetText(value.AsText(CurrencyFormat::Spaced, iconColor));
            }
        };
        place(currenciesPrizeRoot.Get(),
              completed ? palette.dark : CurrencyValue::DefaultColorFromType(value.currencyType));
        // The coin and gem are full-colour pictures, which a dark tint would turn into a blot: on the button they
        // keep their own colours and only the amount is dark.
        place(claimButtonCurrenciesPrizeRoot.Get(), palette.white);
        // Has to follow the placing above, because it recolours the label that was just added
        // under this root.
        if (RectTransform* root = claimButtonCurrenciesPrizeRoot.Get()) {
            for (Transform* child : root->Children()) {
                if (auto* label = child->gameObject().GetComponent<Label>()) label->SetColor(palette.dark);
            }
        }
    }
}

void DailyMissionInfo::OnClaimPressed() {
    DailyMission* m = Mission();
    // A refused claim ends here, with nothing saved and no prize window opened.
    if (!m || !m->Claim()) return;
    // The claim is kept at once: the prize is in the progress now, so the progress is saved with it.
    PlayerStats::instance().Save(false);
    ShopContext::ShowPendingPrizes();
}

void DailyMissionInfo::StartClaimGlow() {
    _claimGlow.Start(*this, claimGlow, claimGlowStart, claimGlowEnd, kGlowTiming);
}

void DailyMissionInfo::StopClaimGlow() {
    _claimGlow.Stop(claimGlow);
}

// --- Panel -------------------------------------------------------------------------------------------------------

void DailyMissionsPanel::Start() {
    EventManager::Subscribe(&EventManager::onDailyMissionsRolled, this, &DailyMissionsPanel::OnDailyMissionsRolled);
    // Builds the rows from the missions already in the progress; later rolls arrive through the
    // event subscribed above.
    Populate();
}

void DailyMissionsPanel::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onDailyMissionsRolled, this, &DailyMissionsPanel::OnDailyMissionsRolled);
}

void DailyMissionsPanel::OnDailyMissionsRolled() {
    Populate();
}

void DailyMissionsPanel::Update() {
    if (!PlayerStats::instance().isInitialized()) return;
    // Comes before the countdown is read, so on the frame of a roll the timer already shows the
    // time to the next one.
    RollMissions(false);
    if (Label* timer = rollTimer.Get()) {
        TimeSpan left =
            PlayerStats::instance().GetRemainingTimeForTrigger(PlayerStats::GetRollDailyMissionsDateTriggerKey());
        // A trigger that has already passed would give a negative time, so the countdown stops at
        // zero.
        if (left.ticks < 0) left.ticks = 0;
        timer->SetText(LocalizationUtil::Get("NewMissions") + ": " +
                       TimeUtil::FormatTriggerTime(std::chrono::duration<double>(left.TotalSeconds())));
    }
}

void DailyMissionsPanel::RollMissions(bool force) {
    PlayerStats& player = PlayerStats::instance();
    const std::string key = PlayerStats::GetRollDailyMissionsDateTriggerKey();
    // A missing trigger counts as due, so a progress that has never rolled gets its missions on
    // the first check. `force` rolls whatever the trigger says.
    if (!force && player.ExistsDateTrigger(key) && !player.IsDateTriggerReached(key)) return;
    player.dailyMissionsManager.Roll();  // raises onDailyMissionsRolled: the rows are rebuilt at once
    // Moves the trigger on to the next kRollHour; while it stayed reached, Update would roll again
    // every frame. Saving comes last so that the new missions and their trigger are stored
    // together.
    player.SetTriggerForNextHourDayDate(key, kRollHour);
    player.Save(false);
}

void DailyMissionsPanel::Populate() {
    RectTransform* parent = dailyMissionInfosParent.Get();
    GameObject* original = rowTemplate.Get();
    if (!parent || !original) return;
    // Old rows go first, since Populate runs again after each roll and would otherwise append to
    // them.
    ShopPictures::Clear(*parent);
    const int count = static_cast<int>(PlayerStats::instance().dailyMissionsManager.dailyMissions.size());
    for (int i = 0; i < count; ++i) {
        GameObject& row = GameObject::Instantiate(*original, parent);
        row.name = "Mission" + std::to_string(i);
        row.transform().SetLocalScale(glm::vec3(1.0f));
        // The first row gets its own flexible height. A LayoutElement already on the template is
        // reused, so the row does not end up with two.
        if (i == 0) {
            auto* element = row.GetComponent<LayoutElement>();
            if (!element) element = &row.AddComponent<LayoutElement>();
            element->flexibleHeight = kComboRowFlexibleHeight;
        }
        row.SetActive(true);
        if (auto* info = row.GetComponent<DailyMissionInfo>()) {
            if (ButtonCommon* claim = info->claimButton.Get())
                claim->gameObject().name = "ClaimMission" + std::to_string(i);
            // The index ties the row to its mission and triggers the first paint; until then the
            // row has no part in mission updates unless its default index matches one.
            info->Populate(i);
        }
    }
    // Lays the new rows out now rather than at the next layout pass, so they are not drawn
    // unplaced.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
}

}  // namespace sv
