/*
 * Fits an orthographic camera round a target every frame and publishes the depth it draws.
 * OnEnable makes the texture and hooks the camera's post-render event, LateUpdate places the
 * camera before drawing, and AfterRender hands the texture and its matrix to the shaders. The
 * direction of view is the camera object's own rotation, which is never changed here. OnDisable
 * undoes the hook and drops the texture.
 */
#include "devtools/TestGILight.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

constexpr const char* kDepthShader = "GIDepth";
constexpr const char* kReplacementTag = "RenderType";

// The first usable renderer sets the box and the later ones grow it; growing from the start would
// also take in whatever box the caller passed. With no enabled, active renderer the result is
// false and the box is left untouched.
bool TargetBounds(const Transform& target, Bounds& out) {
    bool any = false;
    for (MeshRenderer* r : target.gameObject().GetComponentsInChildren<MeshRenderer>()) {
        if (!r->IsEnabled() || !r->gameObject().ActiveInHierarchy()) continue;
        if (!any) {
            out = r->WorldBounds();
            any = true;
        } else {
            out.Encapsulate(r->WorldBounds());
        }
    }
    return any;
}

}  // namespace

void TestGILight::OnEnable() {
    Camera* camera = GetComponent<Camera>();
    _camera = camera ? Ref<Camera>(camera) : Ref<Camera>();
    _shader = Shader::Find(kDepthShader);
    // The texture is square to agree with the aspect of 1 set in LateUpdate.
    const int side = std::max(kMinTextureSide, static_cast<int>(rtDepthSize));
    RenderTextureDescriptor descriptor;
    descriptor.width = side;
    descriptor.height = side;
    descriptor.depthBufferBits = 16;
    _texture = std::make_shared<RenderTexture>(descriptor);
    // Decided once per enabling: a target assigned later has no effect until the component is
    // enabled again.
    _valid = targetTransform && camera && _texture && _shader;
    if (!camera) return;
    camera->targetTexture = _texture;
    if (_shader) camera->SetReplacementShader(_shader, kReplacementTag);
    camera->onPostRender.Subscribe(this, &TestGILight::AfterRender);
}

void TestGILight::OnDisable() {
    if (Camera* camera = _camera.Get()) {
        camera->onPostRender.Unsubscribe(this, &TestGILight::AfterRender);
        camera->targetTexture.reset();
    }
    _texture.reset();
    _valid = false;
}

void TestGILight::LateUpdate() {
    Camera* camera = _camera.Get();
    Transform* target = targetTransform.Get();
    Bounds bounds;
    if (!_valid || !camera || !target || !TargetBounds(*target, bounds)) return;
    Transform& t = camera->transform();
    t.SetPosition(bounds.center);
    // The bounds' corners in the camera's own space give its half extents across and up.
    glm::vec3 lo(1e30f), hi(-1e30f);
    const glm::vec3 e = bounds.Size() * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the signs, so the eight values give the eight corners: i =
        // 5 is +x, -y, +z.
        glm::vec3 corner = bounds.center + glm::vec3(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
        glm::vec3 local = t.InverseTransformPoint(corner);
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    const float ex = (hi.x - lo.x) * 0.5f;
    const float ey = (hi.y - lo.y) * 0.5f;
    // At a distance of 100 the far plane is at 150, so parts of the target up to 50 units behind
    // its centre are still drawn.
    t.SetPosition(bounds.center - t.Forward() * lightDistance);
    camera->orthographic = true;
    camera->aspectOverride = 1.0f;
    // The size is a half height, so the wider half extent decides: 5 across and 3 up give 5.1 with
    // the margin.
    camera->orthographicSize = std::max(ey, ex / camera->aspectOverride) + kSizeMargin;
    camera->nearClipPlane = kNearPlane;
    camera->farClipPlane = lightDistance * kFarFactor;
    camera->depth = kDepth;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = glm::vec4(0.0f);
}

void TestGILight::AfterRender(Camera& camera) {
    // Clip space to texture space: x, y and z scaled by a half and moved by a half.
    const glm::mat4 bias =
        glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    // The rightmost matrix acts first. The bias scales and then moves, taking -1 to 0 and 1 to 1;
    // the other way round, -1 would land on -0.25. Reading the matrices after the render keeps
    // them in step with the texture just drawn.
    Shader::SetGlobalMatrix("GIShadowMatrix", bias * camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    Shader::SetGlobalTexture("GIShadowTex", _texture);
    Shader::SetGlobalFloat("GIShadowBias", shadowBias);
}

}  // namespace sv
