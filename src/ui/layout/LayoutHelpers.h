#pragma once

#include <glm/glm.hpp>

#include "data/economy/Currency.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace sv {

class AspectRatioFitter;
class Camera;
class GridLayoutGroup;
class Image;
class Label;
class UIParticles;

/// Fits its rectangle to the screen's safe area, optionally reaching some pixels into the unsafe border.
class UISafeArea : public Component {
public:
    bool horizontal = true;
    bool vertical = true;
    float excludeMarginLeft = 0.0f;  ///< Pixels.
    float excludeMarginRight = 0.0f;
    float excludeMarginTop = 0.0f;
    float excludeMarginBottom = 0.0f;

    void ApplySafeArea();
    /// In screen pixels, origin bottom left.
    Rect GetSafeArea(bool withMargins) const;

    void Awake() override { ApplySafeArea(); }
    void Update() override { ApplySafeArea(); }

private:
    Rect _lastSafeAreaApplied;
};

/// Resizes a fixed-count grid's cells to fill its container, keeping the source cell's aspect.
class GridLayoutCellResizer : public Component {
public:
    Ref<RectTransform> container;
    bool fullExpandToContainer = false;
    glm::vec2 srcCellSize{0.0f};  ///< The grid's cell size when created.

    void Resize();
    void Awake() override;
    void Update() override { Resize(); }

private:
    Ref<GridLayoutGroup> _grid;
};

/// Sizes its rectangle around a label's text, plus a margin, and centres itself on it, every frame.
class ResizerByLabelBounds : public Component {
public:
    Ref<Label> label;
    glm::vec2 extendsOnResize{0.0f};

    void LateUpdate() override;
};

/// Scales itself down, evenly, so that content laid out for `designSize` fits its parent's rectangle; never up.
class ScaleToFitParent : public Component {
public:
    glm::vec2 designSize{0.0f};  ///< Canvas units; zero leaves the scale alone.

    void LateUpdate() override;
};

/// Blends its rectangle's scale and anchored position from their 16:9 values to their 4:3 ones as the screen
/// narrows, so that a screen of side columns sized by height leaves room between them on a narrow screen. At 16:9 and
/// wider the rectangle stands as built; below 4:3 it keeps the 4:3 values.
class NarrowScreenBlend : public Component {
public:
    float narrowScale = 1.0f;
    glm::vec2 wideOffset{0.0f};    ///< Anchored position at 16:9, canvas units.
    glm::vec2 narrowOffset{0.0f};  ///< At 4:3.

    /// 0 at 16:9 and wider, 1 at 4:3 and narrower.
    static float Narrowing();

    void LateUpdate() override;
};

/// Turns its offsets into anchors every frame, so that it stretches with its parent.
class AutoAnchorsToCorners : public Component {
public:
    void LateUpdate() override;
};

/// Keeps an aspect-ratio fitter at the ratio of an image's sprite.
class AutoAspectRatioFitter : public Component {
public:
    Ref<Image> image;

    void Awake() override;
    void Update() override;

private:
    Ref<AspectRatioFitter> _aspectRatioFitter;
};

/// Colours the image on its object with a rarity's colour from the design catalogue, when created.
class AutoImageColorWithRarity : public Component {
public:
    RarityType rarity = RarityType::Common;

    void Awake() override;
};

/// Rebuilds its subtree's layout when it starts and every frame.
class AutoLayoutRebuilder : public Component {
public:
    /// Rebuild at once; otherwise the UI's next layout pass (which rebuilds every canvas) does it.
    bool immediate = true;

    void Rebuild();
    void Start() override { Rebuild(); }
    void Update() override { Rebuild(); }
};

/// Rebuilds a layout a number of times after each enabling: one frame later, then every `interval` seconds.
class ForceRebuildLayout : public Component {
public:
    Ref<RectTransform> layout;
    float interval = 1.0f;  ///< Seconds of game time.
    int times = 10;

    int RebuildsDone() const { return _done; }
    void OnEnable() override;

private:
    Routine Rebuilds();
    int _done = 0;
};

/// Lines its 3D children up along an axis, each its bounds apart plus `space`, centred on the object.
class SpaceChildren : public Component {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };
    Axis axis = Axis::X;
    float space = 1.0f;

    void DoSpace();
};

/// Stretches a UI particle emitter's box over its rectangle.
class UIParticleSystemFitToRectTransform : public Component {
public:
    bool fitWidth = true;
    bool fitHeight = true;

    void Awake() override;
    void Update() override;

private:
    Ref<UIParticles> _particleSystem;
};

/// Placing rectangles over world points and related conversions.
class UITools {
public:
    /// Anchors move onto the rectangle's corners and offsets become zero: it keeps its place and stretches with
    /// `parent`. Nothing for a parent without positive size.
    static void AnchorsToCorners(RectTransform* t, RectTransform* parent);
    /// Places a rectangle over a world point seen by the main camera.
    static void WorldToScreenSpace(RectTransform& transform, glm::vec3 worldPosition);
    /// The anchored position that puts a child of `canvasRect` over a world point.
    static glm::vec2 WorldToScreenSpacePoint(const RectTransform& canvasRect, glm::vec3 worldPosition);
    static void SetPivotKeepingPosition(RectTransform& rectTransform, glm::vec2 newPivot);
    /// The rectangle in screen coordinates measured from the top.
    static Rect RectTransformToScreenSpace(const RectTransform& transform, bool useScale);
};

class UISpaceConversion {
public:
    /// Places `target` over a world point seen by `worldCamera`; nothing without a canvas above.
    static void PlaceRectTransformInWorldSpace(RectTransform& target, glm::vec3 worldPosition,
                                               const Camera& worldCamera);
};

}  // namespace sv
