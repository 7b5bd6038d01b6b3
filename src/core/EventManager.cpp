/*
 * Holds the single event hub and hands each accepted back key press to the registered bindings.
 * Components add and remove themselves through Current, which answers null when there is no live
 * hub. Update filters presses by time and by active inhibitors, then offers the press to the
 * bindings until one reports that it acted.
 */
#include "core/EventManager.h"

#include <algorithm>

#include "core/AndroidBackButtonBinding.h"
#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {

Ref<EventManager> EventManager::instance;

EventManager* EventManager::Current() {
    EventManager* hub = instance.Get();
    if (!hub || hub->IsBeingDestroyed()) return nullptr;
    return hub;
}

void EventManager::Awake() {
    // A second hub made while another one holds the place removes itself.
    if (Current() && instance.Get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<EventManager>(this);
    _lastAndroidBackButtonTime = 0.0;
}

void EventManager::OnDestroy() {
    // Only the holder clears the place, so a duplicate that Awake removed leaves the real hub
    // registered.
    if (instance.Get() == this) instance.Reset();
}

void EventManager::DestroyAndClear() {
    // Clearing the place first makes Current answer null from here on, whenever the object itself
    // goes.
    if (instance.Get() == this) instance.Reset();
    GameObject::Destroy(gameObject());
}

void EventManager::AddAndroidBackButtonBinding(AndroidBackButtonBinding& binding) {
    Ref<AndroidBackButtonBinding> ref(binding);
    if (std::find(_androidBackButtonBindings.begin(), _androidBackButtonBindings.end(), ref) ==
        _androidBackButtonBindings.end()) {
        _androidBackButtonBindings.push_back(ref);
    }
}

void EventManager::RemoveAndroidBackButtonBinding(AndroidBackButtonBinding& binding) {
    std::erase(_androidBackButtonBindings, Ref<AndroidBackButtonBinding>(binding));
}

void EventManager::AddAndroidBackButtonInhibitor(Transform& inhibitor) {
    Ref<Transform> ref(inhibitor);
    if (std::find(_androidBackButtonInhibitors.begin(), _androidBackButtonInhibitors.end(), ref) ==
        _androidBackButtonInhibitors.end()) {
        _androidBackButtonInhibitors.push_back(ref);
    }
}

void EventManager::RemoveAndroidBackButtonInhibitor(Transform& inhibitor) {
    std::erase(_androidBackButtonInhibitors, Ref<Transform>(inhibitor));
}

void EventManager::Update() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    double now = Time::RealTime();
    // The time is measured from the last press that a binding handled; ignored or unhandled
    // presses do not extend the wait.
    if (now - _lastAndroidBackButtonTime <= kAndroidBackButtonInterval) return;
    for (const Ref<Transform>& inhibitor : _androidBackButtonInhibitors) {
        // An inhibitor blocks only while its object is active in the hierarchy; a reference that
        // no longer resolves is passed over.
        if (Transform* t = inhibitor.Get(); t && t->gameObject().ActiveInHierarchy()) return;
    }
    // The newest binding answers first. Bindings may unregister (or the hub go) while one acts: walk a copy.
    std::vector<Ref<AndroidBackButtonBinding>> bindings = _androidBackButtonBindings;
    Ref<EventManager> self(this);
    for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
        AndroidBackButtonBinding* binding = it->Get();
        if (!binding || binding->IsBeingDestroyed()) continue;
        if (binding->OnAndroidBackButtonClicked()) {
            // The action may have destroyed this hub, so the member is written through the
            // reference and not through this.
            if (EventManager* hub = self.Get()) hub->_lastAndroidBackButtonTime = now;
            return;
        }
    }
}

}  // namespace sv
