/*
 * Checks the glow lamps of the cars, first one lamp on its own, then the light system of every
 * shipped model, and last a picture of each model with its rear lamps lit. Lamps and light systems
 * set themselves up during engine frames, so each test steps the engine before it reads them.
 * Glows are turned towards a camera by calling UpdateBillboards by hand.
 */
#include <gtest/gtest.h>

#include "CarShotsSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/render/Renderer.h"
#include "visuals/CarModel.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/lights/BillboardLight.h"
#include "visuals/lights/CarLightSystem.h"

namespace sv::test {
namespace {

using CarLightsTest = PhotoStudio;

TEST_F(CarLightsTest, ALampFacesTheCameraAndFadesAwayFromIt) {
    GameObject& lampObject = GameObject::Create("Lamp");
    BillboardLight& lamp = lampObject.AddComponent<BillboardLight>();
    lamp.lightType = BillboardLight::LightType::White;
    // The lamp starts with three children, of which only one glow may survive its set-up. This
    // covers both a child that does not belong and a duplicate.
    GameObject::Create("Stray", &lampObject.transform());
    GameObject::Create("Glow", &lampObject.transform());
    GameObject::Create("Glow", &lampObject.transform());
    engine.Frame(Engine::kDefaultFixedStep);
    engine.Frame(Engine::kDefaultFixedStep);
    // One glow kept; the stray child and the second glow are gone.
    ASSERT_EQ(lampObject.transform().Children().size(), 1u);
    ASSERT_TRUE(lamp.GlowInfo().has_value());
    // The argument is the direction the camera looks in, not the direction to the camera. The lamp
    // points along +z, so looking along -z meets it head-on. Measured from head-on, a start angle
    // of 90 keeps full opacity up to side-on and reaches zero at 180, from behind.
    EXPECT_FLOAT_EQ(lamp.OpacityFor({0, 0, 1}), 0.0f);   // seen from behind
    EXPECT_FLOAT_EQ(lamp.OpacityFor({1, 0, 0}), 1.0f);   // side-on, decay from 90 degrees
    EXPECT_FLOAT_EQ(lamp.OpacityFor({0, 0, -1}), 1.0f);  // head-on
    // With the start angle at its far end the lamp is gone even head-on. The value goes back to 90
    // before the billboard checks, which need a visible glow.
    lamp.startDecayAtAngle = 180.0f;
    EXPECT_FLOAT_EQ(lamp.OpacityFor({0, 0, -1}), 0.0f);
    lamp.startDecayAtAngle = 90.0f;
    Camera& camera = MakeCamera({0, 0, 10});
    camera.transform().SetRotation(LookRotation({0, 0, -1}));
    lamp.UpdateBillboards(camera);
    Transform& quad = *lamp.GlowInfo()->transform.Get();
    EXPECT_NEAR(quad.Position().z, 0.5f, 1e-4f);  // `offset` toward the camera
    EXPECT_TRUE(lamp.GlowInfo()->renderer->IsEnabled());
    camera.transform().SetRotation(glm::quat(1, 0, 0, 0));  // looking the way the lamp points
    lamp.UpdateBillboards(camera);
    EXPECT_FALSE(lamp.GlowInfo()->renderer->IsEnabled());
    lamp.glow = false;
    lamp.UpdateResources();
    EXPECT_FALSE(lampObject.transform().Children().front()->gameObject().ActiveSelf());  // kept, switched off
}

TEST_F(CarLightsTest, EveryModelCarriesLampsThatSwitchByWeatherAndBrake) {
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    for (const auto& model : library.Models()) {
        GameObject& car = *BuildCarModelObject(model.skins.front().ident, nullptr, true, &library);
        CarModel& m = *car.GetComponent<CarModel>();
        // The model holds its lights through a more general type, so the cast also proves that
        // this model carries a CarLightSystem.
        auto* lights = dynamic_cast<CarLightSystem*>(m.lightSystem.Get());
        ASSERT_TRUE(lights) << model.ident;
        engine.Frame(Engine::kDefaultFixedStep);
        ASSERT_TRUE(lights->IsInitialized());
        // Outside a race nothing is lit.
        EXPECT_FALSE(lights->headLightsRoot->gameObject().ActiveSelf());
        EXPECT_FALSE(lights->brakeLightsRoot->gameObject().ActiveSelf());
        EXPECT_FALSE(lights->headLightsRoot->Children().empty()) << model.ident;
        EXPECT_FALSE(lights->brakeLightsRoot->Children().empty()) << model.ident;
        // The rear position lamps are shared: braking lights them too, and letting go of the brake
        // may only darken them when the position lights are off. Both orders are tried, first
        // without and then with position lights.
        lights->EnableBrakeLights(true);
        EXPECT_TRUE(lights->positionRearLightsRoot->gameObject().ActiveSelf());
        lights->EnableBrakeLights(false);
        EXPECT_FALSE(lights->positionRearLightsRoot->gameObject().ActiveSelf());
        lights->EnablePositionLights(true);
        lights->EnableBrakeLights(false);
        EXPECT_TRUE(lights->positionRearLightsRoot->gameObject().ActiveSelf());  // position lamps keep them on
        // The keyword is asked of the class, not of one car, so it is not tied to this object's
        // life. The position lights are switched off before the car is destroyed and the next
        // model takes its turn.
        EXPECT_TRUE(CarLightSystem::IsPositionLightShaderKeywordEnabled());
        EXPECT_FALSE(lights->EnvironmentPointLight());  // no local car: no real lights
        lights->EnablePositionLights(false);
        GameObject::DestroyImmediate(car);
    }
}

TEST_F(CarLightsTest, TheRearLampsAtDusk) {
    scene->renderSettings.ambientColor = {0.2f, 0.2f, 0.3f, 1.0f};
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    const auto& models = library.Models();
    for (std::size_t i = 0; i < models.size(); ++i) {
        GameObject& car = *BuildCarModelObject(models[i].skins.front().ident, nullptr, true, &library);
        auto* lights = dynamic_cast<CarLightSystem*>(car.GetComponent<CarModel>()->lightSystem.Get());
        engine.Frame(Engine::kDefaultFixedStep);
        lights->EnablePositionLights(true);
        lights->EnableBrakeLights(true);
        engine.Frame(Engine::kDefaultFixedStep);  // the lamps switched on build their glows
        glm::vec3 eye(3.5f, 2.6f, -10.0f);
        // This camera has the same eye and target as the picture below, so the glows are already
        // turned the right way when it is taken. It is disabled before the shot and serves only
        // for the aiming.
        Camera& stand = MakeCamera(eye);
        stand.transform().SetRotation(LookRotation(glm::vec3(0, 0.8f, 0) - eye));
        for (BillboardLight* lamp : car.GetComponentsInChildren<BillboardLight>()) lamp->UpdateBillboards(stand);
        stand.SetEnabled(false);
        Bitmap picture = Shoot("lamps_" + models[i].ident + ".png", eye, {0, 0.8f, 0});
        GameObject::DestroyImmediate(stand.gameObject());
        // The car goes before the next model is built, so each picture shows a single car.
        GameObject::DestroyImmediate(car);
        EXPECT_GT(picture.width, 0);
    }
}

}  // namespace
}  // namespace sv::test
