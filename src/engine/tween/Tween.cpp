/*
 * Implements the handles, which hold just an id: settings and controls look the core up in
 * TweenModule on each call, so a handle to an ended tween finds nothing and does nothing. New
 * cores are handed to the module, which gives back the id. A Sequence takes the tweens placed in
 * it out of the module and into its own core, and drives them from then on. It can be filled only
 * until it starts.
 */
#include "engine/tween/Tween.h"

#include "engine/platform/Log.h"
#include "engine/tween/TweenModule.h"

namespace sv {

using tweening::SequenceCore;
using tweening::TweenCore;

Tween Tween::Register(std::unique_ptr<TweenCore> core) {
    return Tween(TweenModule::Get().Add(std::move(core)));
}

// Null without a module, with id 0 or when the module does not know the id. Look the core up per
// call and do not keep the pointer.
TweenCore* Tween::Core() const {
    TweenModule* module = TweenModule::Find();
    return module && _id ? module->FindTween(_id) : nullptr;
}

Tween Tween::Value(const Object& owner, float from, float to, float seconds, std::function<void(float)> onValue) {
    auto core = std::make_unique<tweening::ValueTween<float>>();
    core->lifetimes.push_back(owner.Id());
    core->duration = std::max(0.0f, seconds);
    core->start = from;
    core->hasFrom = true;
    core->end = to;
    core->getter = [from] { return from; };
    core->setter = [call = std::move(onValue)](const float& v) {
        if (call) call(v);
    };
    return Register(std::move(core));
}

int Tween::KillAll(const Object& object, bool complete) {
    TweenModule* module = TweenModule::Find();
    return module ? module->KillAll(object.Id(), complete) : 0;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenCore* c = Core()) {
        c->ease = ease;
        // EasedProgress prefers a curve to the ease, so a curve left here would hide the new ease.
        c->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    if (TweenCore* c = Core()) c->curve = std::make_shared<const AnimationCurve>(std::move(curve));
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Once started the call has no effect. Before that the countdown begins anew with the full
    // delay.
    if (TweenCore* c = Core(); c && !c->started) {
        c->delay = std::max(0.0f, seconds);
        c->delayLeft = c->delay;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenCore* c = Core()) {
        // Any negative count means endless and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
        c->loops = count < 0 ? -1 : std::max(1, count);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    if (TweenCore* c = Core()) c->realTime = realTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Core(); c && !c->started) c->relative = relative;
    return *this;
}

Tween& Tween::SetOwner(const Object& owner) {
    // Adds to the owners instead of replacing them; the first to go ends the tween.
    if (TweenCore* c = Core()) c->lifetimes.push_back(owner.Id());
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (TweenCore* c = Core()) c->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenCore* c = Core()) TweenModule::Get().Finish(*c, complete);
}

void Tween::Complete() {
    Kill(true);
}

void Tween::Pause() {
    if (TweenCore* c = Core()) c->paused = true;
}

void Tween::Play() {
    if (TweenCore* c = Core()) c->paused = false;
}

void Tween::TogglePause() {
    if (TweenCore* c = Core()) c->paused = !c->paused;
}

void Tween::Restart() {
    TweenCore* c = Core();
    // Rewind writes the start value to the target, so the owners have to be alive first.
    if (!c || !c->LifetimesAlive()) return;
    c->Rewind();
    c->paused = false;
}

bool Tween::IsActive() const {
    return Core() != nullptr;
}

// Reads just the pause flag, so a tween still in its delay counts as playing.
bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    return c && !c->paused;
}

float Tween::Elapsed() const {
    TweenCore* c = Core();
    return c ? static_cast<float>(c->position) : 0.0f;
}

float Tween::Duration(bool includeLoops) const {
    TweenCore* c = Core();
    if (!c) return 0.0f;
    return includeLoops ? static_cast<float>(c->FullDuration()) : c->duration;
}

void Tween::await_suspend(Routine::Handle h) const {
    // The condition gets its own copy of the handle, so it does not depend on `this` staying
    // alive.
    Tween self = *this;
    SuspendUntil(h, [self] { return !self.IsActive(); });
}

// Sequences.

Sequence Sequence::Create(const Object& owner) {
    auto core = std::make_unique<SequenceCore>();
    core->lifetimes.push_back(owner.Id());
    return Sequence(TweenModule::Get().Add(std::move(core)));
}

// The gate for edits to the timeline: null for an ended handle or, with a warning, once playing
// has begun. Callers then do nothing.
SequenceCore* Sequence::SequenceOpen() const {
    auto* core = dynamic_cast<SequenceCore*>(Core());
    if (core && core->started) {
        Log::Warning("[Tween] A sequence cannot change once it has started");
        return nullptr;
    }
    return core;
}

void Sequence::Place(double at, Tween tween) {
    SequenceCore* core = SequenceOpen();
    // Tested before Extract, so a tween refused by a started sequence stays in the module. A
    // sequence placed in itself would be pulled out of the module and end up owning itself.
    if (!core || tween.Id() == _id) return;
    std::unique_ptr<TweenCore> child = TweenModule::Get().Extract(tween.Id());
    if (!child) return;
    child->position = 0.0;
    child->paused = false;
    core->Add(at, std::move(child));
}

// Example: appending 0.5 s and then 0.3 s to an empty sequence starts them at 0 and 0.5 and makes
// it 0.8 s long.
Sequence& Sequence::Append(Tween tween) {
    if (SequenceCore* core = SequenceOpen()) Place(core->duration, tween);
    return *this;
}

// AppendInterval and callbacks leave `lastStart` alone, so a Join after them still lines up with
// the last tween.
Sequence& Sequence::Join(Tween tween) {
    if (SequenceCore* core = SequenceOpen()) Place(core->lastStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    Place(std::max(0.0f, atSeconds), tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* core = SequenceOpen()) core->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (SequenceCore* core = SequenceOpen()) core->ShiftAll(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* core = SequenceOpen()) core->AddCallback(core->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (SequenceCore* core = SequenceOpen()) core->AddCallback(std::max(0.0f, atSeconds), std::move(callback));
    return *this;
}

// Forwards to Tween but returns Sequence&, so a chain can go on with Append.
Sequence& Sequence::SetEase(Ease ease) {
    Tween::SetEase(ease);
    return *this;
}

Sequence& Sequence::SetLoops(int count, LoopType type) {
    Tween::SetLoops(count, type);
    return *this;
}

Sequence& Sequence::SetRealTime(bool realTime) {
    Tween::SetRealTime(realTime);
    return *this;
}

Sequence& Sequence::SetDelay(float seconds) {
    Tween::SetDelay(seconds);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback) {
    Tween::OnComplete(std::move(callback));
    return *this;
}

}  // namespace sv
