#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace sv {

class Label;
class RectTransform;

/// At the root of a chest picture that has a car-chest variant: switches the picture to the variant that names
/// the car its prizes are for.
class ChestCarConverter : public Component {
public:
    Ref<RectTransform> chestContainer;
    Ref<RectTransform> carChestContainer;
    Ref<Label> carLabel;

    void ConvertToCarChest(const std::string& carIdent);
};

}  // namespace sv
