/*
 * Exercises particles, trails, lines, terrain and transform clips on the shared render fixture,
 * checking numbers worked out by hand and single pixels of a drawn picture. Particle tests mostly
 * step a system directly with `Simulate`, while trails and clips advance through `engine.Frame`,
 * so their expected values depend on how many frames were run before each check. Components that
 * read their settings on activation are built on an inactive object, filled in, then switched on.
 * The last case puts most of the effects into one scene and writes it to a PNG, with no check of
 * its pixels.
 */
#include <glm/gtc/quaternion.hpp>

#include "RenderTestSupport.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/TransformClip.h"

namespace sv::test {
namespace {

using EffectsTest = RenderTest;

// The object stays inactive until its position and seed are set, so activation already finds both.
// The fixed seed keeps the random choices the same from run to run. Tests change the other
// settings after this returns, on a system that is already active.
ParticleSystem& MakeParticles(const char* name, glm::vec3 position = {0, 0, 0}) {
    GameObject& go = GameObject::Create(name, nullptr, false);
    go.transform().SetPosition(position);
    ParticleSystem& p = go.AddComponent<ParticleSystem>();
    p.randomSeed = 7;
    go.SetActive(true);
    return p;
}

TEST_F(EffectsTest, ParticlesEmitByRateAndBurstAndDieAtTheEndOfTheirLife) {
    ParticleSystem& p = MakeParticles("Sparks");
    p.looping = false;
    p.duration = 1.0f;
    p.rateOverTime = 20.0f;
    p.startLifetime = 0.5f;
    // Seven particles at 0.25 s, then one repeat 0.1 s later at 0.35 s. Both fall between the
    // checks at 0.2 s and 0.4 s, which is why the second check adds 14 at once.
    p.bursts.push_back({0.25f, 7, 2, 0.1f});
    p.Play();
    for (int i = 0; i < 10; ++i) p.Simulate(0.02f);  // 0.2 s: 4 by rate.
    EXPECT_EQ(p.ParticleCount(), 4);
    for (int i = 0; i < 10; ++i) p.Simulate(0.02f);  // 0.4 s: 8 by rate, and the burst and its repeat.
    EXPECT_EQ(p.ParticleCount(), 8 + 14);
    for (int i = 0; i < 40; ++i) p.Simulate(0.02f);  // 1.2 s: emission over, the first half second's gone.
    EXPECT_FALSE(p.IsEmitting());
    // Emission ended at 1 s and a particle lives 0.5 s, so at 1.2 s only those born after 0.7 s
    // are left: about 0.3 s at 20 a second, or six. Both bursts have died by 0.85 s. The bound is
    // loose, to allow for rounding at the edges of the steps.
    EXPECT_LT(p.ParticleCount(), 11);
    EXPECT_TRUE(p.IsAlive());
    // Another 0.6 s reaches 1.8 s, past the 1.5 s at which the last particle born can still be
    // living.
    for (int i = 0; i < 30; ++i) p.Simulate(0.02f);
    EXPECT_EQ(p.ParticleCount(), 0);
    EXPECT_FALSE(p.IsAlive());
}

TEST_F(EffectsTest, LocalParticlesGoWithTheirObjectWorldParticlesStayBehind) {
    ParticleSystem& local = MakeParticles("Local");
    ParticleSystem& world = MakeParticles("World");
    world.simulationSpace = ParticleSimulationSpace::World;
    for (ParticleSystem* p : {&local, &world}) {
        p->rateOverTime = 0.0f;
        p->startSpeed = 0.0f;
        p->shapeRadius = 0.0f;
        // Emitted before the object moves, with no speed and no radius, so the particle starts
        // exactly at the origin and the later move alone can separate the two spaces. Moving first
        // would put both particles at x = 10 and the test would tell nothing.
        p->Emit(1);
        p->transform().SetPosition({10, 0, 0});
        p->Simulate(0.1f);
    }
    // With a single particle, the centre of the bounds serves as its world position.
    EXPECT_NEAR(local.WorldBounds().center.x, 10.0f, 1e-4f);
    EXPECT_NEAR(world.WorldBounds().center.x, 0.0f, 1e-4f);
}

TEST_F(EffectsTest, GravityAndMultipliersShapeTheMotion) {
    ParticleSystem& p = MakeParticles("Drop");
    p.simulationSpace = ParticleSimulationSpace::World;
    p.rateOverTime = 0.0f;
    p.shapeRadius = 0.0f;
    p.shapeAngle = 0.0f;
    p.startSpeed = 2.0f;
    p.startSpeedMultiplier = 3.0f;
    p.gravityModifier = 1.0f;
    // Without size or stretch the bounds shrink to the particle's own point, so their centre can
    // be compared closely with the expected position.
    p.startSize = 0.0f;
    p.lengthScale = 0.0f;
    p.Emit(1);
    // One step of a whole second makes the order of integration visible: gravity first gives a
    // fall of 9.81, moving first would give 0, and the exact path would give 4.905. Splitting it
    // into smaller steps would change the expected value.
    p.Simulate(1.0f);
    glm::vec3 c = p.WorldBounds().center;
    EXPECT_NEAR(c.z, 6.0f, 1e-3f) << "along +z at 2 x 3 units per second";
    EXPECT_NEAR(c.y, -9.81f, 1e-3f) << "one second of gravity, applied before the move";
}

TEST_F(EffectsTest, BillboardsFaceTheCameraAndTakeTheirColour) {
    Camera& camera = MakeCamera({0, 0, -5});
    camera.transform().SetRotation(EulerToQuat({0, 0, 40}));  // Rolled: billboards roll with the view.
    ParticleSystem& p = MakeParticles("Puff");
    p.rateOverTime = 0.0f;
    p.startSpeed = 0.0f;
    p.shapeRadius = 0.0f;
    p.startSize = 2.0f;
    // Both ends of the colour choice are the same green, so the random pick between them cannot
    // affect the pixel.
    p.startColor = p.startColorAlt = {0, 1, 0, 1};
    auto flat = std::make_shared<Material>(Shader::Find("Particle"));
    p.SetSharedMaterial(flat);
    p.Emit(1);
    Bitmap picture = Draw();
    EXPECT_TRUE(Near(picture.At(160, 90), {0, 255, 0, 255}));
    EXPECT_EQ(p.ParticleCount(), 1);
}

TEST_F(EffectsTest, TrailsKeepPointsForTheirTimeAndDrawARibbon) {
    MakeCamera({0, 0, -10});
    GameObject& go = GameObject::Create("Car");
    go.transform().SetPosition({-3, 0, 0});
    TrailRenderer& trail = go.AddComponent<TrailRenderer>();
    trail.time = 1.0f;
    trail.minVertexDistance = 0.5f;
    trail.colorGradient = Gradient::Constant({1, 0, 0, 1});
    // The render module takes a point each frame, on the engine's clock.
    for (int i = 0; i <= 12; ++i) {
        go.transform().SetPosition({-3.0f + float(i) * 0.5f, 0, 0});
        engine.Frame(0.05);
    }
    // Thirteen positions, from x = -3 to 3, each 0.5 from the last, which just meets
    // `minVertexDistance`. The 13 frames take 0.65 s, less than the trail's 1 s, so no point has
    // expired yet.
    EXPECT_EQ(trail.PositionCount(), 13);
    Bitmap picture = Draw();
    EXPECT_TRUE(Near(picture.At(160, 90), {255, 0, 0, 255})) << "the ribbon passes the centre";
    // From here no new points replace those that expire, so the count can only fall.
    trail.emitting = false;
    for (int i = 0; i < 10; ++i) engine.Frame(0.05);  // Half a second: the older half is gone.
    EXPECT_GT(trail.PositionCount(), 0);
    EXPECT_LT(trail.PositionCount(), 13);
    // With the ten frames before, this makes 1.1 s since emission stopped, longer than `time`, so
    // even the newest point has expired.
    for (int i = 0; i < 12; ++i) engine.Frame(0.05);
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(EffectsTest, LinesFollowTheirWidthCurveAndAlignment) {
    MakeCamera({0, 0, -10});
    GameObject& go = GameObject::Create("Arrow");
    LineRenderer& line = go.AddComponent<LineRenderer>();
    const glm::vec3 points[] = {{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}};
    line.SetPositions(points);
    // The width runs from 2 to 0 along the whole 8 units of the line, not per segment.
    line.widthCurve = Curve::Linear(2.0f, 0.0f);
    line.colorGradient = Gradient::Constant({0, 0, 1, 1});
    Bitmap picture = Draw();
    // 15.6 pixels a unit at this distance: 1 unit wide in the middle, 1.75 at x = -3.
    EXPECT_TRUE(Near(picture.At(160, 90 + 4), {0, 0, 255, 255}));
    // Half of the 1 unit width is about 7.8 pixels here, so 4 pixels from the middle is inside the
    // line and 10 is outside.
    EXPECT_TRUE(Near(picture.At(160, 90 + 10), {0, 0, 0, 255}));
    // 47 pixels to the left is x = -3, an eighth of the way along: a width of 1.75, or about 13.6
    // pixels to each side, so the same offset of 10 is now inside.
    EXPECT_TRUE(Near(picture.At(160 - 47, 90 + 10), {0, 0, 255, 255})) << "wider toward the start";
    // Facing along +z a flat ribbon seen from the front looks the same; turned to face up it is edge-on.
    line.alignment = LineAlignment::TransformZ;
    EXPECT_TRUE(Near(Draw().At(160, 90 + 4), {0, 0, 255, 255}));
    // The quarter turn about x makes the object's z axis vertical and lays the ribbon in the plane
    // y = 0. The camera is at that height, so it sees no area of it.
    go.transform().SetRotation(EulerToQuat({90, 0, 0}));
    EXPECT_TRUE(Near(Draw().At(160, 90 + 4), {0, 0, 0, 255}));
}

TEST_F(EffectsTest, TerrainSamplesItsHeightsAndDrawsInChunks) {
    auto data = std::make_shared<TerrainData>();
    data->resolution = 65;
    // 65 samples a side bound 64 quads, so over 64 units each quad is one unit wide and local x
    // equals the sample's index.
    data->size = {64, 10, 64};
    data->heights.assign(65 * 65, 0.0f);
    // A ramp along x: height 0 at x = 0 rising to 10 at x = 64.
    for (int z = 0; z < 65; ++z) {
        // Heights are stored as fractions of `size.y`: 1 stands for 10 units.
        for (int x = 0; x < 65; ++x) data->SetHeight(x, z, float(x) / 64.0f);
    }
    GameObject& go = GameObject::Create("Ground", nullptr, false);
    go.transform().SetPosition({-32, -5, 0});
    Terrain& terrain = go.AddComponent<Terrain>();
    terrain.data = data;
    terrain.material = Unlit({0.2f, 0.6f, 0.2f, 1});
    terrain.chunkQuads = 16;
    go.SetActive(true);
    // 64 quads in chunks of 16 make 4 by 4 chunks.
    EXPECT_EQ(terrain.ChunkCount(), 16);
    // Positions go in and heights come out in world space: 16 units into the ramp is 2.5 high,
    // less the object's 5.
    EXPECT_NEAR(terrain.SampleHeight({-32 + 16.0f, 0, 10}), -5.0f + 2.5f, 1e-4f);
    // Halfway between samples 40 and 41, so this one checks the interpolation as well.
    EXPECT_NEAR(terrain.SampleHeight({-32 + 40.5f, 0, 10}), -5.0f + 10.0f * 40.5f / 64.0f, 1e-4f);
    glm::vec3 n = terrain.SampleNormal({0, 0, 10});
    EXPECT_LT(n.x, 0.0f) << "the slope rises toward +x, so the normal leans back";
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);

    Camera& camera = MakeCamera({0, 8, -20});
    camera.transform().SetRotation(EulerToQuat({30, 0, 0}));
    // The pixel to test is found by projecting a point that lies on the surface, so it follows the
    // camera and the ramp. The unlit colour comes out unshaded: 0.2 and 0.6 of 255 are 51 and 153.
    glm::vec3 onGround = camera.WorldToScreenPoint({0, terrain.SampleHeight({0, 0, 20}), 20});
    EXPECT_TRUE(Near(Draw().At(int(onGround.x), int(onGround.y)), {51, 153, 51, 255}));
}

TEST_F(EffectsTest, TransformClipsWrapAndAnimateChildren) {
    auto clip = std::make_shared<TransformClip>();
    clip->name = "Swing";
    clip->length = 2.0f;
    TransformClip::Track arm;
    arm.path = "Arm";
    arm.position = {{0.0f, {0, 0, 0}}, {2.0f, {0, 4, 0}}};
    arm.rotation = {{0.0f, glm::quat(1, 0, 0, 0)}, {2.0f, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))}};
    clip->tracks.push_back(arm);

    struct Case {
        ClipWrap wrap;
        float time;
        float expected;
    };
    // For a clip of 2 s: looping takes 2.5 to 0.5, ping-pong is on its way back at 4 - 2.5 = 1.5,
    // once stops at the end, and a negative time wraps up from the end instead of staying below
    // zero.
    for (Case c : {Case{ClipWrap::Loop, 2.5f, 0.5f}, Case{ClipWrap::PingPong, 2.5f, 1.5f},
                   Case{ClipWrap::Once, 5.0f, 2.0f}, Case{ClipWrap::Loop, -0.5f, 1.5f}}) {
        clip->wrap = c.wrap;
        EXPECT_FLOAT_EQ(clip->WrapTime(c.time), c.expected);
    }

    clip->wrap = ClipWrap::Loop;
    GameObject& root = GameObject::Create("Lamp", nullptr, false);
    GameObject& child = GameObject::Create("Arm", &root.transform());
    TransformAnimation& animation = root.AddComponent<TransformAnimation>();
    // The clip has to be in the list before activation, as activation is what starts it: nothing
    // here calls for it to play.
    animation.clips.push_back(clip);
    root.SetActive(true);
    EXPECT_TRUE(animation.IsPlaying("Swing"));
    for (int i = 0; i < 25; ++i) engine.Frame(0.1);  // The first frame starts; 2.4 s of updates.
    // The time reported runs on past the clip's length; only sampling wraps it. 2.5 becomes 0.5, a
    // quarter of the clip, hence a quarter of 4 units and of 90 degrees below.
    EXPECT_NEAR(animation.Time(), 2.5f, 1e-3f);
    EXPECT_NEAR(child.transform().LocalPosition().y, 1.0f, 1e-3f) << "half a second into the second loop";
    EXPECT_NEAR(glm::degrees(glm::angle(child.transform().LocalRotation())), 22.5f, 0.01f);
}

// A cross-fade blends from the pose held when it began, on its own clock, so a clip started part-way still fades.
TEST_F(EffectsTest, TransformClipCrossFadesFromTheHeldPose) {
    auto clip = std::make_shared<TransformClip>();
    clip->name = "Cheer";
    clip->length = 4.0f;
    clip->wrap = ClipWrap::Hold;
    TransformClip::Track arm;
    arm.path = "Arm";
    arm.position = {{0.0f, {0, 0, 0}}, {4.0f, {0, 4, 0}}};
    clip->tracks.push_back(arm);

    GameObject& root = GameObject::Create("Spectator", nullptr, false);
    GameObject& child = GameObject::Create("Arm", &root.transform());
    // The clip keeps x at 0, so x shows how much of the held pose remains, while y shows the
    // clip's time.
    child.transform().SetLocalPosition({10, 0, 0});
    TransformAnimation& animation = root.AddComponent<TransformAnimation>();
    // Otherwise activation could start the clip and replace the pose the fade is meant to begin
    // from.
    animation.playAutomatically = false;
    animation.clips.push_back(clip);
    root.SetActive(true);
    EXPECT_FALSE(animation.CrossFade("Missing", 1.0f));
    ASSERT_TRUE(animation.CrossFade("Cheer", 1.0f));
    // Jumps the clip past the 1 s length of the fade. Were the fade measured by the clip's time,
    // it would be over here and x would be 0.
    animation.SetTime(2.0f);
    EXPECT_NEAR(child.transform().LocalPosition().x, 10.0f, 1e-4f) << "no time of the fade has passed";
    for (int i = 0; i < 5; ++i) engine.Frame(0.1);  // Already playing: 0.5 s of updates.
    glm::vec3 half = child.transform().LocalPosition();
    EXPECT_NEAR(half.x, 5.0f, 1e-3f);
    EXPECT_NEAR(half.y, 0.5f * 2.5f, 1e-3f) << "halfway between the held pose and the clip at 2.5 s";
    // The fade's clock reaches 1.1 s, past its end, and the clip's 2 + 1.1 = 3.1 s, which gives y
    // directly at one unit a second.
    for (int i = 0; i < 6; ++i) engine.Frame(0.1);
    EXPECT_NEAR(child.transform().LocalPosition().x, 0.0f, 1e-4f) << "the fade is over";
    EXPECT_NEAR(child.transform().LocalPosition().y, 3.1f, 1e-3f);

    // The clip is already playing at 3.1 s, so y = 0 shows that it starts again from the
    // beginning, and that the pose is applied at once without a frame.
    ASSERT_TRUE(animation.CrossFade("Cheer", 0.0f));
    EXPECT_NEAR(child.transform().LocalPosition().y, 0.0f, 1e-4f) << "no fade is a plain start";
}

// A picture of the effects together, to look at.
TEST_F(EffectsTest, EffectsPicture) {
    scene->renderSettings.fog = true;
    scene->renderSettings.fogStart = 30.0f;
    scene->renderSettings.fogEnd = 120.0f;
    GameObject& sunObject = GameObject::Create("Sun");
    sunObject.transform().SetRotation(EulerToQuat({45.0f, 30.0f, 0.0f}));
    sunObject.AddComponent<Light>(LightType::Directional);

    auto data = std::make_shared<TerrainData>();
    data->resolution = 97;
    data->size = {160, 14, 160};
    data->heights.resize(97 * 97);
    for (int z = 0; z < 97; ++z) {
        for (int x = 0; x < 97; ++x) {
            float fx = float(x) / 96.0f;
            float fz = float(z) / 96.0f;
            // The waves keep this between 0.05 and 0.95, so the stored fraction stays within 0 to
            // 1.
            float hills = 0.5f + 0.25f * std::sin(fx * 9.0f) * std::cos(fz * 7.0f) + 0.2f * std::sin(fz * 3.0f + 1.0f);
            // 1 at the middle, where 5% of the height is left, and nearly 0 at both sides, where
            // the hills keep theirs.
            float valley = std::exp(-std::pow((fx - 0.5f) * 6.0f, 2.0f));  // A flat strip down the middle.
            data->SetHeight(x, z, hills * (1.0f - valley * 0.95f));
        }
    }
    GameObject& ground = GameObject::Create("Terrain", nullptr, false);
    // Half the width to the left, which puts the valley along x = 0, where the effects stand and
    // the camera looks.
    ground.transform().SetPosition({-80, -1, -20});
    Terrain& terrain = ground.AddComponent<Terrain>();
    terrain.data = data;
    auto grass = std::make_shared<Material>(Shader::Find("Standard"));
    grass->SetColor({0.35f, 0.62f, 0.3f, 1});
    grass->SetFloat("_Specular", 0.05f);
    terrain.material = grass;
    ground.SetActive(true);

    ParticleSystem& flame = MakeParticles("Flame", {-2.5f, 0.5f, 6});
    flame.startColor = {1.0f, 0.55f, 0.1f, 1};
    flame.startColorAlt = {1.0f, 0.9f, 0.3f, 1};
    flame.startSpeed = MinMax(1.5f, 3.0f);
    flame.startLifetime = MinMax(0.6f, 1.2f);
    flame.startSize = MinMax(0.3f, 0.6f);
    flame.shapeAngle = 15.0f;
    flame.shapeRadius = 0.2f;
    flame.rateOverTime = 80.0f;
    flame.transform().SetRotation(EulerToQuat({-90, 0, 0}));  // Emitting upward.
    flame.sizeOverLifetimeEnabled = true;
    flame.sizeOverLifetime = Curve::Linear(1.0f, 0.2f);
    flame.colorOverLifetimeEnabled = true;
    flame.colorOverLifetime = Gradient::TwoColors({1, 1, 1, 1}, {1, 0.3f, 0.1f, 0});
    // A copy, because the next line changes its blending: set on the default material itself, it
    // would reach the other systems that share it.
    flame.SetSharedMaterial(std::make_shared<Material>(*ParticleSystem::DefaultMaterial()));
    flame.sharedMaterials[0]->state = RenderState::Additive();

    GameObject& car = GameObject::Create("Streak");
    TrailRenderer& trail = car.AddComponent<TrailRenderer>();
    trail.time = 2.0f;
    trail.widthCurve = Curve::Linear(0.6f, 0.0f);
    trail.colorGradient = Gradient::TwoColors({0.1f, 0.75f, 0.64f, 1}, {0.1f, 0.75f, 0.64f, 0});
    // The trail needs a frame at each position to take its points. The 41 frames last about 1.85
    // s, under its 2 s, so the start of the path is still there for the picture. They also run the
    // flame beyond its longest lifetime of 1.2 s, so it is fully grown.
    for (int i = 0; i <= 40; ++i) {
        float t = float(i) / 40.0f;
        car.transform().SetPosition({3.0f * std::sin(t * 6.0f), 1.0f + t, 4.0f + t * 10.0f});
        engine.Frame(0.045);
    }

    GameObject& arrow = GameObject::Create("Arrow");
    LineRenderer& line = arrow.AddComponent<LineRenderer>();
    const glm::vec3 points[] = {{-5, 0.05f, 3}, {-4, 0.05f, 8}, {-1, 0.05f, 11}, {2, 0.05f, 12}};
    line.SetPositions(points);
    // An arrow's outline: an even shaft for 80% of the length, a near step out to 1.8, then a
    // taper to a point.
    line.widthCurve = Curve{{{0.0f, 0.8f}, {0.8f, 0.8f}, {0.81f, 1.8f}, {1.0f, 0.0f}}};
    line.colorGradient = Gradient::Constant({1.0f, 0.77f, 0.0f, 1.0f});
    line.alignment = LineAlignment::TransformZ;
    arrow.transform().SetRotation(EulerToQuat({90, 0, 0}));  // Flat on the ground, facing up.

    RenderTextureDescriptor d;
    d.width = 960;
    d.height = 540;
    d.msaaSamples = 4;
    auto shot = std::make_shared<RenderTexture>(d);
    Camera& camera = MakeCamera({0, 4, -6});
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.targetTexture = shot;
    camera.transform().SetRotation(EulerToQuat({14, 0, 0}));
    Draw();
    // The picture is read from the camera's own target, so what `Draw` returns is not used.
    ASSERT_TRUE(shot->WritePng(SORVANTA_BUILD_DIR "/shots/engine/effects.png"));
}

}  // namespace
}  // namespace sv::test
