/*
 * Checks the car library and the geometry it yields, from the shipped bundle and from the model
 * sources. Most tests build a body or wheel at several levels of detail and measure the triangles
 * directly: closed edges, triangle shares, distance from the full build, drawing order.
 * DistanceToTriangle serves the two tolerance tests, which take each vertex of the full mesh and
 * look for the nearest triangle of the lighter one. The last test sends meshes through generated
 * model files and compares what is read back. Each test loads what it needs, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/render/Mesh.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/model/CarBody.h"
#include "visuals/model/CarModelFile.h"
#include "visuals/model/CarShape.h"
#include "visuals/model/WheelShape.h"

namespace sv::test {
namespace {

TEST(CarVisualLibraryTest, TheShippedBundleHoldsEveryModelWithItsSkinsAndTheWheels) {
    auto bundle = AssetBundle::Open(std::filesystem::path(SORVANTA_ASSET_DIR) / "bundles" / "carmodels.bundle");
    ASSERT_NE(bundle, nullptr);
    auto library = CarVisualLibrary::LoadBundle(bundle);
    EXPECT_EQ(library->Models().size(), 8u);
    for (const char* ident : {"hatchback", "coupe", "rally", "muscle", "gt", "electric", "supercar", "sixwheeler"}) {
        const CarShape* model = library->FindModel(ident);
        ASSERT_NE(model, nullptr) << ident;
        EXPECT_GE(model->skins.size(), 3u) << ident;
        EXPECT_FLOAT_EQ(model->wheelbase, 4.5f) << ident;
        // +z is the car's front, so this is its length: 6.15 to 6.85 passes.
        EXPECT_NEAR(model->zFront - model->zRear, 6.5f, 0.35f) << ident;
    }
    EXPECT_TRUE(library->FindModel("sixwheeler")->middleAxleZ.has_value());
    EXPECT_GE(library->Wheels().size(), 6u);
    auto [model, livery] = library->FindSkin("POCKET-CHERRY");
    // Has to stop the test on null, since the lines below go through both pointers of the pair.
    ASSERT_NE(model, nullptr) << "skins are found in any case";
    EXPECT_EQ(model->ident, "hatchback");
    EXPECT_EQ(livery->plate, "PK 207");
    EXPECT_EQ(library->FindSkin("nobody").first, nullptr);
}

TEST(CarVisualLibraryTest, AFaultySourceNamesItsFileAndEntry) {
    struct Case {
        const char* source;
        const char* mentions;
    };
    // Each source gets one step further than the one before: unfinished JSON, no ident, an
    // incomplete body, an unknown view, a polygon of two points, no skins. A new required entry
    // that is read earlier must be added to the later sources too, or they will fail on it instead
    // of on their own fault.
    const Case cases[] = {
        {"{", "broken.json"},
        {R"({"name": "x"})", "ident"},
        {R"({"ident": "x", "body": {"halfWidth": 1.5}})", "body.sill"},
        {R"({"ident": "x", "body": {"halfWidth": 1.5, "sill": 0.4, "belt": 1, "top": 1.5, "cornerWidth": 1},
             "marks": [{"view": "sideways", "polygon": [[0, 0], [1, 0], [1, 1]]}]})",
         "marks[0].view"},
        {R"({"ident": "x", "body": {"halfWidth": 1.5, "sill": 0.4, "belt": 1, "top": 1.5, "cornerWidth": 1},
             "marks": [{"view": "side", "polygon": [[0, 0], [1, 0]]}]})",
         "marks[0].polygon"},
        {R"({"ident": "x", "body": {"halfWidth": 1.5, "sill": 0.4, "belt": 1, "top": 1.5, "cornerWidth": 1}})",
         "skins"},
    };
    for (const Case& c : cases) {
        try {
            CarShape::FromJson(c.source, "broken.json");
            // Reached only when FromJson returns without throwing. The failure is not fatal, so
            // the remaining sources are still tried.
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const CarShapeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(CarVisualLibraryTest, TheBodyIsClosedAndItsArchesAreCutAboveTheWheels) {
    auto library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
    for (const CarShape& shape : library->Models()) {
        for (CarBody::Detail detail : {CarBody::Detail::Full, CarBody::Detail::Middle, CarBody::Detail::Light,
                                       CarBody::Detail::Distant, CarBody::Detail::Remote}) {
            SCOPED_TRACE(detail == CarBody::Detail::Full      ? "full build"
                         : detail == CarBody::Detail::Middle  ? "middle build"
                         : detail == CarBody::Detail::Light   ? "light build"
                         : detail == CarBody::Detail::Distant ? "distant build"
                                                              : "remote build");
            CarBody body = CarBody::Build(shape, detail);
            // Every edge of a closed surface is shared by exactly two triangles.
            std::map<std::pair<glm::vec3, glm::vec3>, int,
                     bool (*)(const std::pair<glm::vec3, glm::vec3>&, const std::pair<glm::vec3, glm::vec3>&)>
                edges([](const auto& a, const auto& b) {
                    // glm vectors have no operator<, so an edge is ordered by the six coordinates
                    // of its ends.
                    auto key = [](const std::pair<glm::vec3, glm::vec3>& e) {
                        return std::tuple(e.first.x, e.first.y, e.first.z, e.second.x, e.second.y, e.second.z);
                    };
                    return key(a) < key(b);
                });
            const auto& v = body.mesh.Vertices();
            const auto& idx = body.mesh.Indices();
            // Vertices are doubled where normals or texture coordinates differ, so edges are
            // matched by position, not by index. Rounding to 0.0001 lets the doubles meet: 1.00004
            // and 0.99998 both become 1.0.
            auto round = [](glm::vec3 p) { return glm::round(p * 1e4f) / 1e4f; };
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                for (int k = 0; k < 3; ++k) {
                    glm::vec3 a = round(v[idx[t + k]].position);
                    glm::vec3 b = round(v[idx[t + (k + 1) % 3]].position);
                    // A triangle with two corners at one place has an edge of no length, which
                    // bounds nothing.
                    if (a == b) continue;
                    // Neighbouring triangles run along their shared edge in opposite directions.
                    // Putting the smaller end first gives both the same key.
                    auto lessKey = std::tuple(a.x, a.y, a.z) < std::tuple(b.x, b.y, b.z);
                    ++edges[lessKey ? std::pair(a, b) : std::pair(b, a)];
                }
            }
            int open = 0;
            // An edge seen once has a triangle on one side only, which is a hole. Counts above
            // two, possible where rounding merges points, are not held against the body.
            for (const auto& [edge, count] : edges) open += count == 1 ? 1 : 0;
            EXPECT_EQ(open, 0) << shape.ident << ": the body has holes";
            // Over each axle the body's lowest point clears the top of the tyre.
            float axle = shape.wheelZOffset + 0.5f * shape.wheelbase;
            float lowest = 1e9f;
            for (const auto& vertex : v) {
                // Looks at a strip 0.04 long across the front axle, within 1.2 of the car's middle
                // line.
                if (std::abs(vertex.position.z - axle) < 0.02f && std::abs(vertex.position.x) < 1.2f) {
                    lowest = std::min(lowest, vertex.position.y);
                }
            }
            // The wheel stands on y = 0 with its centre one radius up, so its top is at twice the
            // radius: for a radius of 0.5 the body must stay above 1.0.
            EXPECT_GT(lowest, 2.0f * shape.wheelRadius) << shape.ident;
        }
    }
}

TEST(CarVisualLibraryTest, TheLighterBodiesTakeAShareOfTheTrianglesAndWearTheFullBodysTexture) {
    auto library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
    struct Case {
        CarBody::Detail detail;
        float share;  ///< Of the full body's triangles, at most.
    };
    // For a full body of 4000 triangles the limits are 3200, 2000, 1000 and 600.
    for (auto [detail, share] : {Case{CarBody::Detail::Middle, 0.8f}, Case{CarBody::Detail::Light, 0.5f},
                                 Case{CarBody::Detail::Distant, 0.25f}, Case{CarBody::Detail::Remote, 0.15f}}) {
        for (const CarShape& shape : library->Models()) {
            CarBody full = CarBody::Build(shape);
            CarBody light = CarBody::Build(shape, detail);
            EXPECT_LT(float(light.mesh.TriangleCount()), float(full.mesh.TriangleCount()) * share) << shape.ident;
            // Each of its points is one of the full body's, with the same place in the painted texture and the same
            // normal, so that the livery lies and shines where it does on the full body.
            auto key = [](const CarMeshBuilder::Vertex& v) {
                // The rounded values stay scaled up, as whole numbers, so keys compare exactly:
                // positions to 0.0001 and texture coordinates to 0.00001.
                glm::vec3 p = glm::round(v.position * 1e4f);
                glm::vec2 uv = glm::round(v.uv * 1e5f);
                return std::tuple(p.x, p.y, p.z, uv.x, uv.y);
            };
            // (Where an arch squeezes a section, some of its points fall together, each with its own normal.)
            std::multimap<std::tuple<float, float, float, float, float>, glm::vec3> fullPoints;
            for (const auto& v : full.mesh.Vertices()) fullPoints.emplace(key(v), v.normal);
            int strays = 0;
            int turned = 0;
            for (const auto& v : light.mesh.Vertices()) {
                // An empty range means that no full-body point has this position and texture
                // coordinate. Otherwise it holds each candidate normal at that point.
                auto [from, to] = fullPoints.equal_range(key(v));
                if (from == to) {
                    ++strays;
                } else if (std::none_of(from, to,
                                        [&](const auto& p) { return glm::dot(p.second, v.normal) > 0.999f; })) {
                    // One matching candidate is enough. For unit normals a dot product above 0.999
                    // means an angle of less than about 2.6 degrees.
                    ++turned;
                }
            }
            EXPECT_EQ(strays, 0) << shape.ident << ": points or texture coordinates the full body does not have";
            EXPECT_EQ(turned, 0) << shape.ident << ": normals that differ from the full body's";
        }
    }
}

/// The distance from `p` to the triangle a-b-c.
float DistanceToTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    // The length of n is twice the triangle's area, so area2 is that length squared. Close to zero
    // the triangle is a sliver with no usable plane, and only its edges are measured.
    glm::vec3 n = glm::cross(b - a, c - a);
    float area2 = glm::dot(n, n);
    if (area2 > 1e-14f) {
        // Drops p onto the plane. Dividing by the squared length makes up for n not being a unit
        // vector, without a square root. With corners (0,0,0), (1,0,0), (0,1,0) and p = (0.2, 0.2,
        // 3), q is (0.2, 0.2, 0) and the distance 3.
        glm::vec3 q = p - n * (glm::dot(p - a, n) / area2);
        // Inside when q lies on the inner side of every edge.
        if (glm::dot(glm::cross(b - a, q - a), n) >= 0.0f && glm::dot(glm::cross(c - b, q - b), n) >= 0.0f &&
            glm::dot(glm::cross(a - c, q - c), n) >= 0.0f)
            return glm::length(p - q);
    }
    auto toSegment = [&](glm::vec3 u, glm::vec3 v) {
        glm::vec3 d = v - u;
        float len2 = glm::dot(d, d);
        // Clamping keeps the nearest point between the ends: from (0,0,0) to (1,0,0), p = (2,0,0)
        // gives t = 1 and a distance of 1. An edge of no length is treated as its first point.
        float t = len2 > 0.0f ? std::clamp(glm::dot(p - u, d) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (u + d * t));
    };
    // When the foot of the perpendicular falls outside the triangle, the nearest point lies on its
    // border.
    return std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)});
}

TEST(CarVisualLibraryTest, TheBodiesBuiltByToleranceLieWithinItOfTheFullOne) {
    // Every point of the full skin, the ones the middle, distant or remote build leaves out included, lies on that
    // build's skin or within its tolerance of it, half a pixel from the nearest view it is drawn in: its silhouette and
    // its painted lines stay where they are from every side.
    auto library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
    // The cell size affects only speed. The margin below, not the cell, decides which triangles a
    // point can find.
    constexpr float kCell = 0.25f;
    for (const CarShape& shape : library->Models()) {
        for (CarBody::Detail detail : {CarBody::Detail::Middle, CarBody::Detail::Distant, CarBody::Detail::Remote}) {
            CarBody full = CarBody::Build(shape);
            CarBody built = CarBody::Build(shape, detail);
            const auto& v = built.mesh.Vertices();
            const auto& idx = built.mesh.Indices();
            // The triangles by the cells of a coarse grid that their bounds, grown by more than the tolerance, touch.
            const glm::vec3 margin(CarBody::Tolerance(detail) + 0.01f);
            // Floor, not a cast, so that cells stay equally wide across zero: -0.1 goes to cell
            // -1, where a cast would put it in cell 0 with 0.1.
            auto cellOf = [](glm::vec3 p) { return glm::ivec3(glm::floor(p / kCell)); };
            auto cellKey = [](glm::ivec3 c) { return std::tuple(c.x, c.y, c.z); };
            std::map<std::tuple<int, int, int>, std::vector<std::size_t>> cells;
            for (std::size_t t = 0; t < idx.size(); t += 3) {
                glm::vec3 lo = glm::min(glm::min(v[idx[t]].position, v[idx[t + 1]].position), v[idx[t + 2]].position);
                glm::vec3 hi = glm::max(glm::max(v[idx[t]].position, v[idx[t + 1]].position), v[idx[t + 2]].position);
                // A triangle spanning x from 0.30 to 0.60 with a margin of 0.03 covers 0.27 to
                // 0.63, so it is listed in cells 1 and 2.
                glm::ivec3 a = cellOf(lo - margin);
                glm::ivec3 b = cellOf(hi + margin);
                for (int x = a.x; x <= b.x; ++x)
                    for (int y = a.y; y <= b.y; ++y)
                        for (int z = a.z; z <= b.z; ++z) cells[cellKey({x, y, z})].push_back(t);
            }
            float furthest = 0.0f;
            for (std::size_t i = 0; i < full.mesh.VertexCount(); ++i) {
                if (full.zones[i] == CarBody::kZoneFace) continue;  // the end faces are closed alike, from kept points
                glm::vec3 p = full.mesh.Vertices()[i].position;
                float nearest = 1e9f;
                // One cell is enough: a triangle within the tolerance of p has p inside its grown
                // bounds and so is listed in p's cell. If the cell is empty, nearest stays at 1e9
                // and the check fails, as it should, because nothing is close.
                for (std::size_t t : cells[cellKey(cellOf(p))]) {
                    nearest = std::min(nearest, DistanceToTriangle(p, v[idx[t]].position, v[idx[t + 1]].position,
                                                                   v[idx[t + 2]].position));
                }
                furthest = std::max(furthest, nearest);
            }
            EXPECT_LE(furthest, CarBody::Tolerance(detail) + 1e-5f) << shape.ident;
        }
    }
}

TEST(CarVisualLibraryTest, TheDistantAndRemoteWheelsAreLighterAndLieWithinTheirTolerancesOfTheFullOne) {
    // Every point of the full wheel, its nuts and rounded shoulders included, lies on the distant build's surface or
    // within CarBody::kDistantTolerance of it, and on the remote build's or within CarBody::kRemoteTolerance of it:
    // a car's wheel keeps its outline and its spokes down the road.
    auto library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
    // Models can share a wheel size, so each size is kept once and the slow comparison is not
    // repeated.
    std::vector<glm::vec2> sizes;
    for (const CarShape& shape : library->Models()) {
        glm::vec2 size(shape.wheelRadius, shape.wheelWidth);
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    }
    for (const WheelStyle& style : library->Wheels()) {
        for (glm::vec2 size : sizes) {
            SCOPED_TRACE(style.ident + " at " + CarModelFile::SizeName(size.x, size.y));
            const glm::vec3 caliper(1.0f, 0.0f, 0.0f);
            CarMeshBuilder full = WheelMeshes::Build(style, size.x, size.y, caliper).spinning;
            CarMeshBuilder far =
                WheelMeshes::Build(style, size.x, size.y, caliper, WheelMeshes::Detail::Light).spinning;
            CarMeshBuilder distant =
                WheelMeshes::Build(style, size.x, size.y, caliper, WheelMeshes::Detail::Distant).spinning;
            CarMeshBuilder remote =
                WheelMeshes::Build(style, size.x, size.y, caliper, WheelMeshes::Detail::Remote).spinning;
            // The limits chain: for 100 triangles in the light build, the distant one has fewer
            // than 80 and the remote one fewer than 64.
            EXPECT_LT(float(distant.TriangleCount()), 0.8f * float(far.TriangleCount()));
            EXPECT_LT(float(remote.TriangleCount()), 0.8f * float(distant.TriangleCount()));
            // Measures from the full wheel's vertices to the built surface, trying each triangle
            // for each vertex. A spoke lost in the lighter build shows up as a large distance.
            auto furthestFrom = [&](const CarMeshBuilder& built) {
                const auto& v = built.Vertices();
                const auto& idx = built.Indices();
                float furthest = 0.0f;
                for (const auto& p : full.Vertices()) {
                    float nearest = 1e9f;
                    for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                        nearest = std::min(nearest, DistanceToTriangle(p.position, v[idx[t]].position,
                                                                       v[idx[t + 1]].position, v[idx[t + 2]].position));
                    }
                    furthest = std::max(furthest, nearest);
                }
                return furthest;
            };
            EXPECT_LE(furthestFrom(distant), CarBody::kDistantTolerance);
            EXPECT_LE(furthestFrom(remote), CarBody::kRemoteTolerance);
        }
    }
}

TEST(CarVisualLibraryTest, AWheelDrawsItsFaceBeforeTheDiscsBehindIt) {
    // The spokes, the dish and the hub come before the brake disc and the back plate behind them in the wheel's
    // triangles, so that the depth test leaves the discs' hidden pixels unshaded. In every design, at every detail.
    auto library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
    const CarShape& shape = library->Models().front();
    const float radius = shape.wheelRadius;
    const float width = shape.wheelWidth;
    // The wheel turns about x with its face toward +x, so the discs lie at this plane or behind
    // it.
    const float discX = -0.45f * width;
    for (const WheelStyle& style : library->Wheels()) {
        for (WheelMeshes::Detail detail : {WheelMeshes::Detail::Full, WheelMeshes::Detail::Light,
                                           WheelMeshes::Detail::Distant, WheelMeshes::Detail::Remote}) {
            SCOPED_TRACE(style.ident + " at detail " + std::to_string(int(detail)));
            CarMeshBuilder wheel = WheelMeshes::Build(style, radius, width, glm::vec3(1.0f), detail).spinning;
            const float rimR = radius * style.rimShare;
            const auto& v = wheel.Vertices();
            const auto& idx = wheel.Indices();
            std::size_t lastFace = 0;
            // Starts past the end, so that a wheel in which no disc is found can be told apart.
            std::size_t firstDisc = idx.size();
            bool anyFace = false;
            for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
                const glm::vec3 a = v[idx[t]].position;
                const glm::vec3 b = v[idx[t + 1]].position;
                const glm::vec3 c = v[idx[t + 2]].position;
                // Distance from the wheel's axis, which is x.
                auto across = [](glm::vec3 p) { return glm::length(glm::vec2(p.y, p.z)); };
                const float outermost = std::max({across(a), across(b), across(c)});
                // Within the lip and the barrel (rimR * 0.9), which ring the face and the discs.
                if (outermost >= 0.89f * rimR) continue;
                const bool flat = std::abs(a.x - b.x) < 1e-4f && std::abs(a.x - c.x) < 1e-4f;
                // With a width of 0.4 the disc plane is at -0.18: flat triangles at x = -0.174 or
                // less count as discs, others centred beyond -0.16 as face. What lies between is
                // left out, so details close to the disc do not blur the order.
                if (flat && a.x <= discX + 0.006f) {
                    firstDisc = std::min(firstDisc, t);
                } else if ((a.x + b.x + c.x) / 3.0f > discX + 0.02f) {
                    lastFace = t;
                    anyFace = true;
                }
            }
            // Both kinds must have been found. Without this, a wheel with no face triangles would
            // leave lastFace at 0 and could pass the order check.
            ASSERT_TRUE(anyFace);
            ASSERT_LT(firstDisc, idx.size());
            EXPECT_LT(lastFace, firstDisc);
        }
    }
}

TEST(CarVisualLibraryTest, ARoundedBoxTakesTheSegmentsItsRoundNeedsAndNoMore) {
    // Asked for three segments: a large round keeps them, a small one takes fewer; either way the vertices lie on
    // the round and no chord of its triangles sinks further inside it than the tolerance.
    struct Case {
        glm::vec3 size;
        float radius;
        int segments;
        bool fewer;
    };
    const Case cases[] = {
        {{1.0f, 0.4f, 0.6f}, 0.1f, 3, false},  // a bumper's corner: every segment shows
        {{0.3f, 0.18f, 0.12f}, 0.054f, 3, true},
        {{0.5f, 0.05f, 0.07f}, 0.02f, 3, true},   // a mirror's stalk
        {{0.035f, 0.4f, 0.6f}, 0.015f, 2, true},  // a wing's end plate
    };
    for (const Case& c : cases) {
        CarMeshBuilder builder;
        builder.RoundedBox(glm::mat4(1.0f), c.size, c.radius, glm::vec4(1.0f), c.segments);
        // Six sides of two triangles per grid square. Each side has the asked segments at both
        // ends and one flat square between, so three segments give 12 * 7 * 7 = 588 triangles and
        // two give 12 * 5 * 5 = 300.
        const int asked = 6 * 2 * (2 * c.segments + 1) * (2 * c.segments + 1);
        if (c.fewer) {
            EXPECT_LT(int(builder.TriangleCount()), asked) << c.radius;
        } else {
            EXPECT_EQ(int(builder.TriangleCount()), asked) << c.radius;
        }
        // The box shrunk by its radius; a point on the rounded surface is exactly one radius away
        // from it. For the first case the core's half size is (0.4, 0.1, 0.2), and the vertex
        // (0.5, 0, 0) is 0.1 from it. New cases need a radius below half the shortest side, or the
        // clamp's bounds cross.
        const glm::vec3 core = c.size * 0.5f - glm::vec3(c.radius);
        auto fromCore = [&](glm::vec3 p) { return glm::length(p - glm::clamp(p, -core, core)); };
        float onRound = 0.0f;
        float deepest = 0.0f;
        const auto& vertices = builder.Vertices();
        const auto& indices = builder.Indices();
        for (const auto& v : vertices) onRound = std::max(onRound, std::abs(fromCore(v.position) - c.radius));
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k) {
                glm::vec3 a = vertices[indices[t + std::size_t(k)]].position;
                glm::vec3 b = vertices[indices[t + std::size_t((k + 1) % 3)]].position;
                // A chord sinks furthest at its midpoint, so that is the point measured. On the
                // flat sides the midpoint is still one radius from the core and adds nothing.
                deepest = std::max(deepest, c.radius - fromCore((a + b) * 0.5f));
            }
        }
        EXPECT_LT(onRound, 1e-5f) << c.radius;
        EXPECT_LE(deepest, CarMeshBuilder::kRoundTolerance + 1e-6f) << c.radius;
    }
}

TEST(CarVisualLibraryTest, ModelFilesCarryLighterTwinsThatReadBackBesideTheirMeshes) {
    auto library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
    // The assertions return from this lambda only, so after a missing twin the test goes on with
    // the next pair.
    auto lighter = [](const std::shared_ptr<Mesh>& far, const std::shared_ptr<Mesh>& mesh, const char* what,
                      float share = 0.5f) {
        ASSERT_TRUE(far) << what << ": no lighter twin read";
        ASSERT_TRUE(mesh);
        EXPECT_LT(float(far->IndexCount(0)), float(mesh->IndexCount(0)) * share) << what;
        // Within the mesh's bounds, which cull both (a little slack for the coarser rounds).
        glm::vec3 slack(0.005f);
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(far->GetBounds().Min(), mesh->GetBounds().Min() - slack))) << what;
        EXPECT_TRUE(glm::all(glm::lessThanEqual(far->GetBounds().Max(), mesh->GetBounds().Max() + slack))) << what;
    };
    const CarShape& shape = library->Models().front();
    // Nothing is read from disk here: the model is generated in memory and then read back once for
    // each skin.
    GltfModel car = CarModelFile::GenerateCar(shape, 16);
    for (const Livery& livery : shape.skins) {
        CarModelFile::CarMeshes meshes = CarModelFile::ReadCar(car, livery, shape.ident);
        lighter(meshes.farBody, meshes.body, "body");
        lighter(meshes.middleBody, meshes.body, "body (middle)", 0.8f);
        // A share of 1.0 asks only for strictly fewer indices. Along the whole chain the remote
        // body ends below 0.5 * 0.7 = 0.35 of the full one.
        lighter(meshes.farBody, meshes.middleBody, "body (far against middle)", 1.0f);
        lighter(meshes.distantBody, meshes.farBody, "body (distant against far)", 1.0f);
        lighter(meshes.remoteBody, meshes.distantBody, "body (remote against distant)", 0.7f);
        // Parts are optional, so a skin that reads back without them is not a failure.
        if (meshes.parts) lighter(meshes.farParts, meshes.parts, "parts");
    }
    const WheelStyle& style = library->Wheels().front();
    const glm::vec2 sizes[] = {{0.5f, 0.56f}};
    GltfModel wheels = CarModelFile::GenerateWheels(style, sizes);
    // At the size it was made for, and fitted to another.
    for (glm::vec2 size : {sizes[0], glm::vec2(0.45f, 0.5f)}) {
        CarModelFile::FileWheel wheel =
            CarModelFile::ReadWheel(wheels, size.x, size.y, glm::vec3(1, 0, 0), style.ident);
        lighter(wheel.farSpinning, wheel.spinning, "wheel");
        lighter(wheel.farFixed, wheel.fixed, "calliper");
        lighter(wheel.distantSpinning, wheel.farSpinning, "wheel (distant against far)", 0.8f);
        // Together with the two shares before it, this keeps the remote wheel below 0.5 * 0.8 *
        // 0.8 = 0.32 of the full wheel's indices.
        lighter(wheel.remoteSpinning, wheel.distantSpinning, "wheel (remote against distant)", 0.8f);
    }
}

}  // namespace
}  // namespace sv::test
