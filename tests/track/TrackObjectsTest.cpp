#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatch.h"
#include "race/RaceTestSupport.h"
#include "race/Trick.h"
#include "race/car/CarAudio.h"
#include "race/car/CarDamage.h"
#include "race/car/CarEngine.h"
#include "track/Obstacle.h"
#include "track/Pickups.h"
#include "track/RoadColliders.h"
#include "visuals/CarShadow.h"
#include "visuals/MatrixShadowLight.h"

namespace sv {
namespace {

using test::RaceFixture;

/// A race on the default test track with the player and one opponent driving.
class TrackObjectsTest : public ::testing::Test, public RaceFixture {
protected:
    TrackObjectsTest() {
        BuildDefaultTrack();
        StartRace(1);
        RunToGreen();
        Frame(10);
    }

    /// What an object on the road receives when `car` touches it.
    static Collision Touch(Car& car, std::vector<ContactPoint> contacts = {}) {
        Collision c;
        c.collider = car.GetComponent<BoxCollider>();
        c.rigidbody = car.GetComponent<Rigidbody>();
        c.gameObject = car.gameObject();
        c.contacts = std::move(contacts);
        return c;
    }
    static Collider& ColliderOf(Car& car) { return *car.GetComponent<BoxCollider>(); }

    template <class T>
    T& Make(const char* name, glm::vec3 at = {0, 0, 200}) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go.AddComponent<T>();
    }

    int Tricks(Trick::TrickType type) const {
        int n = 0;
        for (const auto& t : game->performedTricks) n += t->type == type;
        return n;
    }

    test::RaceCatalogue catalogue;
};

TEST_F(TrackObjectsTest, ObstacleHitsCostSpeedByKindAndAlwaysDamage) {
    Car& car = Local();
    struct Case {
        bool sandbag;
        float speed;
        float expectedSpeed;
        float expectedHealth;
    };
    // The loss runs from the kind's least to its most as the car's obstacle resistance rises: a cone costs at most
    // 0.25, a sandbag never takes a car below 25 nor costs one below 25 anything.
    float resistance = car.profile().skills.obstacleResistance;
    for (Case c : {Case{false, 60.0f, 60.0f - 0.25f * resistance, 1.0f - 0.001f}, Case{true, 20.0f, 20.0f, 0.75f},
                   Case{true, 30.0f, 25.0f, 0.75f}}) {
        car.carDamage->Repair(CarDamage::DamageType::VeryHigh);
        car.engine->SetSpeedUnits(c.speed);
        Obstacle& obstacle =
            c.sandbag ? static_cast<Obstacle&>(Make<Sandbag>("Sandbag")) : static_cast<Obstacle&>(Make<Cone>("Cone"));
        obstacle.OnCollisionEnter(Touch(car));
        EXPECT_NEAR(car.engine->speedUnits(), c.expectedSpeed, 1e-4f) << c.sandbag << " at " << c.speed;
        EXPECT_NEAR(car.carDamage->damage(), c.expectedHealth, 1e-4f);
    }
}

TEST_F(TrackObjectsTest, ANearMissIsTheLocalPlayersPassThroughTheZoneWithoutAnyHit) {
    auto makeCone = [&] {
        Cone& cone = Make<Cone>("Cone");
        GameObject& zone = GameObject::Create("NearMiss", &cone.transform());
        cone.racebreaker = zone.AddComponent<Racebreaker>();
        return &cone;
    };
    Cone* cone = makeCone();
    Racebreaker& zone = *cone->racebreaker;
    zone.OnTriggerEnter(ColliderOf(CarOf(2)));
    zone.OnTriggerExit(ColliderOf(CarOf(2)));
    EXPECT_EQ(Tricks(Trick::TrickType::NearMiss), 0) << "an opponent's pass earns nothing";
    zone.OnTriggerEnter(ColliderOf(Local()));
    zone.OnTriggerExit(ColliderOf(Local()));
    EXPECT_EQ(Tricks(Trick::TrickType::NearMiss), 1);

    Cone* hit = makeCone();
    hit->OnCollisionEnter(Touch(CarOf(2)));  // an opponent hits it first
    hit->racebreaker->OnTriggerEnter(ColliderOf(Local()));
    hit->racebreaker->OnTriggerExit(ColliderOf(Local()));
    EXPECT_EQ(Tricks(Trick::TrickType::NearMiss), 1) << "a hit by any car takes the near miss away";
}

TEST_F(TrackObjectsTest, APickUpIsTakenOnceEvenWhenTwoCollidersEnterInOneStep) {
    Car& car = Local();
    car.engine->SetBoostPercentage(0.0f);
    BoostCrate& crate = Make<BoostCrate>("BoostCrate");
    crate.boostRefill = 10.0f;
    Ref<GameObject> object = crate.gameObject();
    crate.OnTriggerEnter(ColliderOf(car));
    crate.OnTriggerEnter(ColliderOf(CarOf(2)));
    float expected =
        std::min(10.0f * car.profile().skills.engine.boostRefill, car.engine->skillBoostCapacityInSeconds());
    EXPECT_NEAR(car.engine->boostRemainingInSeconds(), expected, 1e-4f);
    CarOf(2).engine->SetBoostPercentage(0.0f);
    EXPECT_NEAR(CarOf(2).engine->boostRemainingInSeconds(), 0.0f, 1e-6f);
    Frame();
    EXPECT_EQ(object.Get(), nullptr);

    car.carDamage->DoDamage(CarDamage::DamageType::High);
    float damaged = car.carDamage->damage();
    RepairWrench& wrench = Make<RepairWrench>("Wrench");
    wrench.OnTriggerEnter(ColliderOf(car));
    wrench.OnTriggerEnter(ColliderOf(car));
    EXPECT_NEAR(car.carDamage->damage(), std::min(1.0f, damaged + 0.25f), 1e-4f);
}

TEST_F(TrackObjectsTest, ACoinJumpsOverTheCarThatTookIt) {
    GameObject& model = GameObject::Create("CoinModel", nullptr, false);
    Coin& coin = Make<Coin>("Coin");
    coin.coinModel = model;
    Ref<GameObject> coinObject = coin.gameObject();
    coin.OnTriggerEnter(ColliderOf(CarOf(2)));  // any car takes it
    Frame();
    EXPECT_EQ(coinObject.Get(), nullptr);
    Transform* jumper = CarOf(2).transform().Find("CoinModel");
    ASSERT_NE(jumper, nullptr);
    Frame(12);  // a quarter second up
    EXPECT_GT(jumper->LocalPosition().y, 4.0f);
    Frame(20);
    EXPECT_EQ(CarOf(2).transform().Find("CoinModel"), nullptr) << "gone after the half-second jump";
}

TEST_F(TrackObjectsTest, APickUpTurnsOnlyWhileACameraDrawsIt) {
    RoadColliderMoney& money = Make<RoadColliderMoney>("Money");
    const std::vector<Component*> pickups{&Make<Coin>("Coin"), &money, &Make<RepairWrench>("Wrench")};
    for (Component* pickup : pickups) pickup->gameObject().AddComponent<MeshRenderer>();
    // The money's shadow, laid on the road under it before the money rises to its height, and a floor coin, which
    // never turns.
    GameObject& shadowObject = GameObject::Create("FloorShadow", &money.transform());
    FloorShadow& shadow = shadowObject.AddComponent<FloorShadow>();
    // Another whose shadow draws from a batch, as the track builder lays them: the batch keeps the quad where it was
    // built, so the bundle's turns leave the shadow as the bundle's rise left it.
    RoadColliderMoney& batchedMoney = Make<RoadColliderMoney>("BatchedMoney", {6, 0, 200});
    batchedMoney.gameObject().AddComponent<MeshRenderer>();
    GameObject& batchedObject = GameObject::Create("FloorShadow", &batchedMoney.transform());
    batchedObject.AddComponent<MeshFilter>(CarShadow::CreateSimpleQuad(2.0f, 2.0f));
    FloorShadow& batchedShadow = batchedObject.AddComponent<FloorShadow>();
    batchedShadow.meshRenderer =
        batchedObject.AddComponent<MeshRenderer>(std::make_shared<Material>(Shader::Find("Unlit")));
    ASSERT_TRUE(StaticBatch::Combine(std::vector<MeshRenderer*>{batchedShadow.meshRenderer.Get()}));
    ASSERT_TRUE(batchedShadow.DrawsFromBatch());
    EXPECT_FALSE(shadow.DrawsFromBatch());
    Coin& floorCoin = Make<Coin>("FloorCoin");
    floorCoin.isFloorCoin = true;
    floorCoin.gameObject().AddComponent<MeshRenderer>();
    const glm::quat still(1.0f, 0.0f, 0.0f, 0.0f);
    Frame(5);
    for (Component* pickup : pickups) {
        EXPECT_EQ(pickup->transform().Rotation(), still) << pickup->gameObject().name << " turned unseen";
    }
    EXPECT_FALSE(shadow.IsTicking()) << "the money moves its shadow itself";
    EXPECT_FALSE(batchedShadow.IsTicking());
    EXPECT_NEAR(batchedObject.transform().Position().y, 0.0f, 1e-4f) << "put back on the road as the money rose";
    const glm::vec3 batchedPlace = batchedObject.transform().LocalPosition();
    const glm::quat batchedTurn = batchedObject.transform().LocalRotation();
    EXPECT_FALSE(floorCoin.IsTicking());
    // As a camera does when the renderer is in its view.
    Renderer::AdvanceRenderFrame();
    for (Component* pickup : pickups) pickup->GetComponent<Renderer>()->MarkVisible(Renderer::RenderFrame());
    batchedMoney.GetComponent<Renderer>()->MarkVisible(Renderer::RenderFrame());
    floorCoin.GetComponent<Renderer>()->MarkVisible(Renderer::RenderFrame());
    Frame(5);
    for (Component* pickup : pickups) {
        EXPECT_NE(pickup->transform().Rotation(), still) << pickup->gameObject().name << " stood still in view";
    }
    EXPECT_NE(batchedMoney.transform().Rotation(), still);
    EXPECT_EQ(batchedObject.transform().LocalPosition(), batchedPlace) << "a batched shadow is not followed";
    EXPECT_EQ(batchedObject.transform().LocalRotation(), batchedTurn);
    EXPECT_EQ(floorCoin.transform().Rotation(), still);
    EXPECT_NEAR(money.transform().Position().y, money.height, 1e-4f);
    EXPECT_NEAR(shadowObject.transform().Position().y, 0.0f, 1e-4f) << "the shadow stays on the road";

    // Not ticked, the floor coin is still taken by any car.
    Ref<GameObject> floorCoinObject = floorCoin.gameObject();
    floorCoin.OnTriggerEnter(ColliderOf(CarOf(2)));
    Frame();
    EXPECT_EQ(floorCoinObject.Get(), nullptr);
}

/// A coin, a money bundle and a wrench, each drawn and with its trigger, and a floor coin, on a section of the
/// default track, collected with it. The road's own window is held still, so that only the test switches the
/// section's renderers off and on.
class SectionPickupsTest : public ::testing::Test, public RaceFixture {
protected:
    static constexpr int kSection = 5;

    SectionPickupsTest() {
        BuildDefaultTrack([&](RoadTrack& t) {
            Transform& chunk = t.Sections()[kSection]->GetFirstChunk()->transform();
            spinning = {&Place<Coin>(chunk, "Coin"), &Place<RoadColliderMoney>(chunk, "Money"),
                        &Place<RepairWrench>(chunk, "Wrench")};
            floorCoin = &Place<Coin>(chunk, "FloorCoin");
            floorCoin->isFloorCoin = true;
        });
        StartRace(1);
        game->road->SetEnabled(false);
        RunToGreen();
    }

    template <class T>
    T& Place(Transform& chunk, const char* name) {
        GameObject& go = GameObject::Create(name, &chunk);
        go.transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
        go.AddComponent<MeshRenderer>();
        SphereCollider& trigger = go.AddComponent<SphereCollider>();
        trigger.SetRadius(1.6f);
        trigger.SetTrigger(true);
        return go.AddComponent<T>();
    }

    void ShowSection(bool shown) { track->ShowSectionsIntervalRenderers(0, shown ? kSection : kSection - 1); }
    /// As the frame's drawing does: what a camera saw is marked, then the next frame begins.
    void Draw(bool pickupsSeen) {
        if (pickupsSeen) {
            for (Component* p : spinning) p->GetComponent<Renderer>()->MarkVisible(Renderer::RenderFrame());
        }
        Renderer::AdvanceRenderFrame();
    }
    std::vector<glm::quat> Poses() const {
        std::vector<glm::quat> poses;
        for (Component* p : spinning) poses.push_back(p->transform().Rotation());
        return poses;
    }
    void ExpectTicking(bool ticking, const char* when) const {
        for (Component* p : spinning) EXPECT_EQ(p->IsTicking(), ticking) << p->gameObject().name << " " << when;
        EXPECT_FALSE(floorCoin->IsTicking()) << "a floor coin never turns " << when;
    }

    test::RaceCatalogue catalogue;
    std::vector<Component*> spinning;
    Coin* floorCoin = nullptr;
};

TEST_F(SectionPickupsTest, ASpinningPickUpRestsWhileItsSectionIsHiddenIsStillTakenAndTurnsAgainWhenShown) {
    Draw(true);
    Frame(3);
    ExpectTicking(true, "in view");
    const std::vector<glm::quat> seen = Poses();

    // Switched off after the frame that drew them: they take the turn owed to it, then rest where they stopped.
    ShowSection(false);
    Frame();
    const std::vector<glm::quat> last = Poses();
    for (std::size_t i = 0; i < last.size(); ++i) EXPECT_NE(last[i], seen[i]) << spinning[i]->gameObject().name;
    Draw(false);
    Frame(5);
    ExpectTicking(false, "while its section is hidden");
    EXPECT_EQ(Poses(), last);

    // Shown again: woken, and turning from where they stopped once a camera draws them.
    ShowSection(true);
    ExpectTicking(true, "once its section is shown");
    Frame(2);
    EXPECT_EQ(Poses(), last) << "not drawn yet";
    Draw(true);
    Frame();
    const std::vector<glm::quat> again = Poses();
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_NE(again[i], last[i]) << spinning[i]->gameObject().name;

    // Resting in a hidden section, each is still taken by the rival that drives into it.
    ShowSection(false);
    Draw(false);
    Frame(2);
    ExpectTicking(false, "hidden again");
    std::vector<Ref<GameObject>> objects;
    for (Component* p : spinning) {
        objects.emplace_back(p->gameObject());
        p->transform().SetPosition(CarOf(2).transform().Position() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    Frame();
    for (const Ref<GameObject>& object : objects) EXPECT_EQ(object.Get(), nullptr) << "not taken";
}

TEST_F(TrackObjectsTest, APuddleSlowsCarsTowardTheirFloorAndSpinsOnlyFastMovingOnes) {
    Car& car = Local();
    Puddle& puddle = Make<Puddle>("Puddle");
    puddle.spin = true;
    puddle.audioClip = AudioClip::Create("Splash", std::vector<float>(4410, 0.1f));
    car.engine->SetSpeedUnits(95.0f);  // below the spin threshold of a car of full grip
    puddle.OnTriggerEnter(ColliderOf(car));
    puddle.OnTriggerEnter(ColliderOf(car));
    EXPECT_EQ(puddle.CarsOnPuddle().size(), 1u);
    EXPECT_FALSE(In(car, CarStateType::Spin));
    AudioSource& splash = *car.carAudio->audioSourcePuddle;
    EXPECT_EQ(splash.clip, puddle.audioClip) << "the car sounds the puddle while on it";
    EXPECT_TRUE(splash.IsPlaying());
    float before = car.engine->speedUnits();
    puddle.Update();
    EXPECT_LT(car.engine->speedUnits(), before);
    puddle.OnTriggerExit(ColliderOf(car));
    EXPECT_TRUE(puddle.CarsOnPuddle().empty());
    EXPECT_FALSE(splash.IsPlaying());

    Car& rival = CarOf(2);
    rival.engine->SetSpeedUnits(120.0f);
    puddle.OnTriggerEnter(ColliderOf(rival));
    EXPECT_TRUE(In(rival, CarStateType::Spin));
    EXPECT_NEAR(rival.engine->speedUnits(), 72.0f, 1e-3f);
}

TEST_F(TrackObjectsTest, TheFinishTellsTheLocalPlayersSideAndCameraAndEveryCarCrosses) {
    GameObject& go = GameObject::Create("Finish", nullptr, false);
    RoadColliderFinish& finish = go.AddComponent<RoadColliderFinish>();
    auto camera = [&](const char* name) {
        GameObject& c = GameObject::Create(name, &go.transform());
        Camera& cam = c.AddComponent<Camera>();
        cam.SetEnabled(false);
        return &cam;
    };
    Camera* tightLeft = camera("TightLeft");
    Camera* tightRight = camera("TightRight");
    finish.cameraTightVictoryLeft = tightLeft;
    finish.cameraTightVictoryRight = tightRight;
    go.SetActive(true);
    // No random cameras: the side's tight one serves.
    EXPECT_EQ(finish.ChooseCamera(true, false), tightLeft);
    finish.cameraTightVictoryRight.Reset();
    EXPECT_EQ(finish.ChooseCamera(false, true), Camera::Main());

    bool raised = false;
    bool onLeft = false;
    Camera* chosen = nullptr;
    EventManager::Subscribe(&EventManager::onRoadColliderFinishEnter, go, [&](bool left, int, Camera* c) {
        raised = true;
        onLeft = left;
        chosen = c;
    });
    // The opponent crosses without telling anyone; the player on the left of the road is seen from the left.
    finish.OnTriggerEnter(ColliderOf(CarOf(2)));
    EXPECT_FALSE(raised);
    EXPECT_TRUE(CarOf(2).IsFinishLineCrossed());
    RoadChunk* chunk = Local().lastRoadChunkVisited();
    ASSERT_NE(chunk, nullptr);
    glm::vec3 right = chunk->GetPerpendicularWorldPositionAtWorldPoint(Local().physicsPosition(), 0.8f);
    Local().Move(right);
    finish.OnTriggerEnter(ColliderOf(Local()));
    EXPECT_TRUE(raised);
    EXPECT_TRUE(onLeft) << "more than half across the road reads as the left camera side";
    EXPECT_EQ(chosen, tightLeft);
    EXPECT_TRUE(Local().IsFinishLineCrossed());
}

TEST_F(TrackObjectsTest, AGuardrailTurnsACarThatDrivesIntoIt) {
    Car& car = Local();
    RoadChunk* chunk = car.lastRoadChunkVisited();
    ASSERT_NE(chunk, nullptr);
    car.Move(chunk->GetPerpendicularWorldPositionAtWorldPoint(car.physicsPosition(), 0.95f));
    car.transform().SetRotation(EulerToQuat({0, 20, 0}));
    car.engine->SetSpeedUnits(60.0f);
    Frame();
    float before = car.engine->speedUnits();
    RoadColliderGuardrail& rail = Make<RoadColliderGuardrail>("Rail");
    rail.OnCollisionEnter(Touch(car));
    rail.OnCollisionStay(Touch(car));
    EXPECT_LT(car.engine->speedUnits(), before);
    EXPECT_LT(car.carDamage->damage(), 1.0f);
}

// The player's car driven into a money crate and a barrel standing on its way breaks the one, pays for it, and knocks
// the other over: the props tell a car by its body's layer.
TEST_F(TrackObjectsTest, ACarDrivenIntoAMoneyCrateAndABarrelBreaksTheOneAndKnocksTheOther) {
    Car& car = Local();
    auto ahead = [&](float units) { return car.physicsPosition() + car.transform().Forward() * units; };

    GameObject& crate = GameObject::Create("MoneyCrate");
    crate.transform().SetPositionAndRotation(ahead(12.0f), car.transform().Rotation());
    crate.AddComponent<Rigidbody>().SetKinematic(true);
    GameObject& intact = GameObject::Create("Intact", &crate.transform());
    BoxCollider& box = intact.AddComponent<BoxCollider>();
    box.SetSize({2.0f, 2.0f, 2.0f});
    box.SetCenter({0.0f, 1.0f, 0.0f});
    GameObject& broken = GameObject::Create("Broken", &crate.transform(), false);
    RoadColliderDestructible& destructible = crate.AddComponent<RoadColliderDestructible>();
    destructible.idleTransform = intact.transform();
    destructible.destructionTransform = broken.transform();
    destructible.isMoneyBox = true;

    GameObject& barrel = GameObject::Create("Barrel");
    barrel.transform().SetPositionAndRotation(ahead(30.0f), car.transform().Rotation());
    BoxCollider& drum = barrel.AddComponent<BoxCollider>();
    drum.SetSize({1.2f, 1.32f, 1.2f});
    drum.SetCenter({0.0f, 0.66f, 0.0f});
    Rigidbody& drumBody = barrel.AddComponent<Rigidbody>();
    drumBody.SetKinematic(true);
    barrel.AddComponent<RoadColliderDynamic>();

    car.engine->SetSpeedUnits(40.0f);
    for (int i = 0; i < 100 && (!broken.ActiveSelf() || drumBody.IsKinematic()); ++i) Frame();
    EXPECT_TRUE(broken.ActiveSelf());
    EXPECT_FALSE(intact.ActiveSelf());
    EXPECT_EQ(Tricks(Trick::TrickType::MoneyBox), 1);
    EXPECT_FALSE(drumBody.IsKinematic()) << "a knocked barrel falls free";
}

}  // namespace
}  // namespace sv
