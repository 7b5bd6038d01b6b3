#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class CanvasGroup;
class GraphicMaskAnimatorInOutWrapper;
class Image;
class Label;
class RectTransform;
class WindowManager;

/// The one shell of every modal window: a frame carrying one content panel per window type, of which exactly one is
/// switched on. It opens and closes through its in/out mask animators, raises the four window events on the event
/// hub and blocks touches while it animates. A shell is opened once and closed once: closing one that is closing
/// does nothing.
class Window : public Component {
public:
    using OnOpenedDelegate = std::function<void()>;
    using OnClosedDelegate = std::function<void()>;

    /// Seconds after the opening ends before the close button fades in, and the fades' lengths.
    static constexpr float kCloseButtonDelay = 0.2f;
    static constexpr float kCloseButtonFadeIn = 0.35f;
    static constexpr float kCloseButtonFadeOut = 0.1f;
    static constexpr float kShowHideSeconds = 0.5f;

    WindowType windowType = WindowType::GenericBigTest;
    Ref<RectTransform> subWindowContainer;
    Ref<CanvasGroup> alphaGroup;
    Ref<Image> darkPanel;
    Ref<RectTransform> windowContainer;
    Ref<GraphicMaskAnimatorInOutWrapper> graphicMaskAnimatorInOutWrapper;
    Ref<Image> titleBackground;
    Ref<Label> title;
    Ref<CanvasGroup> closeButtonCanvasGroup;
    /// The manager that opened it (its margins size the frame); the nearest one above when empty.
    Ref<WindowManager> manager;

    std::vector<SubWindow*> GetSubWindows() const;
    SubWindow* GetSubWindowWithType(WindowType type) const;
    SubWindow* CurrentSubWindow() const;
    void EnableWindowType(WindowType type);
    void ChangeSizeBasedOnCurrentSubWindow(float leftMargin, float rightMargin, float topMargin, float bottomMargin);

    void Open(OnOpenedDelegate onOpened = {});
    void Close() { Close({}, true); }
    void Close(OnClosedDelegate onClosed, bool animated);
    void Show(bool animated);
    void Hide(bool animated);

    bool IsOpening() const { return _opening; }
    bool IsClosing() const { return _closing; }
    /// The length of the opening: the in-animator's delay plus the longer of its fill and fade.
    float OpenDuration() const;

private:
    /// Raises the closed event, runs the callback, lowers the closing's touch block when it raised one, and destroys
    /// the shell.
    void FinishClose(const OnClosedDelegate& onClosed, bool releaseBlock);
    void Fade(float alpha);

    bool _opening = false;
    bool _closing = false;
    bool _closed = false;
    Tween _closeButtonFade;
    Tween _alphaFade;
};

}  // namespace sv
