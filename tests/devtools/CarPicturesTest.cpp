// The picture scene writes its layered pictures of a real car, and every layer leaves the scene as it found it.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "ToolSceneRunner.h"
#include "data/car/CarData.h"
#include "devtools/CarPreview.h"
#include "devtools/CarScreenshots.h"
#include "devtools/ToolSceneStarter.h"
#include "devtools/WheelPicturesControls.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "race/car/CarWheel.h"
#include "ui/ButtonCommon.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

TEST(CarPictures, AllLayersWriteSixPicturesForTheCarAndPutTheSceneBack) {
    test::ToolSceneRunner runner("CarPictures");
    // Emptied before use, so a picture left by an earlier run can't satisfy the checks for files
    // below.
    test::WorkingFolder folder(test::TempPath("car-pictures"));
    ASSERT_TRUE(runner.RunUntil([] { return GameObject::Find("TakeAllLayers") != nullptr; }, 10.0));
    runner.Seconds(0.5);
    CarScreenshots* shots = GameObject::Find("PictureRig")->GetComponent<CarScreenshots>();
    ASSERT_NE(shots, nullptr);
    const CarPreview::PreviewConfig* config = shots->carPreview->currentPreviewConfig();
    ASSERT_TRUE(config && config->skin) << "a car stands on the plane";

    RenderSettings& lighting = SceneManager::Current().GetActiveScene()->renderSettings;
    // `lighting` refers to the live settings. These values are copied before the button is
    // pressed, as the checks at the end would otherwise compare the settings with themselves.
    const glm::vec4 ambient = lighting.ambientColor;
    const float reflection = lighting.reflectionIntensity;
    MeshRenderer* body = shots->carPreview->gameObject().GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    // A copy of the list of pointers: the later comparison asks for the very same material objects
    // in the same order, not for equal-looking replacements.
    const auto materials = body->sharedMaterials;

    GameObject::Find("TakeAllLayers")->GetComponent<ButtonCommon>()->callback.Raise();
    runner.Seconds(0.1);

    const fs::path skinFolder = fs::path("Screenshots") / config->skin->ident;
    const fs::path setup = skinFolder / shots->GetCameraSetupName();
    // Pitch and yaw are written in hundredths with three digits: 0.3 becomes 030, and 0.625, which
    // is 62.5 hundredths, becomes 062 and not 063.
    EXPECT_EQ(shots->GetCameraSetupName(), "_f45_p030_y062") << "field of view 45, pitch 0.3, yaw 0.625";
    // The complete picture lies in the skin's folder under the setup's name; the five layers lie
    // in a subfolder of that same name, so pictures from different camera setups stay apart.
    for (const fs::path& file :
         {skinFolder / (shots->GetCameraSetupName() + ".png"), setup / "Diffuse.png", setup / "Reflection.png",
          setup / "Depth.png", setup / "Shadow.png", setup / "Plane.png"}) {
        ASSERT_TRUE(fs::exists(file)) << file;
        EXPECT_GT(fs::file_size(file), 1000u) << file << " holds a picture";
    }
    EXPECT_EQ(lighting.ambientColor, ambient);
    EXPECT_EQ(lighting.reflectionIntensity, reflection);
    EXPECT_EQ(body->sharedMaterials, materials) << "the depth layer gives the materials back";
    EXPECT_TRUE(shots->plane->gameObject().ActiveSelf());
    EXPECT_TRUE(shots->carPreview->gameObject().ActiveSelf());
}

TEST(CarPictures, TheViewDirectionGoesRoundTheCarAndTheSetupNameRounds) {
    struct Case {
        float yaw;
        glm::vec3 direction;
    };
    // Yaw counts whole turns, not degrees: 0.25 is a quarter turn and gives +x, 0.5 gives +z, and
    // 1.0 comes back to the -z of 0. In the plane this is (sin, -cos) of the angle.
    const Case cases[] = {
        {0.0f, {0, 0, -1}}, {0.25f, {1, 0, 0}}, {0.5f, {0, 0, 1}}, {0.75f, {-1, 0, 0}}, {1.0f, {0, 0, -1}}};
    for (const Case& c : cases) {
        glm::vec3 d = CarScreenshots::ViewDirection(c.yaw, 0.0f);
        EXPECT_NEAR(d.x, c.direction.x, 1e-5f) << c.yaw;
        EXPECT_NEAR(d.z, c.direction.z, 1e-5f) << c.yaw;
    }
    CarPreview::PreviewConfig shown(nullptr, nullptr, nullptr);
    EXPECT_FALSE(shown.IsSameConfig(&shown)) << "a request naming neither skin nor wheels always rebuilds";
    EXPECT_FALSE(shown.IsSameConfig(nullptr));
}

TEST(WheelPictures, OneWheelOfEachSetIsFramedFromBesideItsFrontAndWritten) {
    test::ToolSceneRunner runner("WheelPictures");
    test::WorkingFolder folder(test::TempPath("wheel-pictures"));
    ASSERT_TRUE(runner.RunUntil([] { return GameObject::Find("TakeWheels") != nullptr; }, 10.0));
    runner.Seconds(0.5);
    auto* controls = GameObject::Find("Content")->GetComponent<WheelPicturesControls>();
    ASSERT_NE(controls, nullptr);
    ASSERT_NE(controls->shownWheels(), nullptr) << "a set of wheels is on show";
    int shown = 0;
    // Only wheels active in the hierarchy count, so the set's other wheels may stay under the
    // preview as long as they are switched off.
    for (CarWheel* wheel : controls->carPreview->gameObject().GetComponentsInChildren<CarWheel>()) {
        if (wheel->gameObject().ActiveInHierarchy()) ++shown;
    }
    EXPECT_EQ(shown, 1) << "one wheel stands for its set";

    // The camera looks at the wheel from 45 degrees round the up axis off the wheels' forward direction.
    CarWheelSceneSnapshot& shot = *controls->snapshot;
    const Bounds bounds = MeshRendererBounds(shot.wheelRoot->gameObject());
    const glm::vec3 toCamera = glm::normalize(controls->pictureCamera->transform().Position() - bounds.center);
    // Both parts are about 0.7071, and their squares add up to 1. That leaves almost nothing for
    // y, so the camera stands level with the wheel's centre.
    EXPECT_NEAR(toCamera.x, std::sin(glm::radians(45.0f)), 1e-3f);
    EXPECT_NEAR(toCamera.z, std::cos(glm::radians(45.0f)), 1e-3f);
    const float distance = glm::length(controls->pictureCamera->transform().Position() - bounds.center);
    // The wheel's width along x is divided by sin 45° and added to the base distance, so a wider
    // wheel moves the camera back: a width of 0.3 adds about 0.424.
    EXPECT_NEAR(distance, shot.cameraDistance + bounds.Size().x / std::sin(glm::radians(45.0f)), 1e-3f);

    // Copied before any button is pressed, because it names the expected file and is later
    // compared with the set that replaces this one.
    const std::string first = controls->shownWheels()->ident;
    GameObject::Find("TakeWheels")->GetComponent<ButtonCommon>()->callback.Raise();
    runner.Seconds(0.1);
    const fs::path file = fs::path("Screenshots") / "Wheels" / (first + ".png");
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_GT(fs::file_size(file), 1000u) << "it holds a picture";

    // The next set replaces the wheel on show.
    GameObject::Find("NextWheels")->GetComponent<ButtonCommon>()->callback.Raise();
    runner.Seconds(0.1);
    ASSERT_NE(controls->shownWheels(), nullptr);
    // Needs at least two wheel sets with different idents in the data; with one set there would be
    // nothing else to step to.
    EXPECT_NE(controls->shownWheels()->ident, first);
}

}  // namespace
}  // namespace sv
