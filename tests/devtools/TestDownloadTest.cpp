// The pack test scene: a size query answers in the console, and a pack name is one file name of the pack folder.
#include <gtest/gtest.h>

#include "ToolSceneRunner.h"
#include "devtools/TestDownload.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "ui/Label.h"

namespace sv {
namespace {

TEST(TestDownloadScene, ASizeQueryAnswersAndANameCannotLeaveThePackFolder) {
    test::ToolSceneRunner runner("TestDownload");
    ASSERT_TRUE(runner.RunUntil([] { return GameObject::Find("Console") != nullptr; }, 10.0));
    runner.Seconds(0.1);
    TestDownload* test = GameObject::Find("Content")->GetComponent<TestDownload>();
    Label* console = test->consoleText.Get();
    const std::string version = console->GetText();
    EXPECT_FALSE(version.empty()) << "the console starts with the game's version";

    test->inputText->SetText("../../bundles/common.bundle", false);
    test->OnLoadButtonClicked();
    EXPECT_EQ(console->GetText(), "Bundle is null");

    test->inputText->SetText("no_such_pack", false);
    test->OnRequestSizeButtonClicked();
    ASSERT_TRUE(runner.RunUntil([&] { return console->GetText() != "Bundle is null"; }, 5.0)) << "the query answers";
    EXPECT_NE(console->GetText().find("no_such_pack"), std::string::npos) << console->GetText();
}

}  // namespace
}  // namespace sv
