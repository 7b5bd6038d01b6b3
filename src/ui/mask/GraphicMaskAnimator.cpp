/*
 * Plays a timed show or hide wipe by moving the corners of a clip rectangle while an optional
 * image scales and fades over it. StartAnimator records the source rectangle on its first run,
 * then enters the delay or the animation state. Each frame passes unscaled time to the current
 * state, which moves on to the animation or calls StopAnimator. The states read action, direction,
 * durations and source corners from the animator as they go. Stopping clears the running flag but
 * leaves the last state in place until the next start replaces it.
 */
#include "ui/mask/GraphicMaskAnimator.h"

#include <algorithm>

#include "app/audio/AudioManager.h"
#include "core/Assertion.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/mask/GraphicMaskRect.h"

namespace sv {
namespace {

// Clamping f keeps the clip corners within the source rectangle even if an ease returns a value
// outside 0 to 1: Lerp(100, 0, 0.25) is 75 and Lerp(100, 0, 1.2) is 0.
float Lerp(float a, float b, float f) {
    return a + (b - a) * std::clamp(f, 0.0f, 1.0f);
}

/// Progress of `time` through `duration`; a duration of 0 or less is complete at once.
float Progress(float time, float duration) {
    return duration > 0.0f ? std::clamp(time / duration, 0.0f, 1.0f) : 1.0f;
}

using Direction = GraphicMaskAnimator::Direction;
using Action = GraphicMaskAnimator::Action;

// How the wipe image follows one direction: the pivot is the point that stays fixed while the
// image scales, and the flags pick the axes that scale. An axis whose flag is false keeps scale 1.
struct WipeShape {
    glm::vec2 showPivot;
    glm::vec2 hidePivot;
    bool scaleX;
    bool scaleY;
};

// UP shows from the bottom edge (pivot y 0), so the image grows upward, and hides into the top
// edge (pivot y 1), so its lower edge rises with the clip's. Centre and corner directions use the
// same pivot for both actions, so a hide retraces the show.
WipeShape ShapeOf(Direction d) {
    switch (d) {
        case Direction::UP: return {{0.5f, 0.0f}, {0.5f, 1.0f}, false, true};
        case Direction::RIGHT: return {{0.0f, 0.5f}, {1.0f, 0.5f}, true, false};
        case Direction::DOWN: return {{0.5f, 1.0f}, {0.5f, 0.0f}, false, true};
        case Direction::LEFT: return {{1.0f, 0.5f}, {0.0f, 0.5f}, true, false};
        case Direction::CENTER_LR: return {{0.5f, 0.5f}, {0.5f, 0.5f}, true, false};
        case Direction::CENTER_UD: return {{0.5f, 0.5f}, {0.5f, 0.5f}, false, true};
        case Direction::CORNER_BL: return {{0.0f, 0.0f}, {0.0f, 0.0f}, true, true};
        case Direction::CORNER_TL: return {{0.0f, 1.0f}, {0.0f, 1.0f}, true, true};
        case Direction::CORNER_TR: return {{1.0f, 1.0f}, {1.0f, 1.0f}, true, true};
        case Direction::CORNER_BR: return {{1.0f, 0.0f}, {1.0f, 0.0f}, true, true};
    }
    // Reached by a value outside the enum; both callers test KnownDirection first.
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, false, false};
}

// Relies on Direction running from 0 to 9 without gaps. A new enumerator needs this bound raised
// as well as a case in ShapeOf, StartDirection and UpdateDirection.
bool KnownDirection(Direction d) {
    return static_cast<int>(d) >= 0 && static_cast<int>(d) <= 9;
}

}  // namespace

// ---- State machine -------------------------------------------------------------------------------------------------

GraphicMaskAnimatorStateMachine::GraphicMaskAnimatorStateMachine(GraphicMaskAnimator& owner)
    : _graphicMaskAnimator(owner),
      _machine([this](GraphicMaskAnimatorStateType t) { return CreateStateFromType(t); }) {}

std::unique_ptr<GraphicMaskAnimatorState> GraphicMaskAnimatorStateMachine::CreateStateFromType(
    GraphicMaskAnimatorStateType type) {
    switch (type) {
        case GraphicMaskAnimatorStateType::Delay:
            return std::make_unique<GraphicMaskAnimatorStateDelay>(_graphicMaskAnimator);
        case GraphicMaskAnimatorStateType::Animation:
            return std::make_unique<GraphicMaskAnimatorStateAnimation>(_graphicMaskAnimator);
    }
    return nullptr;
}

void GraphicMaskAnimatorStateMachine::SetState(GraphicMaskAnimatorStateType type) {
    // Listeners hear of a change after it has succeeded; a refused one raises nothing.
    if (!_machine.ChangeState(type)) return;
    _graphicMaskAnimator.callbackOnChangeState.Raise(&_graphicMaskAnimator, type);
}

void GraphicMaskAnimatorStateMachine::Update(float delta) {
    if (GraphicMaskAnimatorState* s = _machine.Current()) s->Update(delta);
}

// ---- Delay ---------------------------------------------------------------------------------------------------------

void GraphicMaskAnimatorStateDelay::OnEnter() {
    _time = 0.0f;
    GraphicMaskAnimator& a = graphicMaskAnimator;
    if (Image* r = a.rectangle.Get()) r->SetEnabled(false);
    // A Show must not be visible before its sweep, so everything is culled while waiting; a Hide
    // leaves its content in view.
    if (GraphicMaskRect* m = a.graphicMask.Get()) m->cullEverything = a.action == Action::Show;
}

void GraphicMaskAnimatorStateDelay::Update(float delta) {
    _time += delta;
    // The comparison is strict and leftover time is dropped: with a delay of 0.5 and frames of 0.2
    // the switch comes at 0.6, and the animation counts from 0. A delay of 0 still takes one
    // update.
    if (_time > graphicMaskAnimator.delay) {
        if (auto* machine = graphicMaskAnimator.stateMachine())
            machine->SetState(GraphicMaskAnimatorStateType::Animation);
    }
}

void GraphicMaskAnimatorStateDelay::OnExit() {
    // Undoes the cull set on entry, so that the clip corners decide what shows from here on.
    if (GraphicMaskRect* m = graphicMaskAnimator.graphicMask.Get()) m->cullEverything = false;
}

// ---- Animation -----------------------------------------------------------------------------------------------------

void GraphicMaskAnimatorStateAnimation::OnEnter() {
    _time = 0.0f;
    GraphicMaskAnimator& a = graphicMaskAnimator;
    // Taken from the source corners, since the mask's current corners may still be where an
    // earlier sweep left them. Corners (-100, 0) and (300, 80) give (100, 40).
    _maskCenter = (a.srcMaskBottomLeft + a.srcMaskTopRight) * 0.5f;
    if (GraphicMaskRect* m = a.graphicMask.Get()) {
        // StartAnimator leaves the mask disabled for a Hide, so it has to be switched on before
        // the sweep can clip.
        m->SetEnabled(true);
        m->cullEverything = false;
    }
    // Puts the image, and for a Show the clip, at the start of the sweep without waiting for the
    // first Update.
    StartDirection();
    PlaySound();
}

void GraphicMaskAnimatorStateAnimation::PlaySound() {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    // The groups limit how often the sound repeats, so sweeps that start together play it once.
    switch (graphicMaskAnimator.action) {
        case Action::Show:
            AudioManager::PlayOneShot(audio->audioClipUIGraphicMaskShow, audio->guiSource.Get(),
                                      AudioManager::AudioGroup::GraphicMaskShow);
            break;
        case Action::Hide:
            AudioManager::PlayOneShot(audio->audioClipUIGraphicMaskHide, audio->guiSource.Get(),
                                      AudioManager::AudioGroup::GraphicMaskHide);
            break;
        default: Assertion::EnumFail(graphicMaskAnimator.action); break;
    }
}

void GraphicMaskAnimatorStateAnimation::Update(float delta) {
    GraphicMaskAnimator& a = graphicMaskAnimator;
    // Tested before time is added, so the update that passes both durations still draws the final
    // pose and the stop comes one update later. With fill 1.0, fade 1.5 and frames of 0.5, poses
    // are drawn at 0.5, 1.0, 1.5 and 2.0, and the fifth update stops.
    if (_time > a.fillDuration && _time > a.fadeDuration) {
        a.StopAnimator();
        return;
    }
    _time += delta;
    // Each progress is clamped at its own duration, so the shorter one holds its end value while
    // the longer one finishes. The ease shapes the fill; the fade stays linear.
    const float fillP = EaseValue(a.fillEase, Progress(_time, a.fillDuration));
    const float fadeP = Progress(_time, a.fadeDuration);
    UpdateDirection(fillP, fadeP);
}

void GraphicMaskAnimatorStateAnimation::OnExit() {
    if (GraphicMaskRect* m = graphicMaskAnimator.graphicMask.Get()) {
        // StopAnimator does not leave this state, so this runs when a later start replaces it; the
        // OnEnter of the new state then sets the flag again.
        m->cullEverything = graphicMaskAnimator.action == Action::Hide;
    }
}

void GraphicMaskAnimatorStateAnimation::StartDirection() {
    GraphicMaskAnimator& a = graphicMaskAnimator;
    // An unknown direction is reported here, once per run; UpdateDirection then returns quietly
    // each frame, so the run lasts its time with nothing moving.
    if (!KnownDirection(a.direction)) {
        Assertion::EnumFail(a.direction);
        return;
    }
    const bool show = a.action == Action::Show;
    const WipeShape shape = ShapeOf(a.direction);
    if (Image* r = a.rectangle.Get()) {
        r->SetEnabled(true);
        if (auto* rt = dynamic_cast<RectTransform*>(&r->transform()))
            rt->SetPivot(show ? shape.showPivot : shape.hidePivot);
        const float s = show ? 0.0f : 1.0f;
        r->transform().SetLocalScale({shape.scaleX ? s : 1.0f, shape.scaleY ? s : 1.0f, 1.0f});
        // Alpha comes from the fade, not from the fourth component of color: a Show starts opaque
        // and fades out, a Hide starts transparent and fades in.
        r->SetColor({a.color.x, a.color.y, a.color.z, show ? 1.0f : 0.0f});
    }
    GraphicMaskRect* m = a.graphicMask.Get();
    if (!show || !m) return;
    const float x0 = a.srcMaskBottomLeft.x, y0 = a.srcMaskBottomLeft.y;
    const float x1 = a.srcMaskTopRight.x, y1 = a.srcMaskTopRight.y;
    const float cx = _maskCenter.x, cy = _maskCenter.y;
    glm::vec2 bl{0.0f};
    glm::vec2 tr{0.0f};
    // Each case collapses the clip onto the edge, centre line or corner where the reveal begins,
    // so nothing shows at first. For a source of (0, 0) to (200, 100), UP gives (0, 0) and (200,
    // 0), which has no height.
    switch (a.direction) {
        case Direction::UP: bl = {x0, y0}, tr = {x1, y0}; break;
        case Direction::RIGHT: bl = {x0, y0}, tr = {x0, y1}; break;
        case Direction::DOWN: bl = {x0, y1}, tr = {x1, y1}; break;
        case Direction::LEFT: bl = {x1, y0}, tr = {x1, y1}; break;
        case Direction::CENTER_LR: bl = {cx, y0}, tr = {cx, y1}; break;
        case Direction::CENTER_UD: bl = {x0, cy}, tr = {x1, cy}; break;
        case Direction::CORNER_BL: bl = tr = {x0, y0}; break;
        case Direction::CORNER_TL: bl = tr = {x0, y1}; break;
        case Direction::CORNER_TR: bl = tr = {x1, y1}; break;
        case Direction::CORNER_BR: bl = tr = {x1, y0}; break;
    }
    m->SetLocalBottomLeft(bl);
    m->SetLocalTopRight(tr);
}

// The eased fill f moves the clip edges and the image scale, while the linear fade g sets the
// image's alpha. At f = 1 a Show has opened the clip to the source rectangle and a Hide has closed
// it to an empty one.
void GraphicMaskAnimatorStateAnimation::UpdateDirection(float f, float g) {
    GraphicMaskAnimator& a = graphicMaskAnimator;
    if (!KnownDirection(a.direction)) return;
    // An action that is neither is swept as a hide.
    const bool show = a.action == Action::Show;
    const WipeShape shape = ShapeOf(a.direction);
    if (Image* r = a.rectangle.Get()) {
        const float s = show ? f : 1.0f - f;
        r->transform().SetLocalScale({shape.scaleX ? s : 1.0f, shape.scaleY ? s : 1.0f, 1.0f});
        r->SetColor({a.color.x, a.color.y, a.color.z, show ? 1.0f - g : g});
    }
    GraphicMaskRect* m = a.graphicMask.Get();
    if (!m) return;
    const float x0 = a.srcMaskBottomLeft.x, y0 = a.srcMaskBottomLeft.y;
    const float x1 = a.srcMaskTopRight.x, y1 = a.srcMaskTopRight.y;
    const float cx = _maskCenter.x, cy = _maskCenter.y;
    // Read back because several directions move a single corner and write the other one unchanged.
    glm::vec2 bl = m->LocalBottomLeft();
    glm::vec2 tr = m->LocalTopRight();
    switch (a.direction) {
        // Both actions travel upward: a Show raises the top edge, a Hide raises the bottom edge.
        // With y from 0 to 100 and f = 0.25, that edge is at 25.
        case Direction::UP:
            if (show)
                tr = {x1, Lerp(y0, y1, f)};
            else
                bl = {x0, Lerp(y0, y1, f)};
            break;
        case Direction::RIGHT:
            if (show)
                tr = {Lerp(x0, x1, f), y1};
            else
                bl = {Lerp(x0, x1, f), y0};
            break;
        // The sweep runs from the top, hence the swapped ends: with y from 0 to 100 and f = 0.25
        // the moving edge is at 75.
        case Direction::DOWN:
            if (show)
                bl = {x0, Lerp(y1, y0, f)};
            else
                tr = {x1, Lerp(y1, y0, f)};
            break;
        case Direction::LEFT:
            if (show)
                bl = {Lerp(x1, x0, f), y0};
            else
                tr = {Lerp(x1, x0, f), y1};
            break;
        // Both side edges move at once. With x from 0 to 200 and f = 0.5 the clip spans 50 to 150,
        // opening from 100 for a Show and closing on it for a Hide.
        case Direction::CENTER_LR:
            if (show)
                bl = {Lerp(cx, x0, f), y0}, tr = {Lerp(cx, x1, f), y1};
            else
                bl = {Lerp(x0, cx, f), y0}, tr = {Lerp(x1, cx, f), y1};
            break;
        case Direction::CENTER_UD:
            if (show)
                bl = {x0, Lerp(cy, y0, f)}, tr = {x1, Lerp(cy, y1, f)};
            else
                bl = {x0, Lerp(y0, cy, f)}, tr = {x1, Lerp(y1, cy, f)};
            break;
        case Direction::CORNER_BL:
            if (show)
                tr = {Lerp(x0, x1, f), Lerp(y0, y1, f)};
            else
                tr = {Lerp(x1, x0, f), Lerp(y1, y0, f)};
            break;
        // The top left is not a stored corner, so one coordinate of each stored corner moves. For
        // a source of (0, 0) to (200, 100), a Show at f = 0.25 has bl (0, 75) and tr (50, 100).
        // CORNER_BR works the same way.
        case Direction::CORNER_TL:
            if (show)
                bl = {x0, Lerp(y1, y0, f)}, tr = {Lerp(x0, x1, f), y1};
            else
                bl = {x0, Lerp(y0, y1, f)}, tr = {Lerp(x1, x0, f), y1};
            break;
        case Direction::CORNER_TR:
            if (show)
                bl = {Lerp(x1, x0, f), Lerp(y1, y0, f)};
            else
                bl = {Lerp(x0, x1, f), Lerp(y0, y1, f)};
            break;
        case Direction::CORNER_BR:
            if (show)
                bl = {Lerp(x1, x0, f), y0}, tr = {x1, Lerp(y0, y1, f)};
            else
                bl = {Lerp(x0, x1, f), y0}, tr = {x1, Lerp(y1, y0, f)};
            break;
    }
    m->SetLocalBottomLeft(bl);
    m->SetLocalTopRight(tr);
}

// ---- Animator ------------------------------------------------------------------------------------------------------

GraphicMaskAnimator::GraphicMaskAnimator(const GraphicMaskAnimator& other)
    : Component(other),
      animateOnEnable(other.animateOnEnable),
      disableOnFinish(other.disableOnFinish),
      maskEnabledOnFinish(other.maskEnabledOnFinish),
      graphicMask(other.graphicMask),
      rectangle(other.rectangle),
      action(other.action),
      direction(other.direction),
      delay(other.delay),
      fillDuration(other.fillDuration),
      fillEase(other.fillEase),
      fadeDuration(other.fadeDuration),
      color(other.color),
      callbackOnStart(other.callbackOnStart),
      callbackOnFinish(other.callbackOnFinish),
      callbackOnChangeState(other.callbackOnChangeState) {}

float GraphicMaskAnimator::Duration() const {
    return delay + std::max(fillDuration, fadeDuration);
}

void GraphicMaskAnimator::GetGraphicMask() {
    // Replaces any reference already held, such as one taken over by the copy constructor, with
    // the mask on this object.
    graphicMask = Ref<GraphicMaskRect>(GetComponent<GraphicMaskRect>());
}

void GraphicMaskAnimator::Awake() {
    GetGraphicMask();
}

void GraphicMaskAnimator::OnEnable() {
    if (animateOnEnable) StartAnimator(false);
}

void GraphicMaskAnimator::Start() {
    Initialize();
}

void GraphicMaskAnimator::Update() {
    UpdateAnimator(Time::UnscaledDeltaTime());
}

void GraphicMaskAnimator::Initialize() {
    // A second pass would record corners already moved by a sweep as the source, and would switch
    // off the wipe image mid-run when Start comes after StartAnimator.
    if (_isInitialized) return;
    _isInitialized = true;
    GetGraphicMask();
    if (GraphicMaskRect* m = graphicMask.Get()) {
        srcMaskBottomLeft = m->LocalBottomLeft();
        srcMaskTopRight = m->LocalTopRight();
    }
    if (Image* r = rectangle.Get()) r->SetEnabled(false);
}

void GraphicMaskAnimator::StartAnimator(bool ignoreDelay) {
    Initialize();
    _animatorEnabled = true;
    // For a Hide the mask stays off through the delay, so the content is seen unclipped until the
    // animation state enables it.
    if (GraphicMaskRect* m = graphicMask.Get()) m->SetEnabled(action == Action::Show);
    // An earlier run with disableOnFinish may have left the object inactive.
    gameObject().SetActive(true);
    // Built at the first start and reused; starting during a run replaces the current state, so
    // its time begins at zero again.
    if (!_stateMachine) _stateMachine = std::make_unique<GraphicMaskAnimatorStateMachine>(*this);
    _stateMachine->SetState(ignoreDelay ? GraphicMaskAnimatorStateType::Animation
                                        : GraphicMaskAnimatorStateType::Delay);
    callbackOnStart.Raise(this);
}

void GraphicMaskAnimator::StopAnimator() {
    // From here UpdateAnimator ignores the state that the machine still holds.
    _animatorEnabled = false;
    if (GraphicMaskRect* m = graphicMask.Get()) m->SetEnabled(maskEnabledOnFinish);
    if (Image* r = rectangle.Get()) {
        r->SetEnabled(false);
        r->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        if (auto* rt = dynamic_cast<RectTransform*>(&r->transform())) rt->SetPivot({0.5f, 0.5f});
    }
    if (disableOnFinish) gameObject().SetActive(false);
    // Raised last, after the object may have been deactivated, so a listener that starts a new run
    // does not have it undone by this method.
    callbackOnFinish.Raise(this);
}

void GraphicMaskAnimator::UpdateAnimator(float delta) {
    if (_animatorEnabled && _stateMachine && _stateMachine->state()) _stateMachine->state()->Update(delta);
}

}  // namespace sv
