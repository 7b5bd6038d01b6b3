#include "engine/ui/Canvas.h"

#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"

namespace sv {
namespace {
std::optional<Rect> gSafeArea;

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas(const Canvas& other)
    : Component(other),
      renderMode(other.renderMode),
      sortingOrder(other.sortingOrder),
      overrideSorting(other.overrideSorting),
      worldCamera(other.worldCamera),
      planeDistance(other.planeDistance),
      _scaleFactor(other._scaleFactor) {}

Canvas::~Canvas() {
    Unregister();
}

const std::vector<Canvas*>& Canvas::Enabled() {
    return Registry();
}

void Canvas::OnEnable() {
    if (_registered) return;
    Registry().push_back(this);
    _registered = true;
}

void Canvas::OnDisable() {
    Unregister();
}

void Canvas::Unregister() {
    if (!_registered) return;
    std::erase(Registry(), this);
    _registered = false;
}

RectTransform& Canvas::Rect() const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) throw MissingReferenceError("a canvas needs a RectTransform");
    return *rt;
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform().Parent(); t; t = t->Parent()) {
        if (t->gameObject().GetComponent<Canvas>()) return false;
    }
    return true;
}

Canvas& Canvas::RootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform().Parent(); t; t = t->Parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
    }
    return *root;
}

void Canvas::FitToScreen(glm::ivec2 screenPixels, float scaleFactor) {
    _scaleFactor = scaleFactor > 0.0f ? scaleFactor : 1.0f;
    RectTransform& rt = Rect();
    if (renderMode == CanvasRenderMode::WorldSpace) return;
    glm::vec2 screen(screenPixels);
    // This runs every frame: an unchanged scale or rotation is not written again, as each write marks the whole
    // tree's poses as changed; the placement is applied once, which lays out the tree.
    const glm::vec3 scale(_scaleFactor, _scaleFactor, 1.0f);
    const glm::quat upright(1, 0, 0, 0);
    if (rt.LocalScale() != scale) rt.SetLocalScale(scale);
    if (rt.LocalRotation() != upright) rt.SetLocalRotation(upright);
    const glm::vec2 centre(0.5f);
    if (rt.Pivot() != centre) rt.SetPivot(centre);
    rt.SetPlacement(centre, centre, screen / _scaleFactor, screen * 0.5f);
}

float CanvasScaler::ScaleFor(glm::ivec2 screenPixels) const {
    if (screenPixels.x <= 0 || screenPixels.y <= 0) return 1.0f;
    // A logarithmic blend, so that matching half way between width and height is symmetric.
    float logWidth = std::log2(float(screenPixels.x) / referenceResolution.x);
    float logHeight = std::log2(float(screenPixels.y) / referenceResolution.y);
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

Rect ScreenSafeArea::Get(glm::ivec2 screenPixels) {
    if (gSafeArea) return *gSafeArea;
    return {0.0f, 0.0f, float(screenPixels.x), float(screenPixels.y)};
}
void ScreenSafeArea::Set(const sv::Rect& rect) {
    gSafeArea = rect;
}
void ScreenSafeArea::Clear() {
    gSafeArea.reset();
}

void SafeArea::LateUpdate() {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    Canvas* canvas = GetComponentInParent<Canvas>();
    if (!rt || !canvas) return;
    RectTransform& root = canvas->RootCanvas().Rect();
    glm::vec2 size = root.Size();
    if (size.x <= 0 || size.y <= 0) return;
    float scale = canvas->RootCanvas().ScaleFactor();
    glm::ivec2 pixels(glm::round(size * scale));
    sv::Rect safe = ScreenSafeArea::Get(pixels);
    glm::vec2 min = safe.Min() / glm::vec2(pixels);
    glm::vec2 max = safe.Max() / glm::vec2(pixels);
    if (rt->AnchorMin() != min || rt->AnchorMax() != max) {
        rt->SetAnchors(min, max);
        rt->SetOffsetMin({0, 0});
        rt->SetOffsetMax({0, 0});
    }
}

sv::Rect RectMask2D::LocalClipRect() const {
    auto* rt = dynamic_cast<const RectTransform*>(&transform());
    if (!rt) return {};
    sv::Rect local = useOverrideRect ? overrideRect : rt->LocalRect();
    local.x += padding.x;
    local.y += padding.y;
    local.width = std::max(0.0f, local.width - padding.x - padding.z);
    local.height = std::max(0.0f, local.height - padding.y - padding.w);
    return local;
}

sv::Rect RectMask2D::ClipRectIn(const Transform* space) const {
    sv::Rect local = LocalClipRect();
    if (local.width <= 0.0f || local.height <= 0.0f) return {local.x, local.y, 0.0f, 0.0f};
    glm::mat4 m = transform().LocalToWorld();
    if (space) m = space->WorldToLocal() * m;
    glm::vec2 corners[4] = {
        local.Min(), {local.x, local.y + local.height}, local.Max(), {local.x + local.width, local.y}};
    glm::vec2 mn(std::numeric_limits<float>::max());
    glm::vec2 mx(std::numeric_limits<float>::lowest());
    for (glm::vec2 c : corners) {
        glm::vec2 p(m * glm::vec4(c, 0.0f, 1.0f));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return sv::Rect::MinMax(mn, mx);
}

}  // namespace sv
