#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/tween/TweenCore.h"

namespace sv {

/// Advances the tweens of one engine in the frame's animation step, after the routines and before the late
/// updates. Added to the engine on first use.
class TweenModule : public EngineModule {
public:
    void Animate() override;
    void Shutdown() override;

    /// The current engine's module, added when missing.
    static TweenModule& Get();
    /// The current engine's module, or nullptr when there is none (or no engine).
    static TweenModule* Find();

    /// Advances every top-level tween by these seconds of scaled and unscaled time.
    void Advance(float scaledSeconds, float unscaledSeconds);

    std::uint64_t Add(std::unique_ptr<tweening::TweenCore> tween);
    /// A live top-level tween, or nullptr.
    tweening::TweenCore* FindTween(std::uint64_t id) const;
    /// Takes a tween out of the top level, for a sequence to own it.
    std::unique_ptr<tweening::TweenCore> Extract(std::uint64_t id);
    /// Ends a tween: to its end first when `complete`. Callbacks run only while its lifetimes are alive.
    void Finish(tweening::TweenCore& tween, bool complete);
    /// Ends every tween that lives with `object`; returns how many.
    int KillAll(ObjectId object, bool complete);
    /// Tweens still running at the top level.
    std::size_t ActiveCount() const;

private:
    void End(tweening::TweenCore& tween, bool completed);
    void Flush();

    std::unordered_map<std::uint64_t, std::unique_ptr<tweening::TweenCore>> _tweens;
    std::vector<std::uint64_t> _order;  ///< Creation order; tweens advance in it.
    int _advancing = 0;                 ///< Depth of passes and finishes under way; tweens are freed at depth 0.
};

}  // namespace sv
