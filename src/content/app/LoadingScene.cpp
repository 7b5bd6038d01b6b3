#include <malloc.h>

#include "app/boot/SceneLoaderCanvas.h"
#include "content/app/AppLook.h"
#include "content/app/AppScenes.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "ui/TouchSwallower.h"

namespace sv {

namespace {

/// Above every screen of the game.
constexpr int kLoadingSortingOrder = 1000;
constexpr glm::vec2 kBarSize{1040.0f, 22.0f};
constexpr float kBarBottom = 170.0f;       ///< Canvas units from the bottom edge.
constexpr float kBarFrameWidth = 4.0f;     ///< Canvas units.
constexpr float kLabelFixedSpace = 30.0f;  ///< Pixels of a digit's advance in the percentage.
constexpr int kDotCount = 3;
constexpr float kDotSize = 16.0f;
constexpr float kDotGap = 30.0f;
constexpr const char* kLabelFont = "RobotoCondensed-BoldItalic";

RectTransform& RectOf(GameObject& go) {
    return static_cast<RectTransform&>(go.transform());
}

GameObject& Child(Transform& parent, const char* name) {
    return GameObject::CreateWith<RectTransform>(name, &parent);
}

Image& Box(Transform& parent, const char* name, glm::vec4 color) {
    GameObject& go = Child(parent, name);
    Image& image = go.AddComponent<Image>();
    static std::shared_ptr<Sprite> white = Sprite::Whole(Texture2D::Solid({255, 255, 255, 255}));
    image.SetSprite(white);
    image.color = color;
    image.raycastTarget = false;
    return image;
}

Slider& BuildBar(Transform& parent) {
    GameObject& bar = Child(parent, "ProgressBar");
    RectTransform& rect = RectOf(bar);
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, kBarBottom});
    rect.SetSizeDelta(kBarSize);

    Image& frame = Box(bar.transform(), "Frame", applook::kTeal);
    RectOf(frame.gameObject()).Stretch(glm::vec4(-kBarFrameWidth));
    frame.color.w = 0.55f;
    Image& track = Box(bar.transform(), "Track", applook::kNavy);
    RectOf(track.gameObject()).Stretch();

    GameObject& area = Child(bar.transform(), "FillArea");
    RectOf(area).Stretch(glm::vec4(3.0f));
    Image& fill = Box(area.transform(), "Fill", applook::kTeal);
    Image& shine = Box(fill.transform(), "Shine", glm::vec4(1.0f, 1.0f, 1.0f, 0.22f));
    RectOf(shine.gameObject()).SetAnchors({0.0f, 0.55f}, {1.0f, 1.0f});
    RectOf(shine.gameObject()).SetSizeDelta({0.0f, 0.0f});
    Image& tip = Box(fill.transform(), "Tip", applook::kPistachio);
    RectOf(tip.gameObject()).SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
    RectOf(tip.gameObject()).SetPivot({1.0f, 0.5f});
    RectOf(tip.gameObject()).SetSizeDelta({6.0f, 0.0f});

    Slider& slider = bar.AddComponent<Slider>();
    slider.interactable = false;
    slider.fillRect = Ref<RectTransform>(RectOf(fill.gameObject()));
    return slider;
}

Text& BuildPercent(Transform& parent) {
    GameObject& label = Child(parent, "Percent");
    RectTransform& rect = RectOf(label);
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    // Above the bar's right end, so that it stays on screen down to 4:3.
    rect.SetPivot({1.0f, 0.0f});
    rect.SetAnchoredPosition({kBarSize.x * 0.5f, kBarBottom + kBarSize.y * 0.5f + 12.0f});
    rect.SetSizeDelta({260.0f, 60.0f});
    Text& text = label.AddComponent<Text>();
    text.raycastTarget = false;
    text.SetFont(applook::GetFont(kLabelFont));
    text.SetFontSize(44.0f);
    text.SetAlignment(HorizontalAlignment::Right, VerticalAlignment::Bottom);
    text.SetWrapping(false);
    text.color = applook::kWhite;
    return text;
}

void BuildDots(Transform& parent) {
    GameObject& dots = Child(parent, "Dots");
    RectTransform& rect = RectOf(dots);
    rect.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    rect.SetAnchoredPosition({0.0f, kBarBottom - 62.0f});
    rect.SetSizeDelta({kDotGap * kDotCount, kDotSize});
    for (int i = 0; i < kDotCount; ++i) {
        Image& dot = Box(dots.transform(), "Dot", applook::kTeal);
        RectTransform& dotRect = RectOf(dot.gameObject());
        dotRect.SetAnchoredPosition({(static_cast<float>(i) - (kDotCount - 1) * 0.5f) * kDotGap, 0.0f});
        dotRect.SetSizeDelta({kDotSize, kDotSize});
        // Diamonds, in the interface's angular style.
        dot.transform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    }
    dots.AddComponent<SceneLoaderDots>();
}

/// The loading scene's second build replaces every scene before it (they are destroyed by then): what they alone
/// used goes before the next scenes are built, so that the two sets never stand in memory together. That is the
/// shaders that no material holds any more (the race's post-processing and track variants, some 70 MB in the
/// software rasteriser) and the pages the heap has free.
void LetGoOfWhatWent() {
    Shader::ReleaseUnused();
    malloc_trim(0);
}

}  // namespace

void BuildLoadingScene() {
    LetGoOfWhatWent();
    Transform& root = applook::CreateCanvas("LoadingCanvas", kLoadingSortingOrder);
    root.gameObject().SetActive(false);
    GameObject& visible = Child(root, "Visible");
    RectOf(visible).Stretch();
    CanvasGroup& group = visible.AddComponent<CanvasGroup>();
    applook::BuildBackdrop(visible.transform());
    // A dark band under the bar lifts it off the road of the backdrop.
    Image& band = Box(visible.transform(), "Band", applook::kPanel);
    RectOf(band.gameObject()).SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    RectOf(band.gameObject()).SetPivot({0.5f, 0.0f});
    RectOf(band.gameObject()).SetSizeDelta({0.0f, kBarBottom + 110.0f});
    Image& edge = Box(band.transform(), "Edge", applook::kTeal);
    RectOf(edge.gameObject()).SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    RectOf(edge.gameObject()).SetSizeDelta({0.0f, 3.0f});
    Slider& bar = BuildBar(visible.transform());
    BuildDots(visible.transform());
    // Texts last: a plain picture drawn after a text would take the text's glyph atlas for its texture.
    applook::BuildTitle(visible.transform());
    Text& percent = BuildPercent(visible.transform());

    GameObject& blockerObject = Child(root, "TouchSwallower");
    RectOf(blockerObject).Stretch();
    blockerObject.AddComponent<NonDrawingGraphic>();
    TouchSwallower& blocker = blockerObject.AddComponent<TouchSwallower>();

    SceneLoaderCanvas& canvas = root.gameObject().AddComponent<SceneLoaderCanvas>();
    canvas.touchSwallower = Ref<TouchSwallower>(blocker);
    canvas.canvasGroup = Ref<CanvasGroup>(group);
    canvas.progressSlider = Ref<Slider>(bar);
    canvas.progressLabel = Ref<Text>(percent);
    canvas.progressLabelFixedSpacePx = kLabelFixedSpace;
    root.gameObject().SetActive(true);
}

}  // namespace sv
