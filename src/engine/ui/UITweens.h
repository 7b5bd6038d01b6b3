#pragma once

// What the tween package animates on UI objects: Tween::Alpha, Tween::Color and Tween::Size work on graphics,
// canvas groups and rectangles through these.

#include <glm/glm.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sv {

inline float TweenGetAlpha(const Graphic& g) {
    return g.color.w;
}
inline void TweenSetAlpha(Graphic& g, float a) {
    g.SetAlpha(a);
}
inline float TweenGetAlpha(const CanvasGroup& g) {
    return g.alpha;
}
inline void TweenSetAlpha(CanvasGroup& g, float a) {
    g.alpha = a;
}
inline glm::vec4 TweenGetColor(const Graphic& g) {
    return g.color;
}
inline void TweenSetColor(Graphic& g, glm::vec4 c) {
    g.SetColor(c);
}
inline glm::vec2 TweenGetSize(const RectTransform& r) {
    return r.SizeDelta();
}
inline void TweenSetSize(RectTransform& r, glm::vec2 s) {
    r.SetSizeDelta(s);
}

}  // namespace sv
