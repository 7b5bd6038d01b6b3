#include "visuals/MatrixShadowLight.h"

#include <algorithm>

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {

std::shared_ptr<Material> MatrixShadowMaterial() {
    static std::shared_ptr<Material> material = [] {
        auto shader = Shader::Find("MatrixShadowOpaque");
        return shader ? std::make_shared<Material>(shader) : nullptr;
    }();
    return material;
}

glm::quat Heading(const Transform& t) {
    glm::vec3 f = t.Forward();
    f.y = 0.0f;
    return glm::length(f) > 1e-5f ? LookRotation(glm::normalize(f)) : glm::quat(1, 0, 0, 0);
}

}  // namespace

void MatrixShadowLight::CalculateShadowMatrix(const Light& light, glm::vec3 p, glm::vec3 n) {
    // Entries written as m(row, column); glm stores columns.
    auto set = [this](int r, int c, float v) { _shadowMatrix[c][r] = v; };
    if (light.type == LightType::Directional) {
        glm::vec3 L = light.transform().Forward();
        float a = -glm::dot(n, L);
        float e = -glm::dot(n, p);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) set(r, c, L[r] * n[c] + (r == c ? a : 0.0f));
            set(r, 3, e * L[r]);
        }
        for (int c = 0; c < 3; ++c) set(3, c, 0.0f);
        set(3, 3, a);
    } else if (light.type == LightType::Point) {
        glm::vec3 P = light.transform().Position();
        float a = -glm::dot(n, P);
        float b = -glm::dot(n, p) - a;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) set(r, c, -P[r] * n[c] + (r == c ? b : 0.0f));
            set(r, 3, -P[r] * (a + b));
        }
        for (int c = 0; c < 3; ++c) set(3, c, -n[c]);
        set(3, 3, glm::dot(n, P));
    }
}

void MatrixShadowLight::Rebuild() {
    if (Light* light = GetComponent<Light>()) CalculateShadowMatrix(*light, glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
    Shader::SetGlobalMatrix("_MatrixShadowWorldMatrix", _shadowMatrix);
    Shader::SetGlobalColor("_MatrixShadowColor", shadowColor);
}

void MatrixShadowCaster::BuildShadow() {
    MeshFilter* filter = GetComponent<MeshFilter>();
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!filter || !filter->sharedMesh) return;
    GameObject& shadow = GameObject::Create("Shadow", &transform());
    // Its own copy of the mesh with bounds grown to cover where the flattened copy lands.
    auto mesh = std::make_shared<Mesh>(*filter->sharedMesh);
    Bounds b = mesh->GetBounds();
    glm::vec3 s = b.Size();
    float largest = std::max({s.x, s.y, s.z});
    mesh->SetBounds(Bounds(b.center, s + glm::vec3(2.0f * largest)));
    shadow.AddComponent<MeshFilter>(mesh);
    MeshRenderer& copy = shadow.AddComponent<MeshRenderer>();
    std::size_t slots = renderer ? std::max<std::size_t>(1, renderer->sharedMaterials.size()) : 1;
    copy.sharedMaterials.assign(slots, MatrixShadowMaterial());
    copy.castShadows = false;
}

void PlanarMeshShadow::UpdatePropBlock(glm::vec4 tint) {
    MeshRenderer* r = _meshRenderer.Get();
    if (!r) return;
    _propBlock = r->PropertyBlock();
    _propBlock.SetColor("_Color", tint);
    r->SetPropertyBlock(_propBlock);
}

void PlanarMeshShadow::Start() {
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) _meshRenderer = *r;
    _localPosition = transform().LocalPosition();
    UpdatePropBlock(color);
}

void PlanarMeshShadow::LateUpdate() {
    Transform* parent = transform().Parent();
    if (!isFloorShadow || !parent) return;
    transform().SetRotation(Heading(*parent));
    transform().SetLocalPosition(_localPosition);
    glm::vec3 p = transform().Position();
    transform().SetPosition({p.x, 0.0f, p.z});
    float f = 1.0f;
    float current = transform().LocalPosition().y;
    if (floorFalloffHeight > 0.0f && current < _localPosition.y) {
        f = Clamp01(1.0f - (_localPosition.y - current) / floorFalloffHeight);
    }
    UpdatePropBlock({color.x, color.y, color.z, color.w * f});
}

void FloorShadow::UpdatePropBlock(glm::vec4 tint) {
    MeshRenderer* r = meshRenderer.Get();
    if (!r) return;
    static const int color = Shader::PropertyToID("_Color");
    // A pick-up turning in place leaves its shadow's fade as it was, at every frame it is drawn: the same tint
    // again would copy the block twice and have the draw upload it anew.
    if (r->PropertyBlock().HoldsVector(color, tint)) return;
    _propBlock = r->PropertyBlock();
    _propBlock.SetColor(color, tint);
    r->SetPropertyBlock(_propBlock);
}

void FloorShadow::Awake() {
    // Where it sits below its parent as built: moving the parent leaves it there, so the parent may move first.
    _localPosition = transform().LocalPosition();
}

void FloorShadow::Update() {
    // The road switches off the renderers of the sections out of sight; a shadow there waits until it is drawn
    // again, as nothing moves its pick-up meanwhile.
    if (MeshRenderer* r = meshRenderer.Get(); r && !r->IsEnabled()) return;
    Follow();
}

bool FloorShadow::DrawsFromBatch() const {
    const MeshRenderer* r = meshRenderer.Get();
    return r && r->Batch();
}

void FloorShadow::Follow() {
    if (Transform* parent = transform().Parent()) {
        glm::vec3 own = QuatToEuler(transform().Rotation());
        glm::vec3 heading = QuatToEuler(Heading(*parent));
        transform().SetRotation(EulerToQuat({own.x, heading.y, own.z}));
        transform().SetLocalPosition(_localPosition);
        glm::vec3 p = transform().Position();
        transform().SetPosition({p.x, 0.0f, p.z});
    }
    float drift = std::abs(transform().LocalPosition().y - _localPosition.y);
    float alpha = floorFalloffHeight > 0.0f ? Clamp01(1.0f - drift / floorFalloffHeight) : 0.0f;
    UpdatePropBlock({1.0f, 1.0f, 1.0f, alpha});
}

}  // namespace sv
