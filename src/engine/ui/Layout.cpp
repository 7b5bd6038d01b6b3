/*
 * Sizes and places rectangles for rows, columns, grids and fitters. A rebuild walks from a root
 * downwards: each rectangle first fits itself, then its group arranges its children, then the walk
 * goes on into those children. Sizes come the other way, as GetSize asks a group, which asks
 * GetSize of its children in turn. Enabled groups and fitters keep themselves in a shared list,
 * from which RebuildDriven marks the branches worth walking. Offsets inside a group are measured
 * from its top-left corner with y going down, and Place turns them into anchored positions with y
 * going up.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/scene/EnabledList.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

// Inactive objects, those being destroyed and plain transforms take no room in a group. A
// LayoutElement can opt out through ignoreLayout, but only while it is enabled.
bool InLayout(const Transform& t) {
    const GameObject& go = t.gameObject();
    if (!go.ActiveInHierarchy() || go.IsBeingDestroyed() || !t.IsRect()) return false;
    auto* le = go.GetComponent<LayoutElement>();
    return !(le && le->IsActiveAndEnabled() && le->ignoreLayout);
}

std::vector<RectTransform*> LayoutChildren(const Transform& t) {
    std::vector<RectTransform*> out;
    for (Transform* child : t.Children()) {
        // The static cast relies on InLayout having turned away anything that is not a rectangle.
        if (InLayout(*child)) out.push_back(static_cast<RectTransform*>(child));
    }
    return out;
}

glm::vec2 AlignmentFactors(TextAnchor a) {
    // Depends on the order of TextAnchor, three to a row from the top. MiddleRight is 5, so x is 2
    // * 0.5 = 1 and y is 1 - 1 * 0.5 = 0.5. As y is 1 at the top, code that measures from the top
    // uses 1 - y.
    int i = static_cast<int>(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

// Places a child by its top-left corner inside the parent's rectangle, with a size.
void Place(RectTransform& parent, RectTransform& child, glm::vec2 topLeftFromParentTopLeft, glm::vec2 size) {
    (void)parent;
    // Both anchors sit at the parent's top-left corner, and the position is that of the child's
    // pivot. A 100 x 40 child at (10, 20) with a centred pivot goes to (60, -40).
    glm::vec2 pivot = child.Pivot();
    child.SetPlacement(
        {0, 1}, {0, 1}, size,
        {topLeftFromParentTopLeft.x + size.x * pivot.x, -topLeftFromParentTopLeft.y - size.y * (1.0f - pivot.y)});
}

void FitSelf(RectTransform& rt) {
    GameObject& go = rt.gameObject();
    if (auto* fitter = go.GetComponent<ContentSizeFitter>(); fitter && fitter->IsActiveAndEnabled()) {
        // Width is set before height is measured, because a height can depend on it: a flexible
        // grid needs more rows when it is narrower.
        for (int axis = 0; axis < 2; ++axis) {
            auto fit = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
            if (fit == ContentSizeFitter::Fit::Unconstrained) continue;
            glm::vec2 size = LayoutRebuilder::GetSize(rt, fit == ContentSizeFitter::Fit::MinSize ? 0 : 1);
            rt.SetSizeWithCurrentAnchors(axis, std::max(0.0f, size[axis]));
        }
    }
    // Comes after the content fitter and reads the size again, so with both on one object the
    // ratio applies to the fitted size.
    if (auto* aspect = go.GetComponent<AspectRatioFitter>(); aspect && aspect->IsActiveAndEnabled()) {
        float ratio = std::max(aspect->aspectRatio, 1e-4f);
        glm::vec2 size = rt.Size();
        auto* parent = RectTransform::Cast(rt.Parent());
        // Without a rectangle as parent, the element's own size stands in for the parent's.
        glm::vec2 parentSize = parent ? parent->Size() : size;
        switch (aspect->aspectMode) {
            case AspectRatioFitter::Mode::None: break;
            case AspectRatioFitter::Mode::WidthControlsHeight: rt.SetSizeWithCurrentAnchors(1, size.x / ratio); break;
            case AspectRatioFitter::Mode::HeightControlsWidth: rt.SetSizeWithCurrentAnchors(0, size.y * ratio); break;
            case AspectRatioFitter::Mode::FitInParent:
            case AspectRatioFitter::Mode::EnvelopeParent: {
                bool fit = aspect->aspectMode == AspectRatioFitter::Mode::FitInParent;
                glm::vec2 s = parentSize;
                // With a parent of 400 x 300 and a ratio of 2, the full width needs a height of
                // 200, which fits, so the width is the limit. FitInParent takes 400 x 200 and
                // stays inside; EnvelopeParent takes the other side and gets 600 x 300, which
                // covers the parent.
                bool widthLimited = parentSize.x / ratio <= parentSize.y;
                if (widthLimited == fit) {
                    s.y = parentSize.x / ratio;
                } else {
                    s.x = parentSize.y * ratio;
                }
                // With both anchors at one point, the size delta is the size itself and no longer
                // follows the parent's.
                rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                rt.SetAnchoredPosition({0, 0});
                rt.SetSizeDelta(s);
                break;
            }
        }
    }
}

EnabledList<LayoutDriver>& EnabledDrivers() {
    // Created on first use, so the list exists whenever the first driver is enabled.
    static EnabledList<LayoutDriver> drivers;
    return drivers;
}

}  // namespace

void LayoutDriver::OnEnable() {
    // A subclass that overrides this has to call it, and OnDisable likewise, or RebuildDriven will
    // not know about the driver.
    EnabledDrivers().Add(*this);
}

void LayoutDriver::OnDisable() {
    EnabledDrivers().Remove(*this);
}

/// The hierarchy's activity is known on the way down and not looked up again for each rectangle.
void LayoutRebuilder::RebuildActive(RectTransform& rt, std::uint64_t pass) {
    // The order matters: the group arranges its children within the size fitted here, and each
    // child is visited after the group has given it its size.
    FitSelf(rt);
    if (auto* group = rt.gameObject().GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
        group->Arrange();
    }
    for (Transform* child : rt.Children()) {
        auto* c = RectTransform::Cast(child);
        // A pass of 0 ignores the marks and visits every active child. A plain transform ends the
        // walk on its branch, even if there are rectangles below it.
        if (c && (pass == 0 || c->_layoutPass == pass) && c->gameObject().ActiveSelf()) RebuildActive(*c, pass);
    }
}

void LayoutRebuilder::RebuildDriven(const std::vector<RectTransform*>& roots) {
    // Each pass marks the rectangles from every driver up to the first one already marked (or the first plain
    // transform, below which the walk never goes); a rectangle with nothing marked below does nothing in a
    // layout, so the walk leaves it and its subtree alone.
    static std::uint64_t passes = 0;
    // Incremented before use, so a pass starts at 1 and is not mistaken for the 0 that means an
    // unmarked walk.
    const std::uint64_t pass = ++passes;
    EnabledDrivers().ForEach([pass](LayoutDriver& driver) {
        // A rectangle already marked in this pass has its ancestors marked too, so the climb can
        // stop. With two drivers under one panel, the second climbs no further than the panel.
        for (auto* rt = RectTransform::Cast(&driver.transform()); rt && rt->_layoutPass != pass;
             rt = RectTransform::Cast(rt->Parent())) {
            rt->_layoutPass = pass;
        }
    });
    for (RectTransform* root : roots) {
        // Roots are not tested for a mark, so each active one is fitted and arranged even when no
        // driver lies below it.
        if (root->gameObject().ActiveInHierarchy()) RebuildActive(*root, pass);
    }
}

glm::vec2 LayoutRebuilder::GetSize(const RectTransform& element, int kind) {
    const GameObject& go = element.gameObject();
    // Flexible sizes start at -1 so that "no opinion" can be the answer; minimum and preferred
    // sizes start at 0.
    glm::vec2 result(kind == 2 ? -1.0f : 0.0f);
    if (auto* group = go.GetComponent<LayoutGroup>(); group && group->IsActiveAndEnabled()) {
        result = kind == 0 ? group->MinSize() : kind == 1 ? group->PreferredSize() : group->FlexibleSize();
    }
    // Elements report what they know; an explicit LayoutElement wins over what graphics report.
    glm::vec2 fromElements(-1.0f);
    glm::vec2 fromOverride(-1.0f);
    for (auto& c : go.Components()) {
        auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !c->IsActiveAndEnabled()) continue;
        glm::vec2 v = kind == 0 ? e->MinSize() : kind == 1 ? e->PreferredSize() : e->FlexibleSize();
        // Where several components report a size, the largest wins within each of the two sets.
        glm::vec2& target = dynamic_cast<const LayoutElement*>(c.get()) ? fromOverride : fromElements;
        target = glm::max(target, v);
    }
    for (int axis = 0; axis < 2; ++axis) {
        // Element reports can only raise the group's size, while a LayoutElement replaces it, even
        // with a smaller one: a group at 100 and a graphic at 120 give 120, and an override of 60
        // makes it 60. Each axis is settled separately.
        if (fromElements[axis] >= 0.0f) result[axis] = std::max(result[axis], fromElements[axis]);
        if (fromOverride[axis] >= 0.0f) result[axis] = fromOverride[axis];
    }
    // The preferred size is not allowed below the minimum: an override that prefers 50 with a
    // minimum of 70 yields 70.
    if (kind == 1) result = glm::max(result, GetSize(element, 0));
    return result;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    if (root.gameObject().ActiveInHierarchy()) RebuildActive(root, 0);
}

glm::vec2 LinearLayoutGroup::Total(int kind) const {
    auto children = LayoutChildren(transform());
    glm::vec2 total(0.0f);
    int count = 0;
    for (RectTransform* child : children) {
        glm::vec2 s = kind == 2 ? glm::max(LayoutRebuilder::GetSize(*child, 2), glm::vec2(0.0f))
                                : LayoutRebuilder::GetSize(*child, kind);
        bool controls[2] = {controlChildWidth, controlChildHeight};
        for (int a = 0; a < 2; ++a) {
            // The group does not resize a child along an axis it does not control, so it counts
            // the size the child has now and not the one it asks for.
            if (kind != 2 && !controls[a]) s[a] = child->Size()[a];
        }
        // Sizes add up along the group's axis, and the largest counts across it. A row of three
        // children 50 wide with spacing 10 and side padding of 5 each totals 150 + 20 + 10 = 180.
        total[_axis] += s[_axis];
        total[1 - _axis] = std::max(total[1 - _axis], s[1 - _axis]);
        ++count;
    }
    // Flexible sizes are weights and not lengths, so spacing and padding have no part in them.
    if (kind == 2) return total;
    if (count > 1) total[_axis] += spacing * float(count - 1);
    total.x += padding.x + padding.y;
    total.y += padding.z + padding.w;
    return total;
}

glm::vec2 LinearLayoutGroup::MinSize() const {
    return Total(0);
}
glm::vec2 LinearLayoutGroup::PreferredSize() const {
    return Total(1);
}
glm::vec2 LinearLayoutGroup::FlexibleSize() const {
    return Total(2);
}

void LinearLayoutGroup::Arrange() {
    auto* self = RectTransform::Cast(&transform());
    if (!self) return;
    auto children = LayoutChildren(*self);
    // Reverses the list for this arrangement; the order of the children in the hierarchy stays as
    // it is.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    glm::vec2 size = self->Size();
    glm::vec2 inner(size.x - padding.x - padding.y, size.y - padding.z - padding.w);
    bool controls[2] = {controlChildWidth, controlChildHeight};
    bool expand[2] = {childForceExpandWidth, childForceExpandHeight};

    // Main axis: preferred sizes, then what is left goes to flexible children (or all, when forced to expand).
    std::vector<glm::vec2> sizes;
    float used = 0.0f;
    float flexTotal = 0.0f;
    for (RectTransform* child : children) {
        glm::vec2 s = LayoutRebuilder::GetSize(*child, 1);
        glm::vec2 flex = glm::max(LayoutRebuilder::GetSize(*child, 2), glm::vec2(0.0f));
        // Forced expansion gives a child a weight of at least 1, so children that ask for nothing
        // share the room equally, and a larger weight still counts for more.
        if (expand[_axis]) flex[_axis] = std::max(flex[_axis], 1.0f);
        for (int a = 0; a < 2; ++a) {
            if (!controls[a]) s[a] = child->Size()[a];
        }
        sizes.push_back(s);
        used += s[_axis];
        if (controls[_axis]) flexTotal += flex[_axis];
    }
    float gaps = children.size() > 1 ? spacing * float(children.size() - 1) : 0.0f;
    float spare = inner[_axis] - used - gaps;
    glm::vec2 align = AlignmentFactors(childAlignment);
    float cursor = 0.0f;
    if (flexTotal <= 0.0f || spare <= 0.0f) {
        // No one grows: the run is aligned within the group.
        float alignFactor = _axis == 0 ? align.x : 1.0f - align.y;
        // When the children overflow, the spare room is negative and the run starts at the leading
        // edge whatever the alignment.
        cursor = std::max(0.0f, spare) * alignFactor;
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        glm::vec2 s = sizes[i];
        if (controls[_axis] && flexTotal > 0.0f && spare > 0.0f) {
            // The weight has to be worked out just as in the loop above, or the shares would not
            // add up to the spare room.
            glm::vec2 flex = glm::max(LayoutRebuilder::GetSize(child, 2), glm::vec2(0.0f));
            if (expand[_axis]) flex[_axis] = std::max(flex[_axis], 1.0f);
            // With 300 units inside, no spacing, preferred widths of 50 and 100 and weights of 1
            // and 2, the spare 150 splits into 50 and 100, for final widths of 100 and 200.
            s[_axis] += spare * flex[_axis] / flexTotal;
        }
        int cross = 1 - _axis;
        if (controls[cross] && expand[cross]) s[cross] = inner[cross];
        if (controls[cross]) s[cross] = std::min(std::max(s[cross], 0.0f), std::max(inner[cross], s[cross]));
        float crossAlign = cross == 0 ? align.x : 1.0f - align.y;
        // A 40-high child in a 100-high row sits 30 down when aligned to the middle.
        float crossOffset = (inner[cross] - s[cross]) * crossAlign;
        glm::vec2 topLeft(padding.x, padding.z);
        topLeft[_axis] += cursor;
        topLeft[cross] += crossOffset;
        Place(*self, child, topLeft, s);
        cursor += s[_axis] + spacing;
    }
}

glm::ivec2 GridLayoutGroup::Grid(float width) const {
    int count = static_cast<int>(LayoutChildren(transform()).size());
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, constraintCount);
    } else if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounded up so that no child is left without a cell: 7 children in 3 rows need 3 columns.
        columns = std::max(1, (count + rows - 1) / rows);
    } else {
        // One spacing is added because n cells have only n - 1 gaps. A width of 320 with cells of
        // 100 and spacing 10 gives 330 / 110 = 3 columns. The small addition below keeps an exact
        // fit from losing a column to rounding.
        float inner = width - padding.x - padding.y + spacing.x;
        columns = std::max(1, static_cast<int>((inner + 0.001f) / std::max(cellSize.x + spacing.x, 1e-3f)));
    }
    int rows = std::max(1, (count + columns - 1) / columns);
    return {columns, rows};
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    auto* self = dynamic_cast<const RectTransform*>(&transform());
    // The grid is worked out from the current width, so with a flexible constraint the preferred
    // height is right only for that width and changes when the rectangle is resized.
    glm::ivec2 g = Grid(self ? self->Size().x : 0.0f);
    return {padding.x + padding.y + g.x * cellSize.x + std::max(0, g.x - 1) * spacing.x,
            padding.z + padding.w + g.y * cellSize.y + std::max(0, g.y - 1) * spacing.y};
}

void GridLayoutGroup::Arrange() {
    auto* self = RectTransform::Cast(&transform());
    if (!self) return;
    auto children = LayoutChildren(*self);
    glm::ivec2 g = Grid(self->Size().x);
    glm::vec2 block(g.x * cellSize.x + std::max(0, g.x - 1) * spacing.x,
                    g.y * cellSize.y + std::max(0, g.y - 1) * spacing.y);
    glm::vec2 inner(self->Size().x - padding.x - padding.y, self->Size().y - padding.z - padding.w);
    glm::vec2 align = AlignmentFactors(childAlignment);
    // The block of cells is aligned as a whole: 320 wide inside 350 and centred, it starts 15 past
    // the left padding. A last row that is not full is not aligned on its own.
    glm::vec2 start(padding.x + (inner.x - block.x) * align.x, padding.z + (inner.y - block.y) * (1.0f - align.y));
    for (std::size_t i = 0; i < children.size(); ++i) {
        int index = static_cast<int>(i);
        // In a grid of 3 columns and 2 rows, child 4 goes to column 1, row 1 when rows fill first,
        // and to column 2, row 0 when columns do. Grid returns at least 1 for both counts, so
        // neither division meets a zero.
        int column = startAxis == 0 ? index % g.x : index / g.y;
        int row = startAxis == 0 ? index / g.x : index % g.y;
        glm::vec2 topLeft = start + glm::vec2(column * (cellSize.x + spacing.x), row * (cellSize.y + spacing.y));
        // Children take the cell size whatever sizes they ask for.
        Place(*self, *children[i], topLeft, cellSize);
    }
}

}  // namespace sv
