#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Image;
class Text;

/// A racer's card in the world: the same parts as the grid card, on a world canvas.
class PlayerInfoCanvas : public Component {
public:
    Ref<Text> textPlayerName;
    Ref<Text> textCarBrand;
    Ref<Text> textCarModel;
    Ref<Image> imageCarBrand;
    Ref<Image> imagePlayerCountryFlag;
    Ref<Image> imagePhoto;
};

/// World cards over the cars' grid places, shown one after another during the intro and removed when the game
/// starts.
class PlayerInfoCanvases : public Component {
public:
    Ref<PlayerInfoCanvas> infoTemplate;
    float delay = 1.0f;     ///< Seconds before the first card.
    float duration = 5.0f;  ///< Seconds over which all the cards appear.

    static constexpr float kHeight = 1.05f;  ///< Units above the grid.
    static constexpr float kAhead = 0.5f;    ///< Units ahead of the grid slot's front.

    const std::vector<Ref<PlayerInfoCanvas>>& canvases() const { return _infoCanvas; }
    void Remove();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ShowCards();

    std::vector<Ref<PlayerInfoCanvas>> _infoCanvas;
};

}  // namespace sv
