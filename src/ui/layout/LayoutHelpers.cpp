/*
 * Measures a screen, parent, text, sprite or world point and writes the result into anchors,
 * sizes, scales or positions. Most components are independent of one another: they look up what
 * they need on waking or through a reference, then recompute in Update or LateUpdate, and do
 * nothing while a needed object is missing. Several write only when the value has changed, so a
 * still screen causes no further writes. The static conversions at the end map world points to
 * canvas positions and are called on demand.
 */
#include "ui/layout/LayoutHelpers.h"

#include <algorithm>
#include <cmath>

#include "data/catalogue/InventoryData.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticles.h"
#include "ui/Label.h"

namespace sv {
namespace {

constexpr float kRatioEpsilon = 1e-4f;

// Null when the object has a plain Transform; callers check for it.
RectTransform* RectOf(Component& c) {
    return dynamic_cast<RectTransform*>(&c.transform());
}

}  // namespace

// ---- UISafeArea ----------------------------------------------------------------------------------------------------

Rect UISafeArea::GetSafeArea(bool withMargins) const {
    const float w = float(Screen::Width());
    const float h = float(Screen::Height());
    Rect r = ScreenSafeArea::Get({Screen::Width(), Screen::Height()});
    // An axis that is switched off spans the full screen, and the margins below skip it as well.
    if (!horizontal) {
        r.x = 0.0f;
        r.width = w;
    }
    if (!vertical) {
        r.y = 0.0f;
        r.height = h;
    }
    if (!withMargins) return r;
    glm::vec2 mn = r.Min();
    glm::vec2 mx = r.Max();
    if (horizontal) {
        // Margins widen the area but stop at the screen's edge: with a safe area starting at x =
        // 100, a left margin of 40 gives 60 and one of 150 gives 0.
        mn.x = std::max(0.0f, mn.x - excludeMarginLeft);
        mx.x = std::min(w, mx.x + excludeMarginRight);
    }
    if (vertical) {
        mn.y = std::max(0.0f, mn.y - excludeMarginBottom);
        mx.y = std::min(h, mx.y + excludeMarginTop);
    }
    return Rect::MinMax(mn, mx);
}

void UISafeArea::ApplySafeArea() {
    const Rect r = GetSafeArea(true);
    if (r == _lastSafeAreaApplied) return;
    _lastSafeAreaApplied = r;
    RectTransform* rt = RectOf(*this);
    const float w = float(Screen::Width());
    const float h = float(Screen::Height());
    if (!rt || w <= 0.0f || h <= 0.0f) return;
    // Anchors are fractions of the parent, so the parent is expected to cover the whole screen. On
    // a width of 2000, a safe area from 100 to 1900 gives anchors 0.05 and 0.95. Offsets are not
    // touched.
    rt->SetAnchors({r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h});
}

// ---- GridLayoutCellResizer -----------------------------------------------------------------------------------------

void GridLayoutCellResizer::Awake() {
    _grid = Ref<GridLayoutGroup>(GetComponent<GridLayoutGroup>());
    // Taken once, before the first Resize overwrites cellSize; the aspect is derived from this
    // copy, so it does not drift as cells are resized again and again.
    if (GridLayoutGroup* g = _grid.Get()) srcCellSize = g->cellSize;
}

void GridLayoutCellResizer::Resize() {
    GridLayoutGroup* g = _grid.Get();
    RectTransform* box = container.Get();
    if (!g || !box || srcCellSize.x <= 0.0f || srcCellSize.y <= 0.0f) return;
    const glm::vec2 size = box->Size();
    const int n = std::max(1, g->constraintCount);
    const int c = static_cast<int>(transform().Children().size());
    // Padding: left, right, top, bottom.
    const float padX = g->padding.x + g->padding.y;
    const float padY = g->padding.z + g->padding.w;
    glm::vec2 cell = g->cellSize;
    if (g->constraint == GridLayoutGroup::Constraint::FixedRowCount) {
        // The fixed axis is shared out first. With 3 rows, height 340, padding 20 in total and
        // spacing 10, a cell is (340 - 40) / 3 = 100 high; a 50 × 25 source cell then makes it 200
        // wide.
        cell.y = (size.y - (padY + g->spacing.y * float(n - 1))) / float(n);
        cell.x = srcCellSize.x * cell.y / srcCellSize.y;
        if (c > 0 && fullExpandToContainer) {
            // Rounds up, so a partly filled column counts: 7 children in 3 rows need 3 columns.
            // Full expansion then divides the width among them and gives up the source aspect.
            const int columns = (c + n - 1) / n;
            cell.x = (size.x - (padX + float(columns - 1) * g->spacing.x)) / float(columns);
        }
    } else if (g->constraint == GridLayoutGroup::Constraint::FixedColumnCount) {
        cell.x = (size.x - (padX + g->spacing.x * float(n - 1))) / float(n);
        cell.y = srcCellSize.y * cell.x / srcCellSize.x;
        if (c > 0 && fullExpandToContainer) {
            // The same rounding for rows: 5 children in 2 columns need 3 rows.
            const int rows = (c + n - 1) / n;
            cell.y = (size.y - (padY + float(rows - 1) * g->spacing.y)) / float(rows);
        }
    } else {
        return;  // Flexible grids are left alone.
    }
    g->cellSize = cell;
}

// ---- ResizerByLabelBounds ------------------------------------------------------------------------------------------

void ResizerByLabelBounds::LateUpdate() {
    Label* l = label.Get();
    RectTransform* rt = RectOf(*this);
    if (!l || !rt) return;
    const Rect b = l->GetTextBounds();
    rt->SetSizeWithCurrentAnchors(0, b.width + extendsOnResize.x);
    rt->SetSizeWithCurrentAnchors(1, b.height + extendsOnResize.y);
    // The bounds' centre is read in the space of the mesh that shows the text: the glow mesh when
    // glow is on and one exists, else the plain one, else the label itself.
    Text* measured = l->GetGlowEnabled() && l->GetGlowMesh() ? l->GetGlowMesh() : l->GetTextMesh();
    Transform& from = measured ? measured->transform() : l->transform();
    const glm::vec3 world = from.TransformPoint(glm::vec3(b.Center(), 0.0f));
    // The label may sit elsewhere in the hierarchy, so the centre goes through world space into
    // the parent's space; without a parent the two are the same.
    const glm::vec3 local = rt->Parent() ? rt->Parent()->InverseTransformPoint(world) : world;
    rt->SetLocalPositionAnchored(local);
}

void ScaleToFitParent::LateUpdate() {
    auto* parent = dynamic_cast<RectTransform*>(transform().Parent());
    if (!parent || designSize.x <= 0.0f || designSize.y <= 0.0f) return;
    const glm::vec2 room = parent->Size();
    // The tighter axis decides: 800 × 600 content in a 400 × 450 parent gets min(0.5, 0.75) = 0.5.
    // The upper clamp prevents enlarging, and a parent without size gives scale 0.
    const float s = std::clamp(std::min(room.x / designSize.x, room.y / designSize.y), 0.0f, 1.0f);
    if (transform().LocalScale() != glm::vec3(s, s, 1.0f)) transform().SetLocalScale({s, s, 1.0f});
}

float NarrowScreenBlend::Narrowing() {
    constexpr float kWide = 16.0f / 9.0f;
    constexpr float kNarrow = 4.0f / 3.0f;
    if (Screen::Height() <= 0) return 0.0f;
    const float aspect = float(Screen::Width()) / float(Screen::Height());
    // An aspect of 1.6 (16:10) gives (1.778 - 1.6) / 0.444 = 0.4. Wider screens come out negative
    // and are clamped to 0.
    return std::clamp((kWide - aspect) / (kWide - kNarrow), 0.0f, 1.0f);
}

// Owns both the scale and the anchored position: values set elsewhere are overwritten, so
// wideOffset must hold the position the rectangle was built with. At a narrowing of 0.4, a
// narrowScale of 0.8 gives a scale of 0.92.
void NarrowScreenBlend::LateUpdate() {
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!rect) return;
    const float t = Narrowing();
    const float s = 1.0f + (narrowScale - 1.0f) * t;
    if (rect->LocalScale() != glm::vec3(s, s, 1.0f)) rect->SetLocalScale({s, s, 1.0f});
    const glm::vec2 offset = wideOffset + (narrowOffset - wideOffset) * t;
    if (rect->AnchoredPosition() != offset) rect->SetAnchoredPosition(offset);
}

// ---- Anchors -------------------------------------------------------------------------------------------------------

void UITools::AnchorsToCorners(RectTransform* t, RectTransform* parent) {
    if (!t || !parent) return;
    const glm::vec2 size = parent->Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // Both offsets are read before the anchors change, since they are measured from the anchors.
    const glm::vec2 offsetMin = t->OffsetMin();
    const glm::vec2 offsetMax = t->OffsetMax();
    // In a parent 1000 wide, anchors at 0.5 with offsets -200 and 100 become 0.3 and 0.6. Running
    // it again adds zero offsets and changes nothing, so a call every frame is harmless.
    t->SetAnchors(t->AnchorMin() + offsetMin / size, t->AnchorMax() + offsetMax / size);
    t->SetOffsetMin({0, 0});
    t->SetOffsetMax({0, 0});
}

void AutoAnchorsToCorners::LateUpdate() {
    RectTransform* rt = RectOf(*this);
    if (rt) UITools::AnchorsToCorners(rt, dynamic_cast<RectTransform*>(rt->Parent()));
}

// ---- AutoAspectRatioFitter -----------------------------------------------------------------------------------------

void AutoAspectRatioFitter::Awake() {
    _aspectRatioFitter = Ref<AspectRatioFitter>(GetComponent<AspectRatioFitter>());
}

void AutoAspectRatioFitter::Update() {
    Image* img = image.Get();
    AspectRatioFitter* fitter = _aspectRatioFitter.Get();
    // An image without a sprite has no ratio to keep.
    if (!img || !fitter || !img->sprite || img->sprite->pixels.height <= 0.0f) return;
    const float ratio = img->sprite->pixels.width / img->sprite->pixels.height;
    // The tolerance avoids rewriting the ratio over rounding differences.
    if (std::abs(fitter->aspectRatio - ratio) > kRatioEpsilon) fitter->aspectRatio = ratio;
}

// ---- AutoImageColorWithRarity -------------------------------------------------------------------------------------

void AutoImageColorWithRarity::Awake() {
    const InventoryData* catalogue = InventoryData::instance();
    const RarityData* record = catalogue ? catalogue->GetRarityByType(rarity) : nullptr;
    if (Image* img = GetComponent<Image>(); img && record) img->SetColor(record->color);
}

// ---- Rebuilders ----------------------------------------------------------------------------------------------------

void AutoLayoutRebuilder::Rebuild() {
    if (!immediate) return;  // The layout pass rebuilds every canvas in this frame anyway.
    if (RectTransform* rt = RectOf(*this)) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

void ForceRebuildLayout::OnEnable() {
    _done = 0;
    StartRoutine(Rebuilds());
}

// Counts after rebuilding, so even a `times` of 0 gives one rebuild, and a missing layout still
// uses up its turn. With 10 times at 1 s, the last comes about 9 s after the first.
Routine ForceRebuildLayout::Rebuilds() {
    co_await NextFrame{};
    do {
        if (RectTransform* rt = layout.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
        ++_done;
        if (_done >= times) break;
        co_await WaitSeconds{interval};
    } while (true);
}

// ---- SpaceChildren -------------------------------------------------------------------------------------------------

void SpaceChildren::DoSpace() {
    glm::vec3 d(0.0f);
    if (axis == Axis::X) d = {1, 0, 0};
    if (axis == Axis::Y) d = {0, 1, 0};
    if (axis == Axis::Z) d = {0, 0, 1};
    glm::vec3 p(0.0f);
    std::vector<Transform*> children = transform().Children();
    for (Transform* child : children) {
        glm::vec3 e(0.0f);
        std::vector<Renderer*> renderers = child->gameObject().GetComponentsInChildren<Renderer>();
        // Extents are half-sizes, hence one step before placing the child and one after. The last
        // renderer found stands for the whole child; a child without one takes no width, only the
        // space.
        if (!renderers.empty()) e = renderers.back()->WorldBounds().extents;
        p += e * d;
        child->SetLocalPosition(p);
        p += e * d + space * d;
    }
    const glm::vec3 shift = (p - space * d) / 2.0f;
    for (Transform* child : children) child->SetLocalPosition(child->LocalPosition() - shift);
}

// ---- Particles -----------------------------------------------------------------------------------------------------

void UIParticleSystemFitToRectTransform::Awake() {
    _particleSystem = Ref<UIParticles>(GetComponent<UIParticles>());
}

void UIParticleSystemFitToRectTransform::Update() {
    UIParticles* ps = _particleSystem.Get();
    RectTransform* rt = RectOf(*this);
    if (!ps || !rt) return;
    const glm::vec2 size = rt->Size();
    if (fitWidth) ps->shapeScale.x = size.x;
    if (fitHeight) ps->shapeScale.y = size.y;
}

// ---- Screen conversions --------------------------------------------------------------------------------------------

glm::vec2 UITools::WorldToScreenSpacePoint(const RectTransform& canvasRect, glm::vec3 worldPosition) {
    const Camera* camera = Camera::Main();
    if (!camera) return {0.0f, 0.0f};
    const glm::vec3 v = camera->WorldToViewportPoint(worldPosition);
    const glm::vec2 canvas = canvasRect.SizeDelta();
    return {v.x * canvas.x - canvas.x / 2.0f, v.y * canvas.y - canvas.y / 2.0f};
}

void UITools::WorldToScreenSpace(RectTransform& transform, glm::vec3 worldPosition) {
    // The topmost ancestor is taken as the canvas, so nothing happens when the canvas lies under a
    // plain Transform.
    Transform* root = &transform;
    while (root->Parent()) root = root->Parent();
    auto* canvasRect = dynamic_cast<RectTransform*>(root);
    if (!canvasRect) return;
    transform.SetAnchoredPosition(WorldToScreenSpacePoint(*canvasRect, worldPosition));
}

void UITools::SetPivotKeepingPosition(RectTransform& rt, glm::vec2 newPivot) {
    const glm::vec2 delta = rt.Pivot() - newPivot;
    const glm::vec2 size = rt.Size();
    rt.SetPivot(newPivot);
    const glm::vec3 p = rt.LocalPosition();
    // Moving the pivot alone would shift the rectangle, so the position moves by the same
    // distance: going from pivot 0 to 0.5 at width 100 adds 50 to x.
    rt.SetLocalPositionAnchored({p.x - delta.x * size.x, p.y - delta.y * size.y, p.z});
}

// Treats the world position as screen pixels, as on a canvas whose units are pixels. On a screen
// 1000 high, a rectangle 200 high with its centre pivot at y = 300 has its top at 400 from the
// bottom, so y becomes 1000 - 300 - 100 = 600.
Rect UITools::RectTransformToScreenSpace(const RectTransform& t, bool useScale) {
    glm::vec2 size = t.Size();
    if (useScale) size *= glm::vec2(t.LossyScale());
    const glm::vec3 position = t.Position();
    const float x = position.x - t.Pivot().x * size.x;
    const float y = float(Screen::Height()) - position.y - (1.0f - t.Pivot().y) * size.y;
    return {x, y, size.x, size.y};
}

void UISpaceConversion::PlaceRectTransformInWorldSpace(RectTransform& target, glm::vec3 worldPosition,
                                                       const Camera& worldCamera) {
    Canvas* canvas = target.gameObject().GetComponentInParent<Canvas>();
    if (!canvas) return;
    const glm::vec3 v = worldCamera.WorldToViewportPoint(worldPosition);
    // The same centring as WorldToScreenSpacePoint, but with the given camera and a canvas found
    // through the parents, which need not be the root.
    const glm::vec2 size = canvas->Rect().SizeDelta();
    target.SetAnchoredPosition({v.x * size.x - size.x / 2.0f, v.y * size.y - size.y / 2.0f});
}

}  // namespace sv
