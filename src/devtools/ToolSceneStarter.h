#pragma once

#include "engine/scene/Component.h"

namespace sv {

class GameObject;

/// Lets a tool or test scene run on its own, started by name rather than through the game's first load: it loads
/// the languages, the design data and the progress of the data folder it runs on (the tools use one of their own,
/// never the player's), then shows the scene's content. The progress counts as past the tutorial, so that a scene
/// that goes on to the menu finds the menu.
class ToolSceneStarter : public Component {
public:
    /// Kept inactive until the progress is ready; every component under it may read the progress from its wake.
    Ref<GameObject> content;

    /// Whether the progress of this process has been loaded.
    static bool IsProgressReady();

    void Start() override;
    void Update() override;
};

}  // namespace sv
