/*
 * Fades cars in two independent ways. The first tests the box colliders of car pairs for overlap
 * with separating axes, eases the car's shared ghostOpacity from the result, and hands that value
 * to the car's model and wheels. The second has an extra camera copy the main camera and draw one
 * car into a texture, shown on a quad whose opacity follows the distance to the other cars. That
 * quad reports when it goes in or out of view, which switches the renderer and, through it, the
 * extra camera. UpdateResources must run first, since it finds the car and both cameras.
 */
#include "visuals/CarGhost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/TransformExtension.h"
#include "engine/math/Maths.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarWheelSystem.h"
#include "track/RoadLayers.h"
#include "visuals/CarModel.h"

namespace sv {

namespace {

// A box in world space: axes are unit length, or zero where the scale is zero, and half holds
// half-extents in world units.
struct OrientedBox {
    glm::vec3 centre{0.0f};
    glm::vec3 axes[3];
    glm::vec3 half{0.0f};
};

OrientedBox WorldBox(const BoxCollider& box) {
    const glm::mat4& m = box.transform().LocalToWorld();
    OrientedBox o;
    o.centre = glm::vec3(m * glm::vec4(box.Center(), 1.0f));
    for (int i = 0; i < 3; ++i) {
        // The first three columns of the matrix are the box's local axes in world space, so their
        // lengths are the scales.
        glm::vec3 axis(m[i]);
        float scale = glm::length(axis);
        o.axes[i] = scale > 0.0f ? axis / scale : glm::vec3(0.0f);
        // A size of 4 at scale 0.5 gives a half-extent of 1; abs keeps it positive for negative
        // sizes.
        o.half[i] = std::abs(box.Size()[i]) * 0.5f * scale;
    }
    return o;
}

// Half the length of the box's shadow on the axis, which must be a unit vector for the result to
// be in world units.
float Project(const OrientedBox& b, glm::vec3 axis) {
    return b.half.x * std::abs(glm::dot(b.axes[0], axis)) + b.half.y * std::abs(glm::dot(b.axes[1], axis)) +
           b.half.z * std::abs(glm::dot(b.axes[2], axis));
}

int LayerByName(const std::string& name) {
    if (name == "CarGhost2") return layers::kCarGhost2;
    if (name == "CarGhost3") return layers::kCarGhost3;
    if (name == "CarGhost4") return layers::kCarGhost4;
    return layers::kCar;
}

}  // namespace

bool BoxCollidersOverlap(const BoxCollider& a, const BoxCollider& b) {
    // Separating axes: the three face normals of each box and their nine cross products.
    OrientedBox p = WorldBox(a);
    OrientedBox q = WorldBox(b);
    glm::vec3 d = q.centre - p.centre;
    // Boxes whose centres lie further apart than their corners reach cannot touch, which is the case of cars far
    // apart, most of a race. The margin leaves boxes that barely miss each other to the separating axes below.
    constexpr float kReachMargin = 1e-3f;
    // Half-extents (1, 0.5, 2) reach about 2.29, so two such boxes with centres 10 apart leave
    // here. The added constant keeps a margin even for boxes of no size.
    if (glm::length(d) > (glm::length(p.half) + glm::length(q.half)) * (1.0f + kReachMargin) + kReachMargin) {
        return false;
    }
    std::array<glm::vec3, 15> axes;
    std::size_t n = 0;
    for (int i = 0; i < 3; ++i) {
        axes[n++] = p.axes[i];
        axes[n++] = q.axes[i];
        for (int j = 0; j < 3; ++j) axes[n++] = glm::cross(p.axes[i], q.axes[j]);
    }
    for (glm::vec3 axis : axes) {
        float len = glm::length(axis);
        // Parallel edges give a cross product near zero, which cannot be normalised. Skipping it
        // loses nothing, as the face normals cover that case.
        if (len < 1e-5f) continue;
        axis /= len;
        // One axis with a gap proves the boxes apart. The comparison is strict, so boxes that just
        // touch count as overlapping.
        if (std::abs(glm::dot(d, axis)) > Project(p, axis) + Project(q, axis)) return false;
    }
    return true;
}

// At 3 per second, the fade from 1 to 0.3 takes about 0.23 seconds, whatever the frame rate.
float CarGhostOpacityUpdater::NextOpacity(float current, bool overlapping, float dt) {
    return MoveTowards(current, overlapping ? kOverlapOpacity : 1.0f, kFadePerSecond * dt);
}

void CarGhostOpacityUpdater::Update() {
    Car* self = car.Get();
    if (!self || self->IsLocalPlayer()) return;
    if (self->CanGhostByProximity()) {
        ++_elapsedUpdatesToGhost;
        // The count grows only while ghosting is allowed and is never reset. Player 2 is first
        // tested on the 7th counted frame, as 7 > 3 * 2.
        if (IsTestingAfter(_elapsedUpdatesToGhost, self->GetPlayerNumber())) {
            bool overlapping = false;
            GameManager* game = GameManager::Current();
            CarModel* mine = self->model.Get();
            BoxCollider* myBox = mine ? mine->carCollider.Get() : nullptr;
            if (game && myBox) {
                for (const Ref<Car>& ref : game->cars) {
                    Car* other = ref.Get();
                    if (!other || other == self || !other->model) continue;
                    BoxCollider* theirBox = other->model->carCollider.Get();
                    if (theirBox && BoxCollidersOverlap(*myBox, *theirBox)) {
                        overlapping = true;
                        break;
                    }
                }
            }
            // Without a game or a collider of its own the car counts as not overlapping, so it
            // fades back towards 1.
            self->ghostOpacity = NextOpacity(self->ghostOpacity, overlapping, Time::DeltaTime());
        }
    }
    // Applied outside the checks above, so the model and wheels keep following ghostOpacity on
    // frames without a test.
    if (CarModel* model = self->model.Get()) model->SetGhostOpacity(self->ghostOpacity);
    if (CarWheelSystem* wheels = self->wheelSystem.Get()) wheels->SetGhostOpacity(self->ghostOpacity);
}

float CarGhostQuadRenderer::QuadOpacity(std::span<const Neighbour> others) {
    float opacity = 1.0f;
    for (const Neighbour& n : others) {
        float floor = n.isLocalPlayer ? kNearPlayerOpacity : kNearOpponentOpacity;
        // At distance 6 the ramp gives 0.2, which stands for the local player but is raised to 0.5
        // for an opponent. From 9 outwards it is held at 0.8.
        float o = std::clamp(InverseLerp(kNearDistance, kFarDistance, n.distance), floor, kMaxOpacity);
        opacity = std::min(opacity, o);
    }
    return opacity;
}

void CarGhostQuadRenderer::Start() {
    UpdateResources();
}

void CarGhostQuadRenderer::UpdateResources() {
    _car = GetComponentInParent<Car>(true);
    _targetCamera = Camera::Main();
    _cam = GetComponent<Camera>();
    Camera* cam = _cam.Get();
    CarGhostQuad* q = quad.Get();
    // A camera that already has a target keeps it, so calling this again refreshes the references
    // without making a second texture.
    if (cam && !cam->targetTexture) {
        RenderTextureDescriptor d;
        d.width = kTextureSize;
        d.height = kTextureSize;
        d.depthBufferBits = 16;
        _texture = std::make_shared<RenderTexture>(d);
        _texture->SetWrapMode(TextureWrap::Clamp);
        _texture->SetFilterMode(FilterMode::Bilinear);
        cam->targetTexture = _texture;
        // Only the car shows on the quad: the rest of the picture stays clear.
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = glm::vec4(0.0f);
        // The quad's Awake must have run by now, because meshRenderer() is empty before it.
        if (q && q->meshRenderer()) q->meshRenderer()->InstanceMaterial().SetMainTexture(_texture);
    }
    if (Car* owner = _car.Get()) {
        int layer = LayerByName(owner->GetLayerName());
        if (cam) cam->cullingMask = layers::Mask(layer);
        TransformExtension::SetChildrenLayer(owner->transform(), layer);
        // Must follow SetChildrenLayer: a quad below the car would otherwise stay on the car's
        // layer, and the extra camera would draw the quad into its own texture.
        if (q) q->gameObject().SetLayer(layers::kDefault);
    }
}

void CarGhostQuadRenderer::OnEnable() {
    if (Camera* cam = _cam.Get()) cam->SetEnabled(true);
}

void CarGhostQuadRenderer::OnDisable() {
    if (Camera* cam = _cam.Get()) cam->SetEnabled(false);
}

void CarGhostQuadRenderer::LateUpdate() {
    Car* owner = _car.Get();
    Camera* target = _targetCamera.Get();
    Camera* cam = _cam.Get();
    if (!owner || !target) return;
    if (cam) {
        cam->orthographic = false;
        cam->nearClipPlane = target->nearClipPlane;
        cam->farClipPlane = target->farClipPlane;
        cam->fieldOfView = target->fieldOfView;
        // The texture is square, so the aspect comes from the main camera. The picture is squeezed
        // into the texture and the quad's width stretches it back.
        cam->aspectOverride = target->Aspect();
        cam->transform().SetPosition(target->transform().Position());
        cam->transform().SetRotation(target->transform().Rotation());
        cam->depth = -1.0f;
    }
    CarGhostQuad* q = quad.Get();
    if (!q) return;
    // The car's depth along the view axis, and a quad that fills the view exactly at that depth.
    glm::vec3 eye = target->transform().Position();
    glm::vec3 forward = target->transform().Forward();
    // Depth along the view direction, not straight distance, which would put the quad too far back
    // for a car off to the side.
    float d = glm::dot(owner->transform().Position() - eye, forward);
    // With a 60 degree field of view and a depth of 10 the height is about 11.55.
    float height = 2.0f * d * std::tan(glm::radians(target->fieldOfView) * 0.5f);
    q->transform().SetPosition(eye + forward * d);
    q->transform().SetRotation(target->transform().Rotation());
    q->transform().SetLocalScale({height * target->Aspect(), height, height});

    std::vector<Neighbour> others;
    if (GameManager* game = GameManager::Current()) {
        for (const Ref<Car>& ref : game->cars) {
            Car* other = ref.Get();
            if (!other || other == owner) continue;
            others.push_back(
                {glm::length(other->transform().Position() - owner->transform().Position()), other->IsLocalPlayer()});
        }
    }
    if (MeshRenderer* r = q->meshRenderer()) r->InstanceMaterial().SetFloat("_Opacity", QuadOpacity(others));
}

void CarGhostQuad::Awake() {
    _meshRenderer = GetComponent<MeshRenderer>();
}

void CarGhostQuad::LateUpdate() {
    MeshRenderer* r = _meshRenderer.Get();
    if (!r) return;
    bool visible = r->IsVisible();
    // Acts only on a change, so the renderer's enabled state is left alone until the quad is first
    // seen.
    if (visible == _wasVisible) return;
    _wasVisible = visible;
    if (CarGhostQuadRenderer* g = ghost.Get()) g->SetEnabled(visible);
}

}  // namespace sv
