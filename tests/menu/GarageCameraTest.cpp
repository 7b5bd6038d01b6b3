// The garage viewer's orbit camera drawing its picture for the next frame, and at once after a cut.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "menu/garage/GarageCamera.h"

namespace sv::test {
namespace {

// A frame may show the previous picture only while the view moves smoothly; after a jump that
// picture would show the old view or car.
TEST(GarageCameraTest, ThePictureIsAFrameLateButAfterACutOfCarOrCameraItIsDrawnAtOnce) {
    Shader::SetSearchPath(SORVANTA_ASSET_DIR "/shaders");
    Engine engine;
    engine.Scenes().CreateScene("Viewer");
    engine.AddModule<RenderModule>(MenuDisplay({320, 180}));
    GameObject& car = GameObject::Create("Car");
    GameObject& pivot = GameObject::Create("Pivot");
    GameObject& eye = GameObject::Create("Camera", &pivot.transform());
    Camera& camera = eye.AddComponent<Camera>();
    GarageCamera& orbit = eye.AddComponent<GarageCamera>();
    orbit.carPreview = car.transform();
    // The camera keeps turning on its own, so the late frames show that this steady motion does
    // not count as a cut.
    orbit.rotateAutoEnabled = true;
    struct Step {
        const char* name;
        std::function<void()> before;
        bool late;  ///< Whether the frame shows the picture of the frame before.
    };
    // The steps share one engine and camera and must run in this order. Each cut affects one
    // frame: the step after the 120 degree swing is late again, while the two cuts in a row each
    // draw at once.
    const Step steps[] = {
        {"the first frame draws at once", {}, false},
        {"then the turning showroom is a frame late", {}, true},
        {"", {}, true},
        {"the camera swung round the car", [&] { orbit.SetCameraRotation(orbit.rotateDegrees() + 120.0f); }, false},
        {"and on", {}, true},
        {"the camera drawn nearer at once", [&] { orbit.AddCameraDistance(-3.0f); }, false},
        {"another car shown", [&] { orbit.ShowNextFrameAtOnce(); }, false},
        {"and on again", {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Calling an empty std::function throws, so steps without an action are skipped. The
        // action runs before the frame, which must already react to it.
        if (step.before) step.before();
        engine.Frame(1.0 / 30.0);
        EXPECT_EQ(camera.drawsForNextFrame, step.late);
    }
}

}  // namespace
}  // namespace sv::test
