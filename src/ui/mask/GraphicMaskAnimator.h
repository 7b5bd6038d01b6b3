#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/StateMachine.h"
#include "engine/tween/Ease.h"

namespace sv {

class GraphicMaskAnimator;
class GraphicMaskRect;
class Image;

enum class GraphicMaskAnimatorStateType : int { Delay = 0, Animation = 1 };

/// Base of the mask animator's two states (Delay, Animation).
class GraphicMaskAnimatorState : public StateBase<GraphicMaskAnimatorStateType> {
public:
    explicit GraphicMaskAnimatorState(GraphicMaskAnimator& owner) : graphicMaskAnimator(owner) {}
    GraphicMaskAnimatorStateType type() const { return StateType(); }

    virtual void OnEnter() {}
    virtual void Update(float /*delta*/) {}
    virtual void OnExit() {}

    GraphicMaskAnimator& graphicMaskAnimator;

    void Enter() final { OnEnter(); }
    void Exit() final { OnExit(); }
};

/// Waits for the animator's delay, fully clipping a Show meanwhile.
class GraphicMaskAnimatorStateDelay : public GraphicMaskAnimatorState {
public:
    using GraphicMaskAnimatorState::GraphicMaskAnimatorState;
    void OnEnter() override;
    void Update(float delta) override;
    void OnExit() override;

private:
    float _time = 0.0f;  ///< Seconds waited.
};

/// Sweeps the clip rectangle and the wipe image, then stops the animator (the geometry per direction).
class GraphicMaskAnimatorStateAnimation : public GraphicMaskAnimatorState {
public:
    using GraphicMaskAnimatorState::GraphicMaskAnimatorState;
    void OnEnter() override;
    void Update(float delta) override;
    void OnExit() override;

private:
    void StartDirection();
    void UpdateDirection(float fillP, float fadeP);
    /// The action's sweep sound on the audio service's interface source.
    void PlaySound();

    float _time = 0.0f;  ///< Seconds swept.
    glm::vec2 _maskCenter{0.0f};
};

/// Holds the animator's current state; any request replaces it (there is no final state).
class GraphicMaskAnimatorStateMachine {
public:
    explicit GraphicMaskAnimatorStateMachine(GraphicMaskAnimator& owner);
    /// Exits the current state, enters a fresh one of `type`, then raises the owner's callbackOnChangeState.
    void SetState(GraphicMaskAnimatorStateType type);
    void Update(float delta);
    GraphicMaskAnimatorState* state() const { return _machine.Current(); }

private:
    std::unique_ptr<GraphicMaskAnimatorState> CreateStateFromType(GraphicMaskAnimatorStateType type);

    GraphicMaskAnimator& _graphicMaskAnimator;
    StateMachine<GraphicMaskAnimatorState, GraphicMaskAnimatorStateType> _machine;
};

/// Reveals (Show) or hides (Hide) a UI subtree by sweeping the edges of the GraphicMaskRect on its object across
/// it, with an optional wipe image that grows or shrinks with the sweep while it fades. Runs on unscaled time.
/// A run lasts the delay plus the longer of the fill and fade durations, plus up to two frames.
class GraphicMaskAnimator : public Component {
public:
    enum class Action : int { Show = 0, Hide = 1 };
    enum class Direction : int {
        UP = 0,
        RIGHT = 1,
        DOWN = 2,
        LEFT = 3,
        CENTER_LR = 4,
        CENTER_UD = 5,
        CORNER_BL = 6,
        CORNER_TL = 7,
        CORNER_TR = 8,
        CORNER_BR = 9,
    };
    using GraphicMaskAnimatorEvent = Event<GraphicMaskAnimator*>;
    using GraphicMaskAnimatorStateEvent = Event<GraphicMaskAnimator*, GraphicMaskAnimatorStateType>;

    GraphicMaskAnimator() = default;
    GraphicMaskAnimator(const GraphicMaskAnimator& other);

    bool animateOnEnable = true;       ///< Start (with delay) whenever the component is enabled.
    bool disableOnFinish = false;      ///< Deactivate the object when the animation stops.
    bool maskEnabledOnFinish = false;  ///< Keep the clip rectangle enabled after the stop.
    Ref<GraphicMaskRect> graphicMask;
    Ref<Image> rectangle;  ///< Optional wipe image.
    Action action = Action::Show;
    Direction direction = Direction::UP;
    float delay = 0.0f;         ///< Seconds before the sweep.
    float fillDuration = 1.0f;  ///< Seconds of the clip's sweep and the wipe image's growth.
    Ease fillEase = Ease::OutSine;
    float fadeDuration = 1.5f;  ///< Seconds of the wipe image's fade.
    glm::vec4 color{1.0f};      ///< The wipe image's colour.
    GraphicMaskAnimatorEvent callbackOnStart;
    GraphicMaskAnimatorEvent callbackOnFinish;
    GraphicMaskAnimatorStateEvent callbackOnChangeState;
    glm::vec2 srcMaskBottomLeft{0.0f};  ///< The source rectangle, captured at the first start.
    glm::vec2 srcMaskTopRight{0.0f};

    bool animatorEnabled() const { return _animatorEnabled; }
    GraphicMaskAnimatorStateMachine* stateMachine() const { return _stateMachine.get(); }
    /// The length of a run: delay plus the longer duration.
    float Duration() const;

    void StartAnimator() { StartAnimator(false); }
    void StartAnimator(bool ignoreDelay);
    void StartAnimatorIgnoringDelay() { StartAnimator(true); }
    /// Ends the run at once; callbackOnFinish is raised before this returns.
    void StopAnimator();
    void UpdateAnimator(float delta);
    void Initialize();
    void GetGraphicMask();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    bool _isInitialized = false;
    bool _animatorEnabled = false;
    std::unique_ptr<GraphicMaskAnimatorStateMachine> _stateMachine;
};

/// The in and the out animator of one element.
class GraphicMaskAnimatorInOutWrapper : public Component {
public:
    Ref<GraphicMaskAnimator> inAnimator;
    Ref<GraphicMaskAnimator> outAnimator;
    bool isAutoAnimable = true;  ///< Included in the manager's automatic batches.
};

}  // namespace sv
