#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/ui/WidgetKit.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class GameObject;
class WindowManager;

/// One content panel of the window shell: its type, design size, title, flags, and what builds it (the content
/// component and its layout, inside the panel's node).
struct WindowPanelRecipe {
    WindowType type = WindowType::GenericBigTest;
    glm::vec2 size{1000.0f, 700.0f};
    std::string titleKey;
    bool useOriginalTitle = true;
    bool useCloseButton = true;
    bool moveHeaderCurrenciesToTheFront = false;
    std::function<void(kit::Node panel)> build;
};

/// Builds the window shell template (inactive) under `parent`: the dimming panel, the slanted frame with its clip
/// rectangle, the in and out sweeps with a teal wipe, the title tab, the close button (also pressed by Escape) and
/// one panel per recipe.
GameObject& BuildWindowShell(Transform& parent, const std::vector<WindowPanelRecipe>& panels);

/// Builds a screen's window system under `screen`: the container that shells open in, the template and the
/// manager. `background` (an IWindowBackground) is frozen and blurred while windows are open.
WindowManager& BuildWindowSystem(kit::Node screen, const std::vector<WindowPanelRecipe>& panels, Component* background);

/// The scene's shared touch blocker: a full-screen catcher on its own canvas in front of everything, reached
/// through LoadingAndTouchSwallower::instance.
void BuildTouchBlocker(int sortingOrder);

/// Sorting orders of the canvases that every screen opening windows stands on, back to front: the screen's own
/// canvases lie below `kWindowsSorting`.
namespace stage {
constexpr int kWindowsSorting = 10;
constexpr int kForegroundSorting = 20;  ///< Over open windows: a header's balances come here while one asks for them.
constexpr int kBlockerSorting = 100;
}  // namespace stage

/// What BuildWindowStage made.
struct WindowStage {
    WindowManager& windows;
    kit::Node foreground;
};

/// The layers over a screen that opens windows: the window canvas with its manager (`background`, an
/// IWindowBackground, may be null), the foreground canvas named `foregroundName`, and the shared touch blocker
/// over everything. The manager moves the header balances `headerSoft` and `headerHard` (either may be null) to
/// the foreground while a window asks for them.
WindowStage BuildWindowStage(const std::vector<WindowPanelRecipe>& panels, Component* background,
                             std::string_view foregroundName, Transform* headerSoft, Transform* headerHard);

/// The three stacking test windows (big, medium, small).
std::vector<WindowPanelRecipe> GenericTestWindowPanels();

}  // namespace sv
