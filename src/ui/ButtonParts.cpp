/*
 * Drives the moving parts of a configurable button: press feedback by scale and by highlight, and
 * the placing of icon, label and price. Both feedback components follow one pattern: pointer
 * events only set a pressed flag, and Update steps the current value toward its clamped end. The
 * layout works out positions anew in each pass from which parts are active and how wide they are.
 */
#include "ui/ButtonParts.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "ui/Label.h"

namespace sv {
namespace {
constexpr float kOpacityEpsilon = 1e-5f;
}

void ButtonScaler::OnPointerDown(PointerEventData&) {
    // A press begun while not interactable has no effect, even if the flag is set before release;
    // clearing the flag during a press does not end it.
    buttonIsPressed = interactable;
}

void ButtonScaler::OnPointerUp(PointerEventData&) {
    buttonIsPressed = false;
}

void ButtonScaler::Update() {
    const float dt = Time::UnscaledDeltaTime();
    // Scale change per second: the defaults give (1 - 0.85) / 0.05 = 3, so a 0.01 s frame moves
    // the scale by 0.03. Without a duration, the huge rate lets the clamp finish the move in one
    // step.
    const float rate = animationTime > 0.0f ? (1.0f - pressedScale) / animationTime : 1e9f;
    currentScale = std::clamp(currentScale + rate * (buttonIsPressed ? -dt : dt), pressedScale, 1.0f);
    if (Transform* t = scalable.Get()) t->SetLocalScale(glm::vec3(currentScale));
}

void ButtonScaler::OnDisable() {
    // The rest state is written at once, so a button disabled in mid-press does not come back
    // shrunk.
    buttonIsPressed = false;
    currentScale = 1.0f;
    if (Transform* t = scalable.Get()) t->SetLocalScale(glm::vec3(1.0f));
}

void ButtonHighlighter::OnPointerDown(PointerEventData&) {
    buttonIsPressed = interactable;
}

void ButtonHighlighter::OnPointerUp(PointerEventData&) {
    buttonIsPressed = false;
}

void ButtonHighlighter::ApplyOpacity() {
    Image* h = highlight.Get();
    if (!h) return;
    h->gameObject().SetActive(std::abs(highlightOpacity) > kOpacityEpsilon);
    h->SetAlpha(highlightOpacity);
}

void ButtonHighlighter::Update() {
    const float dt = Time::UnscaledDeltaTime();
    const float span = pressedOpacity * animationTime;
    const float step = span > 0.0f ? dt / span : 1e9f;
    highlightOpacity = std::clamp(highlightOpacity + (buttonIsPressed ? step : -step), 0.0f, pressedOpacity);
    ApplyOpacity();
}

void ButtonHighlighter::OnDisable() {
    buttonIsPressed = false;
    highlightOpacity = 0.0f;
    ApplyOpacity();
}

void ButtonInfoLayout::Awake() {
    _rect = Ref<RectTransform>(dynamic_cast<RectTransform*>(&transform()));
}

void ButtonInfoLayout::LateUpdate() {
    Arrange();
}

void ButtonInfoLayout::Arrange() {
    Graphic* iconImage = icon.Get();
    Label* labelWidget = label.Get();
    const bool iconActive = iconImage && iconImage->gameObject().ActiveInHierarchy();
    const bool labelActive = labelWidget && labelWidget->gameObject().ActiveInHierarchy();
    auto rectOf = [](Component& c) { return dynamic_cast<RectTransform*>(&c.transform()); };
    // Positions relative to the anchors, so that later layout passes keep them.
    auto place = [](RectTransform* rt, float x, float y) {
        if (rt) rt->SetAnchoredPosition({x, y});
    };
    RectTransform* iconRect = iconImage ? rectOf(*iconImage) : nullptr;
    RectTransform* labelRect = labelWidget ? rectOf(*labelWidget) : nullptr;
    const float iconWidth = iconRect ? iconRect->Size().x : 0.0f;
    const float labelWidth = labelRect ? labelRect->Size().x : 0.0f;
    const float textWidth = labelActive ? labelWidget->GetTextBounds().width : 0.0f;

    float contentWidth = 0.0f;
    bool placed = true;
    if (iconActive && labelActive) {
        // Centres icon, gap and text as one group around `offset`. With an icon 40 wide, text 100,
        // a label 200 and spacing 10, the icon goes to -55 and the label to 75; with centred
        // pivots and left-aligned text, the group spans -75 to 75.
        place(iconRect, offset - textWidth / 2.0f - spacing / 2.0f, 0.0f);
        place(labelRect, (labelWidth - textWidth) / 2.0f + iconWidth / 2.0f + offset + spacing / 2.0f, 0.0f);
        contentWidth = iconWidth + textWidth + spacing;
    } else if (iconActive) {
        place(iconRect, 0.0f, 0.0f);
        contentWidth = iconWidth;
    } else if (labelActive) {
        place(labelRect, 0.0f, 0.0f);
        contentWidth = textWidth;
    } else {
        placed = false;
    }
    RectTransform* self = _rect.Get();
    // Content 150 wide plus margin 20 in a 136 wide rectangle gives 136 / 170 = 0.8; wider
    // rectangles stop at 1. With neither icon nor label active, the previous scale stays.
    if (placed && self && autoScaleMargin + contentWidth > 0.0f) {
        const float s = std::min(1.0f, self->Size().x / (autoScaleMargin + contentWidth));
        self->SetLocalScale({s, s, 1.0f});
    }
    RectTransform* price = currency.Get();
    if (price && price->gameObject().ActiveInHierarchy()) {
        if (iconActive || labelActive) {
            // Must follow the placing above, whose x it keeps: the default vSpacing lifts the row
            // by 22.5 and lowers the price by 22.5.
            if (iconRect) place(iconRect, iconRect->AnchoredPosition().x, vSpacing / 2.0f);
            if (labelRect) place(labelRect, labelRect->AnchoredPosition().x, vSpacing / 2.0f);
            place(price, 0.0f, -vSpacing / 2.0f);
        } else {
            place(price, 0.0f, 0.0f);
        }
    }
}

}  // namespace sv
