#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class GraphicMaskAnimator;
class Transform;

using MultiGraphicMaskAnimatorCallback = std::function<void()>;

/// Runs a batch of mask animators, optionally blocking touches meanwhile, and calls back once the last has
/// finished. One batch at a time. An animator destroyed during its batch leaves it, so a batch always ends.
class MultiGraphicMaskAnimatorManager : public Component {
public:
    /// The animators still to finish in the running (or next) batch.
    std::vector<Ref<GraphicMaskAnimator>> animators;

    bool IsRunning() const { return _running; }

    void AddAnimator(GraphicMaskAnimator& animator);
    void StartAnimatorsWithCallback(MultiGraphicMaskAnimatorCallback callback, bool preventTouches);
    /// The finish listener attached to each animator of a batch.
    void RemoveAnimator(GraphicMaskAnimator* animator);
    /// Adds the in (or out) animator of every auto-animable wrapper on an active object under `root`, in
    /// hierarchy order, and starts the batch. `header` has no effect.
    void AutoAnimateGraphicMaskAnimatorInOutWrappers(Transform& root, bool inAnimation, bool header,
                                                     MultiGraphicMaskAnimatorCallback callback, bool preventTouches);

    void Update() override;
    void OnDestroy() override;

private:
    void EndBatch();

    bool _running = false;
    MultiGraphicMaskAnimatorCallback _callback;
    bool _preventTouches = false;
    bool _holdingTouches = false;
};

}  // namespace sv
