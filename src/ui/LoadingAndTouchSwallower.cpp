/*
 * Maintains the static instance that SharedBlocker reads: Awake claims it for the first live
 * component and OnDestroy releases it.
 */
#include "ui/LoadingAndTouchSwallower.h"

#include "engine/scene/GameObject.h"
#include "ui/TouchSwallower.h"

namespace sv {

Ref<LoadingAndTouchSwallower> LoadingAndTouchSwallower::instance;

TouchSwallower* LoadingAndTouchSwallower::SharedBlocker() {
    LoadingAndTouchSwallower* s = instance.Get();
    if (!s || s->IsBeingDestroyed()) return nullptr;
    return s->touchSwallower.Get();
}

void LoadingAndTouchSwallower::Awake() {
    LoadingAndTouchSwallower* current = instance.Get();
    // An instance already being destroyed does not count, so its successor can take over.
    if (current && current != this && !current->IsBeingDestroyed()) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<LoadingAndTouchSwallower>(this);
}

void LoadingAndTouchSwallower::OnDestroy() {
    // A rejected duplicate also ends here and must leave the first one registered.
    if (instance.Get() == this) instance.Reset();
}

}  // namespace sv
