#pragma once

namespace sv {

class SceneManager;

/// Registers one scene per shipped track, named like its track record, built from the track files at load.
void RegisterTrackScenes(SceneManager& scenes);

}  // namespace sv
