#pragma once

namespace sv {

class SceneManager;
class Transform;

/// The persistent root with the managers (event hub, loader, saves, sound, services), kept across scene loads.
void BuildPersistentRoot();
/// The first scene: the persistent root with the managers, and the splash.
void BuildBootScene();
/// The scene that every scene change passes through: the loading canvas.
void BuildLoadingScene();
/// Registers both.
void RegisterAppScenes(SceneManager& scenes);

}  // namespace sv
