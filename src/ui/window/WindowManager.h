#pragma once

#include <typeindex>
#include <vector>

#include "engine/scene/GameObject.h"
#include "ui/window/Window.h"

namespace sv {

/// What darkens and freezes the scene behind open windows (the menu's background camera).
class IWindowBackground {
public:
    virtual ~IWindowBackground() = default;
    virtual void EnableForegroundCameraAndBlur(bool foregroundCamera, bool blur) = 0;
};

/// The factory of windows and the stack of open shells, kept from the window events. While any window is open the
/// background is frozen and blurred; the header's currency displays move in front of a top window that asks for it.
class WindowManager : public Component {
public:
    /// Room each window keeps free at the screen's edges, in the shell's units.
    int windowLeftMargin = 50;
    int windowRightMargin = 50;
    int windowTopMargin = 50;
    int windowBottomMargin = 140;

    Ref<Transform> windowContainer;   ///< New shells are created under it.
    Ref<GameObject> windowTemplate;   ///< The shell, kept inactive.
    Ref<Component> backgroundCamera;  ///< An IWindowBackground.
    Ref<Transform> headerSoftCurrency;
    Ref<Transform> headerHardCurrency;
    Ref<Transform> menuForeground;  ///< Drawn in front of open windows.

    /// Opens a new window for content class T and returns the content on its switched-on panel, while the window
    /// is still invisible; the caller fills it in the same frame.
    template <class T>
    T* NewWindow();
    Window* NewWindow(WindowType type);

    /// The open shells, bottom first.
    std::vector<Window*> GetWindows() const;
    static WindowType WindowTypeFromClass(std::type_index contentClass) { return WindowTypes::FromClass(contentClass); }

    void OnWindowWillOpen(Window* window, float delay);
    void OnWindowOpened(Window* window);
    void OnWindowWillClose(Window* window);
    void OnWindowClosed(Window* window);
    void MoveHeaderCurrencies();

    void Start() override;
    void OnDestroy() override;

private:
    void SetBackground(bool foregroundCamera, bool blur);

    std::vector<Ref<Window>> _windows;
    Ref<Transform> _headerSoftCurrencyParent;
    Ref<Transform> _headerHardCurrencyParent;
};

template <class T>
T* WindowManager::NewWindow() {
    Window* shell = NewWindow(WindowTypeFromClass(typeid(T)));
    if (!shell) return nullptr;
    SubWindow* panel = shell->GetSubWindowWithType(shell->windowType);
    T* content = panel ? panel->gameObject().template GetComponent<T>() : nullptr;
    if (content) content->AnalyticsScreenVisit();
    return content;
}

}  // namespace sv
