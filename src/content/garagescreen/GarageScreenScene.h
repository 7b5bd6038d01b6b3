#pragma once

namespace sv {

class SceneManager;

/// The scene that shows the garage screen and the profile on their own, with a header strip in place of the
/// menu's: its name is kGarageScreenSceneName.
inline constexpr const char* kGarageScreenSceneName = "GarageScreen";
void RegisterGarageScreenScene(SceneManager& scenes);

}  // namespace sv
