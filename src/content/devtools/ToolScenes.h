#pragma once

#include <string>
#include <vector>

namespace sv {

class SceneManager;

/// One scene of the developer tools: started by name (`sorvanta-tools NAME`), never by the game's own flow.
struct ToolSceneInfo {
    std::string name;
    std::string description;  ///< One line for the tool's list.
    /// Game seconds that show it working when it is run unattended (the checks of the build).
    double checkSeconds = 3.0;
};

/// The tool and test scenes, in the order the tool lists them.
const std::vector<ToolSceneInfo>& ToolScenes();
/// The entry of that name, or null.
const ToolSceneInfo* FindToolScene(const std::string& name);
/// Registers every tool and test scene (and the scenes they load themselves).
void RegisterToolScenes(SceneManager& scenes);

}  // namespace sv
