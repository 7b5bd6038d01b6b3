#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "TrackTestSupport.h"
#include "engine/math/Quaternions.h"
#include "track/RoadChunk.h"
#include "track/tools/MeshBuilder.h"
#include "track/tools/RoadGeometry.h"
#include "track/tools/TrackBuilderParts.h"

namespace sv {
namespace {

/// Every triangle's clockwise front faces away from `inside`.
void ExpectOutward(const MeshData& mesh, glm::vec3 inside) {
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        glm::vec3 a = mesh.positions[mesh.indices[3 * t]];
        glm::vec3 b = mesh.positions[mesh.indices[3 * t + 1]];
        glm::vec3 c = mesh.positions[mesh.indices[3 * t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - inside), 0.0f) << "triangle " << t;
        EXPECT_GT(glm::dot(n, mesh.normals[mesh.indices[3 * t]]), 0.0f) << "normal of triangle " << t;
    }
}

TEST(MeshBuilderTest, ClosedShapesFaceOutward) {
    MeshBuilder box;
    box.AddBox({1, 2, 3}, {2, 1, 4}, EulerToQuat({0, 30, 0}), glm::vec4(1));
    ExpectOutward(box.mesh, {1, 2, 3});
    EXPECT_EQ(box.mesh.TriangleCount(), 12u);

    MeshBuilder frustum;
    frustum.AddFrustum({0, 0, 0}, 1.0f, 0.5f, 2.0f, 6, glm::vec4(1), glm::vec4(1));
    ExpectOutward(frustum.mesh, {0, 1, 0});
    MeshBuilder cone;
    cone.AddFrustum({0, 0, 0}, 1.0f, 0.0f, 3.0f, 5, glm::vec4(1), glm::vec4(1));
    ExpectOutward(cone.mesh, {0, 1, 0});

    MeshBuilder blob;
    blob.AddBlob({0, 5, 0}, {2, 3, 2}, glm::vec4(1), glm::vec4(0.5f));
    ExpectOutward(blob.mesh, {0, 5, 0});
    EXPECT_EQ(blob.mesh.TriangleCount(), 32u);

    MeshBuilder prism;
    const glm::vec3 bottom[4] = {{0, 0, 0}, {0, 0, 2}, {1, 0, 2}, {1, 0, 0}};
    prism.AddPrism(bottom, 1.0f, glm::vec4(1), true);
    ExpectOutward(prism.mesh, {0.5f, 0.5f, 1.0f});

    MeshBuilder coin;
    parts::CoinDisc(coin, 1.2f);
    ExpectOutward(coin.mesh, {0, 0, 0});
}

// A frustum's flat sides share their corners between their two triangles (the driver shades each corner once), with
// the bottom's colour below and the top's above, and face outward.
TEST(MeshBuilderTest, AFrustumsSidesShareTheirCorners) {
    const glm::vec4 bottom{0.4f, 0.3f, 0.2f, 1.0f}, top{0.6f, 0.5f, 0.3f, 1.0f};
    for (bool cap : {false, true}) {
        MeshBuilder b;
        b.AddFrustum({1, 2, 3}, 0.5f, 0.3f, 4.0f, 5, bottom, top, cap);
        ExpectOutward(b.mesh, {1, 4, 3});
        EXPECT_EQ(b.mesh.TriangleCount(), cap ? 15u : 10u);
        EXPECT_EQ(b.mesh.VertexCount(), cap ? 35u : 20u);
        for (std::size_t v = 0; v < b.mesh.VertexCount(); ++v) {
            EXPECT_EQ(b.mesh.colors[v], b.mesh.positions[v].y < 4.0f ? bottom : top) << "corner " << v;
        }
        // Each side is two triangles in a row that share a diagonal; a cap's triangle shares nothing.
        std::size_t shared = 0;
        for (std::size_t t = 0; t + 5 < b.mesh.indices.size(); t += 3) {
            for (std::size_t i = t; i < t + 3; ++i) {
                shared += std::count(b.mesh.indices.begin() + long(t) + 3, b.mesh.indices.begin() + long(t) + 6,
                                     b.mesh.indices[i]);
            }
        }
        EXPECT_EQ(shared, 10u);
    }
}

// A far blob stands in for a blob seen along z: half its faces, all outward, its corners among the blob's, and the
// same outline across z (its reach in every direction of the x-y plane), so that a sandbag pile seen down the road
// keeps its size and shape.
TEST(MeshBuilderTest, AFarBlobHasHalfTheFacesOfTheBlobAndItsOutlineAlongZ) {
    const glm::vec3 centre{1, 0.5f, -2};
    const glm::vec3 radii{0.55f, 0.27f, 0.8f};
    MeshBuilder blob;
    blob.AddBlob(centre, radii, glm::vec4(1), glm::vec4(0.5f));
    MeshBuilder far;
    far.AddFarBlob(centre, radii, glm::vec4(1), glm::vec4(0.5f));
    ExpectOutward(far.mesh, centre);
    EXPECT_EQ(far.mesh.TriangleCount() * 2, blob.mesh.TriangleCount());
    for (glm::vec3 p : far.mesh.positions) {
        const bool isCorner = std::any_of(blob.mesh.positions.begin(), blob.mesh.positions.end(),
                                          [&](glm::vec3 q) { return glm::length(p - q) < 1e-5f; });
        EXPECT_TRUE(isCorner) << p.x << " " << p.y << " " << p.z;
    }
    auto reach = [&](const MeshData& mesh, glm::vec3 direction) {
        float most = -1e9f;
        for (glm::vec3 p : mesh.positions) most = std::max(most, glm::dot(p - centre, direction));
        return most;
    };
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const float a = glm::radians(float(degrees));
        const glm::vec3 across{std::cos(a), std::sin(a), 0.0f};
        EXPECT_NEAR(reach(far.mesh, across), reach(blob.mesh, across), 1e-5f) << degrees << " degrees";
    }
    EXPECT_NEAR(reach(far.mesh, {0, 0, 1}), radii.z, 1e-5f);
}

TEST(MeshBuilderTest, ABoxLeavesOutTheFacesItIsNotGiven) {
    using namespace boxface;
    const glm::quat turn = EulerToQuat({0, 30, 0});
    const glm::vec3 up = turn * glm::vec3(0, 1, 0), right = turn * glm::vec3(1, 0, 0);
    struct Case {
        unsigned faces;
        std::size_t triangles;
        glm::vec3 missing;  ///< No triangle faces this way; zero when none is left out.
    };
    for (const Case& c : {Case{kAll, 12, {}}, Case{kAll & ~kBottom, 10, -up}, Case{kAll & ~(kTop | kBottom), 8, up},
                          Case{kAll & ~kRight, 10, right}}) {
        MeshBuilder box;
        box.AddBox({1, 2, 3}, {2, 1, 4}, turn, glm::vec4(1), glm::vec4(0.5f), c.faces);
        ExpectOutward(box.mesh, {1, 2, 3});
        EXPECT_EQ(box.mesh.TriangleCount(), c.triangles) << c.faces;
        if (glm::length(c.missing) == 0.0f) continue;
        for (const glm::vec3& n : box.mesh.normals) EXPECT_LT(glm::dot(n, c.missing), 0.99f) << c.faces;
    }
}

TEST(MeshBuilderTest, AThreeSidedBarIsAsWideOnAverageAsASquareOneAndOpenAtItsEnd) {
    // A bar along a turned level heading, beside the square bar of the same side and length.
    const glm::quat turn = EulerToQuat({0, 40, 0});
    const glm::vec3 along = turn * glm::vec3(0, 0, 1);
    const glm::vec3 middle{3, 9, -2};
    constexpr float kSide = 0.2f, kLength = 2.4f;
    MeshBuilder bar;
    bar.AddBar(middle - along * (kLength * 0.5f), middle + along * (kLength * 0.5f), kSide, glm::vec4(1));
    MeshBuilder square;
    square.AddBox(middle, {kSide, kSide, kLength}, turn, glm::vec4(1));
    EXPECT_EQ(bar.mesh.TriangleCount(), 7u);
    ExpectOutward(bar.mesh, middle);
    for (const glm::vec3& n : bar.mesh.normals) EXPECT_LT(glm::dot(n, along), 0.99f) << "the end at `to` is open";
    const auto width = [](const MeshData& mesh, glm::vec3 direction) {
        float lo = INFINITY, hi = -INFINITY;
        for (const glm::vec3& p : mesh.positions) {
            lo = std::min(lo, glm::dot(p, direction));
            hi = std::max(hi, glm::dot(p, direction));
        }
        return hi - lo;
    };
    // Seen from every side across the bar.
    constexpr int kViews = 360;
    float barSum = 0.0f, squareSum = 0.0f;
    for (int i = 0; i < kViews; ++i) {
        const glm::vec3 across =
            glm::angleAxis(6.2831855f * static_cast<float>(i) / kViews, along) * (turn * glm::vec3(1, 0, 0));
        const float b = width(bar.mesh, across), q = width(square.mesh, across);
        EXPECT_NEAR(b, q, kSide / 3.0f + 1e-4f) << "view " << i;
        barSum += b;
        squareSum += q;
    }
    EXPECT_NEAR(barSum / kViews, squareSum / kViews, 0.005f * kSide);
    // One face lies level underneath.
    EXPECT_TRUE(
        std::any_of(bar.mesh.normals.begin(), bar.mesh.normals.end(), [](glm::vec3 n) { return n.y < -0.999f; }));
}

/// The cells of a grid `cell` units square, across a view along `look`, whose centres a front face of `mesh` covers
/// (as a rasteriser takes a pixel), seen from far enough off for the view to be parallel.
std::vector<glm::ivec2> Covered(const MeshData& mesh, glm::vec3 look, float cell) {
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), look));
    const glm::vec3 up = glm::cross(look, right);
    std::vector<glm::ivec2> cells;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                        c = mesh.positions[mesh.indices[t + 2]];
        if (glm::dot(glm::cross(b - a, c - a), look) >= 0.0f) continue;  // Faces away: culled.
        const glm::vec2 p[3] = {{glm::dot(a, right), glm::dot(a, up)},
                                {glm::dot(b, right), glm::dot(b, up)},
                                {glm::dot(c, right), glm::dot(c, up)}};
        const auto edge = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) {
            return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
        };
        const float area = edge(p[0], p[1], p[2]);
        if (area == 0.0f) continue;
        const glm::vec2 lo = glm::min(p[0], glm::min(p[1], p[2])) / cell;
        const glm::vec2 hi = glm::max(p[0], glm::max(p[1], p[2])) / cell;
        for (int y = int(std::floor(lo.y)); y <= int(std::ceil(hi.y)); ++y) {
            for (int x = int(std::floor(lo.x)); x <= int(std::ceil(hi.x)); ++x) {
                const glm::vec2 q = (glm::vec2(x, y) + 0.5f) * cell;
                const float w0 = edge(p[1], p[2], q) / area, w1 = edge(p[2], p[0], q) / area;
                if (w0 >= 0.0f && w1 >= 0.0f && w0 + w1 <= 1.0f) cells.emplace_back(x, y);
            }
        }
    }
    std::sort(cells.begin(), cells.end(),
              [](glm::ivec2 u, glm::ivec2 v) { return u.y != v.y ? u.y < v.y : u.x < v.x; });
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

/// The furthest any cell of `from` lies from the nearest of `to`, in cells (a large number when `to` is empty).
float FurthestApart(const std::vector<glm::ivec2>& from, const std::vector<glm::ivec2>& to) {
    float furthest = 0.0f;
    for (glm::ivec2 u : from) {
        float nearest = 1e9f;
        for (glm::ivec2 v : to) nearest = std::min(nearest, glm::length(glm::vec2(u - v)));
        furthest = std::max(furthest, nearest);
    }
    return furthest;
}

// Beyond the distance its farther build takes over at, a street lamp shows the outline of its near build within
// half a pixel, in fewer corners and triangles than its far build, with its faces and colours; from every side and
// from every height a camera near the ground looks at it from there.
TEST(TrackPartsTest, AStreetLampFartherOffKeepsItsOutlineAndColoursInFewerCorners) {
    constexpr float kDistance = 300.0f;                              ///< Units, where the farther build takes over.
    constexpr float kPixelsPerUnit = 360.0f / 0.57735f / kDistance;  ///< 720 rows through a 60-degree lens.
    constexpr float kCell = 0.04f;                                   ///< Units.
    const float halfPixel = 0.5f / kPixelsPerUnit / kCell;           // In cells.
    const glm::vec3 toward = glm::normalize(glm::vec3(-0.6f, 0.0f, 0.8f));
    MeshBuilder near, far, farther, glow;
    parts::StreetLamp(near, far, farther, glow, {0, 0, 0}, toward);
    EXPECT_LT(farther.mesh.VertexCount(), far.mesh.VertexCount());
    EXPECT_LT(farther.mesh.TriangleCount(), far.mesh.TriangleCount());
    // Each of its corners has the colour and the facing of one of the far build's, which faces outward.
    for (std::size_t i = 0; i < farther.mesh.VertexCount(); ++i) {
        bool alike = false;
        for (std::size_t j = 0; j < far.mesh.VertexCount() && !alike; ++j) {
            alike = farther.mesh.colors[i] == far.mesh.colors[j] &&
                    glm::dot(farther.mesh.normals[i], far.mesh.normals[j]) > 0.9999f;
        }
        EXPECT_TRUE(alike) << "corner " << i;
    }
    // Each face is wound the way its corners face, so that what the camera culls is its inner side: a part turned
    // inside out keeps its outline but shows its far side.
    for (std::size_t t = 0; t < farther.mesh.TriangleCount(); ++t) {
        const std::uint32_t* corner = &farther.mesh.indices[3 * t];
        const glm::vec3 a = farther.mesh.positions[corner[0]];
        const glm::vec3 wound =
            glm::cross(farther.mesh.positions[corner[1]] - a, farther.mesh.positions[corner[2]] - a);
        EXPECT_GT(glm::dot(wound, farther.mesh.normals[corner[0]]), 0.0f) << "face " << t;
    }
    // From the ground, a car's height, the lamp's head's, and 50 units above it (the head is 9 units up).
    for (float eye : {0.0f, 2.0f, 9.0f, 59.0f}) {
        for (int degrees = 0; degrees < 360; degrees += 10) {
            const float a = glm::radians(float(degrees));
            const glm::vec3 look =
                glm::normalize(glm::vec3(std::sin(a) * kDistance, 9.0f - eye, std::cos(a) * kDistance));
            const std::vector<glm::ivec2> whole = Covered(near.mesh, look, kCell);
            const std::vector<glm::ivec2> light = Covered(farther.mesh, look, kCell);
            EXPECT_LE(FurthestApart(whole, light), halfPixel) << "from " << degrees << " degrees, " << eye << " up";
            EXPECT_LE(FurthestApart(light, whole), halfPixel) << "from " << degrees << " degrees, " << eye << " up";
        }
    }
}

TEST(MeshBuilderTest, AppendMovesPositionsAndTurnsNormals) {
    MeshBuilder quad;
    quad.AddQuad({0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, glm::vec4(1));
    MeshData all;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)) * glm::mat4_cast(EulerToQuat({0, 0, 90}));
    all.Append(quad.mesh, m);
    all.Append(quad.mesh);
    ASSERT_EQ(all.VertexCount(), 8u);
    EXPECT_EQ(all.indices[6], 4u);
    glm::vec3 turned = all.normals[0];
    EXPECT_NEAR(std::abs(turned.x), 1.0f, 1e-5f);
    EXPECT_NEAR(all.positions[0].x, 10.0f, 1e-5f);
}

class RoadGeometryTest : public ::testing::Test, public test::SceneFixture {};

TEST_F(RoadGeometryTest, FramesFollowTheChunksOwnCentreLine) {
    for (int angle : {45, -45, 0}) {
        GameObject& go = GameObject::Create("Chunk");
        RoadChunk* chunk = angle == 0 ? static_cast<RoadChunk*>(&go.AddComponent<RoadChunkStraight>())
                                      : &go.AddComponent<RoadChunkCurve>();
        chunk->data = test::MakeChunk(test::ChunkType::Straight, 80, 28, angle);
        auto frames = roadgeometry::SampleFrames(80.0f, angle);
        ASSERT_GE(frames.size(), 2u);
        for (const RoadFrame& f : frames) {
            float s = f.distance / 80.0f;
            glm::vec3 expected = chunk->GetWorldPointAtPercentage(s);
            EXPECT_NEAR(glm::length(f.point - expected), 0.0f, 1e-3f) << angle << " at " << s;
            EXPECT_GT(glm::dot(f.forward, chunk->GetForwardDirectionAtWorldPoint(f.point)), 0.9999f);
            // Right of the road is lane 1.
            EXPECT_NEAR(chunk->GetPerpendicularPercentageAtWorldPoint(f.point + f.right * 14.0f), 1.0f, 1e-3f);
        }
        if (angle != 0) {
            EXPECT_LE(frames[1].distance, roadgeometry::kMaxCurveStep + 1e-4f);
        }
    }
}

TEST_F(RoadGeometryTest, RoadFacesUpAndItsTextureRunsOnAcrossPieces) {
    RoadStyle style;
    ChunkGeometry first = roadgeometry::BuildChunk(50.0f, 28.0f, 0, 0.0f, style);
    ChunkGeometry second = roadgeometry::BuildChunk(80.0f, 28.0f, 45, 50.0f, style);
    for (const MeshData* mesh : {&first.roadCollider, &second.roadCollider, &second.verge}) {
        for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
            glm::vec3 a = mesh->positions[mesh->indices[3 * t]];
            glm::vec3 b = mesh->positions[mesh->indices[3 * t + 1]];
            glm::vec3 c = mesh->positions[mesh->indices[3 * t + 2]];
            EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
        }
    }
    float lastV = first.road.uv.back().y;
    EXPECT_FLOAT_EQ(lastV, 50.0f / roadgeometry::kTextureRepeatLength);
    // The next piece starts at the same place on the texture (a whole number of repeats on).
    float repeats = lastV - second.road.uv.front().y;
    EXPECT_NEAR(repeats, std::round(repeats), 1e-5f);
    EXPECT_FLOAT_EQ(first.road.uv[0].x, 0.0f);
    EXPECT_FLOAT_EQ(first.road.uv[1].x, 1.0f);
    // Kerbs only on curves: the straight's verge is just its two shoulders.
    EXPECT_LT(first.verge.TriangleCount(), second.verge.TriangleCount());
}

TEST_F(RoadGeometryTest, APieceFarAlongTheTrackKeepsItsTextureCoordinatesSmall) {
    RoadStyle style;
    constexpr float kLength = 100.0f;
    constexpr float kRepeatsBefore = 2000.0f;
    constexpr float kIntoARepeat = 10.0f;
    const float start = kRepeatsBefore * roadgeometry::kTextureRepeatLength + kIntoARepeat;
    ChunkGeometry far = roadgeometry::BuildChunk(kLength, 28.0f, 0, start, style);
    EXPECT_NEAR(far.road.uv.front().y, kIntoARepeat / roadgeometry::kTextureRepeatLength, 1e-4f);
    for (glm::vec2 uv : far.road.uv) EXPECT_LE(uv.y, 1.0f + kLength / roadgeometry::kTextureRepeatLength);
}

TEST_F(RoadGeometryTest, RailWallsAreThickTallAndUnbrokenOnBothEdges) {
    RoadStyle style;
    RailColliderShape shape;
    for (int angle : {0, 45, -45}) {
        ChunkGeometry g = roadgeometry::BuildChunk(100.0f, 28.0f, angle, 0.0f, style, shape);
        for (const auto* boxes : {&g.leftRailColliders, &g.rightRailColliders}) {
            ASSERT_FALSE(boxes->empty());
            for (const LocalBox& box : *boxes) {
                EXPECT_GE(box.size.x, 4.0f);
                EXPECT_GE(box.size.y, 10.0f);
                EXPECT_FLOAT_EQ(box.center.y, box.size.y * 0.5f);
            }
            // Along the inner face, consecutive boxes overlap: the end of one lies inside the next.
            for (std::size_t i = 0; i + 1 < boxes->size(); ++i) {
                const LocalBox& a = (*boxes)[i];
                const LocalBox& b = (*boxes)[i + 1];
                glm::vec3 aEnd = a.center + a.rotation * glm::vec3(0, 0, a.size.z * 0.5f);
                glm::vec3 inB = glm::inverse(b.rotation) * (aEnd - b.center);
                EXPECT_LT(std::abs(inB.z), b.size.z * 0.5f) << angle;
            }
        }
        // The first wall starts behind the piece's start and the last ends beyond its end.
        const LocalBox& first = g.rightRailColliders.front();
        glm::vec3 firstStart = first.center - first.rotation * glm::vec3(0, 0, first.size.z * 0.5f);
        EXPECT_LT(firstStart.z, 0.0f);
    }
}

TEST_F(RoadGeometryTest, TyreStacksAreRoundColumnsFacingOutward) {
    RoadStyle style;
    style.railKind = RailKind::TyreWall;
    // Long enough for one stack a side.
    ChunkGeometry g = roadgeometry::BuildChunk(1.2f, 28.0f, 0, 0.0f, style);
    for (float side : {-1.0f, 1.0f}) {
        MeshData stack;
        MeshBuilder b;
        glm::vec3 axis(0.0f);
        int corners = 0;
        for (std::size_t t = 0; t < g.rails.TriangleCount(); ++t) {
            const glm::vec3 a = g.rails.positions[g.rails.indices[3 * t]];
            if (a.x * side < 0.0f) continue;
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t i = g.rails.indices[3 * t + static_cast<std::size_t>(k)];
                b.AddVertex(g.rails.positions[i], g.rails.normals[i], g.rails.uv[i], g.rails.colors[i]);
                axis += g.rails.positions[i];
                ++corners;
            }
            const auto n = static_cast<std::uint32_t>(b.mesh.VertexCount());
            b.AddTriangle(n - 3, n - 2, n - 1);
        }
        ASSERT_GT(corners, 0);
        axis /= static_cast<float>(corners);
        axis.y = 0.42f;
        ExpectOutward(b.mesh, axis);
        // The band tops the stack: its highest vertices carry the accent colour.
        for (std::size_t i = 0; i < b.mesh.VertexCount(); ++i) {
            if (b.mesh.positions[i].y > 0.8f) {
                EXPECT_EQ(b.mesh.colors[i], style.railAccentColor);
            } else if (b.mesh.positions[i].y < 0.5f) {
                EXPECT_EQ(b.mesh.colors[i], style.railColor);
            }
        }
    }
}

/// The distance along the ray to the nearest triangle of `mesh` it meets and that triangle, or a negative distance.
std::pair<float, std::size_t> NearestHit(const MeshData& mesh, glm::vec3 from, glm::vec3 direction) {
    std::pair<float, std::size_t> best{-1.0f, 0};
    for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
        glm::vec3 a = mesh.positions[mesh.indices[3 * t]];
        glm::vec3 e1 = mesh.positions[mesh.indices[3 * t + 1]] - a, e2 = mesh.positions[mesh.indices[3 * t + 2]] - a;
        glm::vec3 p = glm::cross(direction, e2);
        float det = glm::dot(e1, p);
        if (std::abs(det) < 1e-9f) continue;
        glm::vec3 s = from - a;
        float u = glm::dot(s, p) / det;
        glm::vec3 q = glm::cross(s, e1);
        float v = glm::dot(direction, q) / det;
        float d = glm::dot(e2, q) / det;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f || d <= 0.0f) continue;
        if (best.first < 0.0f || d < best.first) best = {d, t};
    }
    return best;
}

TEST_F(RoadGeometryTest, CutAtAFrameEveryBuildKeepsEachTriangleOnItsSideAndWhatReachesAcrossOnBoth) {
    // A piece's edges are drawn in parts cut at its frames: a triangle lost in the cut would be a hole in a rail.
    using Corners = std::array<glm::vec3, 3>;
    const auto triangles = [](const MeshData& mesh) {
        std::vector<std::pair<Corners, glm::vec4>> out;
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const std::uint32_t a = mesh.indices[t];
            out.push_back(
                {{mesh.positions[a], mesh.positions[mesh.indices[t + 1]], mesh.positions[mesh.indices[t + 2]]},
                 mesh.colors[a]});
        }
        return out;
    };
    for (RailKind kind : {RailKind::Guardrail, RailKind::ConcreteWall, RailKind::TyreWall}) {
        for (int angle : {0, 45}) {
            RoadStyle style;
            style.railKind = kind;
            ChunkGeometry g = roadgeometry::BuildChunk(50.0f, 28.0f, angle, 0.0f, style);
            const auto frames = roadgeometry::SampleFrames(50.0f, angle);
            const RoadFrame& cut = frames[frames.size() / 2];
            for (const MeshData* whole : {&g.rails, &g.verge, &g.farEdges, &g.distantEdges}) {
                const auto behind = triangles(whole->Side(cut.point, cut.forward, false));
                const auto ahead = triangles(whole->Side(cut.point, cut.forward, true));
                int across = 0;
                for (const auto& triangle : triangles(*whole)) {
                    float least = 1e9f;
                    float most = -1e9f;
                    for (glm::vec3 p : triangle.first) {
                        least = std::min(least, glm::dot(p - cut.point, cut.forward));
                        most = std::max(most, glm::dot(p - cut.point, cut.forward));
                    }
                    const bool inBehind = std::find(behind.begin(), behind.end(), triangle) != behind.end();
                    const bool inAhead = std::find(ahead.begin(), ahead.end(), triangle) != ahead.end();
                    const bool reaches = least < -1e-3f && most > 1e-3f;
                    EXPECT_EQ(inAhead, most > 1e-3f) << "angle " << angle;
                    EXPECT_EQ(inBehind, least < -1e-3f || most <= 1e-3f) << "angle " << angle;
                    if (reaches) ++across;
                }
                EXPECT_EQ(behind.size() + ahead.size(), whole->TriangleCount() + std::size_t(across));
            }
        }
    }
}

TEST_F(RoadGeometryTest, FromTheRoadEveryRailShowsItsFrontFaces) {
    // The faces are culled from behind: what a driver looks at on either side must be wound toward the road.
    for (RailKind kind : {RailKind::Guardrail, RailKind::ConcreteWall, RailKind::TyreWall}) {
        for (int angle : {0, 45}) {
            RoadStyle style;
            style.railKind = kind;
            ChunkGeometry g = roadgeometry::BuildChunk(90.0f, 28.0f, angle, 0.0f, style);
            auto frames = roadgeometry::SampleFrames(90.0f, angle);
            const RoadFrame& middle = frames[frames.size() / 2];
            for (const MeshData* mesh : {&g.rails, &g.farEdges, &g.distantEdges}) {
                int hits = 0;
                for (float side : {-1.0f, 1.0f}) {
                    for (float lane : {0.0f, 0.5f}) {
                        glm::vec3 eye = middle.point + middle.right * (side * 14.0f * lane) + glm::vec3(0, 1.2f, 0);
                        for (float height : {0.3f, 0.6f, 0.8f, 1.0f}) {
                            glm::vec3 target = middle.point + middle.right * (side * 18.0f) + glm::vec3(0, height, 0);
                            glm::vec3 direction = glm::normalize(target - eye);
                            auto [d, t] = NearestHit(*mesh, eye, direction);
                            if (d < 0.0f) continue;
                            glm::vec3 a = mesh->positions[mesh->indices[3 * t]];
                            glm::vec3 n = glm::cross(mesh->positions[mesh->indices[3 * t + 1]] - a,
                                                     mesh->positions[mesh->indices[3 * t + 2]] - a);
                            // A face met edge on (a beam segment's end inside the beam) shows nothing.
                            if (std::abs(glm::dot(glm::normalize(n), direction)) < 0.05f) continue;
                            ++hits;
                            EXPECT_LT(glm::dot(n, direction), 0.0f)
                                << "rail kind " << static_cast<int>(kind) << ", angle " << angle << ", side " << side
                                << ", height " << height << (mesh == &g.rails ? "" : " (far or distant)");
                        }
                    }
                }
                EXPECT_GT(hits, 4) << "rail kind " << static_cast<int>(kind) << ", angle " << angle;
            }
        }
    }
}

TEST_F(RoadGeometryTest, FarAndDistantEdgesAreLighterAndLighterWithinTheEdgesInTheirColours) {
    for (RailKind kind : {RailKind::Guardrail, RailKind::ConcreteWall, RailKind::TyreWall}) {
        for (int angle : {0, 45, -45}) {
            RoadStyle style;
            style.railKind = kind;
            ChunkGeometry g = roadgeometry::BuildChunk(90.0f, 28.0f, angle, 0.0f, style);
            MeshData near;
            near.Append(g.verge);
            near.Append(g.rails);
            const MeshData& far = g.farEdges;
            const MeshData& distant = g.distantEdges;
            SCOPED_TRACE(::testing::Message() << "rail kind " << static_cast<int>(kind) << ", angle " << angle);
            ASSERT_FALSE(far.Empty());
            ASSERT_FALSE(distant.Empty());
            EXPECT_LE(far.TriangleCount(), near.TriangleCount());
            if (kind == RailKind::TyreWall) {
                EXPECT_LT(far.TriangleCount() * 4, near.TriangleCount());
            }
            EXPECT_LT(distant.TriangleCount(), far.TriangleCount());
            glm::vec4 lowest(1.0f), highest(0.0f);
            for (glm::vec4 c : near.colors) {
                lowest = glm::min(lowest, c);
                highest = glm::max(highest, c);
            }
            for (const MeshData* mesh : {&far, &distant}) {
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_GE(mesh->Min()[axis], near.Min()[axis] - 1e-4f) << "axis " << axis;
                    EXPECT_LE(mesh->Max()[axis], near.Max()[axis] + 1e-4f) << "axis " << axis;
                }
                // From above, every face that is not upright shows its front.
                for (std::size_t t = 0; t < mesh->TriangleCount(); ++t) {
                    glm::vec3 a = mesh->positions[mesh->indices[3 * t]];
                    glm::vec3 n = glm::cross(mesh->positions[mesh->indices[3 * t + 1]] - a,
                                             mesh->positions[mesh->indices[3 * t + 2]] - a);
                    if (std::abs(glm::normalize(n).y) > 0.5f) {
                        EXPECT_GT(n.y, 0.0f) << "triangle " << t;
                    }
                }
            }
            // From afar in the edges' own colours; from further, in blends of them.
            for (glm::vec4 c : far.colors) {
                EXPECT_NE(std::find(near.colors.begin(), near.colors.end(), c), near.colors.end())
                    << "a colour the edges do not have: " << c.x << " " << c.y << " " << c.z;
            }
            for (glm::vec4 c : distant.colors) {
                for (int channel = 0; channel < 4; ++channel) {
                    EXPECT_GE(c[channel], lowest[channel] - 1e-4f) << "channel " << channel;
                    EXPECT_LE(c[channel], highest[channel] + 1e-4f) << "channel " << channel;
                }
            }
        }
    }
}

TEST_F(RoadGeometryTest, FromAfarATyreStackShowsItsBandAndTopAsOneFaceShadedAsTheWallsRoadFace) {
    RoadStyle style;
    style.railKind = RailKind::TyreWall;
    // Long enough for one stack a side.
    ChunkGeometry g = roadgeometry::BuildChunk(1.2f, 28.0f, 0, 0.0f, style);
    const MeshData& far = g.farEdges;
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(::testing::Message() << "side " << side);
        // The band's face: two triangles, both facing the road and up, with the road face's level normals.
        int band = 0;
        for (std::size_t t = 0; t < far.TriangleCount(); ++t) {
            const std::uint32_t* tri = &far.indices[3 * t];
            if (far.positions[tri[0]].x * side < 0.0f) continue;
            if (std::none_of(tri, tri + 3, [&](std::uint32_t i) { return far.colors[i] == style.railAccentColor; }))
                continue;
            ++band;
            const glm::vec3 a = far.positions[tri[0]];
            const glm::vec3 n = glm::cross(far.positions[tri[1]] - a, far.positions[tri[2]] - a);
            EXPECT_LT(n.x * side, 0.0f) << "triangle " << t;
            EXPECT_GT(n.y, 0.0f) << "triangle " << t;
            for (int k = 0; k < 3; ++k) {
                const glm::vec3 normal = far.normals[tri[k]];
                EXPECT_NEAR(normal.y, 0.0f, 1e-5f) << "triangle " << t;
                EXPECT_LT(normal.x * side, 0.0f) << "triangle " << t;
            }
        }
        EXPECT_EQ(band, 2);
        // Seen from above, the top is covered across the wall's depth at its own height, in the band's colour at
        // its back edge: no gap opens where the top was.
        float highest = 0.0f;
        for (glm::vec3 p : g.rails.positions) highest = std::max(highest, p.y);
        for (float across : {17.15f, 17.4f, 17.6f, 17.8f, 17.95f}) {
            for (float along : {0.1f, 0.6f, 1.1f}) {
                const glm::vec3 from{side * across, 5.0f, along};
                auto [d, t] = NearestHit(far, from, {0.0f, -1.0f, 0.0f});
                ASSERT_GE(d, 0.0f) << "across " << across << ", along " << along;
                const glm::vec3 a = far.positions[far.indices[3 * t]];
                const glm::vec3 n =
                    glm::cross(far.positions[far.indices[3 * t + 1]] - a, far.positions[far.indices[3 * t + 2]] - a);
                EXPECT_GT(n.y, 0.0f) << "across " << across << ", along " << along;
                EXPECT_GT(5.0f - d, 0.42f) << "across " << across << ", along " << along;
                EXPECT_LE(5.0f - d, highest + 1e-4f) << "across " << across << ", along " << along;
            }
        }
    }
}

TEST_F(RoadGeometryTest, FromFurtherStillKerbsAreOneBandInTheStripesBlendAndNoGapOpensToTheRail) {
    for (int angle : {45, -45}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        RoadStyle style;
        style.railKind = RailKind::Guardrail;
        ChunkGeometry g = roadgeometry::BuildChunk(90.0f, 28.0f, angle, 0.0f, style);
        auto kerbTriangles = [&](const MeshData& mesh) {
            int count = 0;
            for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
                if (std::abs(mesh.positions[mesh.indices[3 * t]].y - style.kerbHeight) < 1e-4f) ++count;
            }
            return count;
        };
        const int farKerbs = kerbTriangles(g.farEdges);
        const int distantKerbs = kerbTriangles(g.distantEdges);
        EXPECT_GT(distantKerbs, 0);
        EXPECT_LT(distantKerbs * 3, farKerbs);
        const glm::vec4 blend = glm::mix(style.kerbColorA, style.kerbColorB, 0.5f);
        for (std::size_t i = 0; i < g.distantEdges.VertexCount(); ++i) {
            if (std::abs(g.distantEdges.positions[i].y - style.kerbHeight) > 1e-4f) continue;
            EXPECT_EQ(g.distantEdges.colors[i], blend) << "vertex " << i;
        }
        // Straight down anywhere between the road's edge and the rail meets a kerb or a shoulder facing up.
        const auto frames = roadgeometry::SampleFrames(90.0f, angle, 0.5f);
        for (const RoadFrame& f : frames) {
            if (f.distance < 0.1f || f.distance > 89.9f) continue;
            for (float side : {-1.0f, 1.0f}) {
                for (float across : {14.15f, 15.0f, 16.1f, 16.3f, 17.0f, 17.9f}) {
                    const glm::vec3 from = f.point + f.right * (side * across) + glm::vec3(0.0f, 3.0f, 0.0f);
                    auto [d, t] = NearestHit(g.distantEdges, from, {0.0f, -1.0f, 0.0f});
                    ASSERT_GE(d, 0.0f) << "at " << f.distance << ", across " << side * across;
                    const MeshData& m = g.distantEdges;
                    const glm::vec3 a = m.positions[m.indices[3 * t]];
                    EXPECT_GT(
                        glm::cross(m.positions[m.indices[3 * t + 1]] - a, m.positions[m.indices[3 * t + 2]] - a).y,
                        0.0f);
                }
            }
        }
    }
}

TEST_F(RoadGeometryTest, FarRailsFollowACurveOnFewerFramesWithinATenthOfAUnit) {
    // A wall's faces run at fixed radii about the curve's pivot: every edge joining two points at one radius is a
    // chord of that arc. The far wall's chords cut inside it by a tenth of a unit at most, or where the curve is so
    // tight that the near wall's own do more, no more than those.
    struct Curve {
        float length;
        int angle;
        bool lighter;  ///< Whether the far wall gets by on fewer triangles than the near one.
    };
    for (Curve curve : {Curve{90.0f, 45, true}, Curve{60.0f, -90, true}, Curve{30.0f, 180, false}}) {
        SCOPED_TRACE(::testing::Message() << "angle " << curve.angle << ", length " << curve.length);
        RoadStyle style;
        style.railKind = RailKind::ConcreteWall;
        ChunkGeometry g = roadgeometry::BuildChunk(curve.length, 28.0f, curve.angle, 0.0f, style);
        const float radius = curve.length / (std::abs(float(curve.angle)) * 0.017453292f);
        const glm::vec2 pivot{curve.angle > 0 ? radius : -radius, 0.0f};
        // The wall's triangles stand up, the shoulders and kerbs lie flat. Returns the count and the worst sag.
        auto wall = [&](const MeshData& mesh) {
            std::size_t count = 0;
            float worst = 0.0f;
            for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
                const std::uint32_t* tri = &mesh.indices[3 * t];
                if (std::abs(glm::normalize(mesh.normals[tri[0]]).y) > 0.99f) continue;
                ++count;
                for (int k = 0; k < 3; ++k) {
                    glm::vec3 p = mesh.positions[tri[k]], q = mesh.positions[tri[(k + 1) % 3]];
                    glm::vec2 a = glm::vec2(p.x, p.z) - pivot, b = glm::vec2(q.x, q.z) - pivot;
                    if (std::abs(glm::length(a) - glm::length(b)) > 1e-3f) continue;
                    worst = std::max(worst, glm::length(a) - glm::length((a + b) * 0.5f));
                }
            }
            return std::pair{count, worst};
        };
        auto [nearCount, nearSag] = wall(g.rails);
        auto [farCount, farSag] = wall(g.farEdges);
        EXPECT_GT(farSag, 0.0f);
        EXPECT_LE(farSag, std::max(0.1f, nearSag) + 1e-3f);
        if (curve.lighter) {
            EXPECT_LT(farCount * 3, nearCount * 2);
        } else {
            EXPECT_EQ(farCount, nearCount);
        }
    }
}

TEST(TerrainQuadTest, InnerSideOfACurveStopsAtThePivot) {
    // Right curve of 45 degrees and radius 50.93: length 40.
    float radius = 40.0f / (0.125f * 6.2831855f);
    float a = 45.0f * 0.017453292f;
    glm::vec3 end{radius - radius * std::cos(a), 0.0f, radius * std::sin(a)};
    MeshData quad = roadgeometry::TerrainQuad(end, 45, 120.0f, 10.0f, glm::mat4(1.0f));
    ASSERT_EQ(quad.positions.size(), 4u);
    EXPECT_NEAR(quad.positions[0].x, -60.0f, 1e-3f);
    EXPECT_NEAR(quad.positions[1].x, radius, 1e-2f);
    // The inner end corner is the pivot itself.
    EXPECT_NEAR(glm::length(quad.positions[3] - glm::vec3(radius, 0, 0)), 0.0f, 1e-2f);
    EXPECT_NEAR(quad.uv[0].x, -6.0f, 1e-4f);
    // The inner triangle collapses onto the pivot; the other faces up.
    auto up = [&](std::size_t t) {
        glm::vec3 p0 = quad.positions[quad.indices[3 * t]], p1 = quad.positions[quad.indices[3 * t + 1]],
                  p2 = quad.positions[quad.indices[3 * t + 2]];
        return glm::cross(p1 - p0, p2 - p0).y;
    };
    EXPECT_NEAR(up(0), 0.0f, 0.1f);
    EXPECT_GT(up(1), 0.0f);
    MeshData straight = roadgeometry::TerrainQuad({0, 0, 50}, 0, 88.0f, 10.0f, glm::mat4(1.0f));
    EXPECT_NEAR(straight.positions[1].x, 44.0f, 1e-4f);
    EXPECT_GT(
        glm::cross(straight.positions[1] - straight.positions[3], straight.positions[0] - straight.positions[3]).y,
        0.0f);
}

}  // namespace
}  // namespace sv
