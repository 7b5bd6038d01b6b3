#include "Journey.h"

#include "engine/scene/Engine.h"

namespace sv {
namespace {

TEST(StartUp, FreshStartReachesTheFirstScene) {
    Journey journey("start-up");
    EXPECT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    journey.Shot("first-frame");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(SORVANTA_BUILD_DIR) / "shots/start-up/first-frame.png"));
}

}  // namespace
}  // namespace sv
