/*
 * Owns the running top-level tweens in a map from id to tween, with a separate id list that fixes
 * the order they advance in. Each frame Animate passes the scaled and unscaled frame times to
 * Advance, which moves each tween and ends those that reach their full duration. Ending only
 * clears the active flag; Flush erases the dead entries once no pass or finish is under way.
 */
#include "engine/tween/TweenModule.h"

#include <algorithm>

namespace sv {
namespace {
// Ids grow across engines, so that a handle kept from an earlier engine finds nothing.
std::uint64_t gNextTweenId = 1;
// Frame times are sums of float steps; an end due within this many seconds counts as reached.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TweenModule& TweenModule::Get() {
    Engine& engine = Engine::Current();
    if (auto* module = engine.GetModule<TweenModule>()) return *module;
    return engine.AddModule<TweenModule>();
}

TweenModule* TweenModule::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    return Engine::Current().GetModule<TweenModule>();
}

void TweenModule::Animate() {
    Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

void TweenModule::Shutdown() {
    _tweens.clear();
    _order.clear();
}

// Advance counts down delayLeft and never reads delay, so changing delay alone after this call
// does not move the start.
std::uint64_t TweenModule::Add(std::unique_ptr<tweening::TweenCore> tween) {
    std::uint64_t id = gNextTweenId++;
    tween->id = id;
    tween->delayLeft = tween->delay;
    _tweens.emplace(id, std::move(tween));
    _order.push_back(id);
    return id;
}

tweening::TweenCore* TweenModule::FindTween(std::uint64_t id) const {
    auto it = _tweens.find(id);
    return it == _tweens.end() || !it->second->active ? nullptr : it->second.get();
}

std::unique_ptr<tweening::TweenCore> TweenModule::Extract(std::uint64_t id) {
    auto it = _tweens.find(id);
    if (it == _tweens.end() || !it->second->active) return nullptr;
    std::unique_ptr<tweening::TweenCore> tween = std::move(it->second);
    _tweens.erase(it);
    std::erase(_order, id);
    return tween;
}

void TweenModule::Finish(tweening::TweenCore& tween, bool complete) {
    if (!tween.active) return;
    // Callbacks may finish other tweens: nothing is freed until the outermost call returns.
    ++_advancing;
    if (complete && tween.LifetimesAlive()) {
        // An endless tween has an infinite full duration, so it stays in its current loop and
        // jumps to that loop's end.
        tween.GotoPosition(tween.IsInfinite() ? tween.position : tween.FullDuration(), true);
        if (tween.onUpdate) tween.onUpdate();
    }
    End(tween, complete);
    if (--_advancing == 0) Flush();
}

void TweenModule::End(tweening::TweenCore& tween, bool completed) {
    if (!tween.active) return;
    // Cleared before the callbacks run, so an onComplete that finishes this same tween returns at
    // once and onKill runs only once.
    tween.active = false;
    if (!tween.LifetimesAlive()) return;
    if (completed && tween.onComplete) tween.onComplete();
    if (tween.onKill) tween.onKill();
}

int TweenModule::KillAll(ObjectId object, bool complete) {
    int count = 0;
    // Walks a copy, since callbacks may add to _order or extract from it; FindTween then skips ids
    // that an earlier callback ended.
    for (std::uint64_t id : std::vector<std::uint64_t>(_order)) {
        tweening::TweenCore* t = FindTween(id);
        if (!t) continue;
        if (std::find(t->lifetimes.begin(), t->lifetimes.end(), object) == t->lifetimes.end()) continue;
        Finish(*t, complete);
        ++count;
    }
    return count;
}

std::size_t TweenModule::ActiveCount() const {
    std::size_t n = 0;
    for (auto& [id, t] : _tweens) n += t->active ? 1 : 0;
    return n;
}

void TweenModule::Advance(float scaledSeconds, float unscaledSeconds) {
    ++_advancing;
    // Tweens made during this pass (by callbacks) start in the next one.
    for (std::uint64_t id : std::vector<std::uint64_t>(_order)) {
        tweening::TweenCore* t = FindTween(id);
        if (!t) continue;
        if (!t->LifetimesAlive()) {
            t->active = false;  // Its target is gone: stop without touching it or calling anyone.
            continue;
        }
        if (t->paused) continue;
        float dt = t->realTime ? unscaledSeconds : scaledSeconds;
        if (t->delayLeft > 0.0f) {
            t->delayLeft -= dt;
            if (t->delayLeft > kTimeEpsilon) continue;
            // Time left over from the delay goes into the tween: with 0.25 s left and a 0.5 s
            // step, it moves 0.25 s.
            dt = std::max(0.0f, -t->delayLeft);
            t->delayLeft = 0.0f;
        }
        double full = t->FullDuration();
        double next = t->position + double(dt);
        // With a full duration of 1, a position of 0.9999995 becomes exactly 1. An endless tween
        // never gets here, as its limit is infinite.
        if (next >= full - kTimeEpsilon) next = full;
        t->GotoPosition(next, next >= full);
        // Moving the tween may have ended it; the raised _advancing keeps Flush from freeing it
        // before this check.
        if (!t->active) continue;
        if (t->onUpdate) t->onUpdate();
        if (t->active && next >= full) End(*t, true);
    }
    if (--_advancing == 0) Flush();
}

void TweenModule::Flush() {
    for (auto it = _tweens.begin(); it != _tweens.end();) {
        it = it->second->active ? std::next(it) : _tweens.erase(it);
    }
    // Must follow the erasing above, as it drops the ids that no longer have an entry.
    std::erase_if(_order, [&](std::uint64_t id) { return !_tweens.contains(id); });
}

}  // namespace sv
