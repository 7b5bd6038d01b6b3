/*
 * Tracks the enabled cameras, runs image steps on behalf of their owners, and does the geometry
 * between world, viewport and screen. OnEnable enters a camera in a shared registry, from which
 * the drawing order and the main camera are taken; Render hands the camera to the pipeline.
 * Matrices are computed from the transform and the public fields on each call, so a change shows
 * at once. Point conversions pass through viewport space, where x and y run from 0 to 1 across the
 * pixel rectangle and z is the distance ahead of the camera in world units.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Display.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {
namespace {

// Holds raw pointers in order of registration. Being local to the function, it is built on first
// use, whatever the order of static initialisation.
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> registry;
    return registry;
}

std::uint64_t gNextSequence = 1;

}  // namespace

// CopyFrom leaves out the registration state, so a copy enters the registry through its own
// OnEnable.
Camera::Camera(const Camera& other) : Component(other) {
    CopyFrom(other);
    // Image steps belong to their owners' components, which add them again on the copy.
}

// Without this, a camera destroyed while registered would leave a dangling pointer in the
// registry.
Camera::~Camera() {
    Unregister();
}

// Fields are copied by hand: one added to the camera must be added here too, or copies will not
// carry it over.
void Camera::CopyFrom(const Camera& o) {
    depth = o.depth;
    cullingMask = o.cullingMask;
    clearFlags = o.clearFlags;
    backgroundColor = o.backgroundColor;
    layerCullDistances = o.layerCullDistances;
    anisotropyDistance = o.anisotropyDistance;
    orthographic = o.orthographic;
    orthographicSize = o.orthographicSize;
    fieldOfView = o.fieldOfView;
    nearClipPlane = o.nearClipPlane;
    farClipPlane = o.farClipPlane;
    rect = o.rect;
    scissorRect = o.scissorRect;
    undrawnRects = o.undrawnRects;
    targetTexture = o.targetTexture;
    drawsForNextFrame = o.drawsForNextFrame;
    allowMSAA = o.allowMSAA;
    aspectOverride = o.aspectOverride;
    _replacement = o._replacement;
    _replacementTag = o._replacementTag;
}

void Camera::OnEnable() {
    // A second call must not enter the camera twice or give it a new sequence number.
    if (_registered) return;
    _registered = true;
    _sequence = gNextSequence++;
    Registry().push_back(this);
}

void Camera::OnDisable() {
    Unregister();
}

void Camera::Unregister() {
    if (!_registered) return;
    _registered = false;
    std::erase(Registry(), this);
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    CollectCameras(cameras);
    return cameras;
}

// Reuses the capacity of `out`, so a caller that keeps its vector avoids allocating each time. The
// stable sort leaves cameras of equal depth in order of registration.
void Camera::CollectCameras(std::vector<Camera*>& out) {
    out.assign(Registry().begin(), Registry().end());
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

Camera* Camera::Main() {
    // The first main camera in drawing order (the lowest depth, the earliest among equals), found without sorting
    // a copy of the list: props and the HUD ask for it every frame.
    Camera* main = nullptr;
    for (Camera* c : Registry()) {
        if (c->gameObject().tag == "MainCamera" && (!main || c->depth < main->depth)) main = c;
    }
    return main;
}

// The entry keeps the owner's id, not a pointer, so a destroyed owner is noticed by a failed
// lookup. Of the two callables this one fills `step`, which is how ImageStepReadsPicture tells the
// kinds apart.
void Camera::AddImageStep(const Object& owner, ImageStep step) {
    _imageSteps.push_back({owner.Id(), std::move(step), {}});
}

void Camera::AddImageStepOverPicture(const Object& owner, OverPictureStep step) {
    _imageSteps.push_back({owner.Id(), {}, std::move(step)});
}

// Removes steps of both kinds. Later entries move down, so an index kept across this call may name
// another step.
void Camera::RemoveImageSteps(const Object& owner) {
    std::erase_if(_imageSteps, [&](const ImageStepEntry& e) { return e.owner == owner.Id(); });
}

// A step lives as long as its owner can be found; if the owner is a component, it must also be
// active and enabled. Steps of a disabled component stay in the list and resume when it is enabled
// again.
bool Camera::IsImageStepLive(std::size_t index) const {
    if (index >= _imageSteps.size()) return false;
    Object* owner = Object::Find(_imageSteps[index].owner);
    if (!owner) return false;
    if (auto* c = dynamic_cast<Component*>(owner)) return c->IsActiveAndEnabled();
    return true;
}

bool Camera::ImageStepReadsPicture(std::size_t index) const {
    return index < _imageSteps.size() && _imageSteps[index].step != nullptr;
}

bool Camera::HasImageSteps() const {
    for (std::size_t i = 0; i < _imageSteps.size(); ++i) {
        if (IsImageStepLive(i)) return true;
    }
    return false;
}

bool Camera::HasImageStepsReadingPicture() const {
    for (std::size_t i = 0; i < _imageSteps.size(); ++i) {
        if (ImageStepReadsPicture(i) && IsImageStepLive(i)) return true;
    }
    return false;
}

// True only if the step was called. A step that reads the picture needs a source; one drawn over
// the picture ignores it.
bool Camera::RunImageStep(std::size_t index, RenderTexture* source, RenderTexture* destination) {
    if (!IsImageStepLive(index)) return false;
    // Copy the callable: the step may remove itself while it runs.
    if (ImageStepReadsPicture(index)) {
        if (!source) return false;
        ImageStep step = _imageSteps[index].step;
        step(*source, destination);
    } else {
        OverPictureStep step = _imageSteps[index].overPicture;
        step(destination);
    }
    return true;
}

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
    _replacement = std::move(shader);
    _replacementTag = std::move(tag);
}

void Camera::ResetReplacementShader() {
    _replacement.reset();
    _replacementTag.clear();
}

void Camera::Render() {
    RenderPipeline::Instance().RenderCamera(*this);
}

// ---- geometry ----

glm::ivec4 Camera::PixelRect() const {
    glm::ivec2 size = targetTexture ? glm::ivec2(targetTexture->Width(), targetTexture->Height())
                                    : glm::ivec2(Screen::Width(), Screen::Height());
    // `rect` is x, y, width and height as fractions of the target. The size is cut to what remains
    // beyond the corner: x 0.5 with width 1 on 1920 pixels gives x 960 and width 960.
    glm::vec4 r = glm::clamp(rect, glm::vec4(0.0f), glm::vec4(1.0f));
    int x = int(std::lround(r.x * float(size.x)));
    int y = int(std::lround(r.y * float(size.y)));
    int w = int(std::lround(std::min(r.z, 1.0f - r.x) * float(size.x)));
    int h = int(std::lround(std::min(r.w, 1.0f - r.y) * float(size.y)));
    // At least one pixel each way, since the viewport conversions divide by these sizes.
    return {x, y, std::max(w, 1), std::max(h, 1)};
}

float Camera::Aspect() const {
    if (aspectOverride > 0.0f) return aspectOverride;
    glm::ivec4 r = PixelRect();
    return float(r.z) / float(std::max(r.w, 1));
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    // The inverse of the pose without scale: view space is left-handed with +z ahead.
    const Transform& t = transform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(glm::normalize(t.Rotation()));
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (orthographic) {
        // The size is half the height of the view: 5 at an aspect of 1.6 shows 10 units by 16.
        float h = orthographicSize;
        float w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

// Builds a whole view, frustum included, for a single point; for many points, make one view and
// ask it instead.
glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    return MakeView().WorldToViewportPoint(world);
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    // The point on the line through this viewport position whose distance ahead of the camera is z.
    glm::mat4 inverse = glm::inverse(ViewProjectionMatrix());
    glm::vec2 ndc = glm::vec2(viewport) * 2.0f - 1.0f;
    // Clip depth runs from -1 at the near plane to 1 at the far plane, matching the _NO
    // projections above.
    glm::vec4 n = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 f = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // Dividing by w undoes the perspective.
    glm::vec3 nearPoint = glm::vec3(n) / n.w;
    glm::vec3 farPoint = glm::vec3(f) / f.w;
    glm::vec3 position = transform().Position();
    glm::vec3 forward = transform().Forward();
    float dn = glm::dot(nearPoint - position, forward);
    float df = glm::dot(farPoint - position, forward);
    // Interpolates by distance ahead: with planes at 1 and 101, z 26 gives t 0.25. If the two
    // distances coincide, the near point is returned.
    float t = std::abs(df - dn) > 1e-12f ? (viewport.z - dn) / (df - dn) : 0.0f;
    return nearPoint + (farPoint - nearPoint) * t;
}

// The pixel rectangle's corner is subtracted first: with x 960 and width 960, screen x 1440
// becomes 0.5. z passes through unchanged.
glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    glm::ivec4 r = PixelRect();
    return {(screen.x - float(r.x)) / float(r.z), (screen.y - float(r.y)) / float(r.w), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    glm::ivec4 r = PixelRect();
    return {float(r.x) + viewport.x * float(r.z), float(r.y) + viewport.y * float(r.w), viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Starts on the near plane, not at the camera's position, and heads for the same viewport point on
// the far plane. This serves both projections; orthographic rays come out parallel.
Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    glm::vec3 a = ViewportToWorldPoint(glm::vec3(viewport, nearClipPlane));
    glm::vec3 b = ViewportToWorldPoint(glm::vec3(viewport, farClipPlane));
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

FrustumPlanes Camera::GetFrustumPlanes() const {
    return CalculateFrustumPlanes(ViewProjectionMatrix());
}

// A snapshot: later changes to the camera or its transform do not reach it. It also keeps a
// pointer to the camera, which must outlive any use of that pointer.
CameraView Camera::MakeView() const {
    CameraView v;
    v.camera = this;
    const Transform& t = transform();
    v.position = t.Position();
    // Normalised as in WorldToCameraMatrix, so the axes have unit length and agree with the view
    // matrix.
    glm::quat q = glm::normalize(t.Rotation());
    v.forward = q * glm::vec3(0, 0, 1);
    v.up = q * glm::vec3(0, 1, 0);
    v.right = q * glm::vec3(1, 0, 0);
    v.view = WorldToCameraMatrix();
    v.projection = ProjectionMatrix();
    v.viewProjection = v.projection * v.view;
    v.frustum = CalculateFrustumPlanes(v.viewProjection);
    v.orthographic = orthographic;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    return v;
}

glm::vec3 CameraView::WorldToViewportPoint(glm::vec3 world) const {
    glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
    // In perspective, w is near zero for a point level with the camera; the tiny divisor avoids
    // dividing by zero and gives very large coordinates instead.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    glm::vec2 ndc = glm::vec2(clip) / w;
    // World distance along the view direction, the z that ViewportToWorldPoint expects back. It is
    // negative behind the camera, where perspective x and y come out mirrored, so callers should
    // check z before using them.
    float z = glm::dot(world - position, forward);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, z};
}

}  // namespace sv
