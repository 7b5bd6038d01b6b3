/*
 * Checks how straight and curved road chunks convert between world points and road coordinates,
 * where one fraction runs along the centre line and the other from the left edge (0) to the right
 * edge (1). The fixture places a chunk of given length, width and turn in a scene, and the tests
 * query it at chosen points. Expected values come from plain geometry: a curve is an arc whose
 * length is the chunk's length. The last test closes the circle by turning fractions into points
 * and back on pieces that are moved and rotated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TrackTestSupport.h"
#include "engine/math/Quaternions.h"
#include "track/RoadChunk.h"

namespace sv {
namespace {

using test::ChunkType;
using test::MakeChunk;

class RoadChunkTest : public ::testing::Test, public test::SceneFixture {
protected:
    // Creates a chunk owned by the scene, so the reference is good for the length of the test. The
    // caller has to pair T with the angle: a straight takes 0, a curve a non-zero turn in degrees,
    // positive to the right.
    template <class T>
    T& Place(int length, int width, int angle, glm::vec3 position = {}, float yaw = 0.0f) {
        GameObject& go = GameObject::Create("Chunk");
        T& chunk = go.AddComponent<T>();
        // The type only separates straight from curve here. Left curves use the same type as right
        // ones and get their direction from the sign of the angle.
        chunk.data = MakeChunk(angle == 0 ? ChunkType::Straight : ChunkType::CurveShort45Right, length, width, angle);
        go.transform().SetPositionAndRotation(position, EulerToQuat({0.0f, yaw, 0.0f}));
        return chunk;
    }
};

// Compares the axes one by one, so a failure shows which coordinate is off.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(RoadChunkTest, StraightPercentagesClampAlongAndStayUnsignedAcross) {
    auto& chunk = Place<RoadChunkStraight>(40, 10, 0);
    struct Case {
        glm::vec3 point;
        float along;
        float across;
    };
    // On a width of 10, x -2 reads 0.5 - 0.2 = 0.3. At x -7 the share would be -0.2 and comes back
    // as 0.2, so a point beyond the left edge cannot be told from one inside it. Along the road, z
    // -3 and 45 are clamped to 0 and 1.
    for (Case c : {Case{{0, 0, -3}, 0.0f, 0.5f}, Case{{-2, 0, 10}, 0.25f, 0.3f}, Case{{-7, 0, 45}, 1.0f, 0.2f},
                   Case{{5, 0, 20}, 0.5f, 1.0f}}) {
        EXPECT_FLOAT_EQ(chunk.GetPercentageAtWorldPoint(c.point), c.along) << c.point.z;
        EXPECT_NEAR(chunk.GetPerpendicularPercentageAtWorldPoint(c.point), c.across, 1e-5f) << c.point.x;
    }
    // A straight limits the fraction to the road, so 1.4 ends on the right edge at 5.
    ExpectNear(chunk.GetPerpendicularWorldPositionAtWorldPoint({0, 0, 7}, 1.4f), {5, 0, 7});
    // A point exactly on the centre line counts as right; 0.1 to the left is enough to switch the
    // edge.
    ExpectNear(chunk.GetNearestEdgeWorldPositionAtWorldPoint({0, 0, 7}), {5, 0, 7});
    ExpectNear(chunk.GetNearestEdgeWorldPositionAtWorldPoint({-0.1f, 0, 7}), {-5, 0, 7});
    // Unlike the reading direction, this one does not clamp: 1.5 * 40 = 60 lies beyond the end of
    // the chunk.
    ExpectNear(chunk.GetWorldPointAtPercentage(1.5f), {0, 0, 60});
}

TEST_F(RoadChunkTest, ZeroWidthReadsTheMiddle) {
    auto& straight = Place<RoadChunkStraight>(40, 0, 0);
    auto& curve = Place<RoadChunkCurve>(40, 0, 45, {100, 0, 0});
    // A share of the width would divide by zero here, so the middle is returned even for a point 3
    // units off the centre line.
    EXPECT_FLOAT_EQ(straight.GetPerpendicularPercentageAtWorldPoint({3, 0, 5}), 0.5f);
    EXPECT_FLOAT_EQ(curve.GetPerpendicularPercentageAtWorldPoint({103, 0, 5}), 0.5f);
}

TEST_F(RoadChunkTest, RightCurveGeometry) {
    auto& chunk = Place<RoadChunkCurve>(40, 28, 45);
    // Radius is arc length over angle: 40 / (pi / 4) = 50.93. The end then lies at x = R * (1 -
    // cos 45) = 14.92 and z = R * sin 45 = 36.01.
    EXPECT_NEAR(chunk.GetCurveRadius(), 50.93f, 0.01f);
    EXPECT_NEAR(chunk.GetCurveLocalPivot().x, 50.93f, 0.01f);
    ExpectNear(chunk.GetEndLocalPosition(), {14.92f, 0, 36.01f}, 0.01f);
    EXPECT_NEAR(chunk.GetEndForwardAngle(), 45.0f, 1e-4f);
    EXPECT_NEAR(chunk.GetForwardAngleAtWorldPoint(chunk.GetEndWorldPosition()), 45.0f, 1e-3f);
    EXPECT_NEAR(chunk.GetForwardAngleAtWorldPoint({0, 0, 0}), 0.0f, 1e-3f);
    // Beyond the right (inner) edge a curve does not clamp the fraction.
    glm::vec3 outside = chunk.GetPerpendicularWorldPositionAtWorldPoint({0, 0, 0}, 1.4f);
    ExpectNear(outside, {14.0f + 0.4f * 28.0f, 0, 0});
    // Slightly behind the start line the swept angle is unsigned: a small positive share.
    float behind = chunk.GetPercentageAtWorldPoint({0, 0, -2});
    // The point 2 behind the start is about 2.25 degrees away as seen from the pivot, which is
    // 0.05 of the 45 degree sweep.
    EXPECT_GT(behind, 0.0f);
    EXPECT_LT(behind, 0.1f);
    // Seen from the pivot this point lies about 71 degrees along, past the 45 of the curve, and is
    // clamped to 1. The pivot itself has no direction and reads 0.
    EXPECT_FLOAT_EQ(chunk.GetPercentageAtWorldPoint({30, 0, 60}), 1.0f);
    EXPECT_FLOAT_EQ(chunk.GetPercentageAtWorldPoint({chunk.GetCurveRadius(), 0, 0}), 0.0f);
}

TEST_F(RoadChunkTest, NearestEdgeOnTheCentreLineIsRightOnStraightsAndOuterOnCurves) {
    auto& right = Place<RoadChunkCurve>(40, 28, 45);
    auto& left = Place<RoadChunkCurve>(40, 28, -45, {200, 0, 0});
    glm::vec3 onRight = right.GetWorldPointAtPercentage(0.5f);
    glm::vec3 onLeft = left.GetWorldPointAtPercentage(0.5f);
    // Outer edge: R + W/2 from the pivot.
    glm::vec2 rightPivot = right.GetCurveLocalPivot();
    // This chunk sits unrotated at the origin, so world and local coordinates agree and the pivot
    // can be subtracted directly.
    glm::vec3 edge = right.GetNearestEdgeWorldPositionAtWorldPoint(onRight);
    EXPECT_NEAR(glm::length(glm::vec2(edge.x - rightPivot.x, edge.z)), right.GetCurveRadius() + 14.0f, 1e-3f);
    // The left curve stands at x 200, so its edge point is brought into local space before it is
    // measured against the local pivot.
    glm::vec3 leftEdge = left.transform().InverseTransformPoint(left.GetNearestEdgeWorldPositionAtWorldPoint(onLeft));
    glm::vec2 leftPivot = left.GetCurveLocalPivot();
    EXPECT_NEAR(glm::length(glm::vec2(leftEdge.x - leftPivot.x, leftEdge.z)), left.GetCurveRadius() + 14.0f, 1e-3f);
}

TEST_F(RoadChunkTest, ThePivotItselfGivesNoNaN) {
    auto& chunk = Place<RoadChunkCurve>(40, 28, 45);
    // At the pivot the vector from the centre of the arc has length zero, and normalising it would
    // give NaN. The queries that need this direction must return finite numbers.
    glm::vec3 pivot{chunk.GetCurveLocalPivot().x, 0, 0};
    for (glm::vec3 p :
         {chunk.GetPerpendicularWorldPositionAtWorldPoint(pivot, 0.2f),
          chunk.GetNearestEdgeWorldPositionAtWorldPoint(pivot), chunk.GetForwardDirectionAtWorldPoint(pivot)}) {
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
    }
    EXPECT_FALSE(std::isnan(chunk.GetPerpendicularPercentageAtWorldPoint(pivot)));
}

TEST_F(RoadChunkTest, HeadingsFoldIntoPlusMinus180) {
    auto& chunk = Place<RoadChunkCurve>(40, 28, 45, {}, 350.0f);
    // 350 + 45 = 395 folds to 35, and the 270 below folds to -90, which is a heading toward -x.
    EXPECT_NEAR(chunk.GetEndForwardAngle(), 35.0f, 1e-3f);
    auto& straight = Place<RoadChunkStraight>(40, 28, 0, {}, 270.0f);
    EXPECT_NEAR(straight.GetForwardAngleAtWorldPoint({}), -90.0f, 1e-3f);
    ExpectNear(straight.GetForwardDirectionAtWorldPoint({}), {-1, 0, 0});
}

// Placed anywhere and turned any way, a point of the centre line reads back its own share, the middle of the
// road, and a heading along the arc's tangent; a point at a lane fraction reads back that fraction.
TEST_F(RoadChunkTest, CoordinatesRoundTripOnPlacedPieces) {
    struct Case {
        int length;
        int angle;
        float yaw;
    };
    for (Case c :
         {Case{40, 45, 0.0f}, Case{80, -45, 0.0f}, Case{65, 45, 135.0f}, Case{100, -45, 300.0f}, Case{50, 0, 200.0f}}) {
        RoadChunk* chunk =
            c.angle == 0 ? static_cast<RoadChunk*>(&Place<RoadChunkStraight>(c.length, 28, 0, {40, 0, -30}, c.yaw))
                         : &Place<RoadChunkCurve>(c.length, 28, c.angle, {40, 0, -30}, c.yaw);
        for (float s : {0.1f, 0.5f, 0.9f}) {
            glm::vec3 centre = chunk->GetWorldPointAtPercentage(s);
            EXPECT_NEAR(chunk->GetPercentageAtWorldPoint(centre), s, 1e-4f);
            EXPECT_NEAR(chunk->GetPerpendicularPercentageAtWorldPoint(centre), 0.5f, 1e-4f);
            // A point slightly further on gives the tangent by difference, independently of the
            // heading code under test.
            glm::vec3 ahead = chunk->GetWorldPointAtPercentage(s + 0.001f);
            glm::vec3 tangent = glm::normalize(ahead - centre);
            glm::vec3 forward = chunk->GetForwardDirectionAtWorldPoint(centre);
            EXPECT_GT(glm::dot(tangent, forward), 0.9999f) << c.angle << " at " << s;
            for (float lane : {0.0f, 0.25f, 1.0f}) {
                glm::vec3 p = chunk->GetPerpendicularWorldPositionAtWorldPoint(centre, lane);
                EXPECT_NEAR(chunk->GetPerpendicularPercentageAtWorldPoint(p), lane, 1e-4f);
                // The left edge (0) lies to the left of the driving direction.
                if (lane == 0.0f) {
                    // With forward along +z and the left edge toward -x, the y part of the cross
                    // product is negative. The sign does not depend on how the piece is turned
                    // about y.
                    EXPECT_LT(glm::cross(forward, p - centre).y, 0.0f);
                }
            }
        }
        EXPECT_NEAR(glm::length(chunk->GetEndWorldPosition() - chunk->GetWorldPointAtPercentage(1.0f)), 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace sv
