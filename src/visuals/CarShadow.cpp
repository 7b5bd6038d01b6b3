#include "visuals/CarShadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarWheelSystem.h"
#include "track/WeatherData.h"
#include "visuals/CarModel.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv {

namespace {

constexpr float kShadowUnderMaxOpacity = 0.7f;
constexpr float kWheelShadowExtraWidth = 0.2f;    ///< Units beyond the tyre's width.
constexpr float kWheelShadowExtraLength = 0.25f;  ///< Units beyond the tyre's diameter.
constexpr float kAmbientLightening = 0.7f;        ///< A white ambient light leaves this share of the darkness.
constexpr int kWheelTexture = 32;

enum Wheel { RR = 0, FL = 1, FR = 2, RL = 3 };

/// Yaw only: the rotation about the vertical axis by the heading of `q`.
glm::quat YawOf(glm::quat q) {
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    f.y = 0.0f;
    if (glm::length(f) < 1e-5f) return glm::quat(1, 0, 0, 0);
    return LookRotation(glm::normalize(f));
}

/// Whether two values are the same to the bit, as a write would leave them (a signed zero included).
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

std::shared_ptr<Texture2D> CarShadow::WheelShadowTexture() {
    static std::shared_ptr<Texture2D> texture = [] {
        Bitmap b(kWheelTexture, kWheelTexture);
        for (int y = 0; y < kWheelTexture; ++y) {
            for (int x = 0; x < kWheelTexture; ++x) {
                glm::vec2 p((x + 0.5f) / kWheelTexture * 2.0f - 1.0f, (y + 0.5f) / kWheelTexture * 2.0f - 1.0f);
                float a = Clamp01(1.0f - glm::length(p));
                b.Set(x, y, {0, 0, 0, std::uint8_t(a * a * (3.0f - 2.0f * a) * 255.0f)});
            }
        }
        auto made = Texture2D::FromBitmap(std::move(b), true);
        // As the body's footprint: one shader code for both. The patch is symmetric, so that the edges' filtering
        // reads alike either way.
        made->SetWrapMode(TextureWrap::Clamp);
        return made;
    }();
    return texture;
}

std::shared_ptr<Mesh> CarShadow::CreateSimpleQuad(float width, float length) {
    auto mesh = std::make_shared<Mesh>();
    float w = width * 0.5f;
    float l = length * 0.5f;
    mesh->SetVertices(std::vector<glm::vec3>{{-w, 0, -l}, {w, 0, -l}, {-w, 0, l}, {w, 0, l}});
    mesh->SetUV(std::vector<glm::vec2>{{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    mesh->SetColors(std::vector<glm::vec4>(4, glm::vec4(1.0f)));
    mesh->SetTriangles(std::vector<std::uint32_t>{0, 2, 1, 2, 3, 1});
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // Laid out as the body shadow's dynamic mesh is, which the same shader draws.
    mesh->KeepFloatLayout();
    return mesh;
}

std::array<MeshRenderer*, 4> CarShadow::WheelShadows() const {
    return {rearRightWheelShadowMeshRenderer.Get(), frontLeftWheelShadowMeshRenderer.Get(),
            frontRightWheelShadowMeshRenderer.Get(), rearLeftWheelShadowMeshRenderer.Get()};
}

MeshRenderer* CarShadow::WheelShadowsRenderer() const {
    return _wheelsMR.Get();
}

MeshRenderer* CarShadow::ShadowUnder() const {
    return _shadowUnderMR.Get();
}

void CarShadow::Start() {
    StartRoutine(InitializeWhenWheelsAreReady());
}

Routine CarShadow::InitializeWhenWheelsAreReady() {
    // The wheel shadows steer with the wheels: on a car, wait until its wheels exist.
    co_await WaitUntil{[this] {
        CarWheelSystem* wheels = GetComponentInParent<CarWheelSystem>();
        return !GetComponentInParent<Car>() || !wheels || wheels->IsInitialized();
    }};
    Initialize();
}

void CarShadow::UpdateLightDirection(bool forceUpdate) {
    if (_isNeonMaterialActive) {
        _lightDirection = {0.0f, -1.0f, 0.0f};
        return;
    }
    if (_foundLight.Get() && !forceUpdate) return;
    // The sun, when the scene has one; any light otherwise.
    Light* found = nullptr;
    for (Light* l : Light::All()) {
        if (l->type == LightType::Directional) {
            found = l;
            break;
        }
    }
    if (!found && !Light::All().empty()) found = Light::All().front();
    if (!found) return;
    _foundLight = *found;
    if (found->type == LightType::Directional) _lightDirection = found->transform().Forward();
}

void CarShadow::CreateBodyShadowMesh() {
    _shadowMesh = std::make_shared<Mesh>();
    _shadowMesh->MarkDynamic();
    _shadowMeshWritten = false;
    UpdateBodyShadowMesh();
}

void CarShadow::Initialize() {
    if (_initialized) return;
    if (Car* car = GetComponentInParent<Car>()) _car = *car;
    UpdateLightDirection(true);
    if (!_shadowMesh) {
        CreateBodyShadowMesh();
        if (MeshFilter* f = bodyShadowMeshFilter.Get()) f->sharedMesh = _shadowMesh;
    }
    if (CarWheelSystem* wheels = GetComponentInParent<CarWheelSystem>()) _carWheelSystem = *wheels;

    CarModel* model = carModel.Get();
    if (model) {
        Transform& mt = model->transform();
        glm::quat rotation = mt.Rotation();
        mt.SetRotation(glm::quat(1, 0, 0, 0));
        Bounds bounds = model->GetBodyworkBounds();
        float bottom = bounds.Min().y;
        float modelHeight = mt.Position().y;
        glm::vec3 centre = transform().InverseTransformPoint(bounds.center);
        if (autoShadowSize) {
            bodyShadowOffset = {centre.x, centre.z};
            bodyShadowSize = {bounds.Size().x, bounds.Size().z};
            bodyShadowHeight = bounds.Max().y;
            if (MeshFilter* f = bodyShadowMeshFilter.Get()) {
                f->sharedMesh = CreateSimpleQuad(bodyShadowSize.x, bodyShadowSize.y);
                f->transform().SetLocalPosition({bodyShadowOffset.x, kGroundHeight, bodyShadowOffset.y});
            }
            wheelShadowSize = {model->wheelWidth + kWheelShadowExtraWidth,
                               2.0f * model->wheelRadius + kWheelShadowExtraLength};
        }
        _opacityBodyworkMult = std::max(0.0f, 1.0f - std::abs(bottom - modelHeight) * MAX_SHADOW_HEIGHT_INV);
        mt.SetRotation(rotation);
    }
    _localPosition = transform().LocalPosition();
    if (model) {
        const glm::vec3 anchors[4] = {model->GetRearRightWheelLocalPosition(), model->GetFrontLeftWheelLocalPosition(),
                                      model->GetFrontRightWheelLocalPosition(), model->GetRearLeftWheelLocalPosition()};
        const float inward[4] = {-0.5f, 0.5f, -0.5f, 0.5f};
        std::array<MeshRenderer*, 4> shadows = WheelShadows();
        for (int i = 0; i < 4; ++i) {
            MeshRenderer* r = shadows[std::size_t(i)];
            if (!r) continue;
            if (MeshFilter* f = r->GetComponent<MeshFilter>()) {
                f->sharedMesh = CreateSimpleQuad(wheelShadowSize.x, wheelShadowSize.y);
            }
            glm::vec3 a = anchors[i];
            r->transform().SetLocalPosition({a.x + inward[i] * model->wheelWidth, kGroundHeight, a.z});
            for (auto& m : r->sharedMaterials) {
                if (m) m->SetMainTexture(WheelShadowTexture());
            }
        }
    }
    CreateWheelShadowsRenderer();
    UpdateShadows();
    CheckNeon();
    Light* light = _foundLight.Get();
    MeshFilter* body = bodyShadowMeshFilter.Get();
    MeshRenderer* bodyRenderer = body ? body->GetComponent<MeshRenderer>() : nullptr;
    if (!_isNeonMaterialActive && light && light->type == LightType::Directional && body && bodyRenderer &&
        !bodyRenderer->sharedMaterials.empty() && bodyRenderer->sharedMaterials[0]) {
        GameObject& under = GameObject::Create("ShadowUnder", &transform());
        under.transform().SetLocalPosition(body->transform().LocalPosition());
        under.AddComponent<MeshFilter>(CreateSimpleQuad(bodyShadowSize.x, bodyShadowSize.y));
        _shadowUnderMaterial = std::make_shared<Material>(*bodyRenderer->sharedMaterials[0]);
        MeshRenderer& r = under.AddComponent<MeshRenderer>(_shadowUnderMaterial);
        r.castShadows = false;
        _shadowUnderMR = r;
    }
    StartRoutine(PopulateOpacityGroupNextFrame());
    _initialized = true;
}

Routine CarShadow::PopulateOpacityGroupNextFrame() {
    co_await NextFrame{};
    if (MaterialOpacityGroup* group = GetComponent<MaterialOpacityGroup>()) group->PopulateMaterials();
}

void CarShadow::CheckNeon() {
    if (!neonMaterial) return;
    const WeatherData* weather = WeatherData::Current();
    bool lit = !GameManager::Current() || (weather && weather->canEnableCarPositionLights());
    MeshFilter* body = bodyShadowMeshFilter.Get();
    MeshRenderer* renderer = body ? body->GetComponent<MeshRenderer>() : nullptr;
    if (!lit || !renderer) return;
    // This car's own copy, so that fading it as a ghost leaves the other cars' neon alone.
    renderer->SetSharedMaterial(std::make_shared<Material>(*neonMaterial));
    _isNeonMaterialActive = true;
    _lightDirection = {0.0f, -1.0f, 0.0f};
}

void CarShadow::CreateWheelShadowsRenderer() {
    if (_wheelsMR.Get()) return;
    MeshRenderer* first = nullptr;
    for (MeshRenderer* r : WheelShadows()) {
        if (r && !r->sharedMaterials.empty() && r->sharedMaterials[0]) {
            first = r;
            break;
        }
    }
    if (!first) return;
    // Four small quads of one material, each a draw of its own, cost the driver far more than their 16 vertices:
    // they draw as one mesh, rebuilt when a wheel's fade or steer changes. Laid over the ground in one colour,
    // they give the same picture in any order.
    GameObject& wheels = GameObject::Create("Wheels", &transform());
    // Seen by the cameras that saw the quads: a car's layer is set over its whole tree before this runs.
    wheels.SetLayer(first->gameObject().Layer());
    _wheelsMesh = std::make_shared<Mesh>();
    _wheelsMesh->MarkDynamic();
    _wheelsMeshWritten = false;
    wheels.AddComponent<MeshFilter>(_wheelsMesh);
    MeshRenderer& renderer = wheels.AddComponent<MeshRenderer>(first->sharedMaterials[0]);
    renderer.castShadows = false;
    _wheelsMR = renderer;
    for (MeshRenderer* r : WheelShadows()) {
        if (r) r->SetEnabled(false);
    }
}

void CarShadow::UpdateWheelShadowsMesh(float upright) {
    MeshRenderer* renderer = _wheelsMR.Get();
    if (!renderer || !_wheelsMesh) return;
    // The fade is the vertices' alpha; the tint is the patches' black.
    UpdatePropBlock(*renderer, {0.0f, 0.0f, 0.0f, 1.0f});
    WheelPatches& next = _nextWheelPatches;
    next.vertices.clear();
    next.uvs.clear();
    next.colors.clear();
    next.indices.clear();
    std::array<MeshRenderer*, 4> shadows = WheelShadows();
    for (std::size_t i = 0; i < shadows.size(); ++i) {
        MeshRenderer* r = shadows[i];
        const WheelQuad* quad = r ? WheelQuadOf(i, *r) : nullptr;
        if (!quad || !quad->hasSubMesh || !r->gameObject().ActiveSelf()) continue;
        // The wheel patches are this object's children: their local pose places them in its space.
        const Transform& t = r->transform();
        const glm::vec4 color(0.0f, 0.0f, 0.0f, Clamp01(upright * _opacity[i]));
        const auto base = std::uint32_t(next.vertices.size());
        for (std::size_t v = 0; v < quad->vertices.size(); ++v) {
            next.vertices.push_back(t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * quad->vertices[v]));
            next.uvs.push_back(v < quad->uvs.size() ? quad->uvs[v] : glm::vec2(0.0f));
            next.colors.push_back(color);
        }
        for (std::uint32_t index : quad->indices) next.indices.push_back(base + index);
    }
    // On the road, most of a race, nothing of the patches changes from one frame to the next.
    if (_wheelsMeshWritten && next == _wheelPatches) return;
    std::swap(_wheelPatches, next);
    _wheelsMeshWritten = true;
    _wheelsMesh->Clear();
    _wheelsMesh->SetVertices(_wheelPatches.vertices);
    _wheelsMesh->SetUV(_wheelPatches.uvs);
    _wheelsMesh->SetColors(_wheelPatches.colors);
    _wheelsMesh->SetTriangles(_wheelPatches.indices);
    _wheelsMesh->RecalculateNormals();
    _wheelsMesh->RecalculateBounds();
}

const CarShadow::WheelQuad* CarShadow::WheelQuadOf(std::size_t index, MeshRenderer& renderer) {
    WheelQuad& kept = _wheelQuads[index];
    // The filter found before is the one a search would find while it lives: components are only ever added after
    // it, and one leaves the list only once it is being destroyed.
    MeshFilter* filter = kept.renderer == renderer.Id() ? kept.filter.Get() : nullptr;
    if (!filter || filter->IsBeingDestroyed()) {
        filter = renderer.GetComponent<MeshFilter>();
        kept.renderer = renderer.Id();
        kept.filter = filter ? Ref<MeshFilter>(*filter) : Ref<MeshFilter>();
    }
    const Mesh* mesh = filter ? filter->sharedMesh.get() : nullptr;
    if (!mesh) return nullptr;
    if (mesh != kept.mesh.get() || mesh->ContentVersion() != kept.contentVersion ||
        mesh->Vertices().size() != kept.vertexCount) {
        kept.mesh = filter->sharedMesh;
        kept.contentVersion = mesh->ContentVersion();
        kept.vertexCount = mesh->Vertices().size();
        kept.hasSubMesh = mesh->SubMeshCount() > 0;
        kept.vertices = mesh->Vertices();
        kept.uvs = mesh->UV();
        kept.indices = mesh->GetIndices(0);
    }
    return &kept;
}

void CarShadow::UpdatePropBlock(MeshRenderer& renderer, glm::vec4 color) {
    static const int colorId = Shader::PropertyToID("_Color");
    // The same tint again would copy the block twice and have the draw upload it anew.
    if (renderer.PropertyBlock().HoldsVector(colorId, color)) return;
    _propBlock = renderer.PropertyBlock();
    _propBlock.SetColor(colorId, color);
    renderer.SetPropertyBlock(_propBlock);
}

void CarShadow::LateUpdate() {
    if (_initialized) UpdateShadows();
}

void CarShadow::PlaceOnTheGround(Transform& parent) {
    Transform& t = transform();
    const std::uint64_t parentVersion = parent.PoseVersion();
    // The pose laid is made from the parent's and this object's scale alone. At rest (the grid, the countdown, the
    // finish) it would be written again as it stands, and have everything below it stamped as moved.
    if (_placed && _placed->parent == parent.Id() && _placed->parentVersion == parentVersion &&
        SameBits(_placed->from, _localPosition) && SameBits(_placed->position, t.LocalPosition()) &&
        SameBits(_placed->rotation, t.LocalRotation()) && SameBits(_placed->scale, t.LocalScale())) {
        return;
    }
    t.SetRotation(YawOf(parent.Rotation()));
    t.SetLocalPosition(_localPosition);
    glm::vec3 p = t.Position();
    t.SetPosition({p.x, kGroundHeight, p.z});
    _placed = Placed{parent.Id(), parentVersion, _localPosition, t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

void CarShadow::UpdateShadows() {
    if (Transform* parent = transform().Parent()) PlaceOnTheGround(*parent);
    CarModel* model = carModel.Get();
    if (model) {
        const glm::vec3 anchors[4] = {model->GetRearRightWheelWorldPosition(), model->GetFrontLeftWheelWorldPosition(),
                                      model->GetFrontRightWheelWorldPosition(), model->GetRearLeftWheelWorldPosition()};
        for (int i = 0; i < 4; ++i) {
            float y = anchors[i].y;
            _opacity[std::size_t(i)] =
                Lerp(1.0f, 0.0f, (y - model->wheelRadius) * MAX_SHADOW_HEIGHT_INV) * ghostTransparency;
        }
    }
    float u = model ? Clamp01(model->transform().Up().y) : 1.0f;
    std::array<MeshRenderer*, 4> shadows = WheelShadows();
    if (!autoShadowSize) UpdateBodyShadowMesh();
    if (_shadowUnderMaterial && _car.Get()) {
        static const int opacityId = Shader::PropertyToID("_ShadowOpacity");
        float c = _car->transform().Position().y;
        _shadowUnderMaterial->SetFloat(
            opacityId, Lerp(kShadowUnderMaxOpacity, 0.0f, u * c * MAX_SHADOW_HEIGHT_INV * ghostTransparency));
    }
    if (CarWheelSystem* wheels = _carWheelSystem.Get()) {
        auto steer = [](MeshRenderer* shadow, CarWheel* wheel) {
            if (!shadow || !wheel) return;
            glm::vec3 e = QuatToEuler(wheel->transform().LocalRotation());
            // The rotation as the transform keeps it: held straight (most of a race), the patch is not written,
            // which would stamp its pose anew.
            const glm::quat turn = EulerToQuat({0.0f, e.y, 0.0f});
            if (!SameBits(shadow->transform().LocalRotation(), glm::normalize(turn))) {
                shadow->transform().SetLocalRotation(turn);
            }
        };
        steer(shadows[FL], wheels->frontLeftWheel.Get());
        steer(shadows[FR], wheels->frontRightWheel.Get());
    }
    UpdateWheelShadowsMesh(u);
}

glm::vec3 CarShadow::BodyCorner(int index) const {
    float w = bodyShadowSize.x * 0.5f;
    float l = bodyShadowSize.y * 0.5f;
    switch (index) {
        case 0: return {-w, 0, -l};
        case 1: return {w, 0, -l};
        case 2: return {-w, 0, l};
        default: return {w, 0, l};
    }
}

void CarShadow::UpdateBodyShadowMesh() {
    if (!_shadowMesh) return;
    if (MeshFilter* f = bodyShadowMeshFilter.Get()) {
        const glm::vec3 place{bodyShadowOffset.x, kGroundHeight, bodyShadowOffset.y};
        if (f->transform().LocalPosition() != place) f->transform().SetLocalPosition(place);
    }
    UpdateLightDirection(false);
    glm::vec3 l = glm::inverse(transform().Rotation()) * _lightDirection;
    std::array<glm::vec3, 7> vertices;
    std::array<glm::vec2, 7> uvs;
    std::array<glm::vec4, 7> colors;
    for (int i = 0; i < 4; ++i) vertices[std::size_t(i)] = BodyCorner(i);
    int s1, s2, s3, kase;
    bool px = l.x > 0.0f;
    bool pz = l.z > 0.0f;
    if (px && pz) {
        kase = 2, s1 = 1, s2 = 3, s3 = 2;
    } else if (px) {
        kase = 1, s1 = 0, s2 = 1, s3 = 3;
    } else if (pz) {
        kase = 3, s1 = 3, s2 = 2, s3 = 0;
    } else {
        kase = 0, s1 = 2, s2 = 0, s3 = 1;
    }
    float stretch = 0.0f;
    if (glm::length(l) > 0.0f) {
        float angle = std::acos(std::clamp(glm::dot(glm::normalize(l), glm::vec3(0, -1, 0)), -1.0f, 1.0f));
        stretch = bodyShadowHeight * std::abs(std::tan(angle));
    }
    glm::vec3 h(l.x, 0.0f, l.z);
    h = glm::length(h) > 0.0f ? glm::normalize(h) : glm::vec3(0.0f);
    vertices[4] = vertices[std::size_t(s1)] + h * stretch;
    vertices[5] = vertices[std::size_t(s2)] + h * stretch;
    vertices[6] = vertices[std::size_t(s3)] + h * stretch;
    glm::vec2 lo(vertices[0].x, vertices[0].z);
    glm::vec2 hi = lo;
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, glm::vec2(v.x, v.z));
        hi = glm::max(hi, glm::vec2(v.x, v.z));
    }
    for (std::size_t i = 0; i < 7; ++i) {
        uvs[i] = {InverseLerp(lo.x, hi.x, vertices[i].x), InverseLerp(lo.y, hi.y, vertices[i].z)};
    }
    switch (kase) {
        case 1: uvs[6] = {1, 1}, uvs[3] = {1, 1}, uvs[4] = {0, 0}; break;
        case 2: uvs[6] = {0, 1}, uvs[2] = {0, 1}, uvs[4] = {1, 0}; break;
        case 3: uvs[6] = {0, 0}, uvs[0] = {0, 0}, uvs[4] = {1, 1}; break;
        default: uvs[6] = {1, 0}, uvs[2] = {0, 1}, uvs[4] = {0, 1}; break;
    }
    std::uint32_t S1 = std::uint32_t(s1), S2 = std::uint32_t(s2), S3 = std::uint32_t(s3);
    const std::array<std::uint32_t, 18> indices{0, 2, 1, 2, 3, 1, 4, S1, S2, 5, 4, S2, 5, S2, 6, S2, S3, 6};
    glm::vec4 ambient(0.0f);
    if (Engine::HasCurrent()) {
        if (Scene* scene = Engine::Current().Scenes().GetActiveScene()) ambient = scene->renderSettings.ambientColor;
    }
    float grey = (ambient.x + ambient.y + ambient.z) / 3.0f;
    float k = _opacityBodyworkMult * Lerp(1.0f, kAmbientLightening, grey);
    colors[0] = {0, 0, 0, k * _opacity[RL]};
    colors[1] = {0, 0, 0, k * _opacity[RR]};
    colors[2] = {0, 0, 0, k * _opacity[FL]};
    colors[3] = {0, 0, 0, k * _opacity[FR]};
    float f = stretch > 1.0f ? 1.0f / (stretch * stretch) : 1.0f;
    colors[4] = colors[std::size_t(s1)] * f;
    colors[5] = colors[std::size_t(s2)] * f;
    colors[6] = colors[std::size_t(s3)] * f;
    // Driving straight on the flat, nothing of the shadow changes from one frame to the next: the same mesh again
    // would be rebuilt and sent to the draw anew.
    if (_shadowMeshWritten && vertices == _vertices && uvs == _uvs && colors == _colors && indices == _indices) return;
    _vertices = vertices;
    _uvs = uvs;
    _colors = colors;
    _indices = indices;
    _shadowMeshWritten = true;
    _shadowMesh->SetVertices(_vertices);
    _shadowMesh->SetUV(_uvs);
    _shadowMesh->SetColors(_colors);
    _shadowMesh->SetTriangles(_indices);
    _shadowMesh->RecalculateNormals();
    _shadowMesh->RecalculateBounds();
}

glm::vec3 CarShadow::GetRearRightWheelShadowVertexLocalPosition() const {
    return BodyCorner(1);
}
glm::vec3 CarShadow::GetFrontLeftWheelShadowVertexLocalPosition() const {
    return BodyCorner(2);
}
glm::vec3 CarShadow::GetFrontRightWheelShadowVertexLocalPosition() const {
    return BodyCorner(3);
}
glm::vec3 CarShadow::GetRearLeftWheelShadowVertexLocalPosition() const {
    return BodyCorner(0);
}

}  // namespace sv
