#pragma once

namespace sv {

// How the back key sees the controls on a binding's object. The UI's components implement these next to their
// own base (`class ButtonCommon : public Component, public BackKeyPressable`), so that the core need not know them.

/// The configurable button: a back-key press plays its sound setting once and then invokes its callback, as a tap
/// would.
class BackKeyPressable {
public:
    virtual ~BackKeyPressable() = default;
    virtual void OnPressed() = 0;
};

/// A plain UI button.
class BackKeyClickable {
public:
    virtual ~BackKeyClickable() = default;
    virtual bool IsInteractable() const = 0;
    /// Raises the button's click event.
    virtual void RaiseClick() = 0;
};

/// A button's click sound.
class BackKeyClickSound {
public:
    virtual ~BackKeyClickSound() = default;
    virtual void PlayClick() = 0;
};

}  // namespace sv
