/*
 * Checks small geometry and maths helpers against values that can be worked out by hand: angles,
 * triangles, lines, curves, ranges, culling masks, shuffling and convex hulls. The tests share no
 * fixture, so each builds its own input. The nearest-point test has no hand-made answers and
 * compares with a dense sample of the triangle instead. That test and the shuffle test seed the
 * random generator first, so a failure repeats with the same numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/CameraExtension.h"
#include "core/IListExtension.h"
#include "core/JarvisMarchAlgorithm.h"
#include "core/MathUtils.h"
#include "core/RangeFloatMinMax.h"
#include "engine/math/Random.h"

namespace sv {
namespace {

TEST(MathUtils, AngleSignedFoldsOnlyTheUpperSide) {
    // The expected values fit a remainder by 360 that keeps its sign, followed by taking 360 off
    // anything above 180. So 540 gives 180 and 190 gives -170, but -190 stays as it is.
    const std::pair<float, float> cases[] = {{540, 180}, {190, -170}, {-190, -190}, {-200, -200},
                                             {720, 0},   {180, 180},  {181, -179},  {-540, -180}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(MathUtils::AngleSigned(in), out) << in;
}

TEST(MathUtils, PointInTriangleCountsEdgesAndEitherWinding) {
    glm::vec2 a(0, 0), b(4, 0), c(0, 4);
    EXPECT_TRUE(MathUtils::PointInTriangle(a, a, b, c));
    EXPECT_TRUE(MathUtils::PointInTriangle({2, 0}, a, b, c));
    EXPECT_TRUE(MathUtils::PointInTriangle({1, 1}, a, c, b));
    EXPECT_FALSE(MathUtils::PointInTriangle({3, 3}, a, b, c));
    Triangle2D t(a, b, c);
    EXPECT_TRUE(t.IsPointInside({1, 1}));
    EXPECT_FALSE(t.IsPointInside({2, 0})) << "edges are outside here";
    EXPECT_TRUE(Triangle2D(a, c, b).IsPointInside({1, 1}));
}

TEST(MathUtils, LineIntersection) {
    // Starts as true so that the parallel lines have to clear it. The returned (0, 0) could also
    // be a real crossing, so the flag is what tells the two apart.
    bool found = true;
    EXPECT_EQ(MathUtils::GetIntersectionPointCoordinates({0, 0}, {1, 0}, {0, 1}, {1, 1}, found), glm::vec2(0));
    EXPECT_FALSE(found);
    glm::vec2 p = MathUtils::GetIntersectionPointCoordinates({0, 0}, {2, 2}, {0, 2}, {2, 0}, found);
    EXPECT_TRUE(found);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
}

TEST(Geometry, BezierClampsAndHitsItsEnds) {
    glm::vec3 s(0), c1(0, 1, 0), c2(1, 1, 0), e(1, 0, 0);
    EXPECT_EQ(Bezier::Interpolate(s, c1, c2, e, -1.0f), s);
    EXPECT_EQ(Bezier::Interpolate(s, c1, c2, e, 2.0f), e);
    // At 0.5 the four weights are 1/8, 3/8, 3/8 and 1/8, so x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8
    // = 0.75.
    glm::vec3 mid = Bezier::Interpolate(s, c1, c2, e, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 0.75f);
}

TEST(Geometry, NearestPointOnTriangleMatchesABruteForceSearch) {
    Triangle tri({0, 0, 0}, {4, 0, 1}, {1, 3, -1});
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        // The box reaches past the triangle on every axis, so points can fall nearest to the face,
        // an edge or a corner.
        glm::vec3 p(Random::Range(-4.0f, 8.0f), Random::Range(-4.0f, 7.0f), Random::Range(-3.0f, 3.0f));
        glm::vec3 q = tri.GetNearestPoint(p);
        float best = 1e30f;
        constexpr int kSteps = 200;
        for (int u = 0; u <= kSteps; ++u) {
            for (int v = 0; u + v <= kSteps; ++v) {
                glm::vec3 s =
                    tri.t0 + (tri.t1 - tri.t0) * (u / float(kSteps)) + (tri.t2 - tri.t0) * (v / float(kSteps));
                best = std::min(best, glm::length(s - p));
            }
        }
        ASSERT_LE(glm::length(q - p), best + 1e-4f) << "point " << i;
        // Neighbouring samples are at most about 0.024 apart, so the true distance can be slightly
        // below the sampled best. Anything more than 0.05 below it would mean a point off the
        // triangle.
        ASSERT_GE(glm::length(q - p), best - 0.05f) << "the answer lies on the triangle";
    }
}

TEST(Geometry, VectorHelpers) {
    glm::vec2 r = Vector2Extension::Rotate({2, 1}, 90.0f, {1, 1});
    EXPECT_NEAR(r.x, 1.0f, 1e-5f);
    EXPECT_NEAR(r.y, 2.0f, 1e-5f) << "counter-clockwise";
    EXPECT_EQ(Vector3Extension::y180({0, 190, 0}), -170.0f);
    EXPECT_EQ(Vector3Extension::z180({0, 0, 180}), 180.0f);
    EXPECT_EQ(Vector3Extension::x360({-10, 0, 0}), 350.0f);
    EXPECT_EQ(Vector3Extension::XZ({1, 2, 3}), glm::vec2(1, 3));
}

TEST(Geometry, Ranges) {
    RangeFloatMinMax f(2.0f, 4.0f);
    // A factor above 1 is clamped to the upper end; without the clamp this would be 2 + 2 * 2 = 6.
    EXPECT_FLOAT_EQ(f.Lerp(2.0f), 4.0f);
    EXPECT_TRUE(f.IsBetween(4.0f));
    EXPECT_FALSE(f.IsBetween(4.01f));
    RangeMinMaxInt i(0, 5);
    EXPECT_EQ(i.Lerp(0.5f), 2.0f) << "2.5 rounds to even";
    EXPECT_EQ(i.Lerp(0.7f), 4.0f);
    // Whole-number draws leave out the upper bound, as the loop below checks, yet equal bounds
    // still give that one value.
    EXPECT_EQ(RangeMinMaxInt(3, 3).Random(), 3.0f);
    for (int n = 0; n < 200; ++n) {
        ASSERT_TRUE(f.IsBetween(f.Random()));
        float k = i.Random();
        ASSERT_TRUE(k >= 0.0f && k < 5.0f);
    }
}

TEST(CameraExtension, CullingMaskBits) {
    std::uint32_t mask = 0;
    CameraExtension::LayerCullingShowOnly(mask, 3);
    EXPECT_EQ(mask, 8u);
    CameraExtension::LayerCullingShow(mask, 35);  // 35 AND 31 is 3.
    EXPECT_EQ(mask, 8u);
    CameraExtension::LayerCullingToggle(mask, 0);
    CameraExtension::LayerCullingToggle(mask, 3, true);
    EXPECT_EQ(mask, 9u);
    CameraExtension::LayerCullingToggle(mask, 3, false);
    CameraExtension::LayerCullingHide(mask, 0);
    EXPECT_EQ(mask, 0u);
    CameraExtension::LayerCullingShow(mask, 31);
    EXPECT_FALSE(CameraExtension::LayerCullingIncludes(mask, 31)) << "the sign bit never counts";
    CameraExtension::LayerCullingToggle(mask, 31, false);
    EXPECT_EQ(mask, 0x80000000u) << "so turning it off leaves the bit set";
}

TEST(IListExtension, ShuffleKeepsTheItems) {
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    // The fixed seed matters for the last check on items: a free draw could by chance return them
    // in their original order.
    Random::Seed(3);
    IListExtension::Shuffle(items);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_NE(items, sorted);
    std::vector<int> one{9};
    IListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

}  // namespace
}  // namespace sv

namespace sv {
namespace {

TEST(JarvisMarch, HullKeepsEdgePointsInOrderAndDropsInnerOnes) {
    std::vector<glm::vec3> points{{2, 0, 2}, {0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 2}, {1, 0, 1}};
    auto hull = JarvisMarchAlgorithm::GetConvexHull(points);
    std::vector<glm::vec3> expected{{0, 0, 0}, {0, 0, 2}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};
    EXPECT_EQ(hull, expected) << "from the smallest x, clockwise seen from above, edge points by distance";
    EXPECT_EQ(JarvisMarchAlgorithm::WeldByAngle(hull, 1.0f).size(), 4u) << "the straight-through point goes";
    // The gaps from (0, 0, 0) to (0, 0, 2) and on to (0, 0, 4) are both 2, under the limit, yet
    // one point goes: once the middle one is dropped, the remaining gap is 4.
    EXPECT_EQ(JarvisMarchAlgorithm::WeldByDistance(hull, 2.5f).size(), 4u);
    glm::vec3 out = JarvisMarchAlgorithm::GetOutwardDirection(hull, 3);
    EXPECT_NEAR(out.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(out.z, std::sqrt(0.5f), 1e-5f);
    // The mean of the five corners, not the centre of the area: x = (4 + 4) / 5 = 1.6, where the
    // square's middle would be 2.
    EXPECT_EQ(JarvisMarchAlgorithm::GetCentroid(expected), glm::vec3(1.6f, 0, 2));
}

}  // namespace
}  // namespace sv
