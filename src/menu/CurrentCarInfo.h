#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class Image;
class Label;
class RectTransform;
struct Sprite;

/// The current car's brand, model and class; refilled only when the current car changes.
class CurrentCarInfo : public Component {
public:
    Ref<RectTransform> _carInfoContainer;
    Ref<Image> _brandIcon;  ///< May be absent; hidden for a brand whose logo has no picture.
    /// The picture of a brand's logo by the name the design data gives it; null for an unknown name.
    std::function<std::shared_ptr<Sprite>(std::string_view logo)> logoPicture;
    Ref<Label> _brandNameLabel;
    Ref<Label> _modelLabel;
    Ref<Label> _classLabel;

    void Update() override;

private:
    std::string _currentCar;
};

/// The current car's performance rating over its maximum; a change counts to the new value over a second.
class CurrentPRLabel : public Component {
public:
    static constexpr float kCountSeconds = 1.0f;
    /// Colour of the rating, the interface's warning pink.
    static constexpr glm::vec4 kRatingColor{1.0f, 0.29f, 0.55f, 1.0f};

    Ref<Label> _label;

    /// The shown rating in the rating colour, then "/" and the maximum at half size.
    void UpdateLabel(int shown);
    int current() const { return _current; }
    int total() const { return _total; }

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    int _current = 0;
    int _total = 0;         ///< Read when the label is enabled and when the current car changes.
    std::string _carIdent;  ///< The car whose maximum `_total` holds.
    Tween _count;
};

/// The current league's recommended rating.
class RecommendedPRLabel : public Component {
public:
    Ref<Label> _label;
    void Update() override;
};

/// Cars bought over cars known, "3/12".
class NumCarsLabel : public Component {
public:
    Ref<Label> _label;
    void Update() override;
};

}  // namespace sv
