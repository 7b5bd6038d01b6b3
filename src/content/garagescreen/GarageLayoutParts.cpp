/*
 * Small widget builders that the garage's layouts combine: placed nodes, filled images, labels,
 * text looks, mask sweeps and badges. At makes a node, and Fill or Text adds the component that
 * fills it and hands back a reference for further changes. The scene objects own what is made
 * here. Images from Fill and badges from AddBadge are kept from catching touches, so a button
 * beneath them still gets its presses.
 */
#include "content/garagescreen/GarageLayoutParts.h"

#include "content/ui/Theme.h"
#include "content/ui/UiAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "menu/garagescreen/Notification.h"
#include "ui/Label.h"
#include "ui/mask/GraphicMaskRect.h"

namespace sv::garagelayout {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

namespace {
constexpr float kBadgeSize = 44.0f;
}  // namespace

Node At(const Node& parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset) {
    Node n = parent.Child(name);
    n.Place(anchor, size, offset);
    return n;
}

// An empty sprite name gives a plain rectangle of colour and turns slicing off, even though
// `sliced` defaults to true. Names are looked up in UiAssets; a sprite from elsewhere is set by
// the caller on the returned image.
Image& Fill(const Node& node, std::string_view sprite, glm::vec4 color, bool sliced) {
    Image& image = node.Object().AddComponent<Image>();
    if (!sprite.empty()) image.SetSprite(UiAssets::Get().SpriteNamed(sprite));
    image.type = sliced && !sprite.empty() ? ImageType::Sliced : ImageType::Simple;
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Label& Text(const Node& node, std::string_view name, const TextLook& look) {
    Label& label = kit::MakeLabel(node.Rect(), name, look);
    label.rectTransform->Stretch();
    return label;
}

// Heading text is shown in upper case through the look, so callers pass the text as written.
TextLook Look(TextLook::Face face, float size, glm::vec4 color, HorizontalAlignment align) {
    TextLook look;
    look.face = face;
    look.size = size;
    look.color = color;
    look.horizontal = align;
    look.autoSize = true;
    look.upperCase = face == TextLook::Face::Heading;
    return look;
}

GraphicMaskAnimatorInOutWrapper& AddMaskWrapper(GameObject& object, GraphicMaskAnimator::Direction in,
                                                GraphicMaskAnimator::Direction out, float seconds) {
    // Reuses a clip rectangle that is already on the object, since both sweeps work on the same
    // one.
    if (!object.GetComponent<GraphicMaskRect>()) object.AddComponent<GraphicMaskRect>();
    auto& wrapper = object.AddComponent<GraphicMaskAnimatorInOutWrapper>();
    auto sweep = [&](GraphicMaskAnimator::Action action, GraphicMaskAnimator::Direction direction) {
        auto& a = object.AddComponent<GraphicMaskAnimator>();
        a.animateOnEnable = false;
        a.action = action;
        a.direction = direction;
        a.fillDuration = seconds;
        a.fadeDuration = seconds;
        return Ref<GraphicMaskAnimator>(&a);
    };
    wrapper.inAnimator = sweep(GraphicMaskAnimator::Action::Show, in);
    wrapper.outAnimator = sweep(GraphicMaskAnimator::Action::Hide, out);
    return wrapper;
}

Notification& AddBadge(const Node& parent, glm::vec2 offset) {
    Node holder = At(parent, "Badge", Anchor::TopRight, {kBadgeSize, kBadgeSize}, offset);
    CanvasGroup& group = holder.Object().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    Notification& badge = holder.Object().AddComponent<Notification>();
    badge.canvasGroup = group;
    Node dot = holder.Child("Dot");
    Fill(dot, "circle", theme::kPink, false);
    Node mark = dot.Icon(icons::kAlert, kBadgeSize * 0.7f, theme::kTextPrimary);
    mark.Fill();
    badge._container = dot.Rect();
    // The dot starts hidden, not the holder, so Notification and its canvas group stay active and
    // can show it later.
    dot.Object().SetActive(false);
    return badge;
}

}  // namespace sv::garagelayout
