#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// The 2D counterpart of a car model: the root of a skin's picture template, shown on shop cards.
class CarPicture : public Component {
public:
    /// Where a splash sits on the picture; carried by the template, nothing reads it.
    enum class TextAnchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    float shopZoom = 1.0f;  ///< Scale of the picture's first image on a shop card; below 1 counts as 1.
    TextAnchor splashAligntment = TextAnchor::UpperRight;

    /// The scale a shop card gives the picture's first image.
    float ShopScale() const { return shopZoom < 1.0f ? 1.0f : shopZoom; }
};

}  // namespace sv
