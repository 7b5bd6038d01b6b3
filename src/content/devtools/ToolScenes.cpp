/*
 * Keeps a table of the scenes a user can pick and registers a builder for each with the scene
 * manager. The table and the registrations are separate lists joined only by name, so a new scene
 * needs an entry in both: without a registration it is listed but cannot be loaded, and without an
 * entry it loads but is not listed. Two scenes are registered without an entry on purpose, since
 * TestLoader's scenes load them.
 */
#include "content/devtools/ToolScenes.h"

#include "content/devtools/ToolSceneBuilders.h"
#include "devtools/TestLoader.h"
#include "engine/scene/SceneManager.h"

namespace sv {

const std::vector<ToolSceneInfo>& ToolScenes() {
    // The table is built on the first call and stays until the program ends, so the references and
    // pointers handed out by ToolScenes and FindToolScene remain valid. The last value of an entry
    // is its checkSeconds; RaceProbes has the longest, 6.
    static const std::vector<ToolSceneInfo> scenes = {
        {"TestWindows", "windows opened on top of each other, big, medium and small", 2.0},
        {"TestLeague", "league points: add and remove ten, then go to the menu", 2.0},
        {"TestPendingPrize", "prize cards: every skin and wheel set of a car one after another, or one of a kind", 3.0},
        {"TestLoader", "scene-loading order: a scene that loads another beside itself, and a lazily made manager", 2.0},
        {"TestGraphics", "a turning car under two lights: light, shadow, shader, quality and ghost-opacity switches",
         2.0},
        {"TestGaragePostPro", "the garage camera's output with its post-processing, downsampling and multisampling",
         3.0},
        {"TestDownload", "the on-demand pack client: a pack's size, its download and opening its file", 2.0},
        {"CarPictures", "layered pictures of a car (full, diffuse, reflection, depth, shadow, plane) into Screenshots/",
         2.0},
        {"WheelPictures",
         "a picture of one wheel of each set, from an angle beside its forward direction, into "
         "Screenshots/Wheels/",
         2.0},
        {"Backend", "the backend client: status, user id, the user record and a cup's ghosts uploaded", 2.0},
        {"RaceProbes", "a bot cup of the player's league with the frame rate, drift bars and measuring panel", 6.0},
    };
    return scenes;
}

// Compares whole names, case included, from the top of the table. A scene that is registered but
// not listed, such as TestLoaderB, gives null.
const ToolSceneInfo* FindToolScene(const std::string& name) {
    for (const ToolSceneInfo& scene : ToolScenes()) {
        if (scene.name == name) return &scene;
    }
    return nullptr;
}

// The lambdas ignore the scene they are given, as the builders take no arguments.
void RegisterToolScenes(SceneManager& scenes) {
    scenes.Register("TestWindows", [](Scene&) { BuildTestWindowsScene(); });
    scenes.Register("TestLeague", [](Scene&) { BuildTestLeagueScene(); });
    scenes.Register("TestPendingPrize", [](Scene&) { BuildTestPendingPrizeScene(); });
    scenes.Register("TestLoader", [](Scene&) { BuildTestLoaderScene(); });
    scenes.Register("TestLoaderB", [](Scene&) { BuildTestLoaderBScene(); });
    // The name is taken from TestLoaderB's constant, so a change there carries over to this
    // registration.
    scenes.Register(TestLoaderB::kAdditiveScene, [](Scene&) { BuildTestLoaderCAdditiveScene(); });
    scenes.Register("TestGraphics", [](Scene&) { BuildTestGraphicsScene(); });
    scenes.Register("TestGaragePostPro", [](Scene&) { BuildTestGaragePostProScene(); });
    scenes.Register("TestDownload", [](Scene&) { BuildTestDownloadScene(); });
    scenes.Register("CarPictures", [](Scene&) { BuildCarPicturesScene(); });
    scenes.Register("WheelPictures", [](Scene&) { BuildWheelPicturesScene(); });
    scenes.Register("Backend", [](Scene&) { BuildBackendScene(); });
    scenes.Register("RaceProbes", [](Scene&) { BuildRaceProbesScene(); });
}

}  // namespace sv
