#pragma once

namespace sv {

class SceneManager;

/// Registers every scene of the game with its builder.
void RegisterScenes(SceneManager& scenes);

}  // namespace sv
