/*
 * Hands the race's tricks, in list order, to a fixed set of rows, each of which then plays its own
 * coroutine. A row counts as free while its object is inactive: ShowTrick activates it, and the
 * end of UpdateSequence calls Hide, which leads to its deactivation. Tricks that find no free row
 * stay in the race's list, and HUDTricksSide::Update tries again on a later frame.
 */
#include "racehud/hud/HUDTricksSide.h"

#include <cmath>

#include <fmt/format.h>

#include "core/ColorConverter.h"
#include "core/UnitSystem.h"
#include "data/economy/Currency.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "race/Trick.h"
#include "racehud/camera/CarCamera.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

namespace {

// Accepts null, so a row may lack one of its animators.
void Run(GraphicMaskAnimator* animator) {
    if (!animator) return;
    animator->SetEnabled(true);
    animator->StartAnimator();
}

}  // namespace

// Distances are rounded down after conversion, so 41.9 shows as 41, and the unit is set at half
// the font size: 20 for a label of 40. With null units the raw quantity is shown with no unit. A
// money box with quantity 3 reads "name x3", a type of the default case "name 3".
std::string HUDTrickSideRow::TrickText(const Trick& trick, const std::string& name, const UnitSystem* units,
                                       float fontSize) {
    using T = Trick::TrickType;
    switch (trick.type) {
        case T::Drift:
        case T::AirTime:
        case T::MaxSpeed: {
            float shown = units ? units->GetDistance(static_cast<float>(trick.quantity)) : trick.quantity;
            std::string unit = units ? units->GetDistanceText() : std::string();
            return fmt::format("{} {}<size={}>{}</size>", name, static_cast<int>(std::floor(shown)),
                               RichText::Number(fontSize * 0.5f), unit);
        }
        // The road records each near miss as a trick of its own with no count: "x0" would read as none.
        case T::NearMiss:
        case T::MoneyBox: return trick.quantity > 0 ? fmt::format("{} x{}", name, trick.quantity) : name;
        default: return trick.quantity > 0 ? fmt::format("{} {}", name, trick.quantity) : name;
    }
}

// The sprite tag goes inside the colour tag too. The number gets no thousands separator: 1500
// gives "+1500".
std::string HUDTrickSideRow::PrizeText(int money) {
    return ColorConverter::TagStringWithColor(fmt::format("+{} <sprite index=1 tint=1>", money),
                                              CurrencyValue::DefaultColorFromType(CurrencyType::Soft));
}

void HUDTrickSideRow::SetMaterial(const std::shared_ptr<Material>& material) {
    if (Image* i = sideImage.Get()) i->SetMaterial(material);
    if (Image* i = maskRectangle.Get()) i->SetMaterial(material);
}

// _trick is stored before the coroutine starts because UpdateSequence reads it first. Activating
// the object also takes the row out of GetAvailableRow's choice, so a second trick in the same
// frame goes to another row.
void HUDTrickSideRow::ShowTrick(std::shared_ptr<Trick> trick) {
    _trick = std::move(trick);
    SetMaterial(trickMaterial);
    gameObject().SetActive(true);
    Run(startAnimator.Get());
    StartRoutine(UpdateSequence());
}

Routine HUDTrickSideRow::UpdateSequence() {
    // The local copy keeps this trick alive across the waits, even if _trick is replaced.
    std::shared_ptr<Trick> trick = _trick;
    if (!trick) co_return;
    std::string name = LocalizationUtil::Get(trick->GetLocalizationKey());
    // The test comes last so that a trick already finished still gets its text.
    do {
        GameManager* game = GameManager::Current();
        if (Label* l = label.Get()) {
            l->SetText(TrickText(*trick, name, game ? game->unitSystem() : nullptr, l->GetFontSize()));
        }
        co_await NextFrame{};
    } while (!trick->isFinished);
    // The wait comes twice, so at the default of 2 seconds the row stays about 4 seconds after the
    // trick has ended.
    co_await WaitSeconds{minShowTime};
    SetMaterial(prizeMaterial);
    Run(prizeAnimator.Get());
    if (Label* l = label.Get()) l->SetText("");
    co_await NextFrame{};
    if (Label* l = label.Get()) l->SetText(PrizeText(trick->money));
    co_await WaitSeconds{minShowTime};
    Hide();
}

// With an animator the row stays active, and so taken, until the animation deactivates it; without
// one it is free at once.
void HUDTrickSideRow::Hide() {
    if (GraphicMaskAnimator* hide = hideAnimator.Get()) {
        Run(hide);
    } else {
        gameObject().SetActive(false);
    }
}

HUDTrickSideRow* HUDTricksSide::GetAvailableRow() const {
    for (const Ref<HUDTrickSideRow>& ref : rows) {
        HUDTrickSideRow* row = ref.Get();
        if (row && !row->gameObject().ActiveSelf()) return row;
    }
    return nullptr;
}

void HUDTricksSide::Update() {
    CarCamera* rig = CarCamera::GetCarCamera();
    // Tricks made while the camera is elsewhere are not lost: the index stands still and they get
    // their rows later.
    if (!rig || !rig->IsCameraOnRace()) return;
    GameManager* game = GameManager::Current();
    if (!game) return;
    const auto& tricks = game->performedTricks;
    while (_lastTrickIndex + 1 < static_cast<int>(tricks.size())) {
        HUDTrickSideRow* row = GetAvailableRow();
        // Leaves the index alone, so this trick is the first one tried next time.
        if (!row) return;
        const std::shared_ptr<Trick>& trick = tricks[static_cast<std::size_t>(_lastTrickIndex + 1)];
        using T = Trick::TrickType;
        if (trick->type != T::SlowStart && trick->type != T::WheelspinStart) row->ShowTrick(trick);
        // Start results that get no row are passed over here too, or they would hold up the tricks
        // behind them.
        ++_lastTrickIndex;
    }
}

}  // namespace sv
