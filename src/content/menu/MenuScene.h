#pragma once

namespace sv {

class SceneManager;

/// Registers the scene "Menu": header, panels, windows and the menu's controller.
void RegisterMenuScene(SceneManager& scenes);

}  // namespace sv
