#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace sv {

/// What an element asks of a layout, per axis (x width, y height). Negative means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual glm::vec2 MinSize() const { return {-1, -1}; }
    virtual glm::vec2 PreferredSize() const { return {-1, -1}; }
    virtual glm::vec2 FlexibleSize() const { return {-1, -1}; }
};

/// What the layout pass acts on: a group or a fitter. While enabled it is listed, so that the frame's pass walks only
/// down to the rectangles that have one, not over every rectangle shown.
class LayoutDriver : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

/// Overrides an element's sizes in a layout, or takes it out of the layout.
class LayoutElement : public Component, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    glm::vec2 MinSize() const override { return {minWidth, minHeight}; }
    glm::vec2 PreferredSize() const override { return {preferredWidth, preferredHeight}; }
    glm::vec2 FlexibleSize() const override { return {flexibleWidth, flexibleHeight}; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Base of the layout groups: places the children of its rectangle.
class LayoutGroup : public LayoutDriver {
public:
    glm::vec4 padding{0.0f};  ///< Left, right, top, bottom, canvas units.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// The group's own sizes, from its children.
    virtual glm::vec2 MinSize() const = 0;
    virtual glm::vec2 PreferredSize() const = 0;
    virtual glm::vec2 FlexibleSize() const { return {-1, -1}; }
    /// Sizes and places the children inside the group's rectangle.
    virtual void Arrange() = 0;
};

/// A row (horizontal) or a column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    glm::vec2 MinSize() const override;
    glm::vec2 PreferredSize() const override;
    glm::vec2 FlexibleSize() const override;
    void Arrange() override;

protected:
    explicit LinearLayoutGroup(int axis) : _axis(axis) {}

private:
    glm::vec2 Total(int kind) const;
    int _axis;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(1) {}
};

/// Children in cells of one size, filled row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    int startAxis = 0;  ///< 0 fills rows first, 1 columns first.

    glm::vec2 MinSize() const override { return PreferredSize(); }
    glm::vec2 PreferredSize() const override;
    void Arrange() override;

private:
    glm::ivec2 Grid(float width) const;
};

/// Sizes its own rectangle to its content.
class ContentSizeFitter : public LayoutDriver {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;
};

/// Keeps its rectangle at an aspect ratio (width / height).
class AspectRatioFitter : public LayoutDriver {
public:
    enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    Mode aspectMode = Mode::None;
    float aspectRatio = 1.0f;
};

/// Runs layouts: sizes bottom-up, places top-down.
class LayoutRebuilder {
public:
    /// Rebuilds the layouts of a subtree at once, looking at every active rectangle in it.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
    /// Rebuilds the layouts of the trees below these roots, as ForceRebuildLayoutImmediate does, but descends only
    /// into rectangles with an enabled group or fitter at or below them (the UI module's pass, every frame).
    static void RebuildDriven(const std::vector<RectTransform*>& roots);
    /// An element's layout sizes as its components and groups report them; kind 0 min, 1 preferred, 2 flexible.
    static glm::vec2 GetSize(const RectTransform& element, int kind);

private:
    /// Lays out an active rectangle and, below it, the active rectangles marked with `pass` (all when it is 0).
    static void RebuildActive(RectTransform& rt, std::uint64_t pass);
};

}  // namespace sv
