/*
 * Builds what a car skin and a wheel set draw with: meshes at several levels of detail, textures,
 * opaque and ghost materials, bounds and a blob shadow. Build makes and paints the geometry, then
 * hands it to Assemble, which also takes meshes and a picture from elsewhere; BuildWheel and
 * AssembleWheel split their work the same way. The lighter meshes are added after assembly, so a
 * caller that uses Assemble directly gets none but the far wing. Materials come from CarMaterial
 * and their see-through twins from MakeGhost.
 */
#include "visuals/model/CarModeller.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "visuals/model/CarBody.h"
#include "visuals/model/CarPainter.h"
#include "visuals/model/CarShape.h"
#include "visuals/model/WheelShape.h"

namespace sv {

namespace {

constexpr int kShadowTextureSize = 64;
constexpr const char* kBodyShader = "CarBody";
constexpr const char* kShadowShader = "CarShadow";
constexpr const char* kGhostKeyword = "CAR_GHOST";

/// Filtered as the bodies' pictures are, so that a surface coloured by its vertices alone draws with the same code
/// as a painted body: the software rasteriser generates a shader's code anew for each kind of texture it samples.
void SetCarSampling(Texture2D& texture) {
    texture.SetWrapMode(TextureWrap::Clamp);
    texture.SetFilterMode(FilterMode::Bilinear);
}

/// White, for the parts and wheels, which take their colours from their vertices.
std::shared_ptr<Texture2D> PlainTexture() {
    // The weak pointer shares one texture among the materials that hold it without keeping it
    // alive: once the last of them goes, the texture is freed and the next call makes a new one.
    static std::weak_ptr<Texture2D> shared;
    std::shared_ptr<Texture2D> texture = shared.lock();
    if (!texture) {
        texture = Texture2D::Solid({255, 255, 255, 255});
        texture->name = "car plain";
        SetCarSampling(*texture);
        shared = texture;
    }
    return texture;
}

std::shared_ptr<Material> CarMaterial(std::shared_ptr<Texture2D> texture) {
    auto material = std::make_shared<Material>(Shader::Find(kBodyShader));
    // A null texture is the way to ask for the plain white one, so the shader has a main texture
    // in either case.
    material->SetMainTexture(texture ? std::move(texture) : PlainTexture());
    return material;
}

}  // namespace

// The ghost is a separate copy, so fading it leaves the opaque material as it was. Opacity starts
// at 1, which means a fresh ghost is not yet faded.
std::shared_ptr<Material> CarModeller::MakeGhost(const Material& opaque) {
    auto ghost = std::make_shared<Material>(opaque);
    ghost->EnableKeyword(kGhostKeyword);
    ghost->state = RenderState::AlphaBlended();
    ghost->SetRenderQueue(RenderQueue::kTransparent);
    ghost->SetFloat("_Opacity", 1.0f);
    return ghost;
}

CarVisualAssets CarModeller::Build(const CarShape& shape, const Livery& livery, int textureSize) {
    CarBody body = CarBody::Build(shape);
    CarPainter painter(shape, livery);
    // Only the full body is baked. The lighter bodies below wear this same picture, so their
    // texture coordinates have to agree with the full build's.
    Bitmap picture = painter.Bake(body, textureSize);
    CarParts parts = CarParts::Build(shape, livery);
    CarVisualAssets a =
        Assemble(shape, livery, body.mesh.ToMesh(), parts.mesh.IsEmpty() ? nullptr : parts.mesh.ToMesh(),
                 std::move(picture), parts.exhausts);
    a.middleBody = CarBody::Build(shape, CarBody::Detail::Middle).mesh.ToMesh();
    a.middleBody->name = shape.ident + " body (middle)";
    a.farBody = CarBody::Build(shape, CarBody::Detail::Light).mesh.ToMesh();
    a.farBody->name = shape.ident + " body (far)";
    a.distantBody = CarBody::Build(shape, CarBody::Detail::Distant).mesh.ToMesh();
    a.distantBody->name = shape.ident + " body (distant)";
    a.remoteBody = CarBody::Build(shape, CarBody::Detail::Remote).mesh.ToMesh();
    a.remoteBody->name = shape.ident + " body (remote)";
    // Assemble leaves the parts null when the mesh is empty, and then no far parts are built
    // either, so the two are present or absent together.
    if (a.parts) {
        CarParts farParts = CarParts::Build(shape, livery, true);
        a.farParts = farParts.mesh.ToMesh();
        a.farParts->name = shape.ident + " parts (far)";
    }
    return a;
}

// The body must not be null, since it is named and measured here, while null parts or parts
// without vertices leave the field null. The deploying wing is built from the shape even when the
// other meshes came from elsewhere.
CarVisualAssets CarModeller::Assemble(const CarShape& shape, const Livery& livery, std::shared_ptr<Mesh> body,
                                      std::shared_ptr<Mesh> parts, Bitmap picture, std::vector<ExhaustPoint> exhausts) {
    CarVisualAssets a;
    a.bodyTexture = Texture2D::FromBitmap(std::move(picture), true);
    SetCarSampling(*a.bodyTexture);
    a.body = std::move(body);
    a.body->name = shape.ident + " body";
    a.exhausts = std::move(exhausts);
    if (parts && parts->VertexCount() > 0) {
        a.parts = std::move(parts);
        a.parts->name = shape.ident + " parts";
    }
    CarMeshBuilder wing = CarParts::BuildDeployingWing(shape, livery);
    if (!wing.IsEmpty()) {
        a.wing = wing.ToMesh();
        a.wing->name = shape.ident + " wing";
        a.farWing = CarParts::BuildDeployingWing(shape, livery, true).ToMesh();
        a.farWing->name = shape.ident + " wing (far)";
    }
    a.bodyMaterial = CarMaterial(a.bodyTexture);
    a.bodyMaterial->name = livery.ident + " body";
    a.partsMaterial = CarMaterial(nullptr);
    a.partsMaterial->name = livery.ident + " parts";
    // Ghosts are made after the opaque materials have their textures, because a ghost is a copy of
    // its material at this moment.
    a.ghostBodyMaterial = MakeGhost(*a.bodyMaterial);
    a.ghostPartsMaterial = MakeGhost(*a.partsMaterial);

    a.bounds = a.body->GetBounds();
    // The wing counts towards the bounds too, so a wing that sticks out past the body also widens
    // the shadow below.
    for (const std::shared_ptr<Mesh>& part : {a.parts, a.wing}) {
        if (!part) continue;
        const Bounds& pb = part->GetBounds();
        a.bounds.Encapsulate(pb.Min());
        a.bounds.Encapsulate(pb.Max());
    }
    // The quad reaches past the car to leave room for the soft edge. A car 1.8 wide and 4.5 long
    // gets about 2.56 by 5.4 units. ShadowTexture divides by the same 1.42 to find the width
    // again, so the two must change together.
    glm::vec2 footprint(a.bounds.Size().x * 1.42f, (shape.zFront - shape.zRear) * 1.2f);
    a.shadow = ShadowMesh(footprint);
    a.shadowMaterial = std::make_shared<Material>(Shader::Find(kShadowShader));
    a.shadowMaterial->SetMainTexture(ShadowTexture(shape, footprint));
    a.shadowMaterial->name = livery.ident + " shadow";
    return a;
}

WheelVisualAssets CarModeller::BuildWheel(const WheelStyle& style, float radius, float width, glm::vec3 caliper) {
    WheelMeshes meshes = WheelMeshes::Build(style, radius, width, caliper);
    WheelVisualAssets w = AssembleWheel(style, meshes.spinning.ToMesh(), meshes.fixed.ToMesh());
    WheelMeshes far = WheelMeshes::Build(style, radius, width, caliper, WheelMeshes::Detail::Light);
    w.farSpinning = far.spinning.ToMesh();
    w.farSpinning->name = style.ident + " wheel (far)";
    w.farFixed = far.fixed.ToMesh();
    w.farFixed->name = style.ident + " calliper (far)";
    w.distantSpinning =
        WheelMeshes::Build(style, radius, width, caliper, WheelMeshes::Detail::Distant).spinning.ToMesh();
    w.distantSpinning->name = style.ident + " wheel (distant)";
    w.remoteSpinning = WheelMeshes::Build(style, radius, width, caliper, WheelMeshes::Detail::Remote).spinning.ToMesh();
    w.remoteSpinning->name = style.ident + " wheel (remote)";
    return w;
}

// Both meshes must be non-null, as each is named here. They share one plain white material,
// because their colours are in the vertices.
WheelVisualAssets CarModeller::AssembleWheel(const WheelStyle& style, std::shared_ptr<Mesh> spinning,
                                             std::shared_ptr<Mesh> fixed) {
    WheelVisualAssets w;
    w.spinning = std::move(spinning);
    w.spinning->name = style.ident + " wheel";
    w.fixed = std::move(fixed);
    w.fixed->name = style.ident + " calliper";
    w.material = CarMaterial(nullptr);
    w.material->name = style.ident;
    w.ghostMaterial = MakeGhost(*w.material);
    return w;
}

std::shared_ptr<Mesh> CarModeller::ShadowMesh(glm::vec2 size) {
    CarMeshBuilder m;
    glm::vec3 up(0, 1, 0);
    glm::vec4 white(1.0f);
    float hx = size.x * 0.5f;
    float hz = size.y * 0.5f;
    // The quad is centred on the origin, with v rising towards +z, the same direction in which
    // ShadowTexture's rows run.
    std::uint32_t a = m.Add({-hx, kShadowHeight, -hz}, up, white, {0, 0});
    std::uint32_t b = m.Add({hx, kShadowHeight, -hz}, up, white, {1, 0});
    std::uint32_t c = m.Add({hx, kShadowHeight, hz}, up, white, {1, 1});
    std::uint32_t d = m.Add({-hx, kShadowHeight, hz}, up, white, {0, 1});
    m.Quad(a, b, c, d);
    auto mesh = m.ToMesh();
    mesh->name = "Car shadow";
    return mesh;
}

std::shared_ptr<Texture2D> CarModeller::ShadowTexture(const CarShape& shape, glm::vec2 footprint) {
    // Soft under the body and darkest where the tyres meet the ground.
    const int w = kShadowTextureSize;
    const int h = kShadowTextureSize * 2;
    auto t = std::make_shared<Texture2D>(w, h, true);
    glm::vec2 body(footprint.x / 1.42f * 0.5f, (shape.zFront - shape.zRear) * 0.5f);
    float midZ = 0.5f * (shape.zFront + shape.zRear);
    std::vector<glm::vec2> wheels;
    for (float side : {-1.0f, 1.0f}) {
        // A wheel's centre lies half a tyre width inside half the track: a track of 1.6 with tyres
        // 0.2 wide puts it at x = 0.7. A middle axle uses the rear track.
        wheels.push_back(
            {side * (shape.trackFront - shape.wheelWidth) * 0.5f, shape.wheelZOffset + shape.wheelbase * 0.5f});
        wheels.push_back(
            {side * (shape.trackRear - shape.wheelWidth) * 0.5f, shape.wheelZOffset - shape.wheelbase * 0.5f});
        if (shape.middleAxleZ)
            wheels.push_back({side * (shape.trackRear - shape.wheelWidth) * 0.5f, *shape.middleAxleZ});
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            glm::vec2 p(((float(x) + 0.5f) / float(w) - 0.5f) * footprint.x,
                        ((float(y) + 0.5f) / float(h) - 0.5f) * footprint.y + midZ);
            // Signed distance to a rectangle of the body's size with corners rounded by 0.35
            // units, negative inside.
            glm::vec2 q = glm::abs(p - glm::vec2(0.0f, midZ)) - (body - glm::vec2(0.35f));
            float d = glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - 0.35f;
            // Gives 0.62 on the outline, 0 from about 0.56 units outside it, and at most 0.78
            // under the body. The cap leaves the tyres room to be darker, as they may reach 1.
            float a = std::clamp(0.62f - d / 0.9f, 0.0f, 0.78f);
            for (glm::vec2 wheel : wheels) {
                glm::vec2 e = (p - wheel) / glm::vec2(shape.wheelWidth * 0.75f, shape.wheelRadius * 0.8f);
                a = std::max(a, std::clamp(1.1f - glm::length(e) * 0.9f, 0.0f, 1.0f));
            }
            // Smooths the ramp at both ends: 0.62 becomes about 0.68 and 0.78 about 0.88, while 0
            // and 1 stay put. The shadow is held in alpha alone, over white.
            a = a * a * (3.0f - 2.0f * a);
            t->SetPixel(x, y, glm::u8vec4(255, 255, 255, std::uint8_t(std::clamp(a, 0.0f, 1.0f) * 255.0f)));
        }
    }
    t->SetWrapMode(TextureWrap::Clamp);
    t->Apply();
    return t;
}

}  // namespace sv
