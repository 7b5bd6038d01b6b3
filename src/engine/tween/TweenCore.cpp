/*
 * Turns a position in seconds into a loop and a progress, eases it and writes the result.
 * TweenCore hands the eased progress to Apply, which in ShakeTween walks a path of random offsets
 * laid out in Capture. SequenceCore scales it to a time on its timeline, and Distribute passes
 * local positions on to the children. The first GotoPosition starts a tween, and rewinding leaves
 * it started, so the captured start stays in use.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Maths.h"
#include "engine/math/Random.h"
#include "engine/scene/Event.h"

namespace sv::tweening {

// One lost owner is enough, and one in the middle of being destroyed counts as lost. Without
// owners the answer is true.
bool TweenCore::LifetimesAlive() const {
    for (ObjectId id : lifetimes) {
        Object* o = Object::Find(id);
        if (!o || IsBeingDestroyed(*o)) return false;
    }
    return true;
}

float TweenCore::EasedProgress(float t) const {
    if (curve) {
        // The curve is read over its own time span, from its first key to its last.
        const auto& keys = curve->Keys();
        if (keys.empty()) return t;
        // Example: keys from 2 s to 4 s and t = 0.5 read the curve at 3 s.
        return curve->Evaluate(keys.front().time + t * curve->Duration());
    }
    return EaseValue(ease, t);
}

void TweenCore::EnsureStarted() {
    if (started) return;
    // Set before Capture and onStart, so a call back into the tween from onStart does not start it
    // twice.
    started = true;
    Capture();
    if (onStart) onStart();
}

// Example: with a duration of 2 and 3 loops, position 5 is loop index 2 at progress 0.5. Position
// 4 is the start of loop 2 or, with `atLoopEnd`, the end of loop 1.
void TweenCore::GotoPosition(double pos, bool atLoopEnd) {
    EnsureStarted();
    if (!active) return;
    pos = std::max(0.0, pos);
    position = pos;
    int loopCount = IsInfinite() ? std::numeric_limits<int>::max() : std::max(1, loops);
    int loopIndex = 0;
    float progress = 1.0f;
    if (duration > 0.0f) {
        double loopsDone = std::floor(pos / duration);
        // The cap comes before the cast to int, which a huge quotient would overflow, and it keeps
        // the full length in the last loop.
        loopIndex = static_cast<int>(std::min<double>(loopsDone, loopCount - 1));
        if (atLoopEnd && loopIndex > 0 && pos == double(loopIndex) * duration) --loopIndex;
        progress = atLoopEnd ? 1.0f : Clamp01(static_cast<float>((pos - double(loopIndex) * duration) / duration));
    } else {
        loopIndex = IsInfinite() ? 0 : loopCount - 1;
    }
    // Mirrored before easing, so the way back retraces the same values.
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) progress = 1.0f - progress;
    Apply(EasedProgress(progress), loopIndex);
}

void TweenCore::Rewind() {
    if (started) GotoPosition(0.0);
    position = 0.0;
    delayLeft = delay;
}

// Example: vibrato 10 for 0.5 s gives 5 segments and 6 points. The first and last stay zero, so
// the shake begins and ends at rest; with `fadeOut`, points 1 to 4 are scaled by 0.8, 0.6, 0.4 and
// 0.2.
void ShakeTween::Capture() {
    int segments = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    _points.assign(static_cast<std::size_t>(segments) + 1, glm::vec3(0.0f));
    glm::vec3 direction =
        Normalized(glm::vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)));
    if (direction == glm::vec3(0.0f)) direction = glm::vec3(1.0f, 0.0f, 0.0f);
    for (int k = 1; k < segments; ++k) {
        // Turn back from the last direction, straying by up to `randomness` degrees.
        glm::vec3 back = -direction;
        glm::vec3 any(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        // Removes the part of `any` along `back`, leaving a direction at right angles to stray
        // towards.
        glm::vec3 side = Normalized(any - back * glm::dot(any, back));
        if (side == glm::vec3(0.0f)) side = Normalized(glm::cross(back, glm::vec3(0.0f, 1.0f, 0.0f)));
        float stray = Random::Range(-randomness, randomness) * kDegToRad;
        direction = Normalized(back * std::cos(stray) + side * std::sin(stray));
        float fade = fadeOut ? 1.0f - float(k) / float(segments) : 1.0f;
        _points[static_cast<std::size_t>(k)] = direction * strength * fade;
    }
    _applied = glm::vec3(0.0f);
}

void ShakeTween::Apply(float eased, int /*loopIndex*/) {
    if (_points.size() < 2) return;
    float scaled = Clamp01(eased) * float(_points.size() - 1);
    // Capped so that index + 1 exists: at eased 1 with 6 points, index is 4 and `within` 1.
    auto index = std::min(static_cast<std::size_t>(scaled), _points.size() - 2);
    float within = scaled - float(index);
    glm::vec3 offset = Lerp(_points[index], _points[index + 1], within);
    applyOffset(_applied, offset);
    _applied = offset;
}

// Example: start 1, delay 0.5 and a full length of 2 fill 1.5 to 3.5. The delay becomes part of
// the entry's start, while `lastStart` leaves it out, so a joined tween does not inherit it.
void SequenceCore::Add(double start, std::unique_ptr<TweenCore> tween) {
    tween->parent = this;
    // Inside a sequence a tween plays its loops once through; endless loops become one.
    if (tween->IsInfinite()) tween->loops = 1;
    double begin = start + tween->delay;
    duration = std::max<float>(duration, static_cast<float>(begin + tween->FullDuration()));
    lastStart = start;
    entries.push_back({begin, std::move(tween), {}, false});
}

void SequenceCore::AddCallback(double at, std::function<void()> callback) {
    duration = std::max<float>(duration, static_cast<float>(at));
    entries.push_back({at, nullptr, std::move(callback), false});
}

void SequenceCore::ShiftAll(double seconds) {
    for (Entry& e : entries) e.start += seconds;
    duration += static_cast<float>(seconds);
    lastStart += seconds;
}

void SequenceCore::GotoPosition(double pos, bool atLoopEnd) {
    EnsureStarted();
    if (!active) return;
    pos = std::max(0.0, pos);
    position = pos;
    int loopCount = IsInfinite() ? std::numeric_limits<int>::max() : std::max(1, loops);
    int loopIndex = 0;
    float progress = 1.0f;
    if (duration > 0.0f) {
        loopIndex = static_cast<int>(std::min<double>(std::floor(pos / duration), loopCount - 1));
        if (atLoopEnd && loopIndex > 0 && pos == double(loopIndex) * duration) --loopIndex;
        progress = atLoopEnd ? 1.0f : Clamp01(static_cast<float>((pos - double(loopIndex) * duration) / duration));
    }
    bool backwards = loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    // Example with a linear ease: a step from 1.9 to 2.1 in a 2 s timeline sends the children to 2
    // first, then to 0.1, so what lies near the end is not skipped.
    if (loopIndex != _loop && !(loopType == LoopType::Yoyo)) {
        // A new loop: play the last one out, then start again from the top.
        Distribute(duration);
        for (Entry& e : entries) e.completed = false;
        _previous = -1.0;
    }
    _loop = loopIndex;
    if (backwards) progress = 1.0f - progress;
    Distribute(double(EasedProgress(progress)) * duration);
}

void SequenceCore::Rewind() {
    if (started) {
        Distribute(0.0);
        position = 0.0;
    }
    for (Entry& e : entries) e.completed = false;
    // Comes after Distribute, which leaves `_previous` at 0; from there a callback at 0 would not
    // count as passed again.
    _previous = -1.0;
    _loop = 0;
    delayLeft = delay;
}

void SequenceCore::Distribute(double time) {
    double previous = _previous;
    _previous = time;
    // Callbacks passed on the way, in the direction of travel.
    std::vector<Entry*> callbacks;
    for (Entry& e : entries) {
        if (e.tween) continue;
        // Half open, so steps from 0.5 to 1 and from 1 to 1.5 run a callback at 1 once.
        bool forward = previous < e.start && e.start <= time;
        bool backward = time <= e.start && e.start < previous;
        if (forward || backward) callbacks.push_back(&e);
    }
    std::stable_sort(callbacks.begin(), callbacks.end(),
                     [&](Entry* a, Entry* b) { return time >= previous ? a->start < b->start : a->start > b->start; });
    // Tweens, so that the one that matters at `time` writes last: those not reached yet show their start values
    // (the earliest last), then those already over in the order they ended, then those under way.
    std::vector<Entry*> waiting, over, running;
    for (Entry& e : entries) {
        if (!e.tween || !e.tween->active) continue;
        double end = e.start + e.tween->FullDuration();
        if (time < e.start) {
            // One that has not started is left alone, as it would capture its start value too
            // early.
            if (e.tween->started) waiting.push_back(&e);
        } else if (time >= end) {
            over.push_back(&e);
        } else {
            running.push_back(&e);
        }
    }
    std::stable_sort(waiting.begin(), waiting.end(), [](Entry* a, Entry* b) { return a->start > b->start; });
    std::stable_sort(over.begin(), over.end(), [](Entry* a, Entry* b) {
        return a->start + a->tween->FullDuration() < b->start + b->tween->FullDuration();
    });
    std::vector<Entry*> order;
    order.insert(order.end(), waiting.begin(), waiting.end());
    order.insert(order.end(), over.begin(), over.end());
    order.insert(order.end(), running.begin(), running.end());
    for (Entry* e : order) {
        TweenCore& t = *e->tween;
        if (!t.LifetimesAlive()) {
            t.active = false;
            continue;
        }
        double full = t.FullDuration();
        double local = std::clamp(time - e->start, 0.0, full);
        t.GotoPosition(local, local >= full);
        if (t.onUpdate) t.onUpdate();
        // Completion counts only when time does not run backwards, and `completed` keeps it to
        // once until a new loop or Rewind clears it.
        bool done = local >= full && time >= previous;
        if (done && !e->completed) {
            e->completed = true;
            if (t.onComplete) t.onComplete();
        }
    }
    // Run last, so callbacks see the children's values for `time`.
    for (Entry* e : callbacks) {
        if (e->callback) e->callback();
    }
}

}  // namespace sv::tweening
