/*
 * Opens further test windows through a manager looked up at each call, or closes the window around
 * the content; a call that finds no manager or window does nothing.
 */
#include "ui/window/GenericTestWindows.h"

#include "engine/scene/GameObject.h"
#include "ui/window/WindowManager.h"

namespace sv {

// The assigned manager wins, then the one recorded on the enclosing window, then a search up the
// hierarchy.
WindowManager* WindowGenericTest::Manager() const {
    if (WindowManager* m = windowManager.Get()) return m;
    if (Window* w = GetWindow()) {
        if (WindowManager* m = w->manager.Get()) return m;
    }
    return GetComponentInParent<WindowManager>(true);
}

void WindowGenericTest::OpenGenericBigTest() {
    if (WindowManager* m = Manager()) m->NewWindow<WindowGenericBigTest>();
}

void WindowGenericTest::OpenGenericMediumTest() {
    if (WindowManager* m = Manager()) m->NewWindow<WindowGenericMediumTest>();
}

void WindowGenericTest::OpenGenericSmallTest() {
    if (WindowManager* m = Manager()) m->NewWindow<WindowGenericSmallTest>();
}

}  // namespace sv

namespace sv {

void WindowGenericTest::CloseWindow() {
    if (Window* w = GetWindow()) w->Close();
}

}  // namespace sv
