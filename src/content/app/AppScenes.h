#pragma once

namespace sv {

class SceneManager;
class Transform;

/// The first scene: the persistent root with the managers, and the splash.
void BuildBootScene();
/// The scene that every scene change passes through: the loading canvas.
void BuildLoadingScene();
/// Registers both.
void RegisterAppScenes(SceneManager& scenes);

}  // namespace sv
