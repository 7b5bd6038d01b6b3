/*
 * CarShadow is driven here on real car models, and what it writes is compared with positions and
 * alphas worked out in the tests. The usual path is to build a car, run two frames so that its
 * shadow is initialised, change a transform or the sun, call the update methods by hand and read
 * the meshes back. A new sun angle has to go through UpdateLightDirection before
 * UpdateBodyShadowMesh can show it. Pose and content versions tell whether an update wrote
 * anything, which equal values alone could not show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "CarShotsSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "race/car/CarWheel.h"
#include "race/car/CarWheelSystem.h"
#include "visuals/CarModel.h"
#include "visuals/CarShadow.h"
#include "visuals/CarVisualLibrary.h"

namespace sv::test {
namespace {

// PhotoStudio supplies the directional light that the body shadow tests turn, and the scene the
// cars are built in.
class CarShadowTest : public PhotoStudio {
protected:
    CarShadow& Car(const char* model) {
        CarVisualLibrary& library = CarVisualLibrary::Shipped();
        const CarShape* shape = library.FindModel(model);
        EXPECT_TRUE(shape);
        GameObject& car = *BuildCarModelObject(shape->skins.front().ident, nullptr, true, &library);
        // The shadow is looked up and expected to be initialised only after these two frames; the
        // tests rely on that before they call its updates.
        engine.Frame(Engine::kDefaultFixedStep);
        engine.Frame(Engine::kDefaultFixedStep);
        CarShadow* shadow = car.GetComponentInChildren<CarShadow>();
        EXPECT_TRUE(shadow && shadow->IsInitialized());
        return *shadow;
    }
    // Turns each light in the scene but doesn't tell the shadow: callers follow it with
    // UpdateLightDirection(true). The x angle is the pitch, so 90 points straight down.
    void Sun(glm::vec3 euler) {
        for (Light* l : Light::All()) l->transform().SetRotation(EulerToQuat(euler));
    }
};

/// The alpha of each vertex of wheel `index`'s quad (RR, FL, FR, RL) in the wheels' one mesh.
std::vector<float> WheelAlphas(const CarShadow& shadow, int index) {
    std::vector<float> alphas;
    const Mesh* mesh = shadow.WheelShadowsMesh();
    if (!mesh) return alphas;
    // Assumes that all four quads are in the mesh with equal vertex counts: 16 colours give 4 for
    // each quad, and wheel 1 reads entries 4 to 7. With a wheel hidden the division would no
    // longer match the quads.
    const std::size_t perQuad = mesh->Colors().size() / 4;
    for (std::size_t v = 0; v < perQuad; ++v) alphas.push_back(mesh->Colors()[std::size_t(index) * perQuad + v].w);
    return alphas;
}

TEST_F(CarShadowTest, WheelShadowsFadeAsTheCarLeavesTheGroundOrTurnsOver) {
    CarShadow& shadow = Car("hatchback");
    CarModel& model = *shadow.carModel.Get();
    struct Case {
        float lift;
        float alpha;
    };
    // The cases fit a straight fade of 1 - lift / 1.5, held at zero: 0.75 gives 0.5, 1.5 gives 0,
    // and 3 must not go negative. The opacity reported for a wheel and the alphas in its vertices
    // are checked separately, as either could lag behind.
    for (Case c : {Case{0.0f, 1.0f}, Case{0.75f, 0.5f}, Case{1.5f, 0.0f}, Case{3.0f, 0.0f}}) {
        model.transform().SetPosition({0.0f, c.lift, 0.0f});
        shadow.UpdateShadows();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(shadow.WheelOpacity(i), c.alpha, 1e-4f) << c.lift;
            for (float a : WheelAlphas(shadow, i)) EXPECT_NEAR(a, c.alpha, 1e-4f) << c.lift << ", wheel " << i;
        }
        // The shadow itself stays on the ground.
        EXPECT_NEAR(shadow.transform().Position().y, CarShadow::kGroundHeight, 1e-4f);
    }
    // Back on the ground first, so that the zero alpha below can come only from the roll.
    model.transform().SetPosition(glm::vec3(0.0f));
    model.transform().SetRotation(EulerToQuat({0.0f, 0.0f, 90.0f}));  // on its side
    shadow.UpdateShadows();
    // WheelAlphas returns an empty list when there is no mesh, and the loop below would then pass
    // without checking anything.
    ASSERT_EQ(WheelAlphas(shadow, 1).size(), 4u);
    for (float a : WheelAlphas(shadow, 1)) EXPECT_NEAR(a, 0.0f, 1e-4f);
}

TEST_F(CarShadowTest, TheWheelPatchesDrawAsOneMeshWhereTheirQuadsLieRewrittenOnlyWhenTheyChange) {
    CarShadow& shadow = Car("hatchback");
    CarModel& model = *shadow.carModel.Get();
    MeshRenderer* drawn = shadow.WheelShadowsRenderer();
    ASSERT_TRUE(drawn && shadow.WheelShadowsMesh());
    EXPECT_TRUE(drawn->IsEnabled());
    // The order must match that of the quads in the merged mesh, since wheel i is looked up at
    // vertices i * 4 to i * 4 + 3.
    const std::array<MeshRenderer*, 4> wheels{
        shadow.rearRightWheelShadowMeshRenderer.Get(), shadow.frontLeftWheelShadowMeshRenderer.Get(),
        shadow.frontRightWheelShadowMeshRenderer.Get(), shadow.rearLeftWheelShadowMeshRenderer.Get()};
    for (MeshRenderer* wheel : wheels) {
        ASSERT_TRUE(wheel);
        EXPECT_FALSE(wheel->IsEnabled());  // placed and steered, but drawn by the one mesh
        EXPECT_EQ(wheel->sharedMaterials[0], drawn->sharedMaterials[0]);
    }
    // Each wheel's quad lies where its own renderer would have drawn it, steered ones included.
    shadow.frontLeftWheelShadowMeshRenderer->transform().SetLocalRotation(EulerToQuat({0.0f, 20.0f, 0.0f}));
    shadow.UpdateShadows();
    // Both sides are taken to world space because the merged mesh and each quad are stored in
    // different local frames. Vertex 1 of wheel 2, for instance, is entry 9 of the merged mesh.
    auto expectQuadsInPlace = [&](const char* when) {
        const Mesh& mesh = *shadow.WheelShadowsMesh();
        ASSERT_EQ(mesh.VertexCount(), 16) << when;
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            const Mesh& quad = *wheels[i]->GetComponent<MeshFilter>()->sharedMesh;
            for (std::size_t v = 0; v < 4; ++v) {
                const glm::vec3 expected = wheels[i]->transform().TransformPoint(quad.Vertices()[v]);
                const glm::vec3 got = drawn->transform().TransformPoint(mesh.Vertices()[i * 4 + v]);
                EXPECT_LT(glm::distance(got, expected), 1e-4f) << when << ", wheel " << i << ", vertex " << v;
                EXPECT_EQ(mesh.UV()[i * 4 + v], quad.UV()[v]) << when;
            }
        }
    };
    expectQuadsInPlace("steered");
    // Taken after the steered update, so any later difference comes from a rewrite made since
    // then.
    const std::uint64_t written = shadow.WheelShadowsMesh()->ContentVersion();
    // On the ground frame after frame: the mesh stays as the draw last took it.
    shadow.UpdateShadows();
    EXPECT_EQ(shadow.WheelShadowsMesh()->ContentVersion(), written);
    // Lifted, the fade changes; turned straight again, the quad follows.
    model.transform().SetPosition({0.0f, 0.75f, 0.0f});
    shadow.UpdateShadows();
    EXPECT_NE(shadow.WheelShadowsMesh()->ContentVersion(), written);
    for (float a : WheelAlphas(shadow, 1)) EXPECT_NEAR(a, 0.5f, 1e-4f);
    shadow.frontLeftWheelShadowMeshRenderer->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    shadow.UpdateShadows();
    expectQuadsInPlace("straight");
    // The fade is the vertices' alone: the block tints black at full strength. A colour set there by anyone else
    // is put right at the next update, and the other values in the block are kept.
    ColourTheBlockFromOutside(*drawn);
    shadow.UpdateShadows();
    ExpectTheTintPutRight(*drawn, {0.0f, 0.0f, 0.0f, 1.0f});
}

/// Each shown wheel quad, in order, lies in the wheels' one mesh where its own renderer would have drawn it.
void ExpectQuadsInPlace(const CarShadow& shadow, const std::vector<MeshRenderer*>& shown, const char* when) {
    // A running index is used instead of i * 4, because a hidden wheel leaves no gap: without the
    // front left, the front right's vertices start at 4, not 8.
    const Mesh& mesh = *shadow.WheelShadowsMesh();
    const Transform& drawn = shadow.WheelShadowsRenderer()->transform();
    std::size_t at = 0;
    for (MeshRenderer* wheel : shown) {
        const Mesh& quad = *wheel->GetComponent<MeshFilter>()->sharedMesh;
        for (std::size_t v = 0; v < quad.Vertices().size(); ++v, ++at) {
            // Guards the reads below. A failed ASSERT leaves this helper only; the calling test
            // goes on.
            ASSERT_LT(at, mesh.Vertices().size()) << when;
            const glm::vec3 expected = wheel->transform().TransformPoint(quad.Vertices()[v]);
            EXPECT_LT(glm::distance(drawn.TransformPoint(mesh.Vertices()[at]), expected), 1e-4f)
                << when << ", vertex " << at;
            EXPECT_EQ(mesh.UV()[at], quad.UV()[v]) << when << ", vertex " << at;
        }
    }
    // Catches vertices left over from a wheel that is no longer shown, which the loop above would
    // never visit.
    EXPECT_EQ(std::size_t(mesh.VertexCount()), at) << when;
}

// Three kinds of change are made in turn, each of which could be missed by a shadow that watches
// only the others: another mesh object, new data in the same mesh object, and a patch taken out.
TEST_F(CarShadowTest, TheWheelPatchesTakeAQuadsNewMeshItsNewContentAndAHiddenWheel) {
    CarShadow& shadow = Car("hatchback");
    std::vector<MeshRenderer*> wheels{
        shadow.rearRightWheelShadowMeshRenderer.Get(), shadow.frontLeftWheelShadowMeshRenderer.Get(),
        shadow.frontRightWheelShadowMeshRenderer.Get(), shadow.rearLeftWheelShadowMeshRenderer.Get()};
    shadow.UpdateShadows();
    ExpectQuadsInPlace(shadow, wheels, "as built");
    MeshFilter& rearRight = *wheels[0]->GetComponent<MeshFilter>();
    rearRight.sharedMesh = CarShadow::CreateSimpleQuad(2.0f, 3.0f);
    shadow.UpdateShadows();
    ExpectQuadsInPlace(shadow, wheels, "a new quad");
    // The same mesh with new corners and patch coordinates.
    std::vector<glm::vec3> corners = rearRight.sharedMesh->Vertices();
    for (glm::vec3& c : corners) c *= 0.5f;
    // The filter still holds the same mesh pointer, so comparing pointers would not reveal this
    // change. The corners of the 2 by 3 quad now span 1 by 1.5.
    rearRight.sharedMesh->SetVertices(corners);
    rearRight.sharedMesh->SetUV(std::vector<glm::vec2>{{0.25f, 0}, {1, 0}, {0, 1}, {1, 0.75f}});
    shadow.UpdateShadows();
    ExpectQuadsInPlace(shadow, wheels, "new corners");
    // The patch's object is switched off, not its renderer: the patch renderers are disabled even
    // while their quads are shown, so that flag can't mark a hidden wheel. Three quads, 12
    // vertices, should remain.
    wheels[1]->gameObject().SetActive(false);
    shadow.UpdateShadows();
    ExpectQuadsInPlace(shadow, {wheels[0], wheels[2], wheels[3]}, "the front left hidden");
}

TEST_F(CarShadowTest, AtRestTheShadowIsNotWrittenAgainAndItFollowsTheCarAsItMovesTurnsTiltsAndSteers) {
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    const CarShape* shape = library.FindModel("coupe");
    ASSERT_TRUE(shape);
    GameObject& car = GameObject::Create("Car");
    // The wheel system sits on the object that the model is then parented to, so this car has real
    // wheels whose steering the patches can follow.
    CarWheelSystem& wheels = car.AddComponent<CarWheelSystem>();
    BuildCarModelObject(shape->skins.front().ident, &car.transform(), true, &library);
    engine.Frame(Engine::kDefaultFixedStep);
    engine.Frame(Engine::kDefaultFixedStep);
    CarShadow* found = car.GetComponentInChildren<CarShadow>();
    ASSERT_TRUE(found && found->IsInitialized() && wheels.IsInitialized());
    CarShadow& shadow = *found;
    const Transform& steered = shadow.frontLeftWheelShadowMeshRenderer->transform();
    Transform& under = *shadow.transform().Parent();

    shadow.UpdateShadows();
    // Kept in the parent's frame, so that each case below can carry the same point along with the
    // car and get the place where the shadow should be.
    const glm::vec3 atRest = under.InverseTransformPoint(shadow.transform().Position());
    // In order: the pose of the shadow, the pose of the front left patch and the content of the
    // merged mesh. Later checks pick entries by index, so the order matters.
    auto versions = [&] {
        return std::array<std::uint64_t, 3>{shadow.transform().PoseVersion(), steered.PoseVersion(),
                                            shadow.WheelShadowsMesh()->ContentVersion()};
    };
    const auto rest = versions();
    shadow.UpdateShadows();
    EXPECT_EQ(versions(), rest) << "nothing moved: the shadow and its patches stay as they were written";

    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 euler;
    };
    // Poses are absolute and each builds on the one before: first a move, then a yaw of 35
    // degrees, then a pitch with a lift of 0.5.
    for (Case c : {Case{"moved", {4.0f, 0.0f, -7.0f}, {0.0f, 0.0f, 0.0f}},
                   Case{"turned", {4.0f, 0.0f, -7.0f}, {0.0f, 35.0f, 0.0f}},
                   Case{"tilted on a slope", {4.0f, 0.5f, -7.0f}, {-12.0f, 35.0f, 0.0f}}}) {
        car.transform().SetPositionAndRotation(c.position, EulerToQuat(c.euler));
        shadow.UpdateShadows();
        EXPECT_NE(shadow.transform().PoseVersion(), rest[0]) << c.what;
        // Where the car carries its point on the ground, give or take the lift of that point off the ground
        // (kGroundHeight), which a tilt leans.
        const glm::vec3 expected = under.TransformPoint(atRest);
        // A pitch of 12 degrees leans the point by about 0.21 of kGroundHeight, which is well
        // inside the tolerance.
        const glm::vec3 got = shadow.transform().Position();
        EXPECT_NEAR(got.x, expected.x, CarShadow::kGroundHeight) << c.what;
        EXPECT_NEAR(got.z, expected.z, CarShadow::kGroundHeight) << c.what;
        // The height is checked against the world, not the car: even with the car lifted by 0.5
        // the shadow keeps its own height, and it takes over only the yaw.
        EXPECT_NEAR(got.y, CarShadow::kGroundHeight, 1e-4f) << c.what;
        EXPECT_NEAR(shadow.transform().Up().y, 1.0f, 1e-4f) << c.what << ": the shadow lies flat";
        EXPECT_NEAR(QuatToEuler(shadow.transform().Rotation()).y, c.euler.y, 1e-2f) << c.what;
        // The counters are read again in the new pose, as resting must cost no writes there
        // either, tilted or not.
        const auto placed = versions();
        shadow.UpdateShadows();
        EXPECT_EQ(versions(), placed) << c.what << ", then at rest";
    }

    wheels.SetSteerDegrees(20.0f);
    shadow.UpdateShadows();
    // The expected yaw is read from the wheel instead of being written as 20, because left wheels
    // are turned half round and their angle includes that turn.
    const float wheelYaw = QuatToEuler(wheels.frontLeftWheel->transform().LocalRotation()).y;
    EXPECT_NEAR(QuatToEuler(steered.LocalRotation()).y, wheelYaw, 1e-2f);
    ExpectQuadsInPlace(shadow,
                       {shadow.rearRightWheelShadowMeshRenderer.Get(), shadow.frontLeftWheelShadowMeshRenderer.Get(),
                        shadow.frontRightWheelShadowMeshRenderer.Get(), shadow.rearLeftWheelShadowMeshRenderer.Get()},
                       "steered");
    const auto held = versions();
    shadow.UpdateShadows();
    EXPECT_EQ(versions(), held) << "the steer held: the patches are not written again";
    wheels.SetSteerDegrees(0.0f);
    shadow.UpdateShadows();
    EXPECT_NEAR(QuatToEuler(steered.LocalRotation()).y,
                QuatToEuler(wheels.frontLeftWheel->transform().LocalRotation()).y, 1e-2f);
    // Entry 1 is the front left patch's pose. Here it must change, while above, with the steer
    // held, it had to stay.
    EXPECT_NE(versions()[1], held[1]) << "straight again";
}

TEST_F(CarShadowTest, TheWheelPatchesMeshIsSeenWhereTheQuadsWereAsTheGarageSetsTheCarsLayerFirst) {
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    const CarShape* shape = library.FindModel("hatchback");
    ASSERT_TRUE(shape);
    GameObject& car = *BuildCarModelObject(shape->skins.front().ident, nullptr, true, &library);
    constexpr int kShownLayer = 17;
    // Set before the first frame, so a patches' renderer that comes into being during the frames
    // below must take the car's layer itself. Otherwise a camera that draws only this layer would
    // lose the wheel shadows.
    car.SetLayerRecursively(kShownLayer);
    engine.Frame(Engine::kDefaultFixedStep);
    engine.Frame(Engine::kDefaultFixedStep);
    CarShadow* shadow = car.GetComponentInChildren<CarShadow>();
    ASSERT_TRUE(shadow && shadow->WheelShadowsRenderer());
    EXPECT_EQ(shadow->WheelShadowsRenderer()->gameObject().Layer(), kShownLayer);
}

TEST_F(CarShadowTest, TheBodyShadowStretchesAwayFromTheSun) {
    CarShadow& shadow = Car("coupe");
    ASSERT_FALSE(shadow.IsNeonActive());
    ASSERT_TRUE(shadow.ShadowUnder());  // a sun and no neon: the dark patch right under the body
    // A known height makes the length of the stretch a plain number to check against.
    shadow.bodyShadowHeight = 2.0f;
    Sun({90.0f, 0.0f, 0.0f});  // straight down: nothing to stretch
    shadow.UpdateLightDirection(true);
    shadow.UpdateBodyShadowMesh();
    const auto& v = shadow.BodyShadowMesh()->Vertices();
    ASSERT_EQ(v.size(), 7u);
    // The mesh has four corners, 0 to 3, and three stretched points, 4 to 6. With the sun overhead
    // a stretched point falls back onto its corner.
    EXPECT_NEAR(glm::distance(v[5], v[0]), 0.0f, 1e-3f);
    // 45 degrees toward +x and +z (seen from above): case 2, P5 from P3, stretched by the height.
    Sun({45.0f, 45.0f, 0.0f});
    shadow.UpdateLightDirection(true);
    shadow.UpdateBodyShadowMesh();
    const auto& w = shadow.BodyShadowMesh()->Vertices();
    const auto& colors = shadow.BodyShadowMesh()->Colors();
    // The whole distance equals the height set above. The sun heads equally towards x and z, so
    // each takes about 1.41 of the 2.
    EXPECT_NEAR(glm::distance(w[5], w[3]), 2.0f, 1e-3f);
    EXPECT_GT(w[5].x, w[3].x);
    EXPECT_GT(w[5].z, w[3].z);
    // The far edge keeps a quarter of its corner's alpha, so a corner at 0.8 would fade to 0.2.
    EXPECT_NEAR(colors[5].w, colors[3].w * 0.25f, 1e-4f);
    EXPECT_EQ(shadow.BodyShadowMesh()->UV()[6], glm::vec2(0.0f, 1.0f));
}

TEST_F(CarShadowTest, TheBodyShadowMeshIsRewrittenOnlyWhenItChangesAndFollowsATurnAndALift) {
    CarShadow& shadow = Car("coupe");
    ASSERT_FALSE(shadow.IsNeonActive());
    Transform& car = *shadow.transform().Parent();
    Sun({45.0f, 45.0f, 0.0f});
    shadow.UpdateLightDirection(true);
    // UpdateShadows comes first because it places the shadow and works out the wheels' fade, and
    // the body mesh depends on both.
    auto update = [&] {
        shadow.UpdateShadows();
        shadow.UpdateBodyShadowMesh();
        return shadow.BodyShadowMesh()->ContentVersion();
    };
    // Each stretched point lies one stretch away from a corner, along the sun's heading in the shadow's own frame.
    auto expectStretchedAlongTheSun = [&](const char* when) {
        // The light direction is in world space while the vertices are in the shadow's frame, so
        // it is turned back by the shadow's rotation. Height is then dropped to leave the heading.
        // This needs a slanting sun: one straight overhead leaves a zero vector that can't be
        // normalised.
        glm::vec3 l = glm::inverse(shadow.transform().Rotation()) * shadow.LightDirection();
        glm::vec3 along = glm::normalize(glm::vec3(l.x, 0.0f, l.z)) * shadow.bodyShadowHeight;
        const auto& v = shadow.BodyShadowMesh()->Vertices();
        for (std::size_t k = 4; k < 7; ++k) {
            float nearest = 1e9f;
            // Which corner a point is stretched from depends on where the sun stands, so the
            // offset is tried from all four and the best match counts.
            for (std::size_t c = 0; c < 4; ++c) nearest = std::min(nearest, glm::distance(v[k] - v[c], along));
            EXPECT_LT(nearest, 1e-3f) << when << ", point " << k;
        }
    };
    const std::uint64_t written = update();
    expectStretchedAlongTheSun("at rest");
    const std::vector<glm::vec3> before = shadow.BodyShadowMesh()->Vertices();
    EXPECT_EQ(update(), written);  // nothing moved: the mesh is left as the draw last took it
    // A quarter turn: the sun now falls across the car from another side.
    car.SetRotation(EulerToQuat({0.0f, 90.0f, 0.0f}));
    const std::uint64_t turned = update();
    EXPECT_NE(turned, written);
    // A new version proves only that something was written; this proves that the shape changed
    // too.
    EXPECT_NE(shadow.BodyShadowMesh()->Vertices(), before);
    expectStretchedAlongTheSun("turned");
    EXPECT_EQ(update(), turned);
    // Lifted, the corners fade with the wheels' height.
    const float grounded = shadow.BodyShadowMesh()->Colors()[0].w;
    shadow.carModel->transform().SetPosition({0.0f, 0.75f, 0.0f});
    EXPECT_NE(update(), turned);
    EXPECT_NEAR(shadow.BodyShadowMesh()->Colors()[0].w, grounded * 0.5f, 1e-4f);
}

TEST_F(CarShadowTest, AModelWithNeonGlowsInTheGarageAndItsCopyIsItsOwn) {
    CarShadow& first = Car("electric");
    CarShadow& second = Car("electric");
    EXPECT_TRUE(first.IsNeonActive());
    // The studio's sun stands at a slant, yet the direction is straight down: with neon on, the
    // glow takes the place of the sun's shadow.
    EXPECT_EQ(first.LightDirection(), glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_FALSE(first.ShadowUnder());
    auto material = [](CarShadow& s) {
        return s.bodyShadowMeshFilter->GetComponent<MeshRenderer>()->sharedMaterials[0].get();
    };
    // Pointers are compared, not contents. Two cars of one model must each hold a material of
    // their own, distinct from the neonMaterial they start from, or a change to one car's glow
    // would show on the other.
    EXPECT_NE(material(first), material(second));
    EXPECT_NE(material(first), first.neonMaterial.get());
}

}  // namespace
}  // namespace sv::test
