#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class CanvasGroup;
class Image;

/// The full-screen colour flash of the race HUD: the screen fades to a colour, or from it. Every call with a
/// duration of 0 or less does nothing. The flash never catches touches.
class HUDFlash : public Component {
public:
    Ref<Image> image;       ///< Full-screen, not a raycast target.
    Ref<CanvasGroup> fade;  ///< Its alpha is the flash's strength.

    void SetStaticColor(glm::vec4 color);
    /// The screen fades to `color` over `duration` seconds.
    void FlashIn(float duration, glm::vec4 color, bool useUnscaledTime);
    /// The screen starts at `color` and clears over `duration` seconds; the flash then hides.
    void FlashOut(float duration, glm::vec4 color, bool useUnscaledTime);
    /// Half the duration in, half out.
    void FlashInOut(float duration, glm::vec4 color, bool useUnscaledTime);

    bool IsAnimating() const { return _tween.IsActive(); }
    float Strength() const;

private:
    void Begin(glm::vec4 color);
    Tween FadeTo(float alpha, float duration, bool useUnscaledTime);

    Tween _tween;
};

}  // namespace sv
