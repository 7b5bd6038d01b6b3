#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class Image;
class Label;
class Text;
struct CupData;

/// The card of the next cup: name, subtitle, colour, the best lap of each track, time of day, weather and road
/// surfaces. Repaints only when the next cup changes.
class CupInfo : public Component {
public:
    Ref<Label> _title;
    Ref<Label> _subTitleLabel;
    Ref<Image> _subTitleBackground;
    Ref<Text> _icon;  ///< A glyph standing for the cup.
    Ref<Text> _timedayIcon;
    Ref<Label> _timedayLabel;
    Ref<Text> _weatherIcon;
    Ref<Label> _weatherLabel;
    Ref<Label> _surfaceLabel;
    std::vector<Ref<Label>> _fastLapLabels;  ///< One per track position; at least as many as the longest cup.
    Ref<Label> _fastLapTitleLabel;
    std::vector<Ref<Image>> _fastLapSeparators;  ///< Separator k stands between lap labels k and k + 1.

    /// Text keys, also naming the icons.
    static std::string TimedayKey(const CupData& cup);
    static std::string WeatherKey(const CupData& cup);
    /// The localised surfaces joined by " / "; empty for a cup without surfaces.
    static std::string SurfacesText(const CupData& cup);
    /// Icon glyphs of the time of day and the weather.
    static const char* TimedayGlyph(const CupData& cup);
    static const char* WeatherGlyph(const CupData& cup);

    const std::string& lastCup() const { return _lastCup; }
    void Update() override;

private:
    void Repaint(const CupData& cup);

    std::string _lastCup;
};

/// The bar that counts finished cups towards the cups chest.
class CupsBar : public Component {
public:
    Ref<Image> _bar;  ///< Drawn by its fill amount, with its own material copy carrying the bar values.

    float topRightOffset() const { return _topRightOffset; }
    void SetTopRightOffset(float v);
    float value() const { return _value; }
    void SetValue(float v);
    float minValue() const { return _minValue; }
    void SetMinValue(float v);
    float maxValue() const { return _maxValue; }
    void SetMaxValue(float v);

    /// The filled share 0..1; an empty range (max equal to min) is empty.
    float GetMappedPercentage() const;
    void UpdateParameters();

    void Start() override;
    void Update() override;

private:
    float _topRightOffset = 0.0f;
    float _value = 0.0f;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
};

/// clamp01((value - min) / (max - min)), and 0 when the range is empty or not a number.
float MappedPercentage(float value, float minValue, float maxValue);

}  // namespace sv
