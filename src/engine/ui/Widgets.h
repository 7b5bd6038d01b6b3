#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace sv {

class Graphic;

/// Something the player can press: reacts to pointers while interactable and inside an interactable group.
/// Its target graphic is tinted and scaled by state.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    float pressedScale = 0.95f;  ///< Scale of the object while pressed; 1 turns the effect off.

    /// Interactable here and in every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }
    void SetInteractable(bool value);

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void ApplyState();

private:
    bool _pressed = false;
    glm::vec3 _restScale{1.0f};
    bool _restScaleKnown = false;
};

/// A button: raises `onClick` when a press is released over it.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    /// What a tap does; used by keyboard shortcuts and the back key too.
    void Press();
};

/// An on/off switch, optionally one of a group where at most one is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> checkmark;
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on, bool notify = true);
    void OnPointerClick(PointerEventData& e) override;

private:
    bool _isOn = false;
};

/// A value between two ends, dragged along a bar.
class Slider : public Selectable, public IDragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return _value; }
    void SetValue(float value, bool notify = true);
    float NormalizedValue() const;
    /// Lays the fill and the handle out for the starting value, which setting the same value again does not.
    void Start() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    void UpdateVisuals();
    void SetFromScreen(glm::vec2 screen);
    float _value = 0.0f;
};

/// A scrolling viewport over a larger content rectangle, with inertia and optional snapping to children.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  ///< Empty uses this object's rectangle.
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< Velocity kept after one second.
    float elasticity = 0.1f;          ///< Seconds to spring back inside the bounds.
    float scrollSensitivity = 40.0f;  ///< Canvas units per wheel step.
    bool snapToChildren = false;      ///< Settles with a child's centre on the viewport's centre.
    float snapSeconds = 0.25f;
    Event<glm::vec2> onValueChanged;
    /// Raised when a snap settles, with the index of the child it settled on.
    Event<int> onSnapped;

    glm::vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {0, 0}; }
    /// 0..1 per axis: 0 at the left or bottom end.
    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 p);
    /// Moves so that child `index` of the content sits at the viewport's centre.
    void SnapTo(int index, bool animate = true);
    bool IsDragging() const { return _dragging; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    RectTransform& View() const;
    glm::vec2 Overshoot(glm::vec2 position) const;
    glm::vec2 ClampedToBounds(glm::vec2 position) const;
    int NearestChild() const;
    glm::vec2 ChildTarget(int index) const;
    float CanvasScale() const;

    glm::vec2 _velocity{0.0f};
    glm::vec2 _previousPosition{0.0f};
    bool _dragging = false;
    bool _snapping = false;
    int _snapIndex = -1;
    glm::vec2 _snapFrom{0.0f};
    glm::vec2 _snapTarget{0.0f};
    float _snapElapsed = 0.0f;
};

}  // namespace sv
