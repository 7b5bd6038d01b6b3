// The garage-camera test scene shows the camera's output and steps its multisampling 1, 2, 4, 8 and back to 1.
#include <gtest/gtest.h>

#include "ToolSceneRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageCarPreview.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"

namespace sv {
namespace {

TEST(TestGaragePostProScene, TheOutputShowsAndTheSwitchesReachTheCamera) {
    test::ToolSceneRunner runner("TestGaragePostPro");
    ASSERT_TRUE(runner.RunUntil(
        [] {
            // The order matters: the output object is tested before its component is read, and the
            // texture comes last because it is what shows that the camera's picture has arrived.
            GameObject* output = GameObject::Find("GarageOutput");
            return output && GarageCarPreview::Main() && output->GetComponent<RawImage>()->texture;
        },
        15.0))
        << "the garage camera's picture is shown";
    GarageCamera* camera = GarageCarPreview::Main()->mainCamera();
    ASSERT_NE(camera, nullptr);
    ButtonCommon* aa = GameObject::Find("AntialiasingButton")->GetComponent<ButtonCommon>();
    const int expected[] = {2, 4, 8, 1};
    // Starts from a known value, whatever the quality settings chose, so four presses give 2, 4, 8
    // and then wrap to 1.
    camera->qualityAntialiasing = 1;
    for (int samples : expected) {
        aa->callback.Raise();
        EXPECT_EQ(camera->qualityAntialiasing, samples);
    }
    // Read after the fourth press, so the label has to follow the wrap as well.
    EXPECT_EQ(GameObject::Find("AntialiasingButton")->GetComponentInChildren<Label>()->GetText(), "AA 1");
    const bool post = camera->enablePostpro;
    GameObject::Find("TogglePostproButton")->GetComponent<ButtonCommon>()->callback.Raise();
    EXPECT_NE(camera->enablePostpro, post);
    // Lets frames run with the changed camera settings before the scene is torn down.
    runner.Seconds(0.3);
}

}  // namespace
}  // namespace sv
