/*
 * Shows the local car's damage on a bar that appears when the value changes and hides again after
 * a rest. HUDDamage sets `target` from the car each frame, then lets the current state act, then
 * draws the shown share. The states run in a circle: invisible, fading in, visible, fading out.
 * Only the visible state moves the shown share towards the target, so a change waits until the
 * fade-in is over. Both fades end through CanvasAnimationDidFinished, which HUDDamage passes on to
 * the current state.
 */
#include "racehud/hud/HUDDamage.h"

#include "core/Assertion.h"
#include "engine/math/Maths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarDamage.h"
#include "racehud/hud/HUDBar.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {

namespace {

Tween ColorTween(Image& image, glm::vec4 to, float seconds) {
    Ref<Image> ref = image;
    return Tween::To<glm::vec4>(
        image, [ref] { return ref->color; }, [ref](glm::vec4 c) { ref->SetColor(c); }, to, seconds);
}

void Start(const Ref<CanvasAnimation>& animation) {
    if (CanvasAnimation* a = animation.Get()) a->StartingAndShow(0.0f);
}

}  // namespace

// States.

void HUDDamageStateInvisible::Update() {
    // The share stands still in this state, so any new target opens a gap and brings the indicator
    // up.
    if (!Approximately(hudDamage.percentage(), hudDamage.target)) {
        hudDamage.stateMachine()->SetState(HUDDamageStateType::InTransition);
    }
}

void HUDDamageStateTransition::OnEnter() {
    // One class serves both directions; the type given at creation picks the animation here and
    // the next state afterwards.
    Start(_stateType == HUDDamageStateType::InTransition ? hudDamage.inAnimation : hudDamage.outAnimation);
}

void HUDDamageStateTransition::CanvasAnimationDidFinished() {
    hudDamage.stateMachine()->SetState(_stateType == HUDDamageStateType::InTransition ? HUDDamageStateType::Visible
                                                                                      : HUDDamageStateType::Invisible);
}

void HUDDamageStateVisible::OnEnter() {
    _timeWithoutUpdatingBar = 0.0f;
    Image* icon = hudDamage.iconBackground.Get();
    if (!icon) return;
    float half = hudDamage.blinkTime * 0.5f;
    // One round lasts `blinkTime`, half towards the blink colour and half back to `endColor`. It
    // is built paused and Update starts it when the target is high enough.
    _blink = Sequence::Create(*icon)
                 .Append(ColorTween(*icon, hudDamage.iconBackgroundBlinkColor, half))
                 .Append(ColorTween(*icon, hudDamage.endColor, half))
                 .SetLoops(-1);
    _blink.Pause();
}

void HUDDamageStateVisible::Update() {
    HUDDamage& d = hudDamage;
    float dt = Time::DeltaTime();
    // Below the threshold the indicator may hide; at or above it, it stays up and blinks.
    if (d.alwaysVisiblePercentage > d.target) {
        if (_blink.IsActive()) {
            _blink.Pause();
            if (Image* icon = d.iconBackground.Get()) icon->SetColor(d.endColor);
        }
        if (Approximately(d.percentage(), d.target)) {
            // Counts only while the bar rests at its target. Any movement sets it back to 0, so
            // the whole delay must pass without a change.
            _timeWithoutUpdatingBar += dt;
        } else {
            _timeWithoutUpdatingBar = 0.0f;
        }
        if (_timeWithoutUpdatingBar >= d.delayTimeToOutAfterBarAnimation) {
            d.stateMachine()->SetState(HUDDamageStateType::OutTransition);
            // This state has just been left, so nothing below may run for it.
            return;
        }
    } else if (_blink.IsActive() && !_blink.IsPlaying()) {
        // Restarted only when not playing, as a restart every frame would hold it at its
        // beginning.
        _blink.Restart();
    }
    // `timeToFillBar` is the time for the whole range: at 2 s, a frame of 0.02 s moves the share
    // by 0.01, and half the range takes 1 s. A time of 0 gives a step of 1, which arrives at once.
    float rate = d.timeToFillBar > 0.0f ? dt / d.timeToFillBar : 1.0f;
    d.SetPercentage(MoveTowards(d.percentage(), d.target, rate));
}

void HUDDamageStateVisible::OnExit() {
    // The sequence loops without end and would go on colouring the icon after this state.
    _blink.Kill();
}

HUDDamageStateMachine::HUDDamageStateMachine(HUDDamage& hudDamage)
    : _hudDamage(hudDamage), _machine([this](HUDDamageStateType type) { return CreateStateFromType(type); }) {}

std::unique_ptr<HUDDamageState> HUDDamageStateMachine::CreateStateFromType(HUDDamageStateType type) {
    switch (type) {
        case HUDDamageStateType::Invisible: return std::make_unique<HUDDamageStateInvisible>(_hudDamage);
        case HUDDamageStateType::InTransition:
        case HUDDamageStateType::OutTransition: return std::make_unique<HUDDamageStateTransition>(_hudDamage, type);
        case HUDDamageStateType::Visible: return std::make_unique<HUDDamageStateVisible>(_hudDamage);
    }
    // Reached only by a value outside the four cases, each of which returns.
    Assertion::EnumFail(type);
    return nullptr;
}

void HUDDamageStateMachine::Update() {
    if (HUDDamageState* s = _machine.Current()) s->Update();
}

// The indicator.

HUDDamage::HUDDamage(const HUDDamage& other)
    : Component(other),
      bar(other.bar),
      iconBackground(other.iconBackground),
      inAnimation(other.inAnimation),
      outAnimation(other.outAnimation),
      canvasGroup(other.canvasGroup),
      timeToFillBar(other.timeToFillBar),
      delayTimeToOutAfterBarAnimation(other.delayTimeToOutAfterBarAnimation),
      alwaysVisiblePercentage(other.alwaysVisiblePercentage),
      blinkTime(other.blinkTime),
      iconBackgroundBlinkColor(other.iconBackgroundBlinkColor),
      startColor(other.startColor),
      endColor(other.endColor) {}

// The copy constructor takes over settings only, so a copied indicator gets its own car and state
// machine here; the machine refers to its owner and could not be shared. The shares are reset
// first, so the invisible state starts without a gap.
void HUDDamage::Start() {
    GameManager* game = GameManager::Current();
    _car = game ? game->GetLocalPlayerCar() : nullptr;
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = 0.0f;
    target = _percentage = 0.0f;
    UpdateGraphics();
    _stateMachine = std::make_unique<HUDDamageStateMachine>(*this);
    _stateMachine->SetState(HUDDamageStateType::Invisible);
}

void HUDDamage::Update() {
    Car* car = _car.Get();
    // Damage of 0.3 gives a target of 0.7. Without a car or its damage part, the last target
    // stands.
    if (const CarDamage* damage = car ? car->carDamage.Get() : nullptr) target = 1.0f - damage->damage();
    if (_stateMachine) _stateMachine->Update();
    UpdateGraphics();
}

void HUDDamage::CanvasAnimationDidFinished() {
    // Before Start there is no machine, and the call is dropped.
    if (HUDDamageState* s = _stateMachine ? _stateMachine->state() : nullptr) s->CanvasAnimationDidFinished();
}

void HUDDamage::UpdateGraphics() {
    if (HUDBar* b = bar.Get()) b->SetPercentage(Clamp01(_percentage));
    Image* icon = iconBackground.Get();
    if (!icon) return;
    if (alwaysVisiblePercentage > _percentage) {
        icon->SetColor(startColor);
    } else {
        float span = 1.0f - alwaysVisiblePercentage;
        // With a threshold of 0.6, a share of 0.8 is halfway from `startColor` to `endColor`. A
        // threshold of 1 leaves no span, so the end colour is taken without dividing.
        float f = span > 0.0f ? Clamp01((_percentage - alwaysVisiblePercentage) / span) : 1.0f;
        icon->SetColor(Lerp(startColor, endColor, f));
    }
}

}  // namespace sv
