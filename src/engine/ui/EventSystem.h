#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"

namespace sv {

class GameObject;
class Graphic;

/// One pointer's event, in screen pixels with the origin at the bottom left.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};  ///< Movement since the last drag event of this pointer, pixels.
    glm::vec2 pressPosition{0.0f};
    float scrollDelta = 0.0f;  ///< Wheel steps (a pinch on a touch screen).
    bool dragging = false;
    Ref<GameObject> pointerPress;  ///< What received the press.
    Ref<GameObject> pointerDrag;   ///< What receives the drag.
    Ref<GameObject> hovered;       ///< The topmost target under the pointer.
};

// Handlers: a component implements the interfaces of the events it wants. Events go to the first component on the
// target object or its ancestors that implements the interface.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

/// Delivers pointer input to the topmost UI target. The platform layer (or a test) feeds raw pointer changes; the
/// module turns them into down, up, click and drag events in its PointerEvents phase, one merged drag a frame.
class EventSystem : public EngineModule {
public:
    /// Pixels a pointer moves before a press becomes a drag.
    float dragThreshold = 10.0f;

    static EventSystem* Current();

    EventSystem();
    ~EventSystem() override;

    void PointerDown(int pointerId, glm::vec2 position);
    void PointerMove(int pointerId, glm::vec2 position);
    void PointerUp(int pointerId, glm::vec2 position);
    void Scroll(glm::vec2 position, float steps);

    /// The topmost raycast target at a screen point, or nullptr.
    GameObject* RaycastTop(glm::vec2 screenPosition) const;
    /// Whether a pointer is over any UI target.
    bool IsPointerOverUI(glm::vec2 screenPosition) const { return RaycastTop(screenPosition) != nullptr; }
    /// Pointers currently down.
    int TouchCount() const;
    std::vector<PointerEventData> ActivePointers() const;

    void PointerEvents() override;

private:
    struct Change {
        enum Kind { Down, Move, Up, Wheel } kind;
        int pointerId;
        glm::vec2 position;
        float steps = 0.0f;
    };
    struct Pointer {
        PointerEventData data;
        bool down = false;
        glm::vec2 lastDragPosition{0.0f};
        bool moved = false;
    };
    Pointer& Get(int pointerId);
    void Process(const Change& change);
    void FlushDrags();

    std::vector<Change> _changes;
    std::vector<Pointer> _pointers;
};

}  // namespace sv
