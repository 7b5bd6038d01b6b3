#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "race/drivers/ControlHandler.h"

namespace sv {

/// A full-screen target for pointers that draws nothing: touches anywhere the HUD leaves free reach the driver.
class TouchBox : public Graphic {
protected:
    void PopulateMesh(UIMesh& mesh) override { (void)mesh; }
};

/// The touch driver of the local player's car. A finger held on the left or right half of the screen steers that
/// way (the half is fixed where the finger went down), a fast swipe up asks for the nitro, a fast swipe down for a
/// brake (which arms a drift), and any finger held revs the engine on the grid and lets the countdown begin.
///
/// Pointer events arrive through the UI event system's handler interfaces (the content puts this component on a
/// full-screen touch target), or straight from a test. On a desktop the arrow keys make the same gestures: left
/// and right hold a screen half, up and down swipe.
class ControlHandlerScreen : public ControlHandler,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IDragHandler {
public:
    enum class SwipeDirection { None = 0, Left = 1, Right = 2, Down = 3, Up = 4 };

    struct Pointer {
        int id = -1;
        bool used = false;                         ///< Its swipe was consumed: it no longer steers nor swipes.
        float onDownTime = 0.0f;                   ///< Game time at touch down.
        glm::vec2 onDownScreenPercPosition{0.0f};  ///< Fractions of the screen, origin bottom left.
        SwipeDirection swipe = SwipeDirection::None;
    };

    static constexpr float kSwipeThresholdUnits = 0.15f;  ///< Box units one drag event must cover to swipe.
    static constexpr float kNitroPulseSeconds = 0.05f;    ///< Real time a consumed swipe up asks for nitro.
    static constexpr float kBrakePulseSeconds = 0.5f;     ///< Real time a consumed swipe down asks to brake.

    bool isTouchEnabled = true;
    /// Half the height of the touch box in its own units (the box camera's orthographic size).
    float boxOrthographicSize = 5.0f;
    /// The screen in pixels; follows the UI's screen while a UI module runs.
    glm::vec2 screenSize{1920.0f, 1080.0f};
    /// Sorting order of the touch box's canvas: below every HUD canvas, so that buttons take their touches.
    static constexpr int kTouchCanvasOrder = -1000;
    /// Whether the driver makes its own full-screen touch box when it starts (a template may bring its own).
    bool createTouchBox = true;
    /// Whether the arrow keys make touch gestures.
    bool arrowKeyGestures = true;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    bool UseSwipe(SwipeDirection direction);
    bool UseSwipeUp() { return UseSwipe(SwipeDirection::Up); }
    bool UseSwipeDown() { return UseSwipe(SwipeDirection::Down); }
    bool UseSwipeLeft() { return UseSwipe(SwipeDirection::Left); }
    bool UseSwipeRight() { return UseSwipe(SwipeDirection::Right); }
    Pointer* GetPointer(int id);
    bool IsTouchingScreen() const { return isTouchEnabled && !_pointers.empty(); }
    glm::vec2 GetLastTouchPercPosition() const;
    const std::vector<Pointer>& pointers() const { return _pointers; }
    bool wheelDirectionTouchInitialized() const { return _wheelDirectionTouchInitialized; }

    void Start() override;
    void Update() override;

private:
    /// Touches the platform reports, the arrow-key gestures' pointers included.
    int PlatformTouchCount() const;
    void FeedArrowKeys();

    float _pixelToUnit = 0.0f;
    std::vector<Pointer> _pointers;  ///< Held touches in the order they went down.
    float _elapsedNitro = 0.0f;      ///< Real seconds since the last swipe up was consumed.
    float _elapsedBrake = 0.0f;      ///< Real seconds since the last swipe down was consumed.
    bool _wheelDirectionTouchInitialized = false;
    // Arrow-key gestures: which emulated pointers are down.
    bool _keyLeftDown = false;
    bool _keyRightDown = false;
    bool _keySwipeUpDown = false;
    bool _keySwipeDownDown = false;
};

}  // namespace sv
