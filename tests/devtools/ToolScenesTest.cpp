// Every tool and test scene starts by name, shows its content once the progress is loaded, and runs for its few
// seconds without a logged error; none of them writes into the player's data folder.
#include <gtest/gtest.h>

#include <ostream>

#include "ToolSceneRunner.h"
#include "content/devtools/ToolScenes.h"
#include "devtools/ToolSceneStarter.h"
#include "engine/scene/GameObject.h"

namespace sv {

/// CTest lists each scene's run by its name.
void PrintTo(const ToolSceneInfo& info, std::ostream* out) {
    *out << info.name;
}

namespace {

class ToolSceneRuns : public ::testing::TestWithParam<ToolSceneInfo> {};

TEST_P(ToolSceneRuns, StartsShowsItsContentAndRunsWithoutErrors) {
    const ToolSceneInfo& info = GetParam();
    test::ToolSceneRunner runner(info.name);
    ASSERT_TRUE(runner.RunUntil(
        [] {
            GameObject* content = GameObject::Find("Content");
            return ToolSceneStarter::IsProgressReady() && content && content->ActiveInHierarchy();
        },
        10.0))
        << info.name << " never showed its content";
    runner.Seconds(info.checkSeconds);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ToolSceneRuns, ::testing::ValuesIn(ToolScenes()),
                         [](const ::testing::TestParamInfo<ToolSceneInfo>& info) { return info.param.name; });

TEST(ToolScenes, NamesAreUniqueAndEveryOneIsFound) {
    for (const ToolSceneInfo& scene : ToolScenes()) {
        const ToolSceneInfo* found = FindToolScene(scene.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, &scene) << scene.name << " is listed twice";
    }
    EXPECT_EQ(FindToolScene("NoSuchScene"), nullptr);
}

}  // namespace
}  // namespace sv
