/*
 * Checks rays and box overlaps against boxes, spheres and meshes, including layer masks, the
 * trigger rule and the details of a hit. No test here calls Step: colliders are created, moved,
 * scaled or given a new mesh and queried at once, so a query has to see the current state of the
 * scene by itself. The tests place their objects so that the expected distances and neighbours can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"

namespace sv::test {
namespace {

class QueriesTest : public PhysicsTest {};

// These are layer numbers, not masks: an object takes the number, a query takes 1u shifted left by
// it.
constexpr int kNear = 8;
constexpr int kFar = 9;
constexpr int kRoadSurface = 10;

TEST_F(QueriesTest, RaysFollowTheLayerMaskAndTriggerRule) {
    // Along z the boxes span 4.5 to 5.5, 6.5 to 7.5 (the trigger) and 9.5 to 10.5, which gives the
    // distances expected below for a ray from the origin.
    GameObject& nearBox = Box("Near", {0, 0, 5}, {1, 1, 1}, kNear);
    GameObject& gate = Box("Gate", {0, 0, 7}, {1, 1, 1}, kFar, true);
    GameObject& farBox = Box("Far", {0, 0, 10}, {1, 1, 1}, kFar);
    const glm::vec3 origin(0.0f);
    const glm::vec3 forward(0, 0, 1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, forward, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider.Get(), nearBox.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // A box has no triangles to name, so the index is -1.
    EXPECT_EQ(hit.triangleIndex, -1);

    ASSERT_TRUE(Physics::Raycast(origin, forward, 100.0f, 1u << kFar, hit, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.Get(), farBox.GetComponent<Collider>()) << "the masked box and the trigger are passed";
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(origin, forward, 9.0f, 1u << kFar, hit, QueryTriggerInteraction::Ignore))
        << "beyond the distance";
    // The miss must also clear the hit, which still held the far box from the query before.
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(Physics::Raycast(origin, forward, 100.0f, 1u << 3, hit));

    auto all = Physics::RaycastAll(origin, forward, 100.0f, Physics::kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name, "Near");
    EXPECT_EQ(all[1].collider.Get(), gate.GetComponent<Collider>());
    EXPECT_EQ(all[2].collider->gameObject().name, "Far");
    // RaycastAll returns its hits from near to far, and the indices used above depend on that
    // order.
    EXPECT_LT(all[0].distance, all[1].distance);
    EXPECT_LT(all[1].distance, all[2].distance);
    EXPECT_EQ(Physics::RaycastAll(origin, forward, 100.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore).size(),
              2u);

    // A ray that starts inside a box does not hit that box.
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 5}, forward, 100.0f, 1u << kNear | 1u << kFar, hit, QueryTriggerInteraction::Ignore));
    // The near box is in the mask as well, so it is passed only because the ray starts at its
    // centre. The gate shares the far box's layer and is left out as a trigger.
    EXPECT_EQ(hit.collider->gameObject().name, "Far");
}

TEST_F(QueriesTest, RaysHitMeshesBuiltAtRunTime) {
    // A road over the terrain, both on the road-surface layer, as the car's downward road test sees them.
    GameObject& road = GameObject::Create("Road");
    road.SetLayer(kRoadSurface);
    road.transform().SetPosition({100, 2, 0});
    auto& roadMesh = road.AddComponent<MeshCollider>();
    roadMesh.SetMesh(Ground(10.0f));
    GameObject& terrain = GameObject::Create("Terrain");
    terrain.SetLayer(kRoadSurface);
    terrain.transform().SetPosition({100, 0, 0});
    terrain.AddComponent<MeshCollider>().SetMesh(Ground(50.0f));
    // The box spans y = 2.5 to 3.5 right above the spot tested, so the ray down would meet it
    // first if the mask did not exclude it.
    Box("Car", {103, 3, 3}, {3, 1, 6});  // Not on the layer: the ray passes it.

    const glm::vec3 down(0, -1, 0);
    auto hits = Physics::RaycastAll({103, 1000, 1}, down, 2000.0f, 1u << kRoadSurface);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider.Get(), &roadMesh);
    EXPECT_NEAR(hits[0].distance, 998.0f, 1e-2f);
    EXPECT_NEAR(hits[0].point.y, 2.0f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-5f);
    // Ground splits its square along the diagonal x = z: triangle 0 holds the corner with low x
    // and high z, triangle 1 the opposite one. The ray at x = 103 is at local x = 3 because the
    // road stands at 100.
    EXPECT_EQ(hits[0].triangleIndex, 1) << "local (3, 1) lies on the x > z side of the diagonal";
    EXPECT_EQ(hits[1].collider->gameObject().name, "Terrain");
    EXPECT_NEAR(hits[1].distance, 1000.0f, 1e-2f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({97, 1000, 5}, down, 2000.0f, 1u << kRoadSurface, hit));
    // Local (-3, 5) has x below z and so falls into the other triangle.
    EXPECT_EQ(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast({103, -5, 1}, {0, 1, 0}, 2000.0f, 1u << kRoadSurface, hit))
        << "meshes are hit on their front faces only";

    // The mesh and the object's pose may change at run time.
    roadMesh.SetMesh(Ground(10.0f, 5.0f));
    ASSERT_TRUE(Physics::Raycast({103, 1000, 1}, down, 2000.0f, 1u << kRoadSurface, hit));
    // The new mesh lies at a local height of 5 and the road stands at y = 2, which makes 7.
    EXPECT_NEAR(hit.point.y, 7.0f, 1e-3f);
    road.transform().SetLocalScale({2, 1, 2});
    road.transform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    // Local x = 8 doubles to 16 units from the centre. The unscaled road ends at 10, so a hit here
    // shows that the scale is applied. The tilt about x moves the point to about y = 6.33, z =
    // 2.5, still above the terrain.
    glm::vec3 across = road.transform().TransformPoint({8, 5, 0});
    ASSERT_TRUE(Physics::Raycast(across + glm::vec3(0, 50, 0), down, 2000.0f, 1u << kRoadSurface, hit));
    EXPECT_EQ(hit.collider.Get(), &roadMesh) << "16 units out, inside the scaled road only";
    EXPECT_NEAR(glm::distance(hit.point, across), 0.0f, 1e-3f);
    glm::vec3 up = road.transform().Up();
    EXPECT_NEAR(glm::dot(hit.normal, up), 1.0f, 1e-4f);
}

TEST_F(QueriesTest, OverlapBoxAtAGivenPose) {
    GameObject& a = Box("A", {0, 0, 0}, {1, 1, 1}, kNear);
    GameObject& b = Box("B", {3, 0, 0}, {1, 1, 1}, kFar);
    GameObject& mover = Box("Mover", {0, 0, 3}, {1, 1, 1});
    mover.AddComponent<Rigidbody>().SetKinematic(true);
    // Centred at x = 1.5 the query box spans 0.3 to 2.7. It reaches A, which ends at 0.5, and the
    // corner of the turned B, at 3 - 0.707 = 2.293.
    const glm::vec3 half(1.2f, 0.1f, 0.1f);
    b.transform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    Bounds around = b.GetComponent<Collider>()->bounds();
    EXPECT_NEAR(around.extents.x, std::sqrt(0.5f), 1e-4f) << "a turned box's world box";
    EXPECT_NEAR(around.extents.y, 0.5f, 1e-4f);
    EXPECT_NEAR(around.center.x, 3.0f, 1e-4f);
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetPosition({0, 5, 0});
    ball.transform().SetLocalScale({2, 1, 1});
    // A sphere stays round under an uneven scale, so the factor 2 on x counts for all three axes.
    EXPECT_EQ(ball.AddComponent<SphereCollider>().bounds().extents, glm::vec3(1.0f)) << "by the largest scale";

    auto found = Physics::OverlapBox({1.5f, 0, 0}, half);
    ASSERT_EQ(found.size(), 2u);
    // Looked up with find, so the test does not depend on the order of the results.
    EXPECT_TRUE(std::find(found.begin(), found.end(), a.GetComponent<Collider>()) != found.end());
    EXPECT_TRUE(std::find(found.begin(), found.end(), b.GetComponent<Collider>()) != found.end());
    EXPECT_EQ(Physics::OverlapBox({1.5f, 0, 0}, half, glm::quat(1, 0, 0, 0), 1u << kFar),
              (std::vector<Collider*>{b.GetComponent<Collider>()}));
    // The quarter turn about y swaps the long side from x to z: the box then spans only 1.4 to 1.6
    // in x. Moved to z = 2 it spans 0.8 to 3.2 in z, clear of A, which ends at 0.5, and into the
    // mover, which begins at 2.5.
    glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(Physics::OverlapBox({1.5f, 0, 0}, half, quarter).empty()) << "turned, it fits between them";
    EXPECT_EQ(Physics::OverlapBox({0, 0, 2.0f}, half, quarter),
              (std::vector<Collider*>{mover.GetComponent<Collider>()}));
}

}  // namespace
}  // namespace sv::test
