/*
 * Checks the small visual parts of a car by building them in a bare scene and reading back the
 * state they leave: lamp and blink animations, tint and opacity helpers, plates, floor light,
 * reflections, spoiler and wheel blur. Every test runs on the PhotoStudio fixture, whose engine is
 * moved by hand one fixed step at a time, so a timed effect advances only when a test asks for
 * frames. Components that read their settings on activation are added to inactive objects, filled
 * in, and then switched on. The last three tests run no frames at all: they ask the mesh filters
 * of built wheels and bodies which level they would draw at a given distance, and compare it with
 * the builds held by the shipped library.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "CarShotsSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "core/EventManager.h"
#include "engine/render/Bitmap.h"
#include "engine/render/CameraView.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "race/car/CarWheel.h"
#include "visuals/CarSpoiler.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/CarWheelMotionBlur.h"
#include "visuals/EffectHelpers.h"
#include "visuals/lights/BillboardLight.h"
#include "visuals/lights/LampAnimations.h"

namespace sv::test {
namespace {

using CarDetailsTest = PhotoStudio;

// Runs whole fixed steps until the summed time reaches the given seconds. A span that is no
// multiple of the step therefore overshoots by less than one step, and zero runs no frame, so
// callers check states well away from a switching moment.
void Advance(Engine& engine, float seconds) {
    for (float t = 0.0f; t < seconds; t += Engine::kDefaultFixedStep) engine.Frame(Engine::kDefaultFixedStep);
}

// Each animation gets its own objects, except that the intensity switch reuses the faded lamp. Its
// resting value is thus the 0.2 the fade left behind, and the steps before it must keep their
// order.
TEST_F(CarDetailsTest, LampAnimationsFadeSwitchBlinkAndAlternate) {
    GameObject& lampObject = GameObject::Create("Lamp");
    BillboardLight& lamp = lampObject.AddComponent<BillboardLight>();
    BillboardLightAnimation& fade = lampObject.AddComponent<BillboardLightAnimation>();
    fade.targetIntensity = 0.2f;
    Advance(engine, 0.5f);
    // 0.6 is the midpoint between full intensity 1.0 and the target 0.2. The tolerance of 0.05
    // leaves room for the fade being sampled at whole steps.
    EXPECT_NEAR(lamp.intensity, 0.6f, 0.05f);
    fade.SetEnabled(false);  // halfway: the target at once
    EXPECT_FLOAT_EQ(lamp.intensity, 0.2f);

    // Created inactive so that the lamp list and the intensity are in place before activation,
    // which is the moment the switch acts on them.
    GameObject& group = GameObject::Create("Group", nullptr, false);
    BillboardLightIntensitySwitch& light = group.AddComponent<BillboardLightIntensitySwitch>();
    light.lights = {lamp};
    light.intensityOn = 0.9f;
    group.SetActive(true);
    EXPECT_FLOAT_EQ(lamp.intensity, 0.9f);
    group.SetActive(false);
    // Deactivation gives back the intensity the lamp had before the switch, not zero.
    EXPECT_FLOAT_EQ(lamp.intensity, 0.2f);

    MeshRenderer& blinking = MakeRenderer("Blink", Mesh::Cube(), nullptr);
    GameObject& blinker = GameObject::Create("Blinker", nullptr, false);
    BlinkRenderer& blink = blinker.AddComponent<BlinkRenderer>();
    blink.duration = 0.3f;
    blink._renderer = blinking;
    blinker.SetActive(true);
    // With a duration of 0.3, 0.2 seconds falls before the first toggle and the 0.4 reached by the
    // second call falls between the first at 0.3 and the next at 0.6. Both checks sit about 0.1
    // from a toggle, so step rounding cannot tip them.
    Advance(engine, 0.2f);
    EXPECT_TRUE(blinking.IsEnabled());
    Advance(engine, 0.2f);
    EXPECT_FALSE(blinking.IsEnabled());

    GameObject& red = GameObject::Create("Red");
    GameObject& blue = GameObject::Create("Blue");
    GameObject& bar = GameObject::Create("Bar", nullptr, false);
    PoliceLights& police = bar.AddComponent<PoliceLights>();
    police.lights1 = {red};
    police.lights2 = {blue};
    bar.SetActive(true);
    // Activation alone settles the starting side: the first group is lit and the second dark
    // before any frame has run.
    EXPECT_TRUE(red.ActiveSelf());
    EXPECT_FALSE(blue.ActiveSelf());
    Advance(engine, 0.55f);
    EXPECT_FALSE(red.ActiveSelf());
    EXPECT_TRUE(blue.ActiveSelf());
}

TEST_F(CarDetailsTest, EffectHelpersTintCopyAndDestroyOnTime) {
    auto shared = std::make_shared<Material>(Shader::Find("Standard"));
    shared->name = "Glass";
    GameObject& bus = GameObject::Create("Bus");
    // Both windows hold the very same material pointer, which is what lets the checks below tell
    // one copy for the whole bus from one copy per renderer.
    for (const char* name : {"Left", "Right"}) {
        GameObject& window = GameObject::Create(name, &bus.transform());
        window.AddComponent<MeshFilter>(Mesh::Cube());
        window.AddComponent<MeshRenderer>(shared);
    }
    RuntimeTransparency& transparency = bus.AddComponent<RuntimeTransparency>();
    transparency.UpdateMaterialsTransparencyWithMaterials(transparency.GetChildrenMaterials(), 0.5f);
    // Two renderers but one distinct material, so duplicates collapse into a single entry.
    ASSERT_EQ(transparency.materialsTransparency.size(), 1u);
    engine.Frame(Engine::kDefaultFixedStep);
    auto renderers = bus.GetComponentsInChildren<MeshRenderer>();
    // The renderers are moved onto a copy, so fading this bus leaves the shared material, and
    // whatever else draws with it, as it was.
    EXPECT_NE(renderers[0]->sharedMaterials[0], shared);
    EXPECT_EQ(renderers[0]->sharedMaterials[0], renderers[1]->sharedMaterials[0]);  // one copy per object
    transparency.ApplyTransparency(1.0f);
    // Applying 1.0 still yields the 0.5 registered for the material: the argument works on top of
    // the material's own transparency and does not replace it.
    EXPECT_FLOAT_EQ(renderers[0]->sharedMaterials[0]->GetFloat("_Opacity"), 0.5f);

    MeshRenderer& tinted = MakeRenderer("Tinted", Mesh::Cube(), shared);
    tinted.gameObject().AddComponent<MaterialColorPropBlock>().color = {1, 0, 0, 1};
    engine.Frame(Engine::kDefaultFixedStep);
    // The tint is read from the renderer's property block, so it belongs to this renderer alone
    // although the material is shared with the bus windows.
    EXPECT_EQ(tinted.PropertyBlock().GetVector("_Color"), glm::vec4(1, 0, 0, 1));

    GameObject& spark = GameObject::Create("Spark");
    spark.AddComponent<AutoDestroy>().delay = 0.0f;
    // The Ref is taken while the object lives because it can still be asked after the object is
    // gone; the plain reference must not be used past the frames below.
    Ref<GameObject> sparkRef = spark;
    engine.Frame(Engine::kDefaultFixedStep);
    engine.Frame(Engine::kDefaultFixedStep);
    EXPECT_FALSE(sparkRef.Get());

    GameObject& dust = GameObject::Create("Dust", nullptr, false);
    ParticleSystem& particles = dust.AddComponent<ParticleSystem>();
    particles.startLifetime = MinMax(1.5f);
    particles.duration = 3.0f;
    // A particle emitted at the very end of the 3.0 seconds still lives 1.5 more, so the object
    // has to last 3.0 + 1.5 = 4.5 seconds for none to be cut off.
    EXPECT_FLOAT_EQ(dust.AddComponent<ParticleSystemAutoDestroy>().Lifetime(), 4.5f);
}

// The texture choice and the mesh building are called directly while the holder is still inactive;
// activation comes last because it ends with the holder hidden.
TEST_F(CarDetailsTest, APlateTakesTheTextureThatFitsAndFoldsAboutItsMiddle) {
    auto texture = [](int w, int h) { return Texture2D::FromBitmap(Bitmap(w, h), false); };
    GameObject& holder = GameObject::Create("Plate holder", nullptr, false);
    CarPlate& plate = holder.AddComponent<CarPlate>();
    plate.textureShort = texture(256, 128);
    plate.textureLong = texture(512, 128);
    // The ratios are 256 / 128 = 2 and 512 / 128 = 4 against a wanted 2, so the short texture wins
    // with a distance of 0.
    EXPECT_EQ(plate.ChooseTexture(), plate.textureShort);
    plate.textureShort = texture(300, 128);  // 300 / 128 counts as 2
    plate.textureLong = texture(512, 128);
    EXPECT_EQ(plate.ChooseTexture(), plate.textureShort);
    plate.textureShort = texture(128, 128);  // ratio 1 and 3 are equally far from 2: the long one
    plate.textureLong = texture(384, 128);
    EXPECT_EQ(plate.ChooseTexture(), plate.textureLong);
    auto source = Mesh::Cube({2.0f, 1.0f, 0.1f});
    // The cube spans x from -1 to 1, so the shift puts it at 2 to 4. The bounds have to be
    // recalculated after the edit to match the moved vertices.
    for (glm::vec3& v : source->EditVertices()) v.x += 3.0f;  // off centre
    source->RecalculateBounds();
    plate.sourceMesh = source;
    plate.opaqueMaterial = std::make_shared<Material>(Shader::Find("Standard"));
    GameObject& target = GameObject::Create("Target");
    MeshFilter& filter = target.AddComponent<MeshFilter>();
    MeshRenderer& renderer = target.AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Find("Standard")));
    plate.CreateMesh(filter, renderer);
    ASSERT_TRUE(filter.sharedMesh);
    const Bounds& b = filter.sharedMesh->GetBounds();
    // The 2 by 1 by 0.1 source comes out as 0.8 by 0.4 by 0.025: width and height shrink to 0.4 of
    // their size but the depth to 0.25, so one uniform scale would not do (it would leave a depth
    // of 0.04).
    EXPECT_NEAR(b.Size().x, 0.8f, 1e-4f);
    EXPECT_NEAR(b.Size().y, 0.4f, 1e-4f);
    EXPECT_NEAR(b.Size().z, 0.025f, 1e-4f);
    EXPECT_NEAR(b.center.x, 0.0f, 1e-4f);  // flat and centred whatever the source's centre
    EXPECT_EQ(renderer.sharedMaterials[0]->MainTexture(), plate.textureLong);
    holder.SetActive(true);  // no car model above it: it builds nothing and hides itself
    EXPECT_FALSE(holder.ActiveSelf());
}

TEST_F(CarDetailsTest, FloorLightStaysOnTheGroundAndFadesAsTheCarRises) {
    GameObject& car = GameObject::Create("Car");
    GameObject& floor = GameObject::Create("Floor light", &car.transform(), false);
    CarFloorLight& light = floor.AddComponent<CarFloorLight>();
    auto glowMaterial = std::make_shared<Material>(Shader::Find("LampGlow"));
    MeshRenderer& glow = MakeRenderer("Glow", Mesh::Quad(), glowMaterial);
    glow.transform().SetParent(&floor.transform(), false);
    light.meshRenderers = {glow};
    floor.SetActive(true);
    // The alpha falls evenly from 1 at the ground to 0 at 3 units, so a height of 1.5 gives 1 -
    // 1.5 / 3 = 0.5. The height of -1 shows that it is held at 1 and does not grow to 1.33 below
    // ground.
    for (auto [height, alpha] : {std::pair{1.5f, 0.5f}, {3.0f, 0.0f}, {-1.0f, 1.0f}}) {
        car.transform().SetPosition({0, height, 0});
        engine.Frame(Engine::kDefaultFixedStep);
        // The light is a child of the car and would rise with it, so its world height has to be
        // set again after each move.
        EXPECT_NEAR(floor.transform().Position().y, CarFloorLight::kGroundHeight, 1e-4f);
        EXPECT_NEAR(glow.PropertyBlock().GetVector("_Color").w, alpha, 1e-4f) << height;
    }
}

TEST_F(CarDetailsTest, ReflectionsTurnWithTheDistanceDriven) {
    GameObject& car = GameObject::Create("Car");
    CarCubeMapRotation& rotation = car.AddComponent<CarCubeMapRotation>();
    // A frame at the starting place comes first, so that the next one has a position to measure
    // the 10 units from.
    engine.Frame(Engine::kDefaultFixedStep);
    car.transform().SetPosition({0, 0, 10});
    engine.Frame(Engine::kDefaultFixedStep);
    EXPECT_NEAR(rotation.AccumulatedMovement(), 10.0f, 1e-4f);
    // After 10 units: 20 degrees about x for the YZ turn, combined with the car's inverse rotation.
    car.transform().SetRotation(EulerToQuat({0.0f, 90.0f, 0.0f}));
    // The 20 degrees are passed in by hand, so this checks how the matrix is composed and not how
    // the driven distance becomes an angle.
    glm::mat4 yz = CarCubeMapRotation::GetRotationMatrix(car.transform().Rotation(), {20.0f, 0, 0});
    // The car's own forward comes back to +z before the turn about x.
    glm::vec3 forward = glm::vec3(yz * glm::vec4(car.transform().Forward(), 0.0f));
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    // For a unit vector with no x part, the arc cosine of z is its angle from +z. It gives the
    // size of the turn but not its direction.
    EXPECT_NEAR(std::acos(forward.z), glm::radians(20.0f), 1e-4f);
    // The quaternion is the identity, as glm takes w first, so only the turn about x is left to
    // tilt the up vector.
    glm::vec3 up =
        glm::vec3(CarCubeMapRotation::GetRotationMatrix(glm::quat(1, 0, 0, 0), {20.0f, 0, 0}) * glm::vec4(0, 1, 0, 0));
    EXPECT_NEAR(std::acos(up.y), glm::radians(20.0f), 1e-4f);
}

TEST_F(CarDetailsTest, TheSpoilerRisesInTheGarageAndNeverMovesWithoutADuration) {
    GameObject::Create("EventManager").AddComponent<EventManager>();
    GameObject& root = GameObject::Create("Spoiler root", nullptr, false);
    GameObject& wing = GameObject::Create("Wing", &root.transform());
    GameObject& raised = GameObject::Create("Raised", &root.transform());
    raised.transform().SetLocalPosition({0, 0.4f, -0.2f});
    CarSpoiler& spoiler = root.AddComponent<CarSpoiler>();
    spoiler.opaqueTransform = wing.transform();
    spoiler.ghostTransform = raised.transform();
    spoiler.delay = 0.1f;
    spoiler.duration = 0.3f;
    root.SetActive(true);
    // One frame has to pass before the event is raised, for the spoiler to be initialized by then.
    engine.Frame(Engine::kDefaultFixedStep);
    EXPECT_TRUE(spoiler.IsInitialized());
    EventManager::Raise(&EventManager::onGarageCarLoadFinish);
    // The move runs from 0.1 to 0.4 seconds after the event. At 0.2 the wing is under way, and
    // only bounds are checked, which leaves the easing free; the next 0.4 seconds carry the time
    // past the end.
    Advance(engine, 0.2f);
    float midway = wing.transform().LocalPosition().y;
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 0.4f);
    Advance(engine, 0.4f);
    EXPECT_NEAR(wing.transform().LocalPosition().y, 0.4f, 1e-4f);
    // The wing is put back down first, since one left at 0.4 could not show whether the second
    // event moved it.
    wing.transform().SetLocalPosition(glm::vec3(0.0f));
    spoiler.duration = 0.0f;
    EventManager::Raise(&EventManager::onGarageCarLoadFinish);
    Advance(engine, 0.5f);
    EXPECT_EQ(wing.transform().LocalPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace sv::test

namespace sv::test {
namespace {

TEST_F(CarDetailsTest, WheelBlurCrossFadesWithSpeedDownToAFloor) {
    struct Case {
        float speed;
        float quad;
        float rim;
    };
    // The picture's share is 0 up to speed 5 and 1 from 50, so 27.5 gives (27.5 - 5) / 45 = 0.5.
    // The rim keeps the rest, 1 - 0.5 = 0.5, but no less than 0.35. The middle case tells this
    // floor from a blend towards 0.35, which would give 0.675.
    for (Case c : {Case{0.0f, 0.0f, 1.0f}, Case{5.0f, 0.0f, 1.0f}, Case{27.5f, 0.5f, 0.5f}, Case{50.0f, 1.0f, 0.35f},
                   Case{80.0f, 1.0f, 0.35f}}) {
        EXPECT_NEAR(CarWheelMotionBlur::BlurAmount(c.speed), c.quad, 1e-5f) << c.speed;
        CarWheelMotionBlur blur;
        EXPECT_NEAR(blur.RimOpacity(c.quad), c.rim, 1e-5f) << c.speed;
    }
    CarWheelMotionBlur half;
    half.opacity = 0.5f;
    // The component's own opacity multiplies after the floor: 0.5 * 0.35 = 0.175. Applied before
    // it, the result would be held at 0.35.
    EXPECT_NEAR(half.RimOpacity(1.0f), 0.175f, 1e-5f);
    // A built wheel swaps its rim for the see-through twin while blurred, and back.
    GameObject& wheelObject =
        *BuildWheelObject(CarVisualLibrary::Shipped().Wheels().front().ident, 0.45f, 0.3f, glm::vec3(0.8f, 0.1f, 0.1f));
    CarWheel& wheel = *wheelObject.GetComponent<CarWheel>();
    Transform& twin = *wheel.opaqueSpinning->Find(CarWheelMotionBlur::kRimTwinName);
    MeshRenderer& rim = *wheel.opaqueSpinning->Find("Rim and tyre")->gameObject().GetComponent<MeshRenderer>();
    // Under the blurred picture the twin draws the rim's lighter build, near the camera too.
    const MeshFilter& rimFilter = *rim.gameObject().GetComponent<MeshFilter>();
    ASSERT_FALSE(rimFilter.farLevels.empty());
    EXPECT_EQ(twin.gameObject().GetComponent<MeshFilter>()->sharedMesh, rimFilter.farLevels.front().mesh);
    // Any wheel opacity below 1 needs the twin, which takes the value through its property block.
    // Only the rim's renderer is switched off, while the twin is switched as a whole object.
    CarWheelMotionBlur::SetMotionBlurRenderersOpacity(wheel, 0.5f);
    EXPECT_TRUE(twin.gameObject().ActiveSelf());
    EXPECT_FALSE(rim.IsEnabled());
    EXPECT_FLOAT_EQ(twin.gameObject().GetComponent<MeshRenderer>()->PropertyBlock().GetFloat("_Opacity"), 0.5f);
    CarWheelMotionBlur::SetMotionBlurRenderersOpacity(wheel, 1.0f);
    EXPECT_FALSE(twin.gameObject().ActiveSelf());
    EXPECT_TRUE(rim.IsEnabled());
}

TEST_F(CarDetailsTest, ARaceWheelsCalliperDrawsNothingWhereItsRimIsDistant) {
    // Through the chase view's 75-degree lens, from the grid's neighbour to a car far down the road.
    CameraView view;
    // Only the projection is filled in, because the level query takes the distance as an argument
    // of its own.
    view.projection = glm::perspective(glm::radians(75.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    const std::string ident = CarVisualLibrary::Shipped().Wheels().front().ident;
    std::shared_ptr<const WheelVisualAssets> assets =
        CarVisualLibrary::Shipped().WheelAssets(ident, 0.45f, 0.3f, glm::vec3(0.8f, 0.1f, 0.1f));
    ASSERT_TRUE(assets && assets->distantSpinning);
    for (CarModelViews views : {CarModelViews::Race, CarModelViews::Close}) {
        GameObject& wheelObject =
            *BuildWheelObject(ident, 0.45f, 0.3f, glm::vec3(0.8f, 0.1f, 0.1f), nullptr, true, nullptr, views);
        CarWheel& wheel = *wheelObject.GetComponent<CarWheel>();
        const MeshFilter& calliper = *wheel.opaqueRoot->Find("Calliper")->gameObject().GetComponent<MeshFilter>();
        const MeshFilter& rim = *wheel.opaqueSpinning->Find("Rim and tyre")->gameObject().GetComponent<MeshFilter>();
        // The rim's distant build and the lighter ones after it.
        int distantRim = int(rim.farLevels.size()) + 1;
        // Level 0 is the filter's own mesh and level k + 1 is farLevels[k]. The start value lies
        // one past the last level, so a rim without the distant build never counts as distant.
        for (std::size_t k = 0; k < rim.farLevels.size(); ++k) {
            if (rim.farLevels[k].mesh == assets->distantSpinning) distantRim = int(k + 1);
        }
        for (float units : {4.0f, 12.0f, 25.0f, 35.0f, 80.0f, 400.0f}) {
            SCOPED_TRACE(::testing::Message()
                         << (views == CarModelViews::Race ? "race" : "close") << ", " << units << " units");
            // The level query takes the squared distance, so 12 units go in as 144.
            const Mesh* drawn = calliper.LevelMesh(calliper.LevelAt(units * units, view));
            // Drawing nothing means a mesh with no vertices, not a missing one, so the pointer has
            // to be valid at every distance.
            ASSERT_NE(drawn, nullptr);
            const bool rimDistant = views == CarModelViews::Race && rim.LevelAt(units * units, view) >= distantRim;
            // Only a race's car draws its distant build, and its calliper then nothing; nearer it draws.
            EXPECT_EQ(drawn->VertexCount() == 0, rimDistant);
        }
        // Both sides of the switch are met.
        if (views == CarModelViews::Race) {
            // Without these two the loop above could pass with the rim near, or distant, at all
            // six distances.
            EXPECT_LT(rim.LevelAt(4.0f * 4.0f, view), distantRim);
            EXPECT_GE(rim.LevelAt(400.0f * 400.0f, view), distantRim);
        }
        // No frame runs in this test, so the wheel is taken down at once, before the next pass
        // builds its own.
        GameObject::DestroyImmediate(wheelObject);
    }
}

TEST_F(CarDetailsTest, ARaceCarsBodyTurnsLighterDownTheRoadToItsRemoteBuild) {
    // Through a 60-degree lens, for which the far distances are given.
    CameraView view;
    view.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    const CarShape& shape = library.Models().front();
    std::shared_ptr<const CarVisualAssets> assets = library.SkinAssets(shape.skins.front().ident);
    // The remote build has to exist, as the close view's check below would say nothing if it
    // compared against null.
    ASSERT_TRUE(assets && assets->remoteBody && assets->distantBody);
    for (CarModelViews views : {CarModelViews::Race, CarModelViews::Close}) {
        GameObject& car = BuildCarModelObject(shape, *assets, nullptr, true, views);
        const MeshFilter& body = *car.transform().Find("Bodywork/Opaque/Body")->gameObject().GetComponent<MeshFilter>();
        struct Case {
            float units;
            const Mesh* race;  ///< The build a race's car draws there; a close view draws no remote one anywhere.
        };
        // The distances stand on both sides of the two switches: far to distant between 20 and 40
        // units, distant to remote between 60 and 120.
        for (Case c : {Case{20.0f, assets->farBody.get()}, Case{40.0f, assets->distantBody.get()},
                       Case{60.0f, assets->distantBody.get()}, Case{120.0f, assets->remoteBody.get()},
                       Case{600.0f, assets->remoteBody.get()}}) {
            const Mesh* drawn = body.LevelMesh(body.LevelAt(c.units * c.units, view));
            if (views == CarModelViews::Race) {
                EXPECT_EQ(drawn, c.race) << c.units << " units";
            } else {
                // The close view is held only to not drawing the remote build; which other level
                // it picks is left open.
                EXPECT_NE(drawn, assets->remoteBody.get()) << c.units << " units";
            }
        }
        GameObject::DestroyImmediate(car);
    }
}

TEST_F(CarDetailsTest, ARaceCarsRimAndItsTwinTurnLighterDownTheRoadToTheirRemoteBuild) {
    // Through a 60-degree lens, for which the far distances are given.
    CameraView view;
    view.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    const std::string ident = CarVisualLibrary::Shipped().Wheels().front().ident;
    const glm::vec3 caliper(0.8f, 0.1f, 0.1f);
    // Meshes are compared by pointer below, so the assets must be asked for with the same ident,
    // sizes and colour as the wheel that is built.
    std::shared_ptr<const WheelVisualAssets> assets =
        CarVisualLibrary::Shipped().WheelAssets(ident, 0.5f, 0.56f, caliper);
    ASSERT_TRUE(assets && assets->distantSpinning && assets->remoteSpinning);
    for (CarModelViews views : {CarModelViews::Race, CarModelViews::Close}) {
        GameObject& wheelObject = *BuildWheelObject(ident, 0.5f, 0.56f, caliper, nullptr, true, nullptr, views);
        CarWheel& wheel = *wheelObject.GetComponent<CarWheel>();
        // The twin stands in for the rim while the wheel is blurred, so both must change level at
        // the same distances, or the swap would also change the shape being drawn.
        for (const char* name : {"Rim and tyre", CarWheelMotionBlur::kRimTwinName}) {
            const MeshFilter& rim = *wheel.opaqueSpinning->Find(name)->gameObject().GetComponent<MeshFilter>();
            struct Case {
                float units;
                const Mesh* race;  ///< The build a race's car draws there; a close view draws no remote one anywhere.
            };
            // The switch to the remote build is pinned between 55 and 70 units, nearer than the
            // body's, which still draws its distant build at 60.
            for (Case c : {Case{40.0f, assets->distantSpinning.get()}, Case{55.0f, assets->distantSpinning.get()},
                           Case{70.0f, assets->remoteSpinning.get()}, Case{600.0f, assets->remoteSpinning.get()}}) {
                const Mesh* drawn = rim.LevelMesh(rim.LevelAt(c.units * c.units, view));
                if (views == CarModelViews::Race) {
                    EXPECT_EQ(drawn, c.race) << name << " at " << c.units << " units";
                } else {
                    EXPECT_NE(drawn, assets->remoteSpinning.get()) << name << " at " << c.units << " units";
                }
            }
        }
        GameObject::DestroyImmediate(wheelObject);
    }
}

}  // namespace
}  // namespace sv::test
