#pragma once

#include "ui/window/WindowConstraint.h"

namespace sv {

class WindowManager;

/// The three window contents that test stacking: each opens another window of a given size on top of itself.
class WindowGenericTest : public WindowConstraint {
public:
    /// Where the windows open; the nearest manager above when empty.
    Ref<WindowManager> windowManager;

    void OpenGenericBigTest();
    void OpenGenericMediumTest();
    void OpenGenericSmallTest();
    /// Closes the window it sits in (animated).
    void CloseWindow();

private:
    WindowManager* Manager() const;
};

class WindowGenericBigTest : public WindowGenericTest {};
class WindowGenericMediumTest : public WindowGenericTest {};
class WindowGenericSmallTest : public WindowGenericTest {};

}  // namespace sv
