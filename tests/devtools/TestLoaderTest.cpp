// The scene-loading trace: scene B wakes, asks for its additive companion, starts; the companion wakes and starts
// when it loads. The E and F buttons make the manager once; A and B do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolSceneRunner.h"
#include "devtools/TestLoader.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "ui/ButtonCommon.h"

namespace sv {
namespace {

void Press(const char* name) {
    GameObject::Find(name)->GetComponent<ButtonCommon>()->callback.Raise();
}

TEST(TestLoaderScene, SceneBWakesAndStartsBeforeItsAdditiveCompanionDoes) {
    test::ToolSceneRunner runner("TestLoader");
    ASSERT_TRUE(runner.RunUntil([] { return GameObject::Find("OpenSceneBButton") != nullptr; }, 10.0));
    Press("SceneAButton");
    Press("SceneBButton");
    EXPECT_FALSE(TestLoaderDManager::Exists());
    Press("SceneEButton");
    Press("SceneFButton");
    EXPECT_TRUE(TestLoaderDManager::Exists());
    EXPECT_EQ(SceneManager::Current().GetSceneByName("TestLoaderB"), nullptr);

    std::vector<std::string> trace;
    int sink = Log::AddSink([&trace](LogLevel, std::string_view line) {
        if (line.starts_with("TestLoader")) trace.emplace_back(line);
    });
    Press("OpenSceneBButton");
    runner.Seconds(0.5);
    Log::RemoveSink(sink);
    const std::vector<std::string> expected = {"TestLoaderB Awake", "TestLoaderB Start", "TestLoaderCAdditive Awake",
                                               "TestLoaderCAdditive Start"};
    EXPECT_EQ(trace, expected);
    EXPECT_NE(SceneManager::Current().GetSceneByName(TestLoaderB::kAdditiveScene), nullptr);
}

}  // namespace
}  // namespace sv
