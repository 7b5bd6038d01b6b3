#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Quaternions.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "track/AudiencePool.h"
#include "track/RoadChunk.h"
#include "track/RoadLayers.h"
#include "track/RoadSection.h"
#include "track/RoadTrack.h"
#include "track/tools/TrackBuilderParts.h"

namespace sv {

namespace {
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float kTwoPi = 6.2831855f;
constexpr float kGroundMargin = 2600.0f;       ///< Units of land beyond the track's bounds, past every fog's end.
constexpr float kGroundCell = 80.0f;           ///< Units per ground grid cell.
constexpr int kGroundTileCells = 16;           ///< Cells along each side of one drawn tile of land.
constexpr float kGroundLevel = -0.06f;         ///< The land lies just under the verge.
constexpr int kGroundFarCells = 4;             ///< Cells between the vertices of a far tile of land.
constexpr float kGroundFarDistance = 600.0f;   ///< Units beyond which a tile of land draws its far build.
constexpr float kSceneryStep = 12.0f;          ///< Units of road between scenery draws.
constexpr float kNearClearance = 9.0f;         ///< Units from the rail foot to the nearest tree or rock.
constexpr float kSceneryReach = 140.0f;        ///< Units from the road to the farthest roadside scenery.
constexpr float kSceneryFarDistance = 150.0f;  ///< Units beyond which scenery draws its lighter stand-in.
constexpr float kGrandstandLength = 40.0f;     ///< Units along the road.
constexpr int kGrandstandBlocks = 4;           ///< Blocks along a stand's length, culled one by one.
constexpr float kSkylineNear = 700.0f;         ///< Units from any road to the nearest skyline shape.
constexpr float kSkylineFar = 1250.0f;
constexpr int kSkylineSectors = 12;     ///< Sectors of the ring, each culled on its own.
constexpr float kLampPoolInset = 4.0f;  ///< Units inside the rail foot of a lamp's pool of light.
constexpr float kLampPoolLift = 0.12f;  ///< Units above the road.
/// Units beyond which a piece of scenery with lamps draws their lightest build (parts::StreetLamp's `farther`).
constexpr float kLampFartherDistance = 300.0f;

float Uniform(std::mt19937& random, float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
}

glm::vec4 Pick(std::mt19937& random, const std::vector<glm::vec4>& colors, glm::vec4 fallback) {
    if (colors.empty()) return fallback;
    return colors[std::uniform_int_distribution<std::size_t>(0, colors.size() - 1)(random)];
}

/// `mesh` without the triangles that lie wholly under `level`, where the land hides them, and without the vertices
/// only they used.
MeshData AboveGround(const MeshData& mesh, float level) {
    MeshData kept;
    std::vector<std::uint32_t> moved(mesh.VertexCount(), UINT32_MAX);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* tri = &mesh.indices[t];
        if (mesh.positions[tri[0]].y < level && mesh.positions[tri[1]].y < level && mesh.positions[tri[2]].y < level)
            continue;
        for (int k = 0; k < 3; ++k) {
            std::uint32_t& to = moved[tri[k]];
            if (to == UINT32_MAX) {
                to = static_cast<std::uint32_t>(kept.positions.size());
                kept.positions.push_back(mesh.positions[tri[k]]);
                kept.normals.push_back(mesh.normals[tri[k]]);
                kept.uv.push_back(mesh.uv[tri[k]]);
                kept.colors.push_back(mesh.colors[tri[k]]);
            }
            kept.indices.push_back(to);
        }
    }
    return kept;
}

/// Smooth noise for the land's colour patches.
float Patches(float x, float z) {
    return 0.5f + 0.25f * std::sin(x * 0.0061f + std::sin(z * 0.0043f) * 2.0f) +
           0.25f * std::sin(z * 0.0077f + std::cos(x * 0.0029f) * 1.7f);
}

void Tree(MeshBuilder& b, std::mt19937& random, const EnvironmentStyle& e, glm::vec3 at) {
    float scale = Uniform(random, 0.8f, 1.35f);
    glm::vec4 leaf = Pick(random, e.treeColors, {0.2f, 0.5f, 0.2f, 1.0f});
    glm::vec4 dark = parts::Shade(leaf, 0.55f);
    switch (e.trees) {
        case TreeKind::Broadleaf:
            b.AddFrustum(at, 0.45f * scale, 0.3f * scale, 3.0f * scale, 5, parts::Shade(e.trunkColor, 0.6f),
                         e.trunkColor, false);
            b.AddBlob(at + glm::vec3(0, 5.0f * scale, 0), glm::vec3(3.0f, 3.2f, 3.0f) * scale, leaf, dark);
            b.AddBlob(at + glm::vec3(1.2f * scale, 6.6f * scale, 0.4f * scale), glm::vec3(2.0f) * scale,
                      parts::Shade(leaf, 1.12f), leaf);
            break;
        case TreeKind::Conifer:
            b.AddFrustum(at, 0.4f * scale, 0.3f * scale, 1.6f * scale, 5, e.trunkColor, e.trunkColor, false);
            for (int i = 0; i < 3; ++i) {
                float y = (1.2f + 2.2f * static_cast<float>(i)) * scale;
                float r = (3.0f - 0.8f * static_cast<float>(i)) * scale;
                b.AddFrustum(at + glm::vec3(0, y, 0), r, 0.0f, 3.4f * scale, 7, dark, leaf, false);
            }
            break;
        case TreeKind::Palm: {
            float height = 8.0f * scale;
            float lean = Uniform(random, -1.5f, 1.5f);
            int segments = 4;
            for (int i = 0; i < segments; ++i) {
                float t0 = static_cast<float>(i) / static_cast<float>(segments);
                glm::vec3 base = at + glm::vec3(lean * t0 * t0, height * t0, 0);
                b.AddFrustum(base, 0.38f * scale * (1.0f - 0.3f * t0), 0.3f * scale * (1.0f - 0.3f * t0),
                             height / static_cast<float>(segments) + 0.05f, 5, parts::Shade(e.trunkColor, 0.8f),
                             e.trunkColor, false);
            }
            glm::vec3 top = at + glm::vec3(lean, height, 0);
            for (int k = 0; k < 7; ++k) {
                float a = kTwoPi * static_cast<float>(k) / 7.0f + Uniform(random, -0.2f, 0.2f);
                glm::vec3 d{std::sin(a), 0, std::cos(a)};
                glm::vec3 side{d.z, 0, -d.x};
                glm::vec3 tip = top + d * 4.2f * scale + glm::vec3(0, -1.8f * scale, 0);
                glm::vec3 mid = top + d * 2.2f * scale + glm::vec3(0, 0.4f * scale, 0);
                b.AddOutwardTriangle(top, mid + side * 0.8f * scale, tip, top + glm::vec3(0, -5, 0), leaf, leaf, dark);
                b.AddOutwardTriangle(top, tip, mid - side * 0.8f * scale, top + glm::vec3(0, -5, 0), leaf, dark, leaf);
            }
            break;
        }
        case TreeKind::Cactus: {
            float h = 4.0f * scale;
            b.AddFrustum(at, 0.55f * scale, 0.45f * scale, h, 6, dark, leaf, true);
            for (float side : {-1.0f, 1.0f}) {
                float y = Uniform(random, 1.2f, 2.2f) * scale;
                glm::vec3 elbow = at + glm::vec3(side * 1.1f * scale, y, 0);
                b.AddBox(at + glm::vec3(side * 0.6f * scale, y, 0), {1.0f * scale, 0.6f * scale, 0.6f * scale},
                         kIdentity, leaf);
                b.AddFrustum(elbow, 0.32f * scale, 0.26f * scale, 1.6f * scale, 6, leaf, leaf, true);
            }
            break;
        }
        case TreeKind::None: break;
    }
}

void Rock(MeshBuilder& b, std::mt19937& random, glm::vec4 color, glm::vec3 at, float size) {
    glm::vec3 radii{size * Uniform(random, 0.8f, 1.3f), size * Uniform(random, 0.45f, 0.8f),
                    size * Uniform(random, 0.8f, 1.3f)};
    b.AddBlob(at + glm::vec3(0, radii.y * 0.55f, 0), radii, color, parts::Shade(color, 0.55f));
}

/// A block of `color` with window bands, into `near` and a lighter copy into `far` for when it is seen from afar.
void Building(MeshBuilder& near, MeshBuilder& far, std::mt19937& random, glm::vec4 color, glm::vec3 at, float yaw,
              bool lit) {
    using namespace boxface;
    float w = Uniform(random, 12.0f, 26.0f), d = Uniform(random, 12.0f, 24.0f), h = Uniform(random, 10.0f, 48.0f);
    glm::quat r = EulerToQuat({0, yaw, 0});
    // The block stands on the ground and the roof on the block: their bottoms are never seen.
    for (MeshBuilder* b : {&near, &far}) {
        b->AddBox(at + glm::vec3(0, h * 0.5f, 0), {w, h, d}, r, color, parts::Shade(color, 0.5f), kAll & ~kBottom);
        glm::vec4 roof = parts::Shade(color, 0.8f);
        b->AddBox(at + glm::vec3(0, h + 0.6f, 0), {w * 0.9f, 1.2f, d * 0.9f}, r, roof, roof, kAll & ~kBottom);
    }
    // Window bands: warm and lit at dusk, pale by day. From afar their rims above and below are far under a pixel.
    glm::vec4 window = lit ? glm::vec4(1.0f, 0.82f, 0.45f, 1.0f) : glm::vec4(0.55f, 0.7f, 0.85f, 1.0f);
    for (float y = 4.0f; y < h - 2.0f; y += 4.0f) {
        near.AddBox(at + glm::vec3(0, y, 0), {w + 0.1f, 1.1f, d + 0.1f}, r, window);
        far.AddBox(at + glm::vec3(0, y, 0), {w + 0.1f, 1.1f, d + 0.1f}, r, window, window, kAll & ~(kTop | kBottom));
    }
}

/// Stepped seats facing -x (the road side), with spectators as coloured blocks, and a roof; into `near`, and into
/// `far` without the backs of the spectators below the top row, which only show from behind and up close.
void Grandstand(MeshBuilder& near, MeshBuilder& far, std::mt19937& random, const EnvironmentStyle& e, float length) {
    using namespace boxface;
    constexpr int kRows = 5;
    const glm::vec4 concrete{0.72f, 0.72f, 0.74f, 1.0f};
    const glm::vec4 skin{0.85f, 0.66f, 0.5f, 1.0f};
    for (int row = 0; row < kRows; ++row) {
        float x = 1.6f * static_cast<float>(row);
        float y = 0.9f * static_cast<float>(row + 1);
        const bool top = row == kRows - 1;
        // Each step stands on the ground, and its back lies inside the next, higher step.
        const unsigned step = kAll & ~kBottom & ~(top ? 0u : kRight);
        for (MeshBuilder* b : {&near, &far}) {
            b->AddBox({x, y * 0.5f, 0}, {1.6f, y, length}, kIdentity, concrete, parts::Shade(concrete, 0.6f), step);
        }
        for (float z = -length * 0.5f + 0.8f; z < length * 0.5f - 0.5f; z += 1.1f) {
            if (Uniform(random, 0.0f, 1.0f) < 0.2f) continue;
            glm::vec4 shirt = Pick(random, e.crowdColors, {0.9f, 0.2f, 0.2f, 1.0f});
            float tall = Uniform(random, 0.85f, 1.1f);
            // The body sits on the seat and the head on the body: neither bottom is ever seen.
            const unsigned seen = kAll & ~kBottom;
            const unsigned seenFar = top ? seen : seen & ~kRight;
            near.AddBox({x, y + 0.45f * tall, z}, {0.55f, 0.9f * tall, 0.6f}, kIdentity, shirt, shirt, seen);
            near.AddBox({x, y + 1.05f * tall, z}, {0.4f, 0.4f, 0.4f}, kIdentity, skin, skin, seen);
            far.AddBox({x, y + 0.45f * tall, z}, {0.55f, 0.9f * tall, 0.6f}, kIdentity, shirt, shirt, seenFar);
            far.AddBox({x, y + 1.05f * tall, z}, {0.4f, 0.4f, 0.4f}, kIdentity, skin, skin, seenFar);
        }
    }
    glm::vec4 roof = Pick(random, e.bannerColors, concrete);
    for (MeshBuilder* b : {&near, &far}) {
        b->AddBox({4.0f, 7.6f, 0}, {9.0f, 0.4f, length + 1.0f}, EulerToQuat({0, 0, -8}), roof);
        for (float z : {-length * 0.5f, length * 0.5f}) {
            b->AddBox({7.8f, 3.8f, z}, {0.4f, 7.6f, 0.4f}, kIdentity, concrete, concrete, kAll & ~kBottom);
        }
    }
}

/// A stand's triangles (Grandstand's, along z) in kGrandstandBlocks blocks along its length by where their middles
/// lie, and as one more those that run further than half a block (the steps, their faces and the roof).
std::vector<MeshData> AlongGrandstand(const MeshData& stand) {
    constexpr float kBlock = kGrandstandLength / static_cast<float>(kGrandstandBlocks);
    const auto block = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        const float least = std::min({a.z, b.z, c.z});
        const float most = std::max({a.z, b.z, c.z});
        if (most - least > 0.5f * kBlock) return kGrandstandBlocks;
        const float middle = (a.z + b.z + c.z) / 3.0f + 0.5f * kGrandstandLength;
        return std::clamp(static_cast<int>(std::floor(middle / kBlock)), 0, kGrandstandBlocks - 1);
    };
    std::vector<MeshData> blocks;
    for (int k = 0; k <= kGrandstandBlocks; ++k) {
        blocks.push_back(stand.Where([&](glm::vec3 a, glm::vec3 b, glm::vec3 c) { return block(a, b, c) == k; }));
    }
    return blocks;
}

/// The lamp's light on the road: a disc just above the surface at `centre`, warm and bright in the middle, fading
/// through a ring to nothing at its rim, drawn additively.
void LampPool(MeshBuilder& pool, glm::vec3 centre) {
    constexpr int kSegments = 16;
    constexpr float kRadius = 8.0f;       ///< Units.
    constexpr float kInnerShare = 0.45f;  ///< Of the radius, where the light has fallen to half.
    const glm::vec4 middle{1.0f, 0.82f, 0.55f, 0.6f};
    const glm::vec4 inner{1.0f, 0.76f, 0.48f, 0.3f};
    const glm::vec4 rim{1.0f, 0.7f, 0.4f, 0.0f};
    const glm::vec3 up{0.0f, 1.0f, 0.0f};
    std::uint32_t hub = pool.AddVertex(centre, up, {0.5f, 0.5f}, middle);
    std::uint32_t ring = 0;
    for (int i = 0; i < kSegments; ++i) {
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(kSegments);
        glm::vec3 d(std::cos(a), 0.0f, std::sin(a));
        std::uint32_t v = pool.AddVertex(centre + d * (kRadius * kInnerShare), up, {0.5f, 0.5f}, inner);
        pool.AddVertex(centre + d * kRadius, up, {0.5f, 0.5f}, rim);
        if (i == 0) ring = v;
    }
    for (int i = 0; i < kSegments; ++i) {
        std::uint32_t a = ring + 2 * static_cast<std::uint32_t>(i);
        std::uint32_t b = ring + 2 * static_cast<std::uint32_t>((i + 1) % kSegments);
        // Clockwise seen from above.
        pool.AddTriangle(hub, b, a);
        pool.AddTriangle(a, b + 1, a + 1);
        pool.AddTriangle(a, b, b + 1);
    }
}
}  // namespace

void TrackBuilder::BuildGround() {
    glm::vec3 lo = _min - glm::vec3(kGroundMargin, 0, kGroundMargin);
    glm::vec3 hi = _max + glm::vec3(kGroundMargin, 0, kGroundMargin);
    int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / kGroundCell)));
    int nz = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / kGroundCell)));
    auto corner = [&](int i, int j) {
        float x = lo.x + (hi.x - lo.x) * static_cast<float>(i) / static_cast<float>(nx);
        float z = lo.z + (hi.z - lo.z) * static_cast<float>(j) / static_cast<float>(nz);
        return glm::vec2(x, z);
    };
    // One tile of land from cell (ti, tj), `cx` by `cz` cells, with a vertex every `step` cells.
    auto tile = [&](int ti, int tj, int cx, int cz, int step) {
        const int vx = (cx + step - 1) / step, vz = (cz + step - 1) / step;
        MeshBuilder b;
        for (int j = 0; j <= vz; ++j) {
            for (int i = 0; i <= vx; ++i) {
                glm::vec2 p = corner(ti + std::min(i * step, cx), tj + std::min(j * step, cz));
                glm::vec4 c = glm::mix(_environment.groundColor, _environment.groundAltColor, Patches(p.x, p.y));
                b.AddVertex({p.x, kGroundLevel, p.y}, {0, 1, 0}, p / 40.0f, c);
            }
        }
        auto at = [&](int i, int j) { return static_cast<std::uint32_t>(j * (vx + 1) + i); };
        for (int j = 0; j < vz; ++j) {
            for (int i = 0; i < vx; ++i) {
                b.AddTriangle(at(i, j), at(i, j + 1), at(i + 1, j + 1));
                b.AddTriangle(at(i, j), at(i + 1, j + 1), at(i + 1, j));
            }
        }
        return std::move(b.mesh);
    };
    // In tiles, so that what lies behind the camera is culled; neighbours share their edges' corners exactly. A
    // tile wholly far off draws with a vertex every few cells: its patches of colour are hundreds of units across,
    // and there it is a band a few pixels high under the horizon, mostly in fog.
    for (int tj = 0; tj < nz; tj += kGroundTileCells) {
        for (int ti = 0; ti < nx; ti += kGroundTileCells) {
            const int cx = std::min(kGroundTileCells, nx - ti), cz = std::min(kGroundTileCells, nz - tj);
            MeshData near = tile(ti, tj, cx, cz, 1);
            MeshData far = tile(ti, tj, cx, cz, kGroundFarCells);
            GameObject& ground = AddDrawn("Ground", _roadTrack->transform(), near, _materials->ground);
            ground.GetComponent<MeshRenderer>()->castShadows = false;
            if (far.TriangleCount() < near.TriangleCount()) {
                MeshFilter& filter = *ground.GetComponent<MeshFilter>();
                filter.farLevels = {{ToMesh(far), kGroundFarDistance}};
            }
        }
    }
}

void TrackBuilder::BuildScenery(RoadSection& section, std::size_t index) {
    // Roadside scenery of one section, linked to it so that it is shown and culled with it.
    std::mt19937 random(static_cast<std::uint32_t>((_track.data ? _track.data->linkablesRandomSeed : 1) * 7919 +
                                                   static_cast<int>(index) * 104729));
    // The scenery on each side of each chunk, near and from afar: a piece of the section's static batch.
    struct Piece {
        MeshData drawn;
        MeshData far;
        MeshData farther;  ///< The far build with its lamps' lightest in place of their far one; empty without lamps.
    };
    std::vector<Piece> pieces;
    MeshBuilder drawn[2];         // The chunk's left and right sides.
    MeshBuilder far[2];           // The same from afar.
    MeshBuilder lampsFar[2];      // The side's lamps from afar,
    MeshBuilder lampsFarther[2];  // and from further still.
    MeshBuilder glow;
    MeshBuilder pools;
    MeshBuilder one;  // A tree or rock, for both.
    auto both = [&](int k) {
        drawn[k].mesh.Append(one.mesh);
        far[k].mesh.Append(one.mesh);
        one.mesh.Clear();
    };
    auto sideIndex = [](float side) { return side < 0.0f ? 0 : 1; };
    const EnvironmentStyle& e = _environment;
    bool isStart = section.value.data && section.value.data->IsStartSection();
    bool isFinish = section.value.data && section.value.data->IsFinishSection();
    glm::mat4 toLocal = section.transform().WorldToLocal();
    auto local = [&](glm::vec3 world) { return glm::vec3(toLocal * glm::vec4(world, 1.0f)); };
    float minRoadDistance = _railOffset + kNearClearance;

    for (RoadChunk* chunk : section.GetAllChunks()) {
        int steps = std::max(1, static_cast<int>(chunk->Length() / kSceneryStep));
        for (int s = 0; s < steps; ++s) {
            float share = (static_cast<float>(s) + Uniform(random, 0.0f, 1.0f)) / static_cast<float>(steps);
            glm::vec3 centre = chunk->GetWorldPointAtPercentage(share);
            glm::vec3 forward = chunk->GetForwardDirectionAtWorldPoint(centre);
            glm::vec3 right{forward.z, 0.0f, -forward.x};
            for (float side : {-1.0f, 1.0f}) {
                const int k = sideIndex(side);
                float reachRoll = Uniform(random, 0.0f, 1.0f);
                if (e.trees != TreeKind::None && reachRoll < e.treeDensity * kSceneryStep / 10.0f * 0.5f) {
                    float offset = minRoadDistance + Uniform(random, 0.0f, 1.0f) * Uniform(random, 0.0f, kSceneryReach);
                    glm::vec3 at = centre + right * side * offset + forward * Uniform(random, -4.0f, 4.0f);
                    if (DistanceToRoad(at) > minRoadDistance) {
                        Tree(one, random, e, local(at));
                        both(k);
                    }
                }
                if (Uniform(random, 0.0f, 1.0f) < e.rockDensity * 0.5f) {
                    float offset = minRoadDistance + Uniform(random, 2.0f, kSceneryReach);
                    glm::vec3 at = centre + right * side * offset;
                    float size = Uniform(random, 1.0f, 4.5f) * (e.skyline == SkylineKind::Mesas ? 1.8f : 1.0f);
                    if (DistanceToRoad(at) > minRoadDistance + size) {
                        Rock(one, random, e.rockColor, local(at), size);
                        both(k);
                    }
                }
                if (!e.buildingColors.empty() && Uniform(random, 0.0f, 1.0f) < e.buildingDensity * 0.5f) {
                    float offset = minRoadDistance + Uniform(random, 25.0f, 120.0f);
                    glm::vec3 at = centre + right * side * offset;
                    if (DistanceToRoad(at) > minRoadDistance + 22.0f) {
                        float yaw = chunk->GetForwardAngleAtWorldPoint(centre) - section.transform().EulerAngles().y;
                        Building(drawn[k], far[k], random, Pick(random, e.buildingColors, glm::vec4(0.6f)), local(at),
                                 yaw, e.night);
                    }
                }
            }
            if (e.lamps && s % 2 == 0) {
                for (float side : {-1.0f, 1.0f}) {
                    const int k = sideIndex(side);
                    glm::vec3 at = centre + right * side * (_railOffset + 1.8f);
                    glm::vec3 toward = glm::mat3(toLocal) * (-right * side);
                    parts::StreetLamp(drawn[k], lampsFar[k], lampsFarther[k], glow, local(at), toward);
                    // Under the lamp's head, where the light falls on the outer lane, lifted clear of the road.
                    glm::vec3 lit = centre + right * side * (_railOffset - kLampPoolInset);
                    LampPool(pools, local(lit + glm::vec3(0.0f, kLampPoolLift, 0.0f)));
                }
            }
        }
        for (int k = 0; k < 2; ++k) {
            if (!drawn[k].mesh.Empty()) {
                Piece piece{std::move(drawn[k].mesh), std::move(far[k].mesh), {}};
                if (!lampsFar[k].mesh.Empty()) {
                    piece.farther = piece.far;
                    piece.far.Append(lampsFar[k].mesh);
                    piece.farther.Append(lampsFarther[k].mesh);
                }
                pieces.push_back(std::move(piece));
            }
            drawn[k].mesh.Clear();
            far[k].mesh.Clear();
            lampsFar[k].mesh.Clear();
            lampsFarther[k].mesh.Clear();
        }
    }

    Transform& scenery = *_roadTrack->otherLinkablesContainer;
    auto link = [&](GameObject& go) {
        go.transform().SetPositionAndRotation(section.transform().Position(), section.transform().Rotation());
        _roadTrack->sectionsAndOthersLinks[index].linkables.emplace_back(go.transform());
    };
    auto withFar = [&](GameObject& go, const Piece& piece, bool keepArrays) {
        if (piece.far.TriangleCount() >= piece.drawn.TriangleCount()) return;
        MeshFilter& filter = *go.GetComponent<MeshFilter>();
        filter.farLevels = {{ToMesh(piece.far, keepArrays), kSceneryFarDistance}};
        // Beyond kLampFartherDistance a lamp is under a pixel wide: its pole, arm and housing keep only the faces
        // that draw its outline from there.
        if (!piece.farther.Empty() && piece.farther.TriangleCount() < piece.far.TriangleCount()) {
            filter.farLevels.push_back({ToMesh(piece.farther, keepArrays), kLampFartherDistance});
        }
    };
    // One object under the scenery, placed before its pieces are made so that the batch combines them where they
    // stand, whose pieces join the scenery's pending batch.
    auto gatherBatched = [&](const std::string& name, const char* pieceName, const std::vector<Piece>& list) {
        GameObject& go = GameObject::Create(name, &scenery);
        link(go);
        std::vector<MeshRenderer*> renderers;
        for (const Piece& piece : list) {
            GameObject& member = AddDrawn(pieceName, go.transform(), piece.drawn, _materials->colored, true);
            withFar(member, piece, true);
            renderers.push_back(member.GetComponent<MeshRenderer>());
        }
        GatherPieces(_pendingScenery, renderers);
    };

    // Grandstands face the grid and the finish line. Each side's stand is cut along its length into blocks (its
    // steps and roof, which run the whole length, one more): pieces of the scenery's batch, each culled on its own,
    // so that a camera between the stands draws only the blocks ahead of it rather than all of both stands.
    if (isStart || isFinish) {
        if (RoadChunk* chunk = section.GetFirstChunk()) {
            std::vector<Piece> blocks;
            for (float side : {-1.0f, 1.0f}) {
                glm::vec3 centre = chunk->GetWorldPointAtPercentage(isStart ? 0.6f : 0.3f);
                glm::vec3 forward = chunk->GetForwardDirectionAtWorldPoint(centre);
                glm::vec3 right{forward.z, 0.0f, -forward.x};
                MeshBuilder stand;
                MeshBuilder farStand;
                Grandstand(stand, farStand, random, e, kGrandstandLength);
                glm::vec3 at = local(centre + right * side * (_railOffset + 6.0f));
                float yaw = chunk->GetForwardAngleAtWorldPoint(centre) - section.transform().EulerAngles().y +
                            (side > 0 ? 0.0f : 180.0f);
                glm::mat4 m = glm::translate(glm::mat4(1.0f), at) * glm::mat4_cast(EulerToQuat({0, yaw, 0}));
                const std::vector<MeshData> near = AlongGrandstand(stand.mesh);
                const std::vector<MeshData> far = AlongGrandstand(farStand.mesh);
                for (std::size_t b = 0; b < near.size(); ++b) {
                    Piece block;
                    block.drawn.Append(near[b], m);
                    block.far.Append(far[b], m);
                    if (!block.drawn.Empty()) blocks.push_back(std::move(block));
                }
            }
            gatherBatched("Grandstands " + std::to_string(index), "Block", blocks);
        }
    }

    // The pieces are combined into one static batch with the scenery of the sections around: what is in view
    // still draws in a call or two, but the pieces behind the camera or off to one side of the view are culled and
    // those beyond kSceneryFarDistance draw their lighter build, where one renderer for a long section drew all of
    // it near whenever any of it was near.
    if (!pieces.empty()) gatherBatched("Scenery " + std::to_string(index), "Piece", pieces);
    if (!glow.mesh.Empty()) {
        // The lamps light at dusk, at night and in the rain, as the cars' lamps do.
        // Built hidden: a lamp reads the weather when it first shows, which the track sets as it initialises.
        GameObject& lamps = GameObject::Create("Lamps " + std::to_string(index), &scenery, false);
        GameObject& go = AddDrawn("Glow", lamps.transform(), glow.mesh, _materials->glow);
        go.GetComponent<MeshRenderer>()->castShadows = false;
        // Laid out as the particle systems' meshes are, which its shader draws: it shares their code.
        GameObject& light = AddDrawn("Pools", lamps.transform(), pools.mesh, _materials->lampPool, true);
        Mesh& poolsMesh = *light.GetComponent<MeshFilter>()->sharedMesh;
        poolsMesh.KeepFloatLayout();
        poolsMesh.KeepOnlyOnGpu();
        poolsMesh.UploadNow();
        light.GetComponent<MeshRenderer>()->castShadows = false;
        light.SetLayer(layers::kDefault);  // Light, not a shadow caster.
        lamps.AddComponent<RoadLamp>().objetsToEnableInDarkness = {go.transform(), light.transform()};
        link(lamps);
    }
}

void TrackBuilder::BuildSkyline() {
    // The far depth: a ring of hills, mesas or towers around the track, hazy in the fog that meets the horizon.
    std::mt19937 random(static_cast<std::uint32_t>(_track.data ? _track.data->surfacesRandomSeed + 17 : 17));
    glm::vec3 centre = (_min + _max) * 0.5f;
    float radius = glm::length(glm::vec2(_max.x - _min.x, _max.z - _min.z)) * 0.5f + kSkylineNear;
    // In sectors of the ring, combined into one static batch: the view takes in a few of them, those behind it and
    // to its sides are culled, and the sectors in view that lie side by side draw in one call.
    MeshBuilder sectors[kSkylineSectors];
    int count = 90;
    const EnvironmentStyle& e = _environment;
    for (int i = 0; i < count; ++i) {
        float a = kTwoPi * (static_cast<float>(i) + Uniform(random, 0.0f, 0.6f)) / static_cast<float>(count);
        MeshBuilder& b = sectors[std::min(i * kSkylineSectors / count, kSkylineSectors - 1)];
        float r = radius + Uniform(random, 0.0f, kSkylineFar - kSkylineNear);
        glm::vec3 at = centre + glm::vec3(std::sin(a) * r, 0, std::cos(a) * r);
        // Pull each shape in toward the track, but never closer than the near limit to any road.
        for (int k = 0; k < 6; ++k) {
            glm::vec3 inward = at + (centre - at) * 0.12f;
            if (DistanceToRoad(inward) < kSkylineNear) break;
            at = inward;
        }
        float far = std::clamp((r - radius) / (kSkylineFar - kSkylineNear), 0.0f, 1.0f);
        glm::vec4 color = glm::mix(e.skylineColor, e.skylineFarColor, far);
        at.y = kGroundLevel - 2.0f;
        switch (e.skyline) {
            case SkylineKind::Hills:
                b.AddBlob(
                    at,
                    {Uniform(random, 140.0f, 300.0f), Uniform(random, 50.0f, 130.0f), Uniform(random, 140.0f, 300.0f)},
                    color, parts::Shade(color, 0.85f));
                break;
            case SkylineKind::Mountains:
                b.AddFrustum(at, Uniform(random, 140.0f, 260.0f), 0.0f, Uniform(random, 160.0f, 320.0f), 6,
                             parts::Shade(color, 0.8f), glm::mix(color, glm::vec4(1.0f), 0.5f), false);
                break;
            case SkylineKind::Mesas: {
                float h = Uniform(random, 60.0f, 140.0f);
                float w = Uniform(random, 90.0f, 220.0f);
                b.AddFrustum(at, w, w * 0.82f, h, 7, parts::Shade(color, 0.75f), color, true);
                break;
            }
            case SkylineKind::Towers: {
                float h = Uniform(random, 80.0f, 260.0f);
                float w = Uniform(random, 30.0f, 60.0f);
                b.AddBox(at + glm::vec3(0, h * 0.5f, 0), {w, h, w * Uniform(random, 0.8f, 1.4f)},
                         EulerToQuat({0, Uniform(random, 0.0f, 90.0f), 0}), color, parts::Shade(color, 0.6f));
                break;
            }
        }
    }
    GameObject& skyline = GameObject::Create("Skyline", &_roadTrack->transform());
    std::vector<MeshRenderer*> renderers;
    for (const MeshBuilder& sector : sectors) {
        const MeshData shown = AboveGround(sector.mesh, kGroundLevel);
        if (shown.Empty()) continue;
        GameObject& go = AddDrawn("Sector", skyline.transform(), shown, _materials->colored, true);
        go.GetComponent<MeshRenderer>()->castShadows = false;
        renderers.push_back(go.GetComponent<MeshRenderer>());
    }
    CombinePieces(renderers);
}

}  // namespace sv
