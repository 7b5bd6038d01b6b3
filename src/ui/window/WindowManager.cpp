/*
 * Creates window shells from a template and follows the open ones through the global window
 * events. NewWindow does not touch the stack itself: opening the shell raises an event that leads
 * back to OnWindowWillOpen, which pushes it, and OnWindowClosed takes it off. Start must therefore
 * have subscribed before the first window opens. The background changes only when the stack goes
 * from empty to filled or back, while the header currencies are placed anew at each change.
 */
#include "ui/window/WindowManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "engine/ui/RectTransform.h"

namespace sv {

Window* WindowManager::NewWindow(WindowType type) {
    GameObject* shellTemplate = windowTemplate.Get();
    if (!shellTemplate) return nullptr;
    GameObject& shell = GameObject::Instantiate(*shellTemplate, windowContainer.Get());
    shell.SetActive(true);
    Window* window = shell.GetComponent<Window>();
    if (!window) return nullptr;
    // Must come before EnableWindowType, which reads this manager's margins to size the frame.
    window->manager = Ref<WindowManager>(this);
    window->EnableWindowType(type);
    window->Open();
    return window;
}

// Leaves out entries whose window no longer exists, so the result can be shorter than the stack.
std::vector<Window*> WindowManager::GetWindows() const {
    std::vector<Window*> out;
    for (const Ref<Window>& w : _windows) {
        if (Window* p = w.Get()) out.push_back(p);
    }
    return out;
}

// The displays' home parents are noted here, before a window can move them; MoveHeaderCurrencies
// needs them to put the displays back.
void WindowManager::Start() {
    if (Transform* soft = headerSoftCurrency.Get()) _headerSoftCurrencyParent = Ref<Transform>(soft->Parent());
    if (Transform* hard = headerHardCurrency.Get()) _headerHardCurrencyParent = Ref<Transform>(hard->Parent());
    EventManager::Subscribe(&EventManager::onWindowWillOpen, this, &WindowManager::OnWindowWillOpen);
    EventManager::Subscribe(&EventManager::onWindowOpened, this, &WindowManager::OnWindowOpened);
    EventManager::Subscribe(&EventManager::onWindowWillClose, this, &WindowManager::OnWindowWillClose);
    EventManager::Subscribe(&EventManager::onWindowClosed, this, &WindowManager::OnWindowClosed);
}

// Mirrors the subscriptions in Start; one left behind would have the event hub call a destroyed
// manager.
void WindowManager::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onWindowWillOpen, this, &WindowManager::OnWindowWillOpen);
    EventManager::Unsubscribe(&EventManager::onWindowOpened, this, &WindowManager::OnWindowOpened);
    EventManager::Unsubscribe(&EventManager::onWindowWillClose, this, &WindowManager::OnWindowWillClose);
    EventManager::Unsubscribe(&EventManager::onWindowClosed, this, &WindowManager::OnWindowClosed);
}

// The field holds a plain component, so the interface is found by a cast; an empty field or
// another kind of component is ignored.
void WindowManager::SetBackground(bool foregroundCamera, bool blur) {
    if (auto* background = dynamic_cast<IWindowBackground*>(backgroundCamera.Get())) {
        background->EnableForegroundCameraAndBlur(foregroundCamera, blur);
    }
}

void WindowManager::OnWindowWillOpen(Window* window, float /*delay*/) {
    // Dead entries go first, or a leftover one would make the stack look filled and the background
    // would stay sharp. The test for empty then precedes the push, so only the first window
    // switches the blur on.
    std::erase_if(_windows, [](const Ref<Window>& w) { return !w.Get(); });
    if (_windows.empty()) SetBackground(true, true);
    _windows.emplace_back(window);
    MoveHeaderCurrencies();
}

void WindowManager::OnWindowOpened(Window* /*window*/) {}

void WindowManager::OnWindowWillClose(Window* /*window*/) {}

void WindowManager::OnWindowClosed(Window* window) {
    // The shell raises this event before it is destroyed, so its reference still resolves and can
    // be matched. The window need not be the top one.
    auto it = std::find_if(_windows.begin(), _windows.end(), [&](const Ref<Window>& w) { return w.Get() == window; });
    if (it != _windows.end()) _windows.erase(it);
    std::erase_if(_windows, [](const Ref<Window>& w) { return !w.Get(); });
    if (_windows.empty()) SetBackground(false, false);
    MoveHeaderCurrencies();
}

// The topmost living window decides. If window B asks for the currencies in front and opens over
// A, which does not, they move forward; when B closes, A is on top and they go back.
void WindowManager::MoveHeaderCurrencies() {
    Window* top = nullptr;
    for (auto it = _windows.rbegin(); it != _windows.rend() && !top; ++it) top = it->Get();
    SubWindow* panel = top ? top->CurrentSubWindow() : nullptr;
    const bool front = panel && panel->moveHeaderCurrenciesToTheFront;
    auto move = [](Transform* display, Transform* parent) {
        // Returns early when the display is already in place, so repeated calls change nothing.
        if (!display || !parent || display->Parent() == parent) return;
        if (auto* rt = dynamic_cast<RectTransform*>(display)) {
            rt->SetParentKeepingPlace(parent);
        } else {
            display->SetParent(parent, true);
        }
    };
    if (front) {
        move(headerSoftCurrency.Get(), menuForeground.Get());
        move(headerHardCurrency.Get(), menuForeground.Get());
    } else {
        move(headerSoftCurrency.Get(), _headerSoftCurrencyParent.Get());
        move(headerHardCurrency.Get(), _headerHardCurrencyParent.Get());
    }
}

}  // namespace sv
