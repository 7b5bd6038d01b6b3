/*
 * Tests the car model together with the library that supplies its looks: which assets and files
 * stay cached, how opacity picks the bodywork, and how the engine drives jolting, exhaust effects
 * and speed streaks. Most tests build a model from the first shape and run one frame, because the
 * model's set-up happens there. Where an engine is needed, the model sits under a car whose
 * components are disabled and whose rpm or speed is set by hand. The last test covers the zoom of
 * the shop picture and needs no engine.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include "CarShotsSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/assets/AssetBundle.h"

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenModule.h"
#include "race/GamePrefabsManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "visuals/CarModel.h"
#include "visuals/CarPicture.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv::test {
namespace {

class CarModelTest : public CarLibraryTest {
protected:
    /// A model of the first skin, optionally under a car whose engine revs in neutral.
    CarModel& MakeModel(Transform* parent = nullptr) {
        // The handle to the assets is local and ends with this call, so afterwards the looks are
        // held by the library and the model, not by the test.
        const CarShape& shape = Library()->Models().front();
        auto assets = Library()->SkinAssets(shape.skins.front().ident, kSmallTexture);
        return *BuildCarModelObject(shape, *assets, parent, true).GetComponent<CarModel>();
    }

    /// A car object whose components stay switched off: only its engine is driven, by hand.
    Car& MakeCar() {
        // The object is created inactive so that the car and engine can be disabled and linked
        // before anything wakes. Activating it last keeps their own updates from changing the rpm
        // or speed a test sets.
        GameObject& go = GameObject::Create("Car", nullptr, false);
        Car& car = go.AddComponent<Car>();
        CarEngine& carEngine = go.AddComponent<CarEngine>();
        car.SetEnabled(false);
        carEngine.SetEnabled(false);
        car.engine = carEngine;
        CarEngineSkills skills;
        skills.maxRPM = 7000.0f;
        carEngine.Setup(skills, false);
        carEngine.SetStarted(true);
        carEngine.EnableNeutral(true, false, false);
        go.SetActive(true);
        return car;
    }

    /// Revs the engine in neutral until the rpm fraction passes `fraction`.
    static void Rev(CarEngine& e, float fraction) {
        // The fraction runs from idle to the current maximum: with a range of 1000 to 7000 rpm,
        // 0.6 would be passed above 4600. The loop gives up quietly after 1000 steps, ten
        // simulated seconds, so callers must check the effect they expect. The gas stays on
        // afterwards.
        e.gas = true;
        for (int i = 0; i < 1000; ++i) {
            float t = (e.rpm() - e.minRPM()) / (e.GetCurrentMaxRPM() - e.minRPM());
            if (t > fraction) return;
            e.Step(0.01f, CarEngine::RefillMode::None, 0.0f);
        }
    }

    void Frame() { engine.Frame(1.0 / 60.0); }
};

TEST_F(CarModelTest, TheLooksOfCarsNoLongerShownGoWhileThoseOnShowStayShared) {
    // The shipped models, as the game builds its cars from them.
    auto bundle = AssetBundle::Open(std::filesystem::path(SORVANTA_ASSET_DIR) / "bundles" / "carmodels.bundle");
    ASSERT_NE(bundle, nullptr);
    std::shared_ptr<CarVisualLibrary> shipped = CarVisualLibrary::LoadBundle(bundle);
    CarVisualLibrary& library = *shipped;
    const CarShape& shape = library.Models().front();
    ASSERT_GE(shape.skins.size(), 2u);
    const std::string shownSkin = shape.skins.front().ident;
    const std::string goneSkin = shape.skins.back().ident;
    const std::string wheelStyle = library.Wheels().front().ident;
    auto shownAssets = library.SkinAssets(shownSkin, kSmallTexture);
    auto goneAssets = library.SkinAssets(goneSkin, kSmallTexture);
    // Weak pointers watch the looks without keeping them alive, so expired() tells whether the
    // library and the cars have really let go.
    std::weak_ptr<const CarVisualAssets> shown = shownAssets, gone = goneAssets;
    BuildCarModelObject(shape, *shownAssets, nullptr, true);
    GameObject& lookedAt = BuildCarModelObject(shape, *goneAssets, nullptr, true);
    const glm::vec3 caliper = shape.skins.front().caliper;
    GameObject* wheel =
        BuildWheelObject(wheelStyle, shape.wheelRadius, shape.wheelWidth, caliper, nullptr, true, &library);
    ASSERT_NE(wheel, nullptr);
    // Asked with the same style, size and caliper colour as the wheel just built, so this is meant
    // to be that wheel's own entry. The returned handle ends with the statement and leaves only
    // the weak one.
    std::weak_ptr<const WheelVisualAssets> wheelAssets =
        library.WheelAssets(wheelStyle, shape.wheelRadius, shape.wheelWidth, caliper);
    // The test's own handles must go first: while they live the looks cannot expire, whatever the
    // library does.
    shownAssets.reset();
    goneAssets.reset();

    // Every car still draws with its looks: nothing goes, and asking again builds nothing.
    library.ReleaseUnshownAssets();
    EXPECT_FALSE(gone.expired());
    // Equal pointers mean that the cached object came back and no second copy was built. The
    // temporary handles end with the line, so they do not count as users in the next release.
    EXPECT_EQ(library.SkinAssets(goneSkin, kSmallTexture), gone.lock());

    GameObject::DestroyImmediate(lookedAt);
    library.ReleaseUnshownAssets();
    EXPECT_TRUE(gone.expired()) << "the looks of a car no longer shown stay in the cache";
    EXPECT_FALSE(shown.expired());
    EXPECT_EQ(library.SkinAssets(shownSkin, kSmallTexture), shown.lock()) << "the car on show is built again";
    EXPECT_FALSE(wheelAssets.expired());

    // Wheels are released on their own: the wheel's looks go with the last wheel, while the car's
    // skin stays because its model still stands.
    GameObject::DestroyImmediate(*wheel);
    library.ReleaseUnshownAssets();
    EXPECT_TRUE(wheelAssets.expired());
    EXPECT_FALSE(shown.expired());
}

TEST_F(CarModelTest, AModelFileGoesOnceNoCarStillToBuildNeedsIt) {
    // The shipped models through a reader that counts how often each model file is read.
    auto bundle = AssetBundle::Open(std::filesystem::path(SORVANTA_ASSET_DIR) / "bundles" / "carmodels.bundle");
    ASSERT_NE(bundle, nullptr);
    std::shared_ptr<CarVisualLibrary> shipped = CarVisualLibrary::LoadBundle(bundle);
    std::map<std::string, int> reads;
    // The reader gets a path relative to the models folder, such as the first model's file under
    // cars/, and counts it before reading the bytes from the bundle. A count that stays the same
    // therefore means the parsed file was still held.
    CarVisualLibrary library(shipped->Models(), shipped->Wheels(), [&](const std::string& path) {
        ++reads[path];
        return bundle->ReadBytes(CarVisualLibrary::kModelsFolder + path);
    });
    ASSERT_GE(library.Models().size(), 2u);
    const CarShape& first = library.Models()[0];
    const CarShape& second = library.Models()[1];
    ASSERT_GE(first.skins.size(), 2u);
    // The second model needs three skins because each stage builds one not built before: skin 0 at
    // the start, skin 1 after the first release and skin 2 after the second. A skin already built
    // could be served from the cache and would say nothing about the file.
    ASSERT_GE(second.skins.size(), 3u);
    const std::string firstFile = std::string("cars/") + first.ident + ".gltf";
    const std::string secondFile = std::string("cars/") + second.ident + ".gltf";
    const WheelStyle& style = library.Wheels().front();
    const std::string wheelFile = std::string("wheels/") + style.ident + ".gltf";
    // The radius is the only thing that varies between calls. A new radius asks for a wheel not
    // built yet, for which the library needs the parsed wheel file again.
    auto buildWheel = [&](float radius) {
        return library.WheelAssets(style.ident, radius, second.wheelWidth, second.skins.front().caliper);
    };

    // Two cars built, the second on the wheels that the car still to come also takes.
    ASSERT_NE(library.SkinAssets(first.skins[0].ident, kSmallTexture), nullptr);
    ASSERT_NE(library.SkinAssets(second.skins[0].ident, kSmallTexture), nullptr);
    ASSERT_NE(buildWheel(second.wheelRadius), nullptr);
    ASSERT_EQ(reads[firstFile], 1);
    ASSERT_EQ(reads[secondFile], 1);
    ASSERT_EQ(reads[wheelFile], 1);

    const std::vector<std::string> toCome = {second.skins[1].ident};
    const std::vector<std::string> wheelsToCome = {style.ident};
    // The lists name skins and wheel styles, not files. The library has to work out that a skin of
    // the second model keeps that model's file, although the skin itself has not been built yet.
    library.ReleaseModelFilesExcept(toCome, wheelsToCome);
    ASSERT_NE(library.SkinAssets(second.skins[1].ident, kSmallTexture), nullptr);
    ASSERT_NE(buildWheel(second.wheelRadius * 1.1f), nullptr);
    EXPECT_EQ(reads[secondFile], 1) << "the file a car still to build needs is kept";
    EXPECT_EQ(reads[wheelFile], 1) << "the wheel style a car still to build takes is kept";
    ASSERT_NE(library.SkinAssets(first.skins[1].ident, kSmallTexture), nullptr);
    // The first model was on neither list, so its file was dropped and building its next skin
    // reads it a second time.
    EXPECT_EQ(reads[firstFile], 2) << "the file no car still to build needs stays parsed";

    // With no car left to build, every file goes.
    library.ReleaseModelFilesExcept({}, {});
    ASSERT_NE(library.SkinAssets(second.skins[2].ident, kSmallTexture), nullptr);
    ASSERT_NE(buildWheel(second.wheelRadius * 1.2f), nullptr);
    EXPECT_EQ(reads[secondFile], 2);
    EXPECT_EQ(reads[wheelFile], 2);
}

TEST_F(CarModelTest, DefaultAnchorsSitAtTheCornersOfTheWheelbase) {
    GameObject& go = GameObject::Create("Model");
    CarModel& m = go.AddComponent<CarModel>();
    go.transform().SetPosition({10.0f, 0.0f, 0.0f});
    // No frame has run, so these are the anchors a model has before any set-up: 1.5 to each side,
    // 0.4 up and 2.25 to front and rear. Only the world position adds the object's place, 10 + 1.5
    // = 11.5 in x.
    EXPECT_EQ(m.GetFrontLeftWheelLocalPosition(), glm::vec3(-1.5f, 0.4f, 2.25f));
    EXPECT_EQ(m.GetFrontRightWheelLocalPosition(), glm::vec3(1.5f, 0.4f, 2.25f));
    EXPECT_EQ(m.GetRearLeftWheelLocalPosition(), glm::vec3(-1.5f, 0.4f, -2.25f));
    EXPECT_EQ(m.GetRearRightWheelLocalPosition(), glm::vec3(1.5f, 0.4f, -2.25f));
    EXPECT_EQ(m.GetRearRightWheelWorldPosition(), glm::vec3(11.5f, 0.4f, -2.25f));
}

TEST_F(CarModelTest, SetUpCollectsExhaustsAndGroupsBatchesAndHidesTheGhost) {
    CarModel& m = MakeModel();
    Frame();
    EXPECT_GT(m.GetExhaustsCount(), 0);
    // There is one boost loop per exhust, so an exhaust's index also finds its particles.
    EXPECT_EQ(m.BoostParticles().size(), std::size_t(m.GetExhaustsCount()));
    EXPECT_EQ(m.OpacityGroups().size(), 2u) << "the ghost bodywork and the shadow";
    EXPECT_FALSE(m.ghostBodywork->gameObject().ActiveSelf());
    EXPECT_TRUE(m.opaqueBodywork->gameObject().ActiveSelf());
    EXPECT_EQ(m.gameObject().Layer(), 9) << "moved to the car layer";
    auto* body = m.opaqueBodywork->Children().front()->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->Batch(), nullptr);
    // Boost and spit effects do nothing harmful without the race's templates.
    m.PlayExhaustBoostParticles();
    m.PlayExhaustSpitFlameParticles();
    m.StopExhaustBoostParticles();
}

TEST_F(CarModelTest, GhostOpacityPicksTheBodyworkAndFadesTheGroups) {
    CarModel& m = MakeModel();
    Frame();
    struct Case {
        float opacity;
        bool opaque, ghost, rest;
    };
    // The last column stands for the shadow and the exhausts, which show at any opacity above
    // zero. Values outside 0 to 1 act like the nearer end: -1 hides everything and 1.2 shows the
    // opaque bodywork.
    const Case cases[] = {{1.0f, true, false, true},
                          {0.5f, false, true, true},
                          {0.0f, false, false, false},
                          {-1.0f, false, false, false},
                          {1.2f, true, false, true}};
    for (const Case& c : cases) {
        m.SetGhostOpacity(c.opacity);
        EXPECT_EQ(m.opaqueBodywork->gameObject().ActiveSelf(), c.opaque) << c.opacity;
        EXPECT_EQ(m.ghostBodywork->gameObject().ActiveSelf(), c.ghost) << c.opacity;
        EXPECT_EQ(m.shadowRoot->gameObject().ActiveSelf(), c.rest) << c.opacity;
        EXPECT_EQ(m.exhaustsRoot->gameObject().ActiveSelf(), c.rest) << c.opacity;
    }
    // The loop ended at 1.2, so the opacity is set again to a value at which the ghost bodywork is
    // in use.
    m.SetGhostOpacity(0.5f);
    for (const auto& group : m.OpacityGroups()) EXPECT_FLOAT_EQ(group->opacity(), 0.5f);
    // The groups write their materials after the frame's updates; each copy belongs to this car alone.
    Frame();
    auto* ghostBody = m.ghostBodywork->Children().front()->gameObject().GetComponent<MeshRenderer>();
    EXPECT_FLOAT_EQ(ghostBody->sharedMaterials[0]->GetFloat("_Opacity"), 0.5f);
    // If the ghost drew with the library's own material, fading this car would also fade every
    // other car that shares the skin.
    EXPECT_NE(ghostBody->sharedMaterials[0],
              Library()->SkinAssets(Library()->Models().front().skins.front().ident, kSmallTexture)->ghostBodyMaterial);
}

TEST_F(CarModelTest, AnOpacityHandedOverBeforeTheSetUpIsShownWhenHandedOverAgainAfterIt) {
    CarModel& m = MakeModel();
    m.SetGhostOpacity(0.5f);
    Frame();  // The set-up shows the opaque bodywork and hides the ghost.
    // The same value comes a second time, so the model must not skip it as unchanged: the set-up
    // has reset the bodywork in between, and a skipped call would leave an opaque car.
    m.SetGhostOpacity(0.5f);
    EXPECT_FALSE(m.opaqueBodywork->gameObject().ActiveSelf());
    EXPECT_TRUE(m.ghostBodywork->gameObject().ActiveSelf());
    for (const auto& group : m.OpacityGroups()) EXPECT_FLOAT_EQ(group->opacity(), 0.5f);
}

TEST_F(CarModelTest, BodyworkBoundsFollowTheBodyworkInUse) {
    CarModel& m = MakeModel();
    Frame();
    Bounds opaque = m.GetBodyworkBounds();
    EXPECT_GT(opaque.Size().z, 5.5f);
    EXPECT_GT(opaque.Size().x, 2.8f);
    m.SetGhostOpacity(0.5f);
    Bounds ghost = m.GetBodyworkBounds();
    // Ghost and opaque bodywork must lie in the same place, so that the bounds do not jump when a
    // car starts to fade.
    EXPECT_NEAR(glm::length(ghost.center - opaque.center), 0.0f, 1e-3f);
    m.SetGhostOpacity(0.0f);
    // With both bodyworks hidden there is nothing to measure, and the result is an empty box
    // rather than the last known one.
    EXPECT_EQ(m.GetBodyworkBounds().Size(), glm::vec3(0.0f));
}

TEST_F(CarModelTest, JoltingShakesAFreshOffsetEachFrameAboveHalfTheRpmRange) {
    Car& car = MakeCar();
    CarModel& m = MakeModel(&car.transform());
    Frame();
    ASSERT_EQ(m.OwningCar(), &car);
    // The rest position is taken before jolting is enabled; both the shake limit and the final
    // return are measured from it.
    glm::vec3 rest = m.bodyworkRoot->LocalPosition();
    m.EnableBodyworkJolting(true);
    Frame();
    EXPECT_FALSE(m.JoltTween().IsActive()) << "the engine idles: no shake";
    // 0.6 lies just above the half of the rpm range at which shaking begins. The engine component
    // is disabled, so the rpm stays there during the following frames.
    Rev(*car.engine, 0.6f);
    Frame();
    ASSERT_TRUE(m.JoltTween().IsActive());
    std::uint64_t first = m.JoltTween().Id();
    Frame();
    EXPECT_NE(m.JoltTween().Id(), first) << "a new shake every frame";
    glm::vec3 offset = m.bodyworkRoot->LocalPosition() - rest;
    EXPECT_LE(std::abs(offset.y), CarModel::kJoltStrength.y + 1e-4f);
    // Switched off: the last shake plays out and the bodywork comes back to rest.
    m.EnableBodyworkJolting(false);
    // Twelve frames make 0.2 seconds, enough for the last shake to end. The comparison with rest
    // is exact, so a shake may not leave a small drift behind that would add up over time.
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_FALSE(m.JoltTween().IsActive());
    EXPECT_EQ(m.bodyworkRoot->LocalPosition(), rest);
}

/// The race's registry with particle templates for the exhaust effects.
GamePrefabsManager& MakeRegistry() {
    // The registry stays inactive until all its templates are set. Each template is itself
    // inactive and does not play on awake, so activating the registry starts no particles. Callers
    // may ignore the result, since the models find the registry without being handed it.
    GameObject& go = GameObject::Create("Prefabs", nullptr, false);
    GamePrefabsManager& registry = go.AddComponent<GamePrefabsManager>();
    auto particles = [&](const char* name) {
        GameObject& t = GameObject::Create(name, &go.transform(), false);
        ParticleSystem& ps = t.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        return Ref<GameObject>(t);
    };
    registry.exhaustBoostFlameLoop = particles("Boost loop");
    registry.exhaustBoostFlame = particles("Boost burst");
    registry.exhaustSpitFlame = particles("Spit");
    registry.engineIdleSmokeParticles = particles("Idle smoke");
    registry.engineStartSmokeParticles = particles("Start smoke");
    go.SetActive(true);
    return registry;
}

// Counts direct children only. Copies carry their template's name, so this tells how many copies
// of an effect hang on one exhaust pipe.
int CountChildrenNamed(const Transform& t, const std::string& name) {
    int n = 0;
    for (const Transform* c : t.Children()) n += c->gameObject().name == name ? 1 : 0;
    return n;
}

TEST_F(CarModelTest, ExhaustEffectsUseTheRaceTemplates) {
    MakeRegistry();
    Car& car = MakeCar();
    CarModel& m = MakeModel(&car.transform());
    Frame();
    ASSERT_GT(m.GetExhaustsCount(), 0);
    Transform& pipe = m.GetExhaust(0);
    m.PlayExhaustBoostParticles();
    m.PlayExhaustBoostParticles();
    EXPECT_EQ(CountChildrenNamed(pipe, "Boost burst"), 1) << "the loop plays already: no second burst";
    EXPECT_TRUE(m.BoostParticles()[0]->IsPlaying());
    m.StopExhaustBoostParticles();
    EXPECT_FALSE(m.BoostParticles()[0]->IsPlaying());
    m.PlayExhaustSpitFlameParticles();
    EXPECT_EQ(CountChildrenNamed(pipe, "Spit"), 1);
    // Hidden exhausts (a vanished ghost) play nothing.
    m.SetGhostOpacity(0.0f);
    m.PlayExhaustSpitFlameParticles();
    EXPECT_EQ(CountChildrenNamed(pipe, "Spit"), 1);
    // The exhausts must be visible again before the smoke is tested, because hidden ones play
    // nothing.
    m.SetGhostOpacity(1.0f);

    // Start smoke, then idle smoke while the engine stays in neutral, growing faster with the rpm.
    ParticleSystem& idle = *m.IdleParticles()[0];
    float baseSpeed = idle.velocitySpeedModifier;
    m.PlayExhaustEngineStartParticles();
    EXPECT_TRUE(idle.IsPlaying());
    // The smoke's speed follows the rpm, so near the top of the range it must exceed two and a
    // half times the value read before. The model applies this in its frame, as it does the stop
    // once neutral ends.
    Rev(*car.engine, 0.9f);
    Frame();
    EXPECT_GT(idle.velocitySpeedModifier, baseSpeed * 2.5f);
    car.engine->EnableNeutral(false, false, false);
    Frame();
    EXPECT_FALSE(idle.IsPlaying());
}

TEST_F(CarModelTest, EachExhaustKeepsOneCopyOfEachFlameAndPlaysItAgain) {
    GamePrefabsManager& registry = MakeRegistry();
    // A spit that bursts when it wakes, kept as the race keeps its templates: itself active, under a hidden holder.
    GameObject& holder = GameObject::Create("Templates", nullptr, false);
    GameObject& spit = GameObject::Create("Spit", &holder.transform());
    ParticleSystem& look = spit.AddComponent<ParticleSystem>();
    // Replaces the silent template from MakeRegistry before any model exists, so no copy of the
    // old one can be made.
    registry.exhaustSpitFlame = spit;
    look.looping = false;
    look.duration = 0.1f;
    look.rateOverTime = 0.0f;
    // All six particles come at time zero and the rate is zero, so the particle count shows
    // directly how many times the flame has fired.
    look.bursts = {ParticleBurst{0.0f, 6, 1, 0.0f}};
    Car& car = MakeCar();
    CarModel& m = MakeModel(&car.transform());
    Frame();
    Transform& pipe = m.GetExhaust(0);

    m.PlayExhaustSpitFlameParticles();
    ASSERT_EQ(CountChildrenNamed(pipe, "Spit"), 1);
    ParticleSystem& flame = *pipe.Find("Spit")->gameObject().GetComponent<ParticleSystem>();
    flame.Simulate(0.05f);
    EXPECT_EQ(flame.ParticleCount(), 6);
    // The flame is only 0.05 seconds into its 0.1 second duration here. Playing it again must
    // restart the burst and keep the living particles, which gives 6 + 6 = 12.
    m.PlayExhaustSpitFlameParticles();
    flame.Simulate(0.01f);
    EXPECT_EQ(CountChildrenNamed(pipe, "Spit"), 1) << "the same copy plays again";
    EXPECT_EQ(flame.ParticleCount(), 12) << "a second burst beside the first one's particles";
    flame.Simulate(0.2f);
    ASSERT_FALSE(flame.IsPlaying());
    // Exhausts hidden and shown again (a ghost fading back) do not fire it on their own.
    m.SetGhostOpacity(0.0f);
    m.SetGhostOpacity(1.0f);
    EXPECT_FALSE(flame.IsPlaying());
    m.PlayExhaustSpitFlameParticles();
    EXPECT_TRUE(flame.IsPlaying());

    // The boost's burst likewise, at every boost that starts the loop.
    for (int boost = 0; boost < 3; ++boost) {
        m.PlayExhaustBoostParticles();
        m.StopExhaustBoostParticles();
    }
    EXPECT_EQ(CountChildrenNamed(pipe, "Boost burst"), 1);
}

TEST_F(CarModelTest, SpeedStreaksComeFromAFewKeptCopies) {
    Car& car = MakeCar();
    Racer racer;
    // The streaks are tested on the local player's car, at a speed set by hand that stays put
    // because the engine component is disabled.
    racer.profile.isLocalPlayer = true;
    car.Initialize(racer);
    car.engine->SetSpeedUnits(30.0f);
    CarModel& m = MakeModel(&car.transform());
    Transform& streaks = *m.transform().Find("Speed trails");
    // Copies are remembered by id and looked up again later, so a destroyed streak is found as
    // null instead of through a dangling pointer.
    std::vector<ObjectId> copies;
    std::set<std::uint64_t> onTheCar;
    int flights = 0;
    bool leftInTheWorld = false;
    for (int i = 0; i < 240; ++i) {
        Frame();
        std::set<std::uint64_t> now;
        for (const Transform* c : car.transform().Children()) {
            const GameObject& streak = c->gameObject();
            if (streak.name != "Streak") continue;
            EXPECT_TRUE(streak.ActiveSelf());
            now.insert(streak.Id().Key());
            if (std::find(copies.begin(), copies.end(), streak.Id()) == copies.end()) copies.push_back(streak.Id());
        }
        // A flight begins when a streak hangs on the car now but did not in the previous frame. At
        // 240 frames, or 4 seconds, five a second make about 20 flights; the bound of 18 leaves
        // room at the edges.
        for (std::uint64_t key : now) flights += onTheCar.count(key) ? 0 : 1;
        onTheCar = now;
        for (ObjectId id : copies) {
            auto* streak = dynamic_cast<GameObject*>(Object::Find(id));
            // A streak without a parent that is still active has let go of the car and is fading
            // where it was dropped.
            if (streak && !streak->transform().Parent() && streak->ActiveSelf()) leftInTheWorld = true;
        }
    }
    EXPECT_GE(flights, 18) << "five streaks a second, for four seconds";
    EXPECT_LE(copies.size(), 4u) << "each streak flies again once it has faded";
    EXPECT_TRUE(leftInTheWorld) << "a streak stays behind where it let go of the car";
    // Stopped, the car sends out no more: every copy comes back hidden, without its old ribbon, to fly again later.
    car.engine->SetSpeedUnits(0.0f);
    // One second lets the streaks still in flight fade out. Each must then be back under its
    // holder with an empty trail, or its next flight would draw a ribbon from the old place to the
    // car.
    for (int i = 0; i < 60; ++i) Frame();
    for (ObjectId id : copies) {
        auto* streak = dynamic_cast<GameObject*>(Object::Find(id));
        ASSERT_NE(streak, nullptr);
        EXPECT_FALSE(streak->ActiveSelf());
        EXPECT_EQ(streak->transform().Parent(), &streaks);
        EXPECT_EQ(streak->GetComponent<TrailRenderer>()->PositionCount(), 0);
    }
}

TEST_F(CarModelTest, AnEngineOutOfNeutralStartsAndStopsTheIdleSmokeAtOnce) {
    MakeRegistry();
    Car& car = MakeCar();
    CarModel& m = MakeModel(&car.transform());
    Frame();
    car.engine->EnableNeutral(false, false, false);
    m.PlayExhaustEngineStartParticles();
    // Checked with no frame in between: outside neutral the idle smoke must already be stopped
    // when the start call returns.
    EXPECT_FALSE(m.IdleParticles()[0]->IsPlaying());
}

TEST_F(CarModelTest, GarageBounceCompletesARunningOneFirst) {
    CarModel& m = MakeModel();
    m.SetEnabled(false);
    m.transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    m.PlayGarageAnimation(0.1f, 1.5f);
    EXPECT_FLOAT_EQ(m.transform().LocalPosition().y, 0.1f);
    Frame();
    // The first bounce is one frame old and somewhere between raised and rest. Had it not been
    // completed first, the new one would start from there: from 0.06, for example, it would rise
    // to 0.16 instead of 0.1, and repeated calls would lift the car higher and higher.
    m.PlayGarageAnimation(0.1f, 1.5f);
    EXPECT_NEAR(m.transform().LocalPosition().y, 0.1f, 1e-5f) << "back at rest, then raised again";
    // Stopping also puts the model back at its rest height instead of leaving it in mid-bounce.
    m.StopGarageAnimation();
    EXPECT_NEAR(m.transform().LocalPosition().y, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace sv::test

namespace sv::test {
namespace {

// The scale is the zoom with a lower limit of 1: a zoom of 0.5 gives 1, while 1.3 passes through
// unchanged.
TEST(CarPictureTest, TheShopZoomNeverShrinksThePicture) {
    CarPicture picture;
    picture.shopZoom = 0.5f;
    EXPECT_FLOAT_EQ(picture.ShopScale(), 1.0f);
    picture.shopZoom = 1.3f;
    EXPECT_FLOAT_EQ(picture.ShopScale(), 1.3f);
}

}  // namespace
}  // namespace sv::test
