/*
 * Turns slow-motion requests and the pause into one engine time scale. Each Update ages the
 * requests in real time, drops the expired ones and applies the smallest scale left, with the
 * physics step scaled to match. A pause stops that ageing and holds the scale at 0, and lifting it
 * recomputes the scale from the requests as they stood.
 */
#include "race/TimeManager.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "race/RaceMath.h"

namespace sv {

namespace {
/// Eased progress; an unset curve only serves phases of zero length, which are never evaluated.
float Eased(const TimeManager::Curve& curve, float t) {
    return curve ? EaseValue(*curve, race::Clamp01(t)) : race::Clamp01(t);
}
}  // namespace

TimeManager::SlowMotionConfig::SlowMotionConfig(float timeScale_, float inDuration_, Curve inEase_, float duration_,
                                                float outDuration_, Curve outEase_)
    : timeScale(timeScale_),
      inDuration(inDuration_),
      inEase(inEase_),
      duration(duration_),
      outDuration(outDuration_),
      outEase(outEase_) {}

TimeManager::SlowMotionConfig::SlowMotionConfig(float timeScale_, float duration_, float outDuration_, Curve outEase_)
    : SlowMotionConfig(timeScale_, 0.0f, std::nullopt, duration_, outDuration_, outEase_) {}

TimeManager::SlowMotionConfig::SlowMotionConfig(float timeScale_, float duration_)
    : SlowMotionConfig(timeScale_, 0.0f, std::nullopt, duration_, 0.0f, std::nullopt) {}

// With scale 0.2, phases of 0.5, 1 and 0.5 seconds and linear curves, 0.25 s gives 0.6, 1 s gives
// 0.2, 1.75 s gives 0.6, and past 2 s the result is 1. A phase of zero length is passed over
// before its division.
float TimeManager::SlowMotionConfig::GetTimeScale() const {
    float e = elapsed;
    if (inDuration > 0.0f && e <= inDuration) return 1.0f + (timeScale - 1.0f) * Eased(inEase, e / inDuration);
    if (e <= inDuration + duration) return timeScale;
    if (e <= inDuration + duration + outDuration) {
        return timeScale + (1.0f - timeScale) * Eased(outEase, (e - inDuration - duration) / outDuration);
    }
    return 1.0f;
}

float TimeManager::SlowMotionConfig::GetElapsedPercentage() const {
    float total = inDuration + duration + outDuration;
    // A request of zero length counts as fully elapsed, which also avoids dividing by zero.
    return total > 0.0f ? race::Clamp01(elapsed / total) : 1.0f;
}

void TimeManager::AddSlowMotion(std::shared_ptr<SlowMotionConfig> config) {
    if (config) _configs.push_back(std::move(config));
}

void TimeManager::RemoveSlowMotion(const std::shared_ptr<SlowMotionConfig>& config) {
    auto it = std::find(_configs.begin(), _configs.end(), config);
    if (it != _configs.end()) _configs.erase(it);
}

float TimeManager::CombinedTimeScale() {
    float scale = 1.0f;
    for (auto it = _configs.begin(); it != _configs.end();) {
        // Starting from 1 means a request can slow the game but never speed it up; a finished
        // request yields 1 and so leaves the minimum alone.
        scale = std::min(scale, (*it)->GetTimeScale());
        if ((*it)->HasFinished()) {
            it = _configs.erase(it);
        } else {
            ++it;
        }
    }
    return scale;
}

void TimeManager::Apply(float scale) {
    Time::SetTimeScale(scale);
    // A scale of 0.25 gives a step of 0.005 s; at 0 the last positive step is kept.
    if (scale > 0.0f) Time::SetFixedDeltaTime(scale * kNormalFixedDeltaTime);
}

void TimeManager::Update() {
    if (_paused) return;
    // Unscaled time keeps a slow motion from stretching its own length.
    float real = Time::UnscaledDeltaTime();
    for (auto& config : _configs) config->Update(real);
    std::erase_if(_configs, [](const std::shared_ptr<SlowMotionConfig>& c) { return c->HasFinished(); });
    Apply(CombinedTimeScale());
}

void TimeManager::EnablePause(bool enable) {
    if (_paused == enable) return;
    _paused = enable;
    if (enable) {
        // No physics step runs at scale 0; the step itself is left alone so that nothing adopts it.
        Time::SetTimeScale(0.0f);
    } else {
        Apply(CombinedTimeScale());
    }
}

void TimeManager::OnDestroy() {
    // The race scene ends: the next scene starts at normal speed with the normal step.
    Time::SetTimeScale(1.0f);
    Time::SetFixedDeltaTime(kNormalFixedDeltaTime);
}

}  // namespace sv
