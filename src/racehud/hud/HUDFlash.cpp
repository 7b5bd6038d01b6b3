/*
 * Covers the screen with a colour by animating the alpha of one canvas group. Each flash passes
 * through Begin, sets its starting alpha and lets FadeTo build the tween that is kept in _tween. A
 * flash that ends clear deactivates its object, so Begin has to activate it again for the next
 * one.
 */
#include "racehud/hud/HUDFlash.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace sv {

void HUDFlash::SetStaticColor(glm::vec4 color) {
    if (Image* i = image.Get()) i->SetColor(color);
}

float HUDFlash::Strength() const {
    // A hidden flash counts as 0 even if its group still holds a higher alpha.
    const CanvasGroup* g = fade.Get();
    return g && gameObject().ActiveInHierarchy() ? g->alpha : 0.0f;
}

void HUDFlash::Begin(glm::vec4 color) {
    // A fade still running would go on writing the alpha and, at its end, could deactivate the
    // object under the new flash.
    _tween.Kill();
    gameObject().SetActive(true);
    SetStaticColor(color);
}

Tween HUDFlash::FadeTo(float alpha, float duration, bool useUnscaledTime) {
    CanvasGroup* g = fade.Get();
    if (!g) return Tween();
    Ref<CanvasGroup> group = *g;
    Tween t = Tween::To<float>(
        *g, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration);
    t.SetEase(Ease::Linear).SetRealTime(useUnscaledTime);
    return t;
}

void HUDFlash::FlashIn(float duration, glm::vec4 color, bool useUnscaledTime) {
    if (duration <= 0.0f) return;
    Begin(color);
    if (CanvasGroup* g = fade.Get()) g->alpha = 0.0f;
    _tween = FadeTo(1.0f, duration, useUnscaledTime);
}

void HUDFlash::FlashOut(float duration, glm::vec4 color, bool useUnscaledTime) {
    if (duration <= 0.0f) return;
    Begin(color);
    if (CanvasGroup* g = fade.Get()) g->alpha = 1.0f;
    Ref<GameObject> self = GameObjectRef();
    _tween = FadeTo(0.0f, duration, useUnscaledTime).OnComplete([self] {
        if (GameObject* go = self.Get()) go->SetActive(false);
    });
}

void HUDFlash::FlashInOut(float duration, glm::vec4 color, bool useUnscaledTime) {
    if (duration <= 0.0f) return;
    Begin(color);
    if (CanvasGroup* g = fade.Get()) g->alpha = 0.0f;
    // A duration of 1 second gives 0.5 in and 0.5 out.
    float half = duration * 0.5f;
    Ref<HUDFlash> self = *this;
    _tween = FadeTo(1.0f, half, useUnscaledTime).OnComplete([self, half, useUnscaledTime] {
        HUDFlash* flash = self.Get();
        if (!flash) return;
        Ref<GameObject> go = flash->GameObjectRef();
        // The second half takes over _tween, so IsAnimating and a later Begin act on it too.
        flash->_tween = flash->FadeTo(0.0f, half, useUnscaledTime).OnComplete([go] {
            if (GameObject* o = go.Get()) o->SetActive(false);
        });
    });
}

}  // namespace sv
