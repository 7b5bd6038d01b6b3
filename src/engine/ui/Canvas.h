#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace sv {

class Camera;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

/// The root of a UI tree. Overlay and camera canvases cover the screen; a world canvas is a rectangle in the world.
/// Overlay canvases place their tree in screen pixels (origin bottom left), scaled by the scaler.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;          ///< Higher draws later, on top, and is hit first.
    bool overrideSorting = false;  ///< A nested canvas with its own sorting order.
    Ref<Camera> worldCamera;       ///< Camera canvases draw through it; world canvases use it for pointers.
    float planeDistance = 100.0f;  ///< Units in front of the camera, for camera canvases.

    /// Canvas units to pixels.
    float ScaleFactor() const { return _scaleFactor; }
    RectTransform& Rect() const;
    bool IsRootCanvas() const;
    /// The canvas that draws this one: itself unless nested without its own sorting.
    Canvas& RootCanvas();

    /// Fits the root rectangle to the screen; called by the UI module's layout phase.
    void FitToScreen(glm::ivec2 screenPixels, float scaleFactor);

    /// The enabled root canvases of every scene, in hierarchy order (scenes, then the persistent objects; depth
    /// first within each). Found from the enabled canvases alone, so a large scene costs nothing to search.
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    float _scaleFactor = 1.0f;
    std::uint64_t _placedTree = ~std::uint64_t(0);  ///< The root's tree version when the tree was last placed.
};

/// Scales a screen-space canvas so that the design resolution fits the screen, by width, height or a blend.
class CanvasScaler : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 1.0f;  ///< 0 matches width, 1 height (the game scales by height).

    float ScaleFor(glm::ivec2 screenPixels) const;
};

/// Fades and gates a subtree: its alpha multiplies every graphic below, and it can stop touches.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

/// Keeps a subtree inside the screen's safe area (notches, rounded corners).
class SafeArea : public Component {
public:
    void LateUpdate() override;
};

/// Clips the graphics of its object and below to its rectangle; masks nest (the clip is the intersection). The
/// rectangle can be overridden, e.g. by a sweeping reveal. An empty rectangle hides the whole subtree.
class RectMask2D : public Component {
public:
    glm::vec4 padding{0.0f};  ///< Left, bottom, right, top insets, canvas units.
    bool useOverrideRect = false;
    Rect overrideRect;  ///< In this object's local space, when used.

    /// The clip rectangle in the local space of `space` (an ancestor: the root canvas when drawing), or in world
    /// space (screen pixels for an overlay canvas) when `space` is nullptr. Rotated masks clip to the box around
    /// their corners.
    virtual Rect ClipRectIn(const Transform* space) const;
    /// The clip rectangle in screen pixels.
    Rect ScreenRect() const { return ClipRectIn(nullptr); }

protected:
    /// The clip rectangle in this object's local space, before it is carried into another space.
    virtual Rect LocalClipRect() const;
};

/// Clips the subtree below it to the shape of the graphic on its object (its opaque pixels), through the stencil
/// buffer; masks nest. Touches outside the shape do not reach the children.
class Mask : public Component {
public:
    bool showMaskGraphic = true;  ///< Draw the mask's own graphic, or only use its shape.
};

/// The screen's safe area in pixels, origin bottom left; the platform layer sets it (a desktop has none: the screen).
struct ScreenSafeArea {
    static Rect Get(glm::ivec2 screenPixels);
    static void Set(const Rect& rect);
    static void Clear();
};

}  // namespace sv
