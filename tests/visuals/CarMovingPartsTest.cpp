/*
 * These tests check, over the shipped models, the cars whose shape departs from a fixed wing and
 * two axles. Each looks up a CarShape and then either inspects its skin assets or builds a live
 * CarModel and measures transforms. The wing test depends on time, so it starts the rise by hand
 * and steps engine frames to chosen moments. The wheel test steps no frames: it copies the model's
 * measurements into a wheel system and calls that directly.
 */
#include <gtest/gtest.h>

#include "CarShotsSupport.h"
#include "app/audio/AudioSourceLoop.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/Renderer.h"
#include "race/car/CarWheelSystem.h"
#include "visuals/CarModel.h"
#include "visuals/CarSpoiler.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/model/CarShape.h"

namespace sv::test {
namespace {

/// The models with parts that move or that have more than two axles.
class CarMovingPartsTest : public CarLibraryTest {
protected:
    // Throws when the ident is unknown, because gtest's ASSERT macros need a void function and
    // this one must return a reference.
    const CarShape& Shape(std::string_view ident) {
        for (const CarShape& shape : Library()->Models()) {
            if (shape.ident == ident) return shape;
        }
        throw std::runtime_error("no model " + std::string(ident));
    }
    CarModel& MakeModel(const CarShape& shape, Transform* parent = nullptr) {
        auto assets = Library()->SkinAssets(shape.skins.front().ident, kSmallTexture);
        return *BuildCarModelObject(shape, *assets, parent, true).GetComponent<CarModel>();
    }
    // Steps are a sixtieth of a second, so tests turn seconds into a frame count by multiplying by
    // 60.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(1.0 / 60.0);
    }
};

TEST_F(CarMovingPartsTest, TheSupercarsWingRisesFromTheDeckAsItsOwnPartWithItsMotorHumming) {
    const CarShape& shape = Shape("supercar");
    ASSERT_TRUE(shape.wing.deploys);
    auto assets = Library()->SkinAssets(shape.skins.front().ident, kSmallTexture);
    ASSERT_TRUE(assets->wing) << "the deploying wing is a mesh of its own";
    // The fixed parts no longer hold the wing: they end below its raised top.
    ASSERT_TRUE(assets->parts);
    EXPECT_LT(assets->parts->GetBounds().Max().y, assets->wing->GetBounds().Max().y);

    CarModel& model = MakeModel(shape);
    CarSpoiler* spoiler = model.GetComponentInChildren<CarSpoiler>(true);
    ASSERT_NE(spoiler, nullptr);
    // Both are references, so later reads give the live pose, while the folded height below is a
    // copy taken before anything moves.
    Transform& wing = *spoiler->opaqueTransform;
    Transform& raised = *spoiler->ghostTransform;
    EXPECT_EQ(wing.Parent(), model.opaqueBodywork.Get()) << "folded, the wing is drawn with the bodywork";
    const float folded = wing.Position().y;
    EXPECT_NEAR(raised.Position().y - folded, shape.wing.standHeight, 1e-4f);

    // The garage shows it rising each time the car has loaded.
    Frames(1);
    spoiler->OnGarageCarLoadFinish();
    AudioSourceLoop* motor = spoiler->audioSourceLoop.Get();
    ASSERT_NE(motor, nullptr);
    ASSERT_TRUE(motor->audioClipStart && motor->audioClipLoop && motor->audioClipEnd);
    // The cast rounds down, so this stops at the midpoint or less than a frame before it: a delay
    // of 0.5 and a duration of 1 would give 60 frames.
    const int untilHalfway = static_cast<int>((spoiler->delay + spoiler->duration * 0.5f) * 60.0f);
    Frames(untilHalfway);
    EXPECT_TRUE(motor->IsEnabled()) << "the motor hums while the wing moves";
    // A tenth of the travel is left free at both ends, which proves the wing is under way without
    // fixing its speed curve.
    EXPECT_GT(wing.Position().y, folded + 0.1f * shape.wing.standHeight);
    EXPECT_LT(wing.Position().y, raised.Position().y - 0.1f * shape.wing.standHeight);
    // Only about half the rise is left, but a whole duration is stepped, plus two frames for the
    // rounding, so the end is surely reached.
    Frames(static_cast<int>(spoiler->duration * 60.0f) + 2);
    EXPECT_NEAR(wing.Position().y, raised.Position().y, 1e-4f);
    EXPECT_FALSE(motor->IsEnabled());
}

TEST_F(CarMovingPartsTest, FixedWingsStayInTheParts) {
    for (const CarShape& shape : Library()->Models()) {
        if (shape.wing.deploys) continue;
        auto assets = Library()->SkinAssets(shape.skins.front().ident, kSmallTexture);
        EXPECT_FALSE(assets->wing) << shape.ident;
        EXPECT_EQ(MakeModel(shape).GetComponentInChildren<CarSpoiler>(true), nullptr) << shape.ident;
    }
}

TEST_F(CarMovingPartsTest, TheSixWheelerRollsOnThreeAxlesAndSteersWithTheFrontPair) {
    const CarShape& shape = Shape("sixwheeler");
    ASSERT_TRUE(shape.middleAxleZ);
    CarModel& model = MakeModel(shape);
    // Comparing whole vectors also proves that there is exactly one extra axle.
    ASSERT_EQ(model.wheelExtraAxlesZ, std::vector<float>{*shape.middleAxleZ});

    // The wheel system takes the model's geometry as the race car does.
    GameObject& car = GameObject::Create("Car");
    CarWheelSystem& wheels = car.AddComponent<CarWheelSystem>();
    CarWheelSystem::WheelGeometry g;
    g.radius = model.wheelRadius;
    g.width = model.wheelWidth;
    g.xSpacingFront = model.wheelXSpacingFront;
    g.xSpacingRear = model.wheelXSpacingRear;
    g.zSpacing = model.wheelZSpacing;
    g.zOffset = model.wheelZOffset;
    g.extraAxlesZ = model.wheelExtraAxlesZ;
    wheels.InstantiateWheels(g);
    std::vector<CarWheel*> all = wheels.GetAllWheels();
    ASSERT_EQ(all.size(), 6u);
    int middle = 0;
    for (CarWheel* wheel : all) {
        // Wheels are picked by their place along the car, so the test doesn't depend on the order
        // of the list.
        if (std::abs(wheel->transform().LocalPosition().z - *shape.middleAxleZ) > 1e-4f) continue;
        ++middle;
        EXPECT_FALSE(wheel->isFrontWheel);
    }
    EXPECT_EQ(middle, 2);
    wheels.SetSteerDegrees(20.0f);
    wheels.AddSpinRotation(1.0f, false);
    for (CarWheel* wheel : all) {
        // Left wheels are turned half round so that their face looks out.
        glm::vec3 forward = wheel->transform().LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        if (wheel->isLeftWheel) forward = -forward;
        // Yaw runs from +z towards +x, hence x comes first. A left wheel steered by 20 degrees
        // faces 200, and the negation above brings it back to 20.
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        if (wheel->isFrontWheel)
            EXPECT_NEAR(std::abs(yaw), 20.0f, 0.5f);
        else
            EXPECT_NEAR(yaw, 0.0f, 0.5f) << "only the front pair steers";
        EXPECT_NE(wheel->spinDegrees(), 0.0f) << "every wheel rolls";
    }
    // A car of two axles still gets four.
    g.extraAxlesZ.clear();
    // Building again on the same component must replace the six wheels, not add to them, which
    // would give ten.
    wheels.InstantiateWheels(g);
    EXPECT_EQ(wheels.GetAllWheels().size(), 4u);
}

}  // namespace
}  // namespace sv::test
