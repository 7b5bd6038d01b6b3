#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace sv {

class CanvasGroup;
class GarageCarPreview;

/// The touch surface over the viewer's picture: a drag orbits the car, two fingers pinch to zoom (the mouse wheel
/// too), a press enters the full-screen view and a quick tap leaves it.
class GarageCarHandler : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler,
                         public IScrollHandler {
public:
    /// One finger on the surface since its press.
    struct Pointer {
        int pointerId = 0;
        double onStartTime = 0.0;       ///< Seconds of the engine's real-time clock at the press.
        double GetPointerTime() const;  ///< Milliseconds since the press.
    };

    static constexpr double kTapMilliseconds = 200.0;
    static constexpr float kTapPixels = 1.0f;
    static constexpr float kPinchUnitsPerPixel = -0.02f;  ///< Spreading the fingers 50 pixels comes 1 unit closer.
    static constexpr float kWheelUnitsPerStep = -0.5f;    ///< One wheel step forward comes half a unit closer.
    static constexpr float kFadeSeconds = 0.15f;

    Ref<GarageCarPreview> carPreview;
    Ref<CanvasGroup> canvasGroup;  ///< Faded out in full screen.
    bool canChangeCarPreviewState = true;
    /// The screen that owns the full-screen state; when unset, the handler keeps the state itself and raises
    /// the full-screen event.
    std::function<bool()> isFullscreen;
    std::function<void()> changeFullscreen;

    bool fullscreenOnThisTap() const { return _fullscreenOnThisTap; }
    const std::vector<Pointer>& pointers() const { return _pointers; }
    bool IsFullscreen() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ChangeState();
    void OnFullscreenChanged(bool fullscreen);
    glm::vec2 PointerPosition(int pointerId) const;

    std::vector<Pointer> _pointers;
    std::vector<std::pair<int, glm::vec2>> _positions;  ///< Last known position of each finger, pixels.
    bool _fullscreenOnThisTap = false;
    bool _ownFullscreen = false;
    Tween _fade;
};

}  // namespace sv
