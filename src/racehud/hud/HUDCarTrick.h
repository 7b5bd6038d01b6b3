#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class CanvasGroup;
class Label;

/// The trick label that follows the local car: a title and a running value (the drift or jump distance).
class HUDCarTrick : public Component {
public:
    static constexpr float kShownAlpha = 0.75f;

    Ref<CanvasGroup> canvasGroup;
    Ref<Label> labelTitle;
    Ref<Label> labelValue;

    bool isFading() const { return _isFading; }

    /// Stops a running fade and fades the alpha from `from` to `to` over `duration` seconds (at once for 0 or
    /// less); the object is switched off at the end when `to` is 0 or less.
    void FadeTo(float from, float to, float duration);
    void FadeIn() { FadeTo(0.0f, kShownAlpha, 0.3f); }
    void FadeOut() { FadeTo(kShownAlpha, 0.0f, 1.0f); }
    void SetLabelColor(glm::vec4 color);

private:
    Routine Fade(float from, float to, float duration);

    bool _isFading = false;
    RoutineHandle _fade;
};

}  // namespace sv
