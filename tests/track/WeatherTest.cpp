/*
 * Checks how a weather record drives the rest of the track: which car lights it allows, what it
 * writes into the scene and its sun, and how rain, spectators and lamps respond. Tests that need
 * objects build an engine through the scene fixture, and the others call the calculations
 * directly. The current weather is shared between tests, so a test that sets it also clears it.
 */
#include <gtest/gtest.h>

#include "TrackTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "track/AudiencePool.h"
#include "track/EffectsWeather.h"
#include "track/WeatherData.h"

namespace sv {
namespace {

TEST(WeatherData, CarLightsShadowStrengthAndLuminance) {
    WeatherData w;
    EXPECT_FALSE(w.canEnableCarPositionLights());
    w.carLight = WeatherData::CarLight::PositionLights;
    EXPECT_TRUE(w.canEnableCarPositionLights());
    EXPECT_FALSE(w.canEnableCarHeadLights());
    w.carLight = WeatherData::CarLight::HeadLights;
    EXPECT_TRUE(w.canEnableCarHeadLights());
    w.realtimeShadowsColor = {0.5f, 0.5f, 0.5f, 1.0f};
    // An even grey of 0.5 gives 0.495, slightly below its channel value, and the shadow strength
    // is the complement, 1 - 0.495 = 0.505.
    EXPECT_NEAR(SceneRenderSettings::GetLuminance(w.realtimeShadowsColor), 0.495f, 1e-5f);
    EXPECT_NEAR(w.ShadowIntensity(), 0.505f, 1e-5f);
}

TEST(WeatherData, PastingSetsTheSceneAndTheSunOrOnlyTheSceneWithoutOne) {
    test::SceneFixture scene;
    WeatherData w;
    w.renderSettings.fog = true;
    w.renderSettings.fogColor = {0.2f, 0.3f, 0.4f, 1.0f};
    w.effectsWeather = "Snow";
    // The returned pointer is the effect object, so a named effect gives one even when there is no
    // sun to set.
    GameObject* snow = w.PasteSettingsToScene(true, false);  // no light at all
    EXPECT_TRUE(snow);
    EXPECT_EQ(scene.engine.Scenes().GetActiveScene()->renderSettings.fogColor, w.renderSettings.fogColor);
    GameObject& sunObject = GameObject::Create("Sun");
    Light& sun = sunObject.AddComponent<Light>(LightType::Directional);
    w.directionalLightSettings.color = {1.0f, 0.5f, 0.2f, 1.0f};
    w.directionalLightSettings.rotation = {30.0f, 90.0f, 0.0f};
    w.effectsWeather.clear();
    EXPECT_FALSE(w.PasteSettingsToScene(true, false));
    EXPECT_EQ(WeatherData::GetSceneLight(), &sun);
    EXPECT_EQ(sun.color, w.directionalLightSettings.color);
    // A yaw of 90 degrees turns forward onto +x, and the pitch of 30 shortens that to cos 30 =
    // 0.866.
    EXPECT_NEAR(sun.transform().Forward().x, std::cos(glm::radians(30.0f)), 1e-4f);
    EXPECT_FALSE(sun.shadows);  // in a race the soft shadows take over from the engine's own
    w.directionalLightSettings.isActive = false;
    w.PasteSettingsToScene(false, false);
    // An inactive light setting switches off the sun's whole object.
    EXPECT_FALSE(sunObject.ActiveSelf());
}

TEST(EffectsWeather, TheLeadIsCappedOnBothSides) {
    struct Case {
        glm::vec3 direction;
        float speed;
        glm::vec3 lead;
    };
    // The lead is direction times speed: 50 along x is held to 20, while (0.6, 0, 0.8) at 10 stays
    // under the cap as (6, 0, 8).
    const Case cases[] = {
        {{1, 0, 0}, 50.0f, {20, 0, 0}},      {{-1, 0, 0}, 50.0f, {-20, 0, 0}},  // toward -x the rain stays ahead too
        {{0, 0, -1}, 50.0f, {0, 0, -20}},    {{0, 1, 0}, 50.0f, {0, 50, 0}},    // height is not capped
        {{0.6f, 0, 0.8f}, 10.0f, {6, 0, 8}},
    };
    for (const Case& c : cases) {
        glm::vec3 lead = EffectsWeather::CameraLead(c.direction, c.speed, 20.0f);
        EXPECT_NEAR(glm::distance(lead, c.lead), 0.0f, 1e-4f);
    }
    EXPECT_FALSE(EffectsWeather::Create("Hail"));
}

TEST(AudiencePool, StripsAroundTheGridAndNoneWithoutTemplates) {
    test::SceneFixture scene;
    GameObject& root = GameObject::Create("Audience", nullptr, false);
    AudiencePool& pool = root.AddComponent<AudiencePool>();
    auto strips = pool.StripsAround({{-3, 0, -20}, {3, 0, -5}});
    // With the origin included the grid spans x -3 to 3 and z -20 to 0. The strips begin 4 outside
    // it and are 3 deep, hence -7 to -10 here.
    EXPECT_FLOAT_EQ(strips[0].xMin, -10.0f);
    EXPECT_FLOAT_EQ(strips[0].xMax, -7.0f);
    EXPECT_FLOAT_EQ(strips[0].zMax, 0.0f);  // the origin is always inside
    EXPECT_FLOAT_EQ(strips[1].xMin, 7.0f);
    EXPECT_FLOAT_EQ(strips[2].zMin, -27.0f);
    EXPECT_FLOAT_EQ(strips[2].zMax, -24.0f);
    EXPECT_FLOAT_EQ(strips[2].xMax - strips[2].xMin, 20.0f);
    // No templates: no spectators.
    root.SetActive(true);
    scene.Frame();
    EXPECT_TRUE(pool.Spectators().empty());
}

TEST(RoadLamp, StaysDarkOutsideARace) {
    test::SceneFixture scene;
    auto night = std::make_shared<WeatherData>();
    night->carLight = WeatherData::CarLight::HeadLights;
    WeatherData::SetCurrent(night);
    GameObject& lamp = GameObject::Create("Lamp", nullptr, false);
    GameObject& glow = GameObject::Create("Glow", &lamp.transform());
    lamp.AddComponent<RoadLamp>().objetsToEnableInDarkness = {glow.transform()};
    lamp.SetActive(true);
    scene.Frame();
    EXPECT_FALSE(glow.ActiveSelf());
    // The checks above are EXPECTs, so a failure still reaches this reset.
    WeatherData::SetCurrent(nullptr);
}

}  // namespace
}  // namespace sv
