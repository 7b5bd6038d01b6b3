/*
 * Takes a window shell from choosing its panel and sizing its frame, through opening, to closing
 * and destruction. EnableWindowType comes before Open, so that the frame has its size when the
 * animation starts. Open and Close start a mask animator and do the rest in its finish callback,
 * or at once when there is no animator. The flags _opening, _closing and _closed keep a stage from
 * running twice. Touch blocks are taken in the window's own name and have to be paired with a
 * release.
 */
#include "ui/window/Window.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/LocalizationUtil.h"
#include "ui/TouchSwallower.h"
#include "ui/mask/GraphicMaskAnimator.h"
#include "ui/window/WindowManager.h"

namespace sv {
namespace {

// Without a shared blocker this does nothing, and so does Unblock, so callers need not check for
// one.
void Block(const Object& owner) {
    if (TouchSwallower* b = LoadingAndTouchSwallower::SharedBlocker()) b->DisableTouches(owner);
}

void Unblock(const Object& owner) {
    if (TouchSwallower* b = LoadingAndTouchSwallower::SharedBlocker()) b->EnableTouches(owner);
}

}  // namespace

// Looks at the container's direct children only; a panel nested deeper is not found. The order is
// that of the children, so GetSubWindowWithType returns the first match.
std::vector<SubWindow*> Window::GetSubWindows() const {
    std::vector<SubWindow*> out;
    RectTransform* container = subWindowContainer.Get();
    if (!container) return out;
    for (Transform* child : container->Children()) {
        if (auto* panel = child->gameObject().GetComponent<SubWindow>()) out.push_back(panel);
    }
    return out;
}

SubWindow* Window::GetSubWindowWithType(WindowType type) const {
    for (SubWindow* panel : GetSubWindows()) {
        if (panel->windowType == type) return panel;
    }
    return nullptr;
}

SubWindow* Window::CurrentSubWindow() const {
    return GetSubWindowWithType(windowType);
}

void Window::EnableWindowType(WindowType type) {
    SubWindow* current = nullptr;
    for (SubWindow* panel : GetSubWindows()) {
        const bool on = panel->windowType == type;
        panel->gameObject().SetActive(on);
        if (on) current = panel;
    }
    // Stored before the sizing below, which finds its panel through CurrentSubWindow and therefore
    // through this field.
    windowType = type;
    if (!current) return;  // The template holds a panel for every type asked for.
    if (Label* t = title.Get()) t->SetText(LocalizationUtil::Get(current->titleKey));
    if (Image* bar = titleBackground.Get()) bar->gameObject().SetActive(current->useOriginalTitle);
    if (CanvasGroup* close = closeButtonCanvasGroup.Get()) close->gameObject().SetActive(current->useCloseButton);
    // With no manager at all the margins are zero, and the frame takes the panel's design size
    // unchanged.
    WindowManager* m = manager.Get();
    if (!m) m = GetComponentInParent<WindowManager>(true);
    if (m) {
        ChangeSizeBasedOnCurrentSubWindow(float(m->windowLeftMargin), float(m->windowRightMargin),
                                          float(m->windowTopMargin), float(m->windowBottomMargin));
    } else {
        ChangeSizeBasedOnCurrentSubWindow(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Fits the panel's design size into the shell less its margins, keeping its proportions. A 1000 x
// 800 panel in a 1200 x 900 shell with margins 50, 50, 50 and 140 has 1100 x 710 to use; 1.25 is
// narrower than 1.55, so the height becomes 710 and the width 887.5. The frame's position is then
// (0, 45), the middle of the free area.
void Window::ChangeSizeBasedOnCurrentSubWindow(float left, float right, float top, float bottom) {
    SubWindow* current = CurrentSubWindow();
    RectTransform* frame = windowContainer.Get();
    auto* shell = dynamic_cast<RectTransform*>(&transform());
    if (!current || !frame || !shell) return;
    glm::vec2 size = current->size;
    float w = size.x;
    float h = size.y;
    if (left > 0.0f || right > 0.0f || top > 0.0f || bottom > 0.0f) {
        const glm::vec2 real = shell->Size();
        const float availableWidth = real.x - (left + right);
        const float availableHeight = real.y - (top + bottom);
        // Only shrinks: a panel that already fits is never enlarged. The tests for positive values
        // protect the divisions below.
        if ((w > availableWidth || h > availableHeight) && size.y > 0.0f && size.x > 0.0f && availableHeight > 0.0f) {
            if (size.x / size.y < availableWidth / availableHeight) {
                h = availableHeight;
                w = availableHeight * size.x / size.y;
            } else {
                w = availableWidth;
                h = availableWidth * size.y / size.x;
            }
        }
    }
    // Axis 0 is the width and axis 1 the height.
    frame->SetSizeWithCurrentAnchors(0, w);
    frame->SetSizeWithCurrentAnchors(1, h);
    // The margins are in the shell's own units, as is the frame's position: the canvas's scale applies to both, so
    // the frame keeps clear of what the margins leave room for (the banner's strip) at every window size.
    frame->SetAnchoredPosition({(left - right) * 0.5f, (bottom - top) * 0.5f});
}

float Window::OpenDuration() const {
    GraphicMaskAnimatorInOutWrapper* pair = graphicMaskAnimatorInOutWrapper.Get();
    GraphicMaskAnimator* in = pair ? pair->inAnimator.Get() : nullptr;
    return in ? in->Duration() : 0.0f;
}

void Window::Open(OnOpenedDelegate onOpened) {
    // A second call while the in-animation runs would block touches a second time and release them only once.
    if (_opening) return;
    Block(*this);
    _opening = true;
    const float d = OpenDuration();
    // Raised before the animator starts; the window manager puts the shell on its stack in answer
    // to this event.
    EventManager::Raise(&EventManager::onWindowWillOpen, this, d);
    if (CanvasGroup* close = closeButtonCanvasGroup.Get()) {
        close->alpha = 0.0f;
        // With an opening of 0.5 seconds the button starts to appear at 0.7 and is fully visible
        // at 1.05.
        _closeButtonFade = Sequence::Create(*this)
                               .AppendInterval(d + kCloseButtonDelay)
                               .Append(Tween::Alpha(Ref<CanvasGroup>(close), 1.0f, kCloseButtonFadeIn));
    }
    GraphicMaskAnimatorInOutWrapper* pair = graphicMaskAnimatorInOutWrapper.Get();
    GraphicMaskAnimator* in = pair ? pair->inAnimator.Get() : nullptr;
    // Tests _opening so that a repeated finish signal neither raises the event again nor releases
    // a block that is no longer held. Touches come back last, after the listeners and the callback
    // have run.
    auto finished = [this, onOpened](GraphicMaskAnimator*) {
        if (!_opening) return;
        _opening = false;
        EventManager::Raise(&EventManager::onWindowOpened, this);
        if (onOpened) onOpened();
        Unblock(*this);
    };
    // Nothing to wait for: the opened event and the callback run before Open returns.
    if (!in) {
        finished(nullptr);
        return;
    }
    in->callbackOnFinish.Subscribe(*this, finished);
    in->StartAnimator();
}

void Window::Close(OnClosedDelegate onClosed, bool animated) {
    // The back key reaches a window that is already closing: it closes once.
    if (_closing || _closed) return;
    _closing = true;
    GraphicMaskAnimatorInOutWrapper* pair = graphicMaskAnimatorInOutWrapper.Get();
    GraphicMaskAnimator* in = pair ? pair->inAnimator.Get() : nullptr;
    GraphicMaskAnimator* out = pair ? pair->outAnimator.Get() : nullptr;
    // The immediate path takes no touch block of its own, hence the false passed to FinishClose.
    if (!animated) {
        EventManager::Raise(&EventManager::onWindowWillClose, this);
        FinishClose(onClosed, false);
        return;
    }
    // A window closed while it opens finishes its opening first, so that its sweeps do not fight.
    if (_opening && in && in->animatorEnabled()) in->StopAnimator();
    Block(*this);
    EventManager::Raise(&EventManager::onWindowWillClose, this);
    // The opening's sequence may still be waiting to fade the button in; left alive, it would
    // bring the button back during the closing.
    _closeButtonFade.Kill();
    if (CanvasGroup* close = closeButtonCanvasGroup.Get()) {
        _closeButtonFade = Tween::Alpha(Ref<CanvasGroup>(close), 0.0f, kCloseButtonFadeOut);
    }
    if (!out) {
        FinishClose(onClosed, true);
        return;
    }
    out->callbackOnFinish.Subscribe(*this, [this, onClosed](GraphicMaskAnimator*) {
        // A second finish signal from the animator must not raise the closed event twice.
        if (!_closed) FinishClose(onClosed, true);
    });
    out->StartAnimator();
}

// The order matters: the event and the callback run while the shell still exists, so listeners can
// use the pointer they get. Destroying comes last because the steps before it need this object.
void Window::FinishClose(const OnClosedDelegate& onClosed, bool releaseBlock) {
    _closed = true;
    EventManager::Raise(&EventManager::onWindowClosed, this);
    if (onClosed) onClosed();
    if (releaseBlock) Unblock(*this);
    GameObject::Destroy(gameObject());
}

// The release hangs on the tween's OnKill, so a fade cut short by the next one also gives its
// block back. The old tween is killed before the new block is taken, which keeps blocks and
// releases in pairs.
void Window::Fade(float alpha) {
    CanvasGroup* group = alphaGroup.Get();
    if (!group) return;
    _alphaFade.Kill();
    Block(*this);
    _alphaFade = Tween::Alpha(Ref<CanvasGroup>(group), alpha, kShowHideSeconds).OnKill([this] { Unblock(*this); });
}

void Window::Show(bool animated) {
    if (animated) {
        Fade(1.0f);
    } else if (CanvasGroup* group = alphaGroup.Get()) {
        group->alpha = 1.0f;
    }
}

// Changes only the alpha: the shell is not closed, no window event is raised, and it keeps its
// place on the manager's stack.
void Window::Hide(bool animated) {
    if (animated) {
        Fade(0.0f);
    } else if (CanvasGroup* group = alphaGroup.Get()) {
        group->alpha = 0.0f;
    }
}

}  // namespace sv
