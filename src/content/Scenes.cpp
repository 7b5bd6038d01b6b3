#include "content/Scenes.h"

#include "engine/scene/SceneManager.h"

namespace sv {

void RegisterScenes(SceneManager& scenes) {
    // The first scene: the persistent root and the start-up sequence are added as the app flow lands.
    scenes.Register("Boot", [](Scene&) {});
}

}  // namespace sv
