/*
 * Keeps one root object alive across scene loads and renews the event hub beneath it.
 */
#include "app/boot/RootManager.h"

#include "core/EventManager.h"
#include "engine/scene/GameObject.h"

namespace sv {

Ref<RootManager> RootManager::instance;

void RootManager::Awake() {
    // A second root on another object destroys that whole object; one on the same object takes
    // over `instance`, since destroying the object would remove both.
    if (instance && instance.Get() != this && &instance->gameObject() != &gameObject()) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<RootManager>(this);
    GameObject::DontDestroyOnLoad(gameObject());
}

void RootManager::OnDestroy() {
    // A discarded duplicate must not clear the surviving root's reference.
    if (instance.Get() == this) instance.Reset();
}

void RootManager::ClearEventManager() {
    if (EventManager* hub = gameObject().GetComponentInChildren<EventManager>(true)) hub->DestroyAndClear();
    GameObject& object = GameObject::Create("EventManager", &transform());
    object.AddComponent<EventManager>();
}

}  // namespace sv
