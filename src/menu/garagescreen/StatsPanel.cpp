/*
 * Fills the garage's stat rows for a car and mode, then keeps them in step with part selection,
 * upgrades and installs. Awake collects the rows and records the layout's size, and later padding
 * is worked out from that recorded height. PopulateStatsWithCarStats swaps the rows through
 * Refill, either at once or partway through a white sweep. The event handlers do not swap rows
 * themselves: they match a row's skillType against the level path of the part concerned, or look
 * up the active row for an upgraded skill. Row references are resolved again at each use, and a
 * lost row is skipped.
 */
#include "menu/garagescreen/StatsPanel.h"

#include <cmath>

#include "core/EventManager.h"
#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "menu/garagescreen/CorePartButton.h"
#include "menu/garagescreen/StatRow.h"
#include "menu/garagescreen/TuningPartPanelButton.h"
#include "ui/Label.h"
#include "ui/UIMaterials.h"

namespace sv {

// Rows are collected in the order of the layout's children, and Refill hands out skills in that
// same order. Children without a StatRow are passed over. Without a layout nothing is recorded:
// originalSize keeps its zero default, and the padding then comes out as 0.
void StatsPanel::Awake() {
    VerticalLayoutGroup* layout = statsLayout.Get();
    if (!layout) return;
    auto& rect = static_cast<RectTransform&>(layout->transform());
    originalSize = rect.Size();
    statRows.clear();
    for (Transform* child : layout->transform().Children()) {
        if (StatRow* row = child->gameObject().GetComponent<StatRow>()) statRows.emplace_back(row);
    }
}

void StatsPanel::Start() {
    EventManager::Subscribe(&EventManager::onCarCorePartButtonChange, this, &StatsPanel::OnCarCorePartButtonChange);
    EventManager::Subscribe(&EventManager::onCarCorePartStatsUpgrade, this, &StatsPanel::OnCarCorePartStatsUpgrade);
    EventManager::Subscribe(&EventManager::onTuningPartPanelButtonChange, this,
                            &StatsPanel::OnTuningPartPanelButtonChange);
    EventManager::Subscribe(&EventManager::onCarTuningPartStatsUpgrade, this, &StatsPanel::OnCarTuningPartStatsUpgrade);
    EventManager::Subscribe(&EventManager::onTuningPartInstall, this, &StatsPanel::OnTuningPartInstall);
    EventManager::Subscribe(&EventManager::onTuningPartUninstall, this, &StatsPanel::OnTuningPartUninstall);
    EventManager::Subscribe(&EventManager::onTuningPartEnterUpgradeMode, this,
                            &StatsPanel::OnTuningPartEnterUpgradeMode);
    EventManager::Subscribe(&EventManager::onTuningPartExitUpgradeMode, this, &StatsPanel::OnTuningPartExitUpgradeMode);
}

// Mirrors Start: each subscription there is undone here with the same event, object and method. A
// handler added to one needs adding to the other, or the event would still hold a callback to a
// destroyed panel.
void StatsPanel::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onCarCorePartButtonChange, this, &StatsPanel::OnCarCorePartButtonChange);
    EventManager::Unsubscribe(&EventManager::onCarCorePartStatsUpgrade, this, &StatsPanel::OnCarCorePartStatsUpgrade);
    EventManager::Unsubscribe(&EventManager::onTuningPartPanelButtonChange, this,
                              &StatsPanel::OnTuningPartPanelButtonChange);
    EventManager::Unsubscribe(&EventManager::onCarTuningPartStatsUpgrade, this,
                              &StatsPanel::OnCarTuningPartStatsUpgrade);
    EventManager::Unsubscribe(&EventManager::onTuningPartInstall, this, &StatsPanel::OnTuningPartInstall);
    EventManager::Unsubscribe(&EventManager::onTuningPartUninstall, this, &StatsPanel::OnTuningPartUninstall);
    EventManager::Unsubscribe(&EventManager::onTuningPartEnterUpgradeMode, this,
                              &StatsPanel::OnTuningPartEnterUpgradeMode);
    EventManager::Unsubscribe(&EventManager::onTuningPartExitUpgradeMode, this,
                              &StatsPanel::OnTuningPartExitUpgradeMode);
}

// Recounts the active rows on each update, so the padding also follows a row that is switched on
// or off outside Refill.
void StatsPanel::Update() {
    ApplyPadding();
}

// Returns the height left over once each row has kMaxRowHeight, rounded to a whole unit. A
// 600-unit layout with 4 rows gives 150 per row, so (150 - 100) * 4 = 200 units of padding leave
// 400 for the rows. With 8 rows each gets 75, which is under the limit, and the result is 0. The
// check for zero rows also guards the division.
int StatsPanel::PaddingForRows(float layoutHeight, int numRows) {
    if (numRows <= 0) return 0;
    float perRow = layoutHeight / float(numRows);
    if (perRow <= kMaxRowHeight) return 0;
    return int(std::nearbyint((perRow - kMaxRowHeight) * float(numRows)));
}

int StatsPanel::CalculatePaddingBasedOnNumRowsEnabled(int numRows) const {
    return PaddingForRows(originalSize.y, numRows);
}

int StatsPanel::GetNumEnabledRows() const {
    int count = 0;
    for (const Ref<StatRow>& row : statRows) {
        if (StatRow* r = row.Get(); r && r->gameObject().ActiveSelf()) ++count;
    }
    return count;
}

// Adds up the present heights of the active rows, without any spacing between them. The sweep uses
// the sum as its starting height.
float StatsPanel::GetCurrentHeight() const {
    float height = 0.0f;
    for (const Ref<StatRow>& row : statRows) {
        StatRow* r = row.Get();
        if (!r || !r->gameObject().ActiveSelf()) continue;
        height += static_cast<RectTransform&>(r->transform()).Size().y;
    }
    return height;
}

void StatsPanel::ApplyPadding() {
    if (VerticalLayoutGroup* layout = statsLayout.Get()) {
        layout->padding.w = float(CalculatePaddingBasedOnNumRowsEnabled(GetNumEnabledRows()));
    }
}

// The active check matters because Refill hides surplus rows without giving them a new skill, so a
// hidden row can still carry the skillType of an earlier mode.
StatRow* StatsPanel::GetEnabledStatRowForSkillType(CarSkillType type) const {
    for (const Ref<StatRow>& row : statRows) {
        StatRow* r = row.Get();
        if (r && r->skillType == type && r->gameObject().ActiveSelf()) return r;
    }
    return nullptr;
}

// An empty list is a valid answer: Customize has no skill rows, and a car without data has nothing
// to list. Refill then hides the rows.
std::vector<CarSkillType> StatsPanel::SkillListFor(const CarStats& stats, GarageType type) {
    const CarData* data = stats.GetCarData();
    if (!data) return {};
    switch (type) {
        case GarageType::CoreParts: return data->GetSkillListByPartsOrdered(true);
        case GarageType::Tuning: return data->GetSkillListByPartsOrdered(false);
        case GarageType::Customize: return {};
    }
    return {};
}

void StatsPanel::ShowBrand(CarStats& stats) {
    const CarData* data = stats.GetCarData();
    if (!data) return;
    if (Label* label = brandName.Get(); label && data->brand) label->SetText(data->brand->brandName);
    if (Image* logo = brandImage.Get()) {
        // The picture stays null when the car has no brand, when no logoPicture function is set,
        // or when that function does not know the name. In each case the logo object is switched
        // off below.
        std::shared_ptr<Sprite> picture = data->brand && logoPicture ? logoPicture(data->brand->logo) : nullptr;
        logo->SetSprite(picture);
        logo->gameObject().SetActive(picture != nullptr);
    }
    if (Label* label = modelName.Get()) label->SetText(data->modelName);
}

// Hands the skills to the rows in order and hides the rows left over. If there are more skills
// than rows, the extra skills are not shown.
void StatsPanel::Refill(CarStats& stats, GarageType type, bool animate) {
    ShowBrand(stats);
    std::vector<CarSkillType> skills = SkillListFor(stats, type);
    // Clears what the previous selection left on the rows before ChangeSkill gives them new
    // skills. A caller that wants a part's highlight back has to raise its selection event again
    // afterwards.
    ResetState();
    std::size_t next = 0;
    for (const Ref<StatRow>& ref : statRows) {
        StatRow* row = ref.Get();
        if (!row) continue;
        if (next < skills.size()) {
            row->gameObject().SetActive(true);
            row->ChangeSkill(skills[next++], stats, animate);
            // next has already moved on to the following skill, so the separator shows only if
            // another skill follows. With 3 skills the first two rows keep their line and the
            // third, where next is 3, loses it.
            if (RectTransform* line = row->separator.Get()) line->gameObject().SetActive(next < skills.size());
        } else {
            row->gameObject().SetActive(false);
        }
    }
    ApplyPadding();
}

// Without the sweep the rows change before this returns. With it, the brand changes now but the
// rows change later, from a callback in the sequence, so a caller must not expect the new rows to
// be in place on return.
void StatsPanel::PopulateStatsWithCarStats(CarStats& stats, GarageType type, bool rectangleAnimation,
                                           bool animateBarsAndLabels) {
    if (!rectangleAnimation) {
        Refill(stats, type, animateBarsAndLabels);
        return;
    }
    // Both animations at once cannot be shown: the sweep wins, and the rows swap without their own tweens.
    ShowBrand(stats);
    VerticalLayoutGroup* layout = statsLayout.Get();
    if (!layout) {
        Refill(stats, type, false);
        return;
    }
    auto& layoutRect = static_cast<RectTransform&>(layout->transform());
    GameObject& sweep = GameObject::CreateWith<RectTransform>("Rectangle Temp", &transform());
    auto& rect = static_cast<RectTransform&>(sweep.transform());
    // A pivot on the top edge makes the vertical scale grow and shrink the rectangle from its top,
    // which stays put while the lower edge moves.
    rect.SetPivot({0.5f, 1.0f});
    glm::vec2 size = layoutRect.Size();
    rect.SetSizeDelta(size);
    Image& image = sweep.AddComponent<Image>();
    image.raycastTarget = false;
    image.SetMaterial(UIMaterials::Current().materialUIAdditiveWhite);
    image.color = {1.0f, 1.0f, 1.0f, 0.0f};
    rect.SetPosition(layoutRect.Position());
    // Lifts the rectangle by half the layout's height, which brings its top pivot to the layout's
    // top edge when the layout's own position is its centre.
    rect.SetLocalPositionAnchored(rect.LocalPosition() + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    float shown = GetCurrentHeight();
    // Stands in for a layout without height, so that the scales below never divide by zero.
    float height = size.y > 0.0f ? size.y : 1.0f;
    rect.SetLocalScale({1.0f, shown / height, 1.0f});
    std::size_t skillCount = SkillListFor(stats, type).size();
    int rows = int(std::min(skillCount, statRows.size()));
    // No skills needs its own case: the padding for 0 rows is 0, so the subtraction would give the
    // full height instead of an empty panel. Otherwise, 5 rows in a 600-unit layout have 100 units
    // of padding and a target of 500.
    float target = skillCount == 0 ? 0.0f : size.y - float(CalculatePaddingBasedOnNumRowsEnabled(rows));
    std::string carIdent = stats.carIdent;
    // Keeps the car's identifier rather than the reference, because this runs later. The car is
    // looked up again then, and if it is not found the rows stay as they are.
    auto refill = [this, carIdent, type] {
        if (CarStats* car = PlayerStats::instance().GetCarStatsByIdent(carIdent)) Refill(*car, type, false);
    };
    Ref<Image> imageRef(image);
    Ref<Transform> rectRef(rect);
    Ref<GameObject> sweepRef(sweep);
    float change = target - shown;
    float startScale = shown / height;
    float endScale = target / height;
    Sequence sequence = Sequence::Create(*this);
    sequence.Append(Tween::Value(*this, 0.0f, 1.0f, kSweepFadeSeconds, [imageRef](float a) {
        if (Image* i = imageRef.Get()) i->SetAlpha(a);
    }));
    // A shrinking or unchanged panel swaps its rows before the rectangle moves, while it still
    // covers the old rows. A growing panel swaps them after the move, once the rectangle has
    // reached the new height. Going from 300 to 500 units takes 200 / 1000 = 0.2 seconds, with the
    // swap at the end.
    if (change <= 0.0f) sequence.AppendCallback(refill);
    sequence.Append(
        Tween::Value(*this, startScale, endScale, std::abs(change) / kSweepUnitsPerSecond, [rectRef](float s) {
            if (Transform* t = rectRef.Get()) t->SetLocalScale({1.0f, s, 1.0f});
        }));
    if (change > 0.0f) sequence.AppendCallback(refill);
    sequence.Append(Tween::Value(*this, 1.0f, 0.0f, kSweepFadeSeconds, [imageRef](float a) {
        if (Image* i = imageRef.Get()) i->SetAlpha(a);
    }));
    sequence.AppendCallback([sweepRef] {
        if (GameObject* go = sweepRef.Get()) GameObject::Destroy(*go);
    });
    sequence.SetRealTime();
    ApplyPadding();
}

void StatsPanel::ResetState() {
    for (const Ref<StatRow>& row : statRows) {
        if (StatRow* r = row.Get()) r->ResetState();
    }
}

// A button without a car leaves the rows untouched. If the part has no level path, the values are
// still refreshed, but no row is highlighted and the gain previews are cleared.
void StatsPanel::OnCarCorePartButtonChange(CorePartButton* button) {
    if (!button || !button->stats) return;
    CarStats* car = button->stats;
    const CarData* data = car->GetCarData();
    const CarCorePartLevelPath* path = data ? data->GetCarCorePartLevelPathFromIdent(button->ident) : nullptr;
    CarCorePartStats* part = car->GetCarCorePartStatsWithIdent(button->ident);
    for (const Ref<StatRow>& ref : statRows) {
        StatRow* row = ref.Get();
        if (!row) continue;
        row->SetValue(car, true);
        row->SetTextValue(car, nullptr, true);
        if (path && path->IsUsingSkill(row->skillType)) {
            row->SetHighlighted(true);
            row->SetUpgradeZoneValue(car, part, nullptr);
        } else {
            row->SetHighlighted(false);
            row->SetUpgradeZoneValue(nullptr, nullptr, nullptr);
        }
    }
}

// Skills without an active row are skipped. The tuning handler below does the same but passes its
// upgrade as the second argument, since a row expects exactly one of the two.
void StatsPanel::OnCarCorePartStatsUpgrade(const CarCorePartStatsUpgrade& upgrade,
                                           const std::vector<CarSkillValue>& skills) {
    for (const CarSkillValue& skill : skills) {
        if (StatRow* row = GetEnabledStatRowForSkillType(skill.skillType)) row->OnSkillUpgrade(&upgrade, nullptr);
    }
}

void StatsPanel::OnCarTuningPartStatsUpgrade(const CarTuningPartStatsUpgrade& upgrade,
                                             const std::vector<CarSkillValue>& skills) {
    for (const CarSkillValue& skill : skills) {
        if (StatRow* row = GetEnabledStatRowForSkillType(skill.skillType)) row->OnSkillUpgrade(nullptr, &upgrade);
    }
}

void StatsPanel::OnTuningPartPanelButtonChange(TuningPartPanelButton* button) {
    if (!button || !button->carStats || !button->tuningPartStats) return;
    CarStats* car = button->carStats;
    CarTuningPartStats* part = button->tuningPartStats;
    const CarTuningPartLevelPath* path = part->GetPath(*car);
    for (const Ref<StatRow>& ref : statRows) {
        StatRow* row = ref.Get();
        if (!row) continue;
        row->SetValue(car, true);
        row->SetTextValue(car, part, true);
        // Stays false for a row whose skill the part does not affect, so SetInstalled also resets
        // rows that the previous selection had marked.
        bool installed = false;
        if (path && path->IsUsingSkill(row->skillType)) {
            row->SetHighlighted(true);
            row->SetCurrentZoneValue(car, part);
            installed = car->GetCurrentTuningConfig().IsCarTuningPartInstalled(*part);
        } else {
            row->SetHighlighted(false);
            row->SetCurrentZoneValue(nullptr, nullptr);
        }
        row->SetInstalled(installed, part->IsUnlocked());
    }
}

// Touches only the rows whose skill the part uses, unlike a selection, which also clears the
// others. The values are set without animation.
void StatsPanel::ApplyInstall(CarStats* car, CarTuningPartStats* part, bool installed) {
    if (!car || !part) return;
    const CarTuningPartLevelPath* path = part->GetPath(*car);
    for (const Ref<StatRow>& ref : statRows) {
        StatRow* row = ref.Get();
        if (!row || !path || !path->IsUsingSkill(row->skillType)) continue;
        row->SetInstalled(installed, part->IsUnlocked());
        row->SetValue(car, false);
        row->SetCurrentZoneValue(car, part);
    }
}

void StatsPanel::OnTuningPartInstall(CarStats* car, CarTuningPartStats* part, int /*slot*/) {
    ApplyInstall(car, part, true);
}

void StatsPanel::OnTuningPartUninstall(CarStats* car, CarTuningPartStats* part, int /*slot*/) {
    ApplyInstall(car, part, false);
}

// The flag is set even if the car or part is null, in which case the previews are cleared.
// TuningPanel reads it to decide whether to raise this event again after a configuration change.
void StatsPanel::OnTuningPartEnterUpgradeMode(CarStats* car, CarTuningPartStats* part) {
    isOnUpgradeMode = true;
    const CarTuningPartLevelPath* path = car && part ? part->GetPath(*car) : nullptr;
    for (const Ref<StatRow>& ref : statRows) {
        StatRow* row = ref.Get();
        if (!row) continue;
        if (path && path->IsUsingSkill(row->skillType)) {
            row->SetUpgradeZoneValue(car, nullptr, part);
        } else {
            row->SetUpgradeZoneValue(nullptr, nullptr, nullptr);
        }
    }
}

void StatsPanel::OnTuningPartExitUpgradeMode(CarStats* /*car*/, CarTuningPartStats* /*part*/) {
    isOnUpgradeMode = false;
    for (const Ref<StatRow>& ref : statRows) {
        if (StatRow* row = ref.Get()) row->SetUpgradeZoneValue(nullptr, nullptr, nullptr);
    }
}

}  // namespace sv
