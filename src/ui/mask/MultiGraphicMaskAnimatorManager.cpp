/*
 * Starts a list of mask animators together and calls back when the list has emptied. Animators
 * leave the list through their finish event, or through the per-frame check once they are
 * destroyed, and whichever removal empties it ends the batch. The running flag guards the list
 * against additions and a second start.
 */
#include "ui/mask/MultiGraphicMaskAnimatorManager.h"

#include <algorithm>

#include "core/Assertion.h"
#include "engine/scene/GameObject.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

void MultiGraphicMaskAnimatorManager::AddAnimator(GraphicMaskAnimator& animator) {
    Assertion::Default(!_running, "Cannot add animator while manager is running");
    animators.emplace_back(&animator);
}

void MultiGraphicMaskAnimatorManager::StartAnimatorsWithCallback(MultiGraphicMaskAnimatorCallback callback,
                                                                 bool preventTouches) {
    Assertion::Default(!_running, "Cannot start if manager is running");
    _callback = std::move(callback);
    // Set before any animator starts, because RemoveAnimator ends the batch only while this is
    // true.
    _running = true;
    _preventTouches = preventTouches;
    if (preventTouches) {
        if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) {
            blocker->DisableTouches(*this);
            _holdingTouches = true;
        }
    }
    std::erase_if(animators, [](const Ref<GraphicMaskAnimator>& a) { return !a.Get(); });
    // With nothing to wait for, the callback is invoked before this method returns.
    if (animators.empty()) {
        EndBatch();
        return;
    }
    // Started from a copy: an animator that finishes at once removes itself from the list.
    std::vector<Ref<GraphicMaskAnimator>> batch = animators;
    for (const Ref<GraphicMaskAnimator>& ref : batch) {
        GraphicMaskAnimator* a = ref.Get();
        if (!a) continue;
        // Subscribed before the start so that an immediate finish is heard. Animators not yet
        // started are still listed, so an early finisher does not end the batch.
        a->callbackOnFinish.Subscribe(this, &MultiGraphicMaskAnimatorManager::RemoveAnimator);
        a->StartAnimator();
    }
}

void MultiGraphicMaskAnimatorManager::RemoveAnimator(GraphicMaskAnimator* animator) {
    // Without this, a later run of the animator outside the batch would still report here.
    if (animator) animator->callbackOnFinish.Unsubscribe(this, &MultiGraphicMaskAnimatorManager::RemoveAnimator);
    auto it = std::find_if(animators.begin(), animators.end(),
                           [&](const Ref<GraphicMaskAnimator>& a) { return a.Get() == animator; });
    if (it == animators.end()) return;
    animators.erase(it);
    if (animators.empty() && _running) EndBatch();
}

void MultiGraphicMaskAnimatorManager::Update() {
    if (!_running) return;
    // Destroyed animators never finish: they leave the batch.
    const auto before = animators.size();
    std::erase_if(animators, [](const Ref<GraphicMaskAnimator>& a) {
        GraphicMaskAnimator* p = a.Get();
        return !p || p->IsBeingDestroyed();
    });
    if (animators.size() != before && animators.empty()) EndBatch();
}

void MultiGraphicMaskAnimatorManager::EndBatch() {
    // Cleared before the callback, which may then start another batch without failing the running
    // assertion.
    _running = false;
    // Touches are released only if this batch actually disabled them, which keeps the two calls
    // paired.
    if (_preventTouches && _holdingTouches) {
        _holdingTouches = false;
        if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->EnableTouches(*this);
    }
    // A copy: the callback may start the next batch, which replaces the stored one.
    MultiGraphicMaskAnimatorCallback callback = _callback;
    if (callback) callback();
}

void MultiGraphicMaskAnimatorManager::AutoAnimateGraphicMaskAnimatorInOutWrappers(
    Transform& root, bool inAnimation, bool /*header*/, MultiGraphicMaskAnimatorCallback callback,
    bool preventTouches) {
    Assertion::Default(!_running, "Cannot autoanimate while manager is running");
    for (GraphicMaskAnimatorInOutWrapper* w :
         root.gameObject().GetComponentsInChildren<GraphicMaskAnimatorInOutWrapper>()) {
        if (!w->isAutoAnimable) continue;
        GraphicMaskAnimator* a = inAnimation ? w->inAnimator.Get() : w->outAnimator.Get();
        if (a) AddAnimator(*a);
    }
    // Also called when no wrapper matched, so the callback still arrives.
    StartAnimatorsWithCallback(std::move(callback), preventTouches);
}

void MultiGraphicMaskAnimatorManager::OnDestroy() {
    // Animators can outlive the manager, so those still listed must drop their listener before it
    // goes away.
    for (const Ref<GraphicMaskAnimator>& ref : animators) {
        if (GraphicMaskAnimator* a = ref.Get()) {
            a->callbackOnFinish.Unsubscribe(this, &MultiGraphicMaskAnimatorManager::RemoveAnimator);
        }
    }
}

}  // namespace sv
