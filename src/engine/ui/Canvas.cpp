#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/scene/EnabledList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace sv {
namespace {
std::optional<Rect> gSafeArea;

EnabledList<Canvas>& EnabledCanvases() {
    static EnabledList<Canvas> canvases;
    return canvases;
}

/// Where a canvas comes in a depth-first walk of every scene: the scene, the root, the child at each level, then
/// the component on its object (negative, so that an object's own components come before its children's). Empty
/// for a canvas that no scene's roots reach.
std::vector<std::int64_t> HierarchyKey(const Canvas& canvas, const std::vector<int>& sceneHandles) {
    std::vector<std::int64_t> key;
    const GameObject& object = canvas.gameObject();
    const auto& components = object.Components();
    auto own = std::find_if(components.begin(), components.end(), [&](const auto& c) { return c.get() == &canvas; });
    key.push_back(std::int64_t(own - components.begin()) - std::int64_t(components.size()));
    const Transform* t = &canvas.transform();
    for (; t->Parent(); t = t->Parent()) key.push_back(t->GetSiblingIndex());
    const int handle = t->gameObject().SceneHandle();
    const Scene* scene = SceneManager::Current().GetSceneByHandle(handle);
    auto listed = std::find(sceneHandles.begin(), sceneHandles.end(), handle);
    if (!scene || listed == sceneHandles.end()) return {};
    auto root = std::find(scene->roots.begin(), scene->roots.end(), &t->gameObject());
    if (root == scene->roots.end()) return {};
    key.push_back(std::int64_t(root - scene->roots.begin()));
    key.push_back(std::int64_t(listed - sceneHandles.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}
}  // namespace

void Canvas::OnEnable() {
    EnabledCanvases().Add(*this);
}

void Canvas::OnDisable() {
    EnabledCanvases().Remove(*this);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<std::pair<std::vector<std::int64_t>, Canvas*>> found;
    std::vector<int> handles;
    for (Scene* s : SceneManager::Current().Scenes()) handles.push_back(s->handle);
    handles.push_back(SceneManager::kPersistentSceneHandle);
    EnabledCanvases().ForEach([&](Canvas& c) {
        if (!c.IsActiveAndEnabled() || !c.IsRootCanvas() || c.IsBeingDestroyed()) return;
        if (std::vector<std::int64_t> key = HierarchyKey(c, handles); !key.empty()) found.emplace_back(key, &c);
    });
    std::sort(found.begin(), found.end());
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (const auto& [key, canvas] : found) out.push_back(canvas);
    return out;
}

RectTransform& Canvas::Rect() const {
    auto* rt = RectTransform::Cast(&transform());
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
    // Placing the root walks every rectangle below it, shown or not. Each setter places its own subtree, so the
    // walk changes nothing unless the screen, the scale or the root moved, or a rectangle was made in this tree or
    // took a new place in it since the last walk.
    const glm::vec2 size = screen / _scaleFactor;
    const glm::vec2 position = screen * 0.5f;
    const bool placed = _placedTree == rt.TreeVersion() && rt.AnchorMin() == centre && rt.AnchorMax() == centre &&
                        rt.SizeDelta() == size && rt.AnchoredPosition() == position;
    if (placed) return;
    rt.SetPlacement(centre, centre, size, position);
    _placedTree = rt.TreeVersion();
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
    auto* rt = RectTransform::Cast(&transform());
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
