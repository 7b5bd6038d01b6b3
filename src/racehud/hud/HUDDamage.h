#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/StateMachine.h"
#include "engine/tween/Tween.h"

namespace sv {

class CanvasAnimation;
class CanvasGroup;
class Car;
class HUDBar;
class HUDDamage;
class Image;

enum class HUDDamageStateType { Invisible = 0, InTransition = 1, OutTransition = 2, Visible = 3 };

/// One phase of the damage indicator.
class HUDDamageState : public StateBase<HUDDamageStateType> {
public:
    HUDDamageState(HUDDamage& hudDamage, HUDDamageStateType type) : hudDamage(hudDamage), _stateType(type) {}
    HUDDamageState(const HUDDamageState&) = delete;
    HUDDamageState& operator=(const HUDDamageState&) = delete;

    HUDDamageStateType type() const { return _stateType; }
    virtual void OnEnter() {}
    virtual void Update() {}
    virtual void OnExit() {}
    virtual void CanvasAnimationDidFinished() {}

    void Enter() final { OnEnter(); }
    void Exit() final { OnExit(); }

    HUDDamage& hudDamage;

protected:
    HUDDamageStateType _stateType;
};

/// Hidden; any change of the damage slides the indicator in.
class HUDDamageStateInvisible : public HUDDamageState {
public:
    explicit HUDDamageStateInvisible(HUDDamage& d) : HUDDamageState(d, HUDDamageStateType::Invisible) {}
    void Update() override;
};

/// Sliding in or out; the bar waits.
class HUDDamageStateTransition : public HUDDamageState {
public:
    using HUDDamageState::HUDDamageState;
    void OnEnter() override;
    void CanvasAnimationDidFinished() override;
};

/// On screen: the bar moves to the damage, and leaves once it has rested; from the always-visible threshold the
/// indicator stays and its icon blinks.
class HUDDamageStateVisible : public HUDDamageState {
public:
    explicit HUDDamageStateVisible(HUDDamage& d) : HUDDamageState(d, HUDDamageStateType::Visible) {}
    void OnEnter() override;
    void Update() override;
    void OnExit() override;

private:
    float _timeWithoutUpdatingBar = 0.0f;  ///< Seconds the bar has rested.
    Tween _blink;
};

class HUDDamageStateMachine {
public:
    explicit HUDDamageStateMachine(HUDDamage& hudDamage);
    void SetState(HUDDamageStateType type) { _machine.ChangeState(type); }
    HUDDamageState* state() const { return _machine.Current(); }
    void Update();
    std::unique_ptr<HUDDamageState> CreateStateFromType(HUDDamageStateType type);

private:
    HUDDamage& _hudDamage;
    StateMachine<HUDDamageState, HUDDamageStateType> _machine;
};

/// How much damage the local car has taken, as a bar with an icon: hidden while the car is intact, slid in when the
/// damage changes, and always shown with a blinking icon from a threshold on.
class HUDDamage : public Component {
public:
    Ref<HUDBar> bar;
    Ref<Image> iconBackground;
    Ref<CanvasAnimation> inAnimation;   ///< Its finish calls CanvasAnimationDidFinished.
    Ref<CanvasAnimation> outAnimation;  ///< Likewise.
    Ref<CanvasGroup> canvasGroup;
    float timeToFillBar = 1.0f;                    ///< Seconds for the bar to travel the full range.
    float delayTimeToOutAfterBarAnimation = 0.5f;  ///< Seconds the bar rests before the indicator leaves.
    float alwaysVisiblePercentage = 0.7f;
    float blinkTime = 0.5f;  ///< Seconds of one blink.
    glm::vec4 iconBackgroundBlinkColor{0.0f, 0.0f, 0.0f, 1.0f};
    float target = 0.0f;  ///< Damage taken: 0 intact, 1 destroyed.
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    float percentage() const { return _percentage; }
    void SetPercentage(float value) { _percentage = value; }
    HUDDamageStateMachine* stateMachine() const { return _stateMachine.get(); }

    void CanvasAnimationDidFinished();
    void UpdateGraphics();

    HUDDamage() = default;
    HUDDamage(const HUDDamage& other);

    void Start() override;
    void Update() override;

private:
    std::unique_ptr<HUDDamageStateMachine> _stateMachine;
    float _percentage = 0.0f;
    Ref<Car> _car;
};

}  // namespace sv
