/*
 * Keeps the menu's car, rating, league and car count labels in step with the player's data by
 * polling it in Update instead of waiting for events. Each component compares with what it last
 * showed and skips the label when nothing differs. The rating alone is animated: Update notes the
 * new target at once, and a tween then feeds the numbers in between to UpdateLabel, which pairs
 * them with the stored maximum.
 */
#include "menu/CurrentCarInfo.h"

#include <cmath>

#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuText.h"
#include "ui/Label.h"
#include "ui/RichText.h"

namespace sv {

namespace {

constexpr float kTotalSizePercent = 50.0f;

}  // namespace

void CurrentCarInfo::Update() {
    const std::string previous = _currentCar;
    PlayerStats& stats = PlayerStats::instance();
    _currentCar = stats.currentCarIdent;
    RectTransform* container = _carInfoContainer.Get();
    if (_currentCar.empty()) {
        if (container) container->gameObject().SetActive(false);
        return;
    }
    if (container) container->gameObject().SetActive(true);
    // A pass without a car leaves `_currentCar` empty, so the next car counts as changed and fills
    // the labels again.
    if (_currentCar == previous) return;
    CarStats* car = stats.GetCarStatsByIdent(_currentCar);
    const CarData* data = car ? car->GetCarData() : nullptr;
    if (!data) return;
    if (Image* icon = _brandIcon.Get()) {
        std::shared_ptr<Sprite> logo = data->brand && logoPicture ? logoPicture(data->brand->logo) : nullptr;
        icon->SetSprite(logo);
        icon->gameObject().SetActive(logo != nullptr);
    }
    if (Label* brand = _brandNameLabel.Get()) brand->SetText(data->brand ? data->brand->brandName : std::string());
    if (Label* model = _modelLabel.Get()) model->SetText(data->modelName);
    if (Label* carClass = _classLabel.Get()) {
        carClass->SetText(FormatLocalized("CarClass", data->carClass ? data->carClass->className : std::string()));
    }
}

void CurrentPRLabel::OnEnable() {
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    _carIdent = car ? car->carIdent : std::string();
    // The rating appears at once, without a count; storing it here keeps the next Update from
    // taking it for a change.
    _current = car ? car->GetCurrentPerformance() : 0;
    _total = car ? car->GetMaxPerformance() : 0;
    UpdateLabel(_current);
}

void CurrentPRLabel::UpdateLabel(int shown) {
    Label* label = _label.Get();
    if (!label) return;
    std::string text = RichText::Create(std::to_string(shown)).SetColor(kRatingColor).ToString();
    text += RichText::Create("/" + std::to_string(_total))
                .SetSize(kTotalSizePercent, RichText::SizeFormat::Percentage)
                .ToString();
    label->SetText(text);
}

void CurrentPRLabel::Update() {
    CarStats* car = PlayerStats::instance().GetCurrentCarStats();
    const int target = car ? car->GetCurrentPerformance() : 0;
    // Another car brings its own maximum: the rating never stands over the maximum of the car shown before.
    if (const std::string ident = car ? car->carIdent : std::string(); ident != _carIdent) {
        _carIdent = ident;
        _total = car ? car->GetMaxPerformance() : 0;
        // With an equal rating no tween starts, so the new maximum has to be drawn here: 300/400
        // becomes 300/500.
        if (target == _current) UpdateLabel(_current);
    }
    if (target == _current) return;
    // Two counts running together would both write to the label.
    _count.Kill();
    const int from = _current;
    _count = Tween::Value(*this, static_cast<float>(from), static_cast<float>(target), kCountSeconds,
                          [this](float value) { UpdateLabel(static_cast<int>(std::lround(value))); });
    _count.SetRealTime();
    // Set to the target now, not when the count ends; otherwise the next Update would see a
    // difference again and restart the tween.
    _current = target;
}

void CurrentPRLabel::OnDestroy() {
    // The tween's callback captures `this`, so it must not outlive the label.
    _count.Kill();
}

void RecommendedPRLabel::Update() {
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    std::string text = std::to_string(league ? league->minPR : 0);
    if (Label* label = _label.Get(); label && label->GetText() != text) label->SetText(text);
}

void NumCarsLabel::Update() {
    const PlayerStats& stats = PlayerStats::instance();
    int purchased = 0;
    for (const auto& car : stats.carsStats) {
        // A null entry is not counted as bought, yet it still adds to the total after the slash.
        if (car && car->state == CarStats::State::Purchased) ++purchased;
    }
    std::string text = std::to_string(purchased) + "/" + std::to_string(stats.carsStats.size());
    if (Label* label = _label.Get(); label && label->GetText() != text) label->SetText(text);
}

}  // namespace sv
