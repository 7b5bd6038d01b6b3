/*
 * Fades a trick label's canvas group with one routine at a time and switches the object on before
 * and off after as needed.
 */
#include "racehud/hud/HUDCarTrick.h"

#include "engine/math/Maths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "ui/Label.h"

namespace sv {

void HUDCarTrick::FadeTo(float from, float to, float duration) {
    if (_fade) StopRoutine(_fade);
    _fade = {};
    // A stopped routine never reaches its own reset of this flag.
    _isFading = false;
    gameObject().SetActive(true);
    // Under an inactive parent no fade starts and the alpha stays as it is.
    if (!gameObject().ActiveInHierarchy()) return;
    _fade = StartRoutine(Fade(from, to, duration));
}

Routine HUDCarTrick::Fade(float from, float to, float duration) {
    _isFading = true;
    float elapsed = 0.0f;
    // A duration of 0 skips the loop, and with it the division.
    while (elapsed < duration) {
        if (CanvasGroup* g = canvasGroup.Get()) g->alpha = Lerp(from, to, elapsed / duration);
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
    }
    // The loop ends without having written the exact final value.
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = to;
    _isFading = false;
    _fade = {};
    if (to <= 0.0f) gameObject().SetActive(false);
}

void HUDCarTrick::SetLabelColor(glm::vec4 color) {
    if (Label* l = labelTitle.Get()) l->SetColor(color);
    if (Label* l = labelValue.Get()) l->SetColor(color);
}

}  // namespace sv
