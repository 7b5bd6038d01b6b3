/*
 * Turns a back key press into one action on the control it sits on. Enabling and disabling keep
 * the hub's lists up to date, while Start looks up the controls on the same object once and keeps
 * references to them. A press then tries the possible actions in turn and stops at the first that
 * can run; answering false lets the hub go on to an older binding.
 */
#include "core/AndroidBackButtonBinding.h"

#include "core/BackKeyControls.h"
#include "core/EventManager.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

/// The first live component on `go` that implements `Interface`, as a reference to the component.
template <class Interface>
Ref<Component> FindControl(const GameObject& go) {
    for (const auto& c : go.Components()) {
        if (!c->IsBeingDestroyed() && dynamic_cast<Interface*>(c.get())) return Ref<Component>(c.get());
    }
    return {};
}

template <class Interface>
Interface* Live(const Ref<Component>& ref) {
    // The reference was taken in Start, so the component may have gone since; it is checked again
    // on each press.
    Component* c = ref.Get();
    return c && !c->IsBeingDestroyed() ? dynamic_cast<Interface*>(c) : nullptr;
}

}  // namespace

void AndroidBackButtonBinding::OnEnable() {
    if (EventManager* hub = EventManager::Current()) hub->AddAndroidBackButtonBinding(*this);
}

void AndroidBackButtonBinding::OnDisable() {
    if (EventManager* hub = EventManager::Current()) hub->RemoveAndroidBackButtonBinding(*this);
}

void AndroidBackButtonBinding::Start() {
    _buttonCommon = FindControl<BackKeyPressable>(gameObject());
    _button = FindControl<BackKeyClickable>(gameObject());
    _sound = FindControl<BackKeyClickSound>(gameObject());
}

bool AndroidBackButtonBinding::OnAndroidBackButtonClicked() {
    if (IsActiveAndEnabled() && targetEvent.HasLiveConfiguredHandler()) {
        targetEvent.Raise();
        return true;
    }
    // Live comes first in the test: a non-null answer means _buttonCommon still refers to a
    // component when it is dereferenced.
    if (auto* pressable = Live<BackKeyPressable>(_buttonCommon); pressable && _buttonCommon->IsActiveAndEnabled()) {
        pressable->OnPressed();
        return true;
    }
    if (auto* clickable = Live<BackKeyClickable>(_button);
        clickable && _button->IsActiveAndEnabled() && clickable->IsInteractable()) {
        // The sound is optional and the click goes ahead without it.
        if (auto* sound = Live<BackKeyClickSound>(_sound)) sound->PlayClick();
        clickable->RaiseClick();
        return true;
    }
    return false;
}

void AndroidBackButtonInhibitor::OnEnable() {
    if (EventManager* hub = EventManager::Current()) hub->AddAndroidBackButtonInhibitor(transform());
}

void AndroidBackButtonInhibitor::OnDisable() {
    if (EventManager* hub = EventManager::Current()) hub->RemoveAndroidBackButtonInhibitor(transform());
}

}  // namespace sv
