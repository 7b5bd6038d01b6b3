#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;

/// A racer's card: name, car brand and model, brand logo, flag and photo.
class PlayerInfoPole : public Component {
public:
    Ref<Text> textPlayerName;
    Ref<Text> textCarBrand;
    Ref<Text> textCarModel;
    Ref<Image> imageCarBrand;
    Ref<Image> imagePlayerCountryFlag;
    Ref<Image> imagePhoto;

    void PopulateWithCar(const Car& car);
};

/// The grid card that the fly-by shows for each racer in turn, on the left or the right of the screen.
class PlayerInfoPoleContainer : public Component {
public:
    Ref<HorizontalLayoutGroup> layout;
    Ref<RectTransform> infoRoot;
    Ref<PlayerInfoPole> info;

    void ShowPlayer(const Car& car, bool showLeft);
    void HidePlayer();
};

}  // namespace sv
