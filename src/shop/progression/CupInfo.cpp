/*
 * Paints the card of the upcoming cup and fills the bar that counts cups. Each frame the card
 * compares the ident of the current league's conveyor-belt cup with the one it painted last, and
 * repaints when they differ. The bar recomputes its share in each setter and each frame, then
 * writes it to the image's fill amount and to a material that its start step copies. The share
 * comes from MappedPercentage, a free function that the league bar and the league header button
 * use as well.
 */
#include "shop/progression/CupInfo.h"

#include <cmath>

#include "data/progress/Cups.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/RaceTime.h"
#include "track/RoadSurfaceData.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {

// A localisation key is a prefix plus an enum or surface name, so Sunset becomes "CupStatsSunset".
// Changing a prefix or a returned name changes the key that is looked up.
constexpr const char* kStatsPrefix = "CupStats";
constexpr const char* kSurfacePrefix = "Surface";
constexpr const char* kSurfaceSeparator = " / ";

const char* TimedayName(CupData::Timeday t) {
    switch (t) {
        case CupData::Timeday::Day: return "Day";
        case CupData::Timeday::Sunset: return "Sunset";
        case CupData::Timeday::Night: return "Night";
    }
    // Reached only by a value outside the enum, so that the key still ends in a known name.
    return "Day";
}

const char* WeatherName(CupData::Weather w) {
    switch (w) {
        case CupData::Weather::Clear: return "Clear";
        case CupData::Weather::Cloudy: return "Cloudy";
        case CupData::Weather::Rainy: return "Rainy";
        case CupData::Weather::Snowy: return "Snowy";
    }
    return "Clear";
}

void SetActive(Component* c, bool active) {
    if (c) c->gameObject().SetActive(active);
}

}  // namespace

// The share is linear and clamped: 130 in 100..200 gives 30 / 100 = 0.3. A reversed range works
// too, since both signs cancel: 150 in 200..100 gives -50 / -100 = 0.5.
float MappedPercentage(float value, float minValue, float maxValue) {
    const float span = maxValue - minValue;
    // The negated comparison is also true for NaN, which "span == 0" would let through.
    if (!(std::abs(span) > 0.0f)) return 0.0f;
    const float p = (value - minValue) / span;
    // A NaN value ends here as 0, because each comparison with NaN is false.
    if (!(p > 0.0f)) return 0.0f;
    return p < 1.0f ? p : 1.0f;
}

std::string CupInfo::TimedayKey(const CupData& cup) {
    return std::string(kStatsPrefix) + TimedayName(cup.timeday);
}

std::string CupInfo::WeatherKey(const CupData& cup) {
    return std::string(kStatsPrefix) + WeatherName(cup.weather);
}

const char* CupInfo::TimedayGlyph(const CupData& cup) {
    switch (cup.timeday) {
        case CupData::Timeday::Day: return "\uF599";     // Sun.
        case CupData::Timeday::Sunset: return "\uF59A";  // Sun on the horizon.
        case CupData::Timeday::Night: return "\uF594";   // Moon and stars.
    }
    return "\uF599";
}

const char* CupInfo::WeatherGlyph(const CupData& cup) {
    switch (cup.weather) {
        // The same glyph that TimedayGlyph returns for Day, so a clear day shows one picture in
        // both icons.
        case CupData::Weather::Clear: return "\uF599";
        case CupData::Weather::Cloudy: return "\uF590";
        case CupData::Weather::Rainy: return "\uF596";
        case CupData::Weather::Snowy: return "\uF598";
    }
    return "\uF599";
}

std::string CupInfo::SurfacesText(const CupData& cup) {
    std::string text;
    for (std::size_t i = 0; i < cup.surfaces.size(); ++i) {
        if (i > 0) text += kSurfaceSeparator;
        text += LocalizationUtil::Get(std::string(kSurfacePrefix) +
                                      std::string(RoadSurfaceData::TypeName(cup.surfaces[i])));
    }
    return text;
}

void CupInfo::Update() {
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    const CupData* cup = league ? league->GetConveyorBeltCup() : nullptr;
    // With no league or no cup the card keeps what it last showed. The stored ident starts empty,
    // so the first cup with an ident is painted on the first update that finds it.
    if (!cup || cup->ident == _lastCup) return;
    _lastCup = cup->ident;
    Repaint(*cup);
}

void CupInfo::Repaint(const CupData& cup) {
    if (Label* title = _title.Get()) title->SetText(LocalizationUtil::Get(cup.keyName));
    if (Label* sub = _subTitleLabel.Get()) sub->SetText(LocalizationUtil::Get(cup.subTitleKeyName));
    if (Image* band = _subTitleBackground.Get()) band->color = cup.uiColor;
    if (Label* lapTitle = _fastLapTitleLabel.Get()) lapTitle->SetColor(cup.uiColor);

    const PlayerStats& stats = PlayerStats::instance();
    const std::size_t tracks = cup.tracks.size();
    for (std::size_t i = 0; i < _fastLapLabels.size(); ++i) {
        Label* lap = _fastLapLabels[i].Get();
        if (!lap) continue;
        // A label needs both a position within the cup and a track set there. The others are
        // hidden, which also clears away laps left from a longer cup.
        const bool used = i < tracks && cup.tracks[i];
        lap->gameObject().SetActive(used);
        if (used) lap->SetText(RaceTime(stats.GetFastLap(*cup.tracks[i])).ToString());
    }
    for (std::size_t k = 0; k < _fastLapSeparators.size(); ++k) {
        // Three tracks show separators 0 and 1. The test for zero comes first because the count is
        // unsigned, and 0 - 1 would wrap to a huge number and show them all.
        SetActive(_fastLapSeparators[k].Get(), tracks > 0 && k < tracks - 1);
    }

    if (Text* icon = _timedayIcon.Get()) icon->SetText(TimedayGlyph(cup));
    if (Label* label = _timedayLabel.Get()) label->SetText(LocalizationUtil::Get(TimedayKey(cup)));
    if (Text* icon = _weatherIcon.Get()) icon->SetText(WeatherGlyph(cup));
    if (Label* label = _weatherLabel.Get()) label->SetText(LocalizationUtil::Get(WeatherKey(cup)));

    Label* surfaces = _surfaceLabel.Get();
    // This branch returns early, so the surfaces stay last: a step added below it would be skipped
    // for cups without surfaces.
    if (cup.surfaces.empty()) {
        SetActive(surfaces, false);
        Log::Warning("No surfaces set in this cup");
        return;
    }
    // A card that showed a cup without surfaces shows them again for the next cup that has some.
    SetActive(surfaces, true);
    if (surfaces) surfaces->SetText(SurfacesText(cup));
}

// --- CupsBar --------------------------------------------------------------------------------------------------

void CupsBar::SetTopRightOffset(float v) {
    _topRightOffset = v;
    UpdateParameters();
}

void CupsBar::SetValue(float v) {
    _value = v;
    UpdateParameters();
}

void CupsBar::SetMinValue(float v) {
    _minValue = v;
    UpdateParameters();
}

void CupsBar::SetMaxValue(float v) {
    _maxValue = v;
    UpdateParameters();
}

float CupsBar::GetMappedPercentage() const {
    return MappedPercentage(_value, _minValue, _maxValue);
}

void CupsBar::Start() {
    // Each bar carries its own values.
    if (Image* image = _bar.Get()) {
        if (std::shared_ptr<Material> base = image->MaterialForRendering()) {
            image->SetMaterial(std::make_shared<Material>(*base));
        }
    }
    // Runs after the copy, so the first values land in this bar's own material.
    UpdateParameters();
}

void CupsBar::Update() {
    // Repeating the write each frame picks up a sprite swapped on the image, whose UV rectangle
    // goes to the material.
    UpdateParameters();
}

void CupsBar::UpdateParameters() {
    Image* image = _bar.Get();
    if (!image) return;
    const float cut = GetMappedPercentage();
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 0;
    // The fill is set before the material check, so an image without an assigned material still
    // shows the share.
    image->SetFillAmount(cut);
    Material* material = image->material.get();
    if (!material) return;
    material->SetVector("_Rect", image->sprite ? image->sprite->UvRect() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    material->SetFloat("_CutRight", cut);
    material->SetFloat("_TopRightOffset", _topRightOffset);
    // Switched off on each write, so a keyword carried over from the copied material does not stay
    // on.
    material->DisableKeyword("CURRENT_ZONE");
    material->DisableKeyword("UPGRADE_ZONE");
    material->DisableKeyword("ANIMATE_ON");
}

}  // namespace sv
