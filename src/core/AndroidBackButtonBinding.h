#pragma once

#include "core/SceneEvent.h"
#include "engine/scene/Component.h"

namespace sv {

/// Lets the device back key (Escape) act on the control it sits on. While enabled it is registered with the event
/// hub, which asks the most recently registered binding first.
class AndroidBackButtonBinding : public Component {
public:
    /// What the back key triggers; only handlers configured with the scene count (see OnAndroidBackButtonClicked).
    SceneEvent targetEvent;

    /// Performs the binding's action and tells whether it did: the target event when it has a live configured
    /// handler, else the configurable button, else the plain button (with its click sound).
    bool OnAndroidBackButtonClicked();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // Found on this object on the first frame; each may be absent. Components that implement the BackKey*
    // interfaces of core/BackKeyControls.h.
    Ref<Component> _buttonCommon;
    Ref<Component> _button;
    Ref<Component> _sound;
};

/// While enabled, the back key is ignored (a screen or overlay that must not be backed out of).
class AndroidBackButtonInhibitor : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sv
