#include <algorithm>
#include <cmath>

#include "engine/math/Quaternions.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderState.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "track/tools/TrackBuilderParts.h"
#include "track/tools/TrackTextures.h"

namespace sv {

namespace {
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
constexpr float kTwoPi = 6.2831855f;
const glm::vec4 kWhite{0.96f, 0.96f, 0.95f, 1.0f};
const glm::vec4 kBlack{0.08f, 0.08f, 0.09f, 1.0f};
const glm::vec4 kOrange{1.0f, 0.42f, 0.05f, 1.0f};
const glm::vec4 kGold{1.0f, 0.77f, 0.0f, 1.0f};
const glm::vec4 kTeal{0.1f, 0.75f, 0.64f, 1.0f};
constexpr int kFloorShadowPixels = 64;
constexpr glm::vec4 kFloorShadowColor{0.02f, 0.02f, 0.05f, 0.55f};

std::shared_ptr<Material> Make(const char* shader, float specular, float smoothness, float reflectivity) {
    auto m = std::make_shared<Material>(Shader::Find(shader));
    if (m->HasProperty("_Specular")) {
        m->SetFloat("_Specular", specular);
        m->SetFloat("_Smoothness", smoothness);
        m->SetFloat("_Reflectivity", reflectivity);
    }
    return m;
}

/// A flat quad, p0 to p3 round its rim, wound so that its front faces away from `inside`.
void OutwardQuad(MeshBuilder& b, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 inside,
                 glm::vec4 color) {
    if (glm::dot(glm::cross(p1 - p0, p2 - p0), (p0 + p1 + p2 + p3) * 0.25f - inside) < 0.0f) std::swap(p1, p3);
    b.AddQuad(p0, p1, p2, p3, color);
}

}  // namespace

void TrackBuilder::Materials::Create(const EnvironmentStyle& e, const TrackDescription& track,
                                     const TrackContent& content) {
    (void)content;
    tracktextures::RoadMarkings marks;
    std::shared_ptr<const RoadChunkData> firstChunk;
    if (track.data && !track.data->fixedSections.empty() && !track.data->fixedSections.front().chunkValues.empty()) {
        firstChunk = track.data->fixedSections.front().chunkValues.front()->chunk;
    }
    marks.roadWidth = firstChunk ? static_cast<float>(firstChunk->width) : 28.0f;
    marks.lanes = marks.roadWidth > 32.0f ? 4 : 3;
    marks.asphalt = e.asphaltColor;
    marks.lines = e.lineColor;
    marks.laneLines = e.centreLineColor;
    Bitmap picture = tracktextures::Road(marks, 512, 512,
                                         static_cast<std::uint32_t>(track.data ? track.data->surfacesRandomSeed : 1));
    auto texture = Texture2D::FromBitmap(picture, true);
    texture->SetFilterMode(FilterMode::Trilinear);
    // A wet road mirrors the sky and the lamps: strong highlight, high gloss, more reflection.
    road = track.wetRoad ? Make("Standard", 0.75f, 0.9f, 0.32f) : Make("Standard", 0.15f, 0.35f, 0.04f);
    road->SetMainTexture(texture);
    // The lines are drawn by the shader rather than painted into the picture: far along the road a pixel spans many
    // texels of it, where a plain sample blurs painted lines into the asphalt, and anisotropic filtering, which keeps
    // them, is the dearest thing the software rasteriser does for a pixel.
    const tracktextures::RoadLines lines = tracktextures::Lines(marks, roadgeometry::kTextureRepeatLength);
    road->EnableKeyword("_ROAD_MARKINGS");
    road->SetColor("_LineColor", marks.lines);
    road->SetColor("_LaneLineColor", marks.laneLines);
    road->SetVector("_EdgeLines", lines.edgeLines);
    road->SetVector("_LaneLines", lines.laneLines);

    // The vertex-coloured surfaces have no picture: they draw without one, the same pixels as over the white
    // default, sparing the rasteriser a sample at every pixel and the texture coordinates' plane in every triangle.
    colored = Make("Standard", 0.2f, 0.4f, 0.05f);
    glossy = Make("Standard", 0.7f, 0.8f, 0.25f);
    glow = Make("Unlit", 0.0f, 0.0f, 0.0f);
    ground = Make("Standard", 0.02f, 0.1f, 0.0f);
    lampPool = Make("Particle", 0.0f, 0.0f, 0.0f);
    lampPool->name = "Lamp pool";
    lampPool->state = RenderState::Additive();
    lampPool->SetMainTexture(ParticleSystem::MakePlainTexture());
    floorShadow = Make("UnlitTransparent", 0.0f, 0.0f, 0.0f);
    floorShadow->name = "Floor shadow";
    auto disc = Texture2D::FromBitmap(tracktextures::SoftDisc(kFloorShadowPixels, kFloorShadowColor), true);
    disc->SetWrapMode(TextureWrap::Clamp);
    floorShadow->SetMainTexture(disc);
    checker = Make("Standard", 0.1f, 0.3f, 0.02f);
    auto checks = Texture2D::FromBitmap(tracktextures::Checker(8, 2, 16, kWhite, kBlack), true);
    checks->SetFilterMode(FilterMode::Trilinear);
    checker->SetMainTexture(checks);
}

namespace parts {

glm::vec4 Shade(glm::vec4 c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

glm::vec4 SurfaceTint(RoadSurfaceData::SurfaceType surface) {
    using T = RoadSurfaceData::SurfaceType;
    switch (surface) {
        case T::Asphalt: return glm::vec4(1.0f);
        case T::AsphaltWet: return {0.7f, 0.72f, 0.78f, 1.0f};
        case T::Gravel: return {1.35f, 1.25f, 1.1f, 1.0f};
        case T::Grass: return {0.9f, 1.5f, 0.8f, 1.0f};
        case T::Snow: return {2.4f, 2.5f, 2.7f, 1.0f};
        case T::DryGrass: return {1.6f, 1.45f, 0.95f, 1.0f};
        case T::Sand: return {2.2f, 1.9f, 1.35f, 1.0f};
    }
    return glm::vec4(1.0f);
}

void Cone(MeshBuilder& b, glm::vec3 at) {
    // Big enough to read from far: 1.3 tall on a dark square foot, two white bands.
    b.AddBox(at + glm::vec3(0, 0.05f, 0), {1.1f, 0.1f, 1.1f}, kIdentity, kBlack);
    b.AddFrustum(at + glm::vec3(0, 0.1f, 0), 0.48f, 0.36f, 0.35f, 8, kOrange, kOrange, false);
    b.AddFrustum(at + glm::vec3(0, 0.45f, 0), 0.36f, 0.3f, 0.18f, 8, kWhite, kWhite, false);
    b.AddFrustum(at + glm::vec3(0, 0.63f, 0), 0.3f, 0.2f, 0.3f, 8, kOrange, kOrange, false);
    b.AddFrustum(at + glm::vec3(0, 0.93f, 0), 0.2f, 0.14f, 0.16f, 8, kWhite, kWhite, false);
    b.AddFrustum(at + glm::vec3(0, 1.09f, 0), 0.14f, 0.05f, 0.21f, 8, kOrange, kOrange, true);
}

void Sandbags(MeshBuilder& b, glm::vec3 at, bool far) {
    const glm::vec4 bag{0.78f, 0.68f, 0.46f, 1.0f};
    const glm::vec3 bagHalfSize{0.55f, 0.27f, 0.8f};  // each bag lies along the road
    for (int row = 0; row < 3; ++row) {
        int count = 3 - row;
        for (int i = 0; i < count; ++i) {
            float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 1.05f;
            const glm::vec3 centre = at + glm::vec3(x, 0.25f + 0.45f * static_cast<float>(row), 0);
            const glm::vec4 top = Shade(bag, 1.05f - 0.05f * static_cast<float>(i));
            if (far) {
                b.AddFarBlob(centre, bagHalfSize, top, Shade(bag, 0.7f));
            } else {
                b.AddBlob(centre, bagHalfSize, top, Shade(bag, 0.7f));
            }
        }
    }
}

void Barrier(MeshBuilder& b, float width, glm::vec4 stripe) {
    // A plastic road block: a red and white chevron board on two black feet.
    float height = 1.6f;
    b.AddBox({-width * 0.4f, 0.15f, 0}, {0.6f, 0.3f, 1.6f}, kIdentity, kBlack);
    b.AddBox({width * 0.4f, 0.15f, 0}, {0.6f, 0.3f, 1.6f}, kIdentity, kBlack);
    b.AddBox({0, 0.3f + height * 0.5f, 0}, {width, height, 0.6f}, kIdentity, kWhite, Shade(kWhite, 0.8f));
    int stripes = std::max(3, static_cast<int>(width / 1.6f));
    float w = width / static_cast<float>(stripes);
    for (int i = 0; i < stripes; i += 2) {
        float x0 = -width * 0.5f + w * static_cast<float>(i);
        float lean = 0.5f * w;
        for (float z : {-0.31f, 0.31f}) {
            glm::vec3 p0{x0, 0.35f, z}, p1{x0 + lean, 0.25f + height, z}, p2{x0 + lean + w, 0.25f + height, z},
                p3{x0 + w, 0.35f, z};
            if (z < 0) {
                b.AddQuad(p0, p1, p2, p3, stripe);
            } else {
                b.AddQuad(p3, p2, p1, p0, stripe);
            }
        }
    }
    // A lamp on top, lit amber.
    b.AddBox({0, 0.3f + height + 0.15f, 0}, {0.5f, 0.3f, 0.5f}, kIdentity, kOrange);
}

void Crate(MeshBuilder& b, glm::vec3 at, float size, glm::vec4 wood, glm::vec4 band) {
    b.AddBox(at + glm::vec3(0, size * 0.5f, 0), glm::vec3(size), kIdentity, wood, Shade(wood, 0.7f));
    float t = size * 0.12f;
    for (float y : {t * 0.5f, size - t * 0.5f}) {
        b.AddBox(at + glm::vec3(0, y, 0), {size + 0.04f, t, size + 0.04f}, kIdentity, band);
    }
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.0f, 1.0f}) {
            b.AddBox(at + glm::vec3(x * (size - t) * 0.5f, size * 0.5f, z * (size - t) * 0.5f),
                     {t + 0.04f, size, t + 0.04f}, kIdentity, band);
        }
    }
}

void Barrel(MeshBuilder& b, glm::vec3 at, glm::vec4 color) {
    b.AddFrustum(at, 0.6f, 0.6f, 0.5f, 10, Shade(color, 0.7f), color, false);
    b.AddFrustum(at + glm::vec3(0, 0.5f, 0), 0.62f, 0.62f, 0.12f, 10, kWhite, kWhite, false);
    b.AddFrustum(at + glm::vec3(0, 0.62f, 0), 0.6f, 0.6f, 0.7f, 10, color, color, true);
}

void Ramp(MeshBuilder& b, float width, float length, float height) {
    // A wedge rising along +z, yellow with black chevrons, and its two dark sides.
    const glm::vec4 yellow{1.0f, 0.82f, 0.1f, 1.0f};
    float hw = width * 0.5f;
    float z0 = -length * 0.5f, z1 = length * 0.5f;
    int bands = 6;
    for (int i = 0; i < bands; ++i) {
        float a = static_cast<float>(i) / static_cast<float>(bands);
        float c = static_cast<float>(i + 1) / static_cast<float>(bands);
        float za = z0 + (z1 - z0) * a, zc = z0 + (z1 - z0) * c;
        float ya = height * a, yc = height * c;
        b.AddQuad({-hw, ya, za}, {-hw, yc, zc}, {hw, yc, zc}, {hw, ya, za}, i % 2 == 0 ? yellow : kBlack);
    }
    glm::vec4 side = Shade(yellow, 0.55f);
    b.AddFlatTriangle({-hw, 0, z0}, {-hw, 0, z1}, {-hw, height, z1}, side);
    b.AddFlatTriangle({hw, 0, z1}, {hw, 0, z0}, {hw, height, z1}, side);
    b.AddQuad({hw, 0, z1}, {hw, height, z1}, {-hw, height, z1}, {-hw, 0, z1}, side);
}

void CoinDisc(MeshBuilder& b, float radius, int sides) {
    // An upright gold disc facing +z with a raised rim, spun about y by its component. A closed, convex shape: the
    // rim faces only outward, as its inside is never seen.
    glm::vec4 rim = Shade(kGold, 0.8f);
    for (int i = 0; i < sides; ++i) {
        float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        glm::vec3 p0{std::sin(a0) * radius, std::cos(a0) * radius, 0},
            p1{std::sin(a1) * radius, std::cos(a1) * radius, 0};
        glm::vec3 d{0, 0, 0.12f};
        b.AddOutwardTriangle(-d, p0 - d, p1 - d, glm::vec3(0, 0, 1), kGold, kGold, kGold);
        b.AddOutwardTriangle(d, p0 + d, p1 + d, glm::vec3(0, 0, -1), kGold, kGold, kGold);
        b.AddQuad(p0 - d, p0 + d, p1 + d, p1 - d, rim);
    }
}

void MoneyBundle(MeshBuilder& b) {
    const glm::vec4 note{0.35f, 0.78f, 0.35f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        b.AddBox({0, 0.18f * static_cast<float>(i), 0}, {1.6f, 0.16f, 0.8f},
                 EulerToQuat({0, 12.0f * static_cast<float>(i), 0}), Shade(note, 1.0f - 0.08f * static_cast<float>(i)));
    }
    b.AddBox({0, 0.2f, 0}, {0.3f, 0.58f, 0.84f}, kIdentity, kGold);
}

void BoostCrate(MeshBuilder& b) {
    // A teal crate turned to show an edge, with white bolts on its faces and a dark band: lit by itself.
    const glm::vec4 body{0.1f, 0.75f, 0.64f, 1.0f};
    const float size = 2.4f;
    glm::quat turn = EulerToQuat({0, 45, 0});
    b.AddBox({0, size * 0.5f + 0.3f, 0}, glm::vec3(size), turn, body, Shade(body, 0.6f));
    b.AddBox({0, size * 0.5f + 0.3f, 0}, {size + 0.06f, 0.25f, size + 0.06f}, turn, {0.05f, 0.2f, 0.3f, 1.0f});
    for (int face = 0; face < 4; ++face) {
        glm::quat r = EulerToQuat({0, 45.0f + 90.0f * static_cast<float>(face), 0});
        glm::vec3 o = r * glm::vec3(0, 0, -(size * 0.5f + 0.02f));
        auto p = [&](float x, float y) { return o + r * glm::vec3(x, y, 0) + glm::vec3(0, size * 0.5f + 0.3f, 0); };
        b.AddQuad(p(-0.15f, -0.9f), p(0.45f, 0.15f), p(0.08f, 0.15f), p(-0.25f, -0.4f), kWhite);
        b.AddQuad(p(-0.08f, -0.15f), p(0.25f, 0.9f), p(-0.45f, -0.15f), p(-0.25f, -0.15f), kWhite);
    }
}

void BoostPad(MeshBuilder& b, float length, float width) {
    // Chevrons pointing along +z, lit.
    int count = 3;
    float step = length / static_cast<float>(count);
    float hw = width * 0.5f;
    for (int i = 0; i < count; ++i) {
        float z = -length * 0.5f + step * static_cast<float>(i);
        float t = step * 0.35f;
        glm::vec3 tip{0, 0.02f, z + step * 0.8f};
        b.AddQuad({-hw, 0.02f, z}, {0, 0.02f, z + step * 0.8f - t}, tip + glm::vec3(0, 0, 0), {-hw, 0.02f, z + t},
                  kTeal);
        b.AddQuad({0, 0.02f, z + step * 0.8f - t}, {hw, 0.02f, z}, {hw, 0.02f, z + t}, tip, kTeal);
    }
}

void Wrench(MeshBuilder& b) {
    const glm::vec4 steel{0.85f, 0.88f, 0.92f, 1.0f};
    const glm::vec4 grip{0.95f, 0.3f, 0.5f, 1.0f};
    b.AddBox({0, 1.4f, 0}, {0.35f, 1.6f, 0.2f}, kIdentity, grip);
    b.AddBox({0, 2.35f, 0}, {0.9f, 0.4f, 0.25f}, kIdentity, steel);
    b.AddBox({-0.32f, 2.7f, 0}, {0.25f, 0.5f, 0.25f}, kIdentity, steel);
    b.AddBox({0.32f, 2.7f, 0}, {0.25f, 0.5f, 0.25f}, kIdentity, steel);
    b.AddBox({0, 0.5f, 0}, {0.6f, 0.4f, 0.25f}, kIdentity, steel);
}

void Puddle(MeshBuilder& b, float length, float width) {
    const glm::vec4 water{0.16f, 0.3f, 0.5f, 1.0f};
    int sides = 20;
    glm::vec3 c{0, 0.02f, 0};
    for (int i = 0; i < sides; ++i) {
        float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        float w0 = 1.0f + 0.12f * std::sin(a0 * 3.0f), w1 = 1.0f + 0.12f * std::sin(a1 * 3.0f);
        glm::vec3 p0{std::sin(a0) * width * 0.5f * w0, 0.02f, std::cos(a0) * length * 0.5f * w0};
        glm::vec3 p1{std::sin(a1) * width * 0.5f * w1, 0.02f, std::cos(a1) * length * 0.5f * w1};
        b.AddFlatTriangle(c, p0, p1, water);
    }
}

void Pylon(MeshBuilder& b, glm::vec3 at, glm::vec4 color) {
    b.AddBox(at + glm::vec3(0, 1.6f, 0), {0.5f, 3.2f, 0.5f}, kIdentity, color, Shade(color, 0.6f));
    b.AddBox(at + glm::vec3(0, 2.6f, 0), {0.54f, 0.4f, 0.54f}, kIdentity, kWhite);
}

void StreetLamp(MeshBuilder& near, MeshBuilder& far, MeshBuilder& farther, MeshBuilder& glow, glm::vec3 at,
                glm::vec3 towardRoad) {
    constexpr float kPoleHeight = 9.0f;  ///< Units.
    constexpr float kPoleFoot = 0.2f;    ///< Units from the pole's axis to its corners at its foot.
    constexpr float kPoleTop = 0.14f;
    constexpr float kArmReach = 2.2f;   ///< Units from the pole's axis to the housing's centre.
    constexpr float kArmLength = 2.4f;  ///< Units; the arm's end lies inside the housing.
    constexpr float kArmSide = 0.2f;
    const glm::vec3 housingSize{1.0f, 0.3f, 1.4f};
    const glm::vec4 pole{0.25f, 0.26f, 0.3f, 1.0f};
    const glm::vec4 housing{0.2f, 0.21f, 0.24f, 1.0f};
    const glm::vec4 lens{0.55f, 0.56f, 0.58f, 1.0f};
    // A regular polygon's mean width is its perimeter over pi: three sides as wide on average as five.
    const float threeForFive = 5.0f * std::sin(kTwoPi / 10.0f) / (3.0f * std::sin(kTwoPi / 6.0f));
    const glm::vec3 top = at + glm::vec3(0, kPoleHeight, 0);
    const glm::vec3 head = top + towardRoad * kArmReach;
    const glm::vec3 armMiddle = (top + head) * 0.5f;
    const glm::vec3 armFrom = armMiddle - towardRoad * (kArmLength * 0.5f);
    const glm::vec3 armTo = armMiddle + towardRoad * (kArmLength * 0.5f);
    const glm::quat arm = EulerToQuat({0, std::atan2(towardRoad.x, towardRoad.z) * 57.29578f, 0});

    // Near: a five-sided pole with its cap, a square arm, the housing and the lens under it, whose top lies inside
    // the housing. The lens glows only when the weather lights the lamps.
    near.AddFrustum(at, kPoleFoot, kPoleTop, kPoleHeight, 5, pole, pole, true);
    near.AddBox(armMiddle, {kArmSide, kArmSide, kArmLength}, arm, pole, pole, boxface::kAll & ~boxface::kFront);
    near.AddBox(head, housingSize, arm, housing);
    near.AddBox(head + glm::vec3(0, -0.16f, 0), {0.86f, 0.04f, 1.24f}, arm, lens, lens, boxface::kAll & ~boxface::kTop);
    glow.AddBox(head + glm::vec3(0, -0.19f, 0), {0.9f, 0.06f, 1.28f}, arm, {1.0f, 0.9f, 0.65f, 1.0f});

    // Far (from kSceneryFarDistance): without the thin lens and the pole's cap, both far under a pixel there, and
    // with the pole and the arm three-sided and as wide on average, within 0.04 units of the near build's width
    // from any side for the pole and 0.07 for the arm, under a third of a pixel there.
    far.AddFrustum(at, kPoleFoot * threeForFive, kPoleTop * threeForFive, kPoleHeight, 3, pole, pole, false);
    far.AddBar(armFrom, armTo, kArmSide, pole);
    far.AddBox(head, housingSize, arm, housing);

    // Farther (from some 300 units): the far build's outline from every view a camera near the ground has of it,
    // in fewer corners: the pole's sides as quads, the arm without its bottom and its end by the pole, and the
    // housing without its top, which from there shows under half a pixel high even from 50 units above it.
    const glm::vec3 poleMiddle = at + glm::vec3(0, kPoleHeight * 0.5f, 0);
    for (int i = 0; i < 3; ++i) {
        const float a0 = kTwoPi * static_cast<float>(i) / 3.0f;
        const float a1 = kTwoPi * static_cast<float>(i + 1) / 3.0f;
        const glm::vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
        OutwardQuad(farther, at + d0 * (kPoleFoot * threeForFive), top + d0 * (kPoleTop * threeForFive),
                    top + d1 * (kPoleTop * threeForFive), at + d1 * (kPoleFoot * threeForFive), poleMiddle, pole);
    }
    // The arm's section is AddBar's, a triangle with a level side underneath: its two upper sides alone draw its
    // outline from any view less than 60 degrees below it.
    const float barSide = kArmSide * 4.0f / 3.0f;
    const float apothem = barSide / (2.0f * std::sqrt(3.0f));
    const glm::vec3 across = glm::normalize(glm::cross(glm::vec3(0, 1, 0), towardRoad));
    const glm::vec3 up = glm::cross(towardRoad, across);
    const glm::vec3 left = -up * apothem + across * (barSide * 0.5f);
    const glm::vec3 right = -up * apothem - across * (barSide * 0.5f);
    const glm::vec3 ridge = up * (2.0f * apothem);
    OutwardQuad(farther, armFrom + right, armTo + right, armTo + ridge, armFrom + ridge, armMiddle, pole);
    OutwardQuad(farther, armFrom + ridge, armTo + ridge, armTo + left, armFrom + left, armMiddle, pole);
    farther.AddBox(head, housingSize, arm, housing, housing, boxface::kAll & ~boxface::kTop);
}

}  // namespace parts
}  // namespace sv
