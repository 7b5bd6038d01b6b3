/*
 * Drives the small extras around a car: a spoiler that rises, number plates built from a
 * placeholder, a glow on the ground, speed streaks and turning reflections. The components share
 * no state with one another and work through the engine's callbacks, with timed work such as
 * raising the spoiler or releasing a streak left to routines. Several of them ask whether the car
 * above them is the local player's and do less, or nothing, for the others. References are fetched
 * again after a wait, because the object behind them may have gone meanwhile.
 */
#include "visuals/CarSpoiler.h"

#include <algorithm>
#include <cmath>

#include "app/audio/AudioSourceLoop.h"
#include "core/EventManager.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "visuals/CarModel.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv {

// Spoiler.

void CarSpoiler::OnEnable() {
    // Each subscription here has its match in OnDisable. Both garage events lead to the same
    // handler, so a car deploys its spoiler whichever of them announces it.
    EventManager::Subscribe(&EventManager::onGameStart, this, &CarSpoiler::OnGameStart);
    EventManager::Subscribe(&EventManager::onGarageCarLoadFinish, this, &CarSpoiler::OnGarageCarLoadFinish);
    EventManager::Subscribe(&EventManager::onGarageCarLoadAsyncFinish, this, &CarSpoiler::OnGarageCarLoadFinish);
}

void CarSpoiler::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onGameStart, this, &CarSpoiler::OnGameStart);
    EventManager::Unsubscribe(&EventManager::onGarageCarLoadFinish, this, &CarSpoiler::OnGarageCarLoadFinish);
    EventManager::Unsubscribe(&EventManager::onGarageCarLoadAsyncFinish, this, &CarSpoiler::OnGarageCarLoadFinish);
}

// Prepares the moving part according to whose car it is. The flag is set before the checks, so a
// call that finds no car or lacks a transform is not repeated. With no Car above, the part stays
// where it is, and Deploy can still raise it on a garage event because it needs only the two
// transforms.
void CarSpoiler::Initialize() {
    if (_initialized) return;
    _initialized = true;
    Car* car = GetComponentInParent<Car>();
    Transform* opaque = opaqueTransform.Get();
    Transform* ghost = ghostTransform.Get();
    if (!car || !opaque || !ghost) return;
    _car = *car;
    if (car->IsLocalPlayer()) {
        // Out of the bodywork before it is batched: this part moves.
        opaque->SetParent(&transform(), true);
        return;
    }
    // For other cars the motion is replaced by a swap: a copy stands in at the folded pose while
    // the real part waits, hidden, at the raised one. The copy must take its pose before the real
    // part is moved, since it reads it from there.
    GameObject& fake = GameObject::Instantiate(opaque->gameObject(), &transform());
    fake.transform().SetPosition(opaque->Position());
    fake.transform().SetRotation(opaque->Rotation());
    _fakeOpaqueTransform = fake.transform();
    opaque->SetPosition(ghost->Position());
    opaque->SetRotation(ghost->Rotation());
    opaque->gameObject().SetActive(false);
}

void CarSpoiler::OnGameStart() {
    Car* car = _car.Get();
    if (!car) return;
    if (car->IsLocalPlayer()) {
        StartRoutine(Deploy());
        return;
    }
    // The swap set up in Initialize: the folded copy goes and the raised part appears, with no
    // motion or sound.
    if (Transform* fake = _fakeOpaqueTransform.Get()) fake->gameObject().SetActive(false);
    if (Transform* opaque = opaqueTransform.Get()) opaque->gameObject().SetActive(true);
}

void CarSpoiler::OnGarageCarLoadFinish() {
    StartRoutine(Deploy());
}

void CarSpoiler::EnableSound(bool enable) {
    if (AudioSourceLoop* loop = audioSourceLoop.Get()) loop->SetEnabled(enable);
}

// Waits, then blends the part from its present pose to the ghost's. With a delay of 1 the sound
// starts at 0.75 s and the motion at 1 s; with a delay of 0.1, shorter than the lead, the sound
// starts at once and the motion at 0.1 s.
Routine CarSpoiler::Deploy() {
    if (delay < kSoundLead) {
        EnableSound(true);
        co_await WaitSeconds{delay};
    } else {
        co_await WaitSeconds{delay - kSoundLead};
        EnableSound(true);
        co_await WaitSeconds{kSoundLead};
    }
    Transform* opaque = opaqueTransform.Get();
    if (!opaque) co_return;
    glm::vec3 p0 = opaque->Position();
    glm::quat q0 = opaque->Rotation();
    float elapsed = 0.0f;
    while (true) {
        if (elapsed >= duration) {
            EnableSound(false);
            co_return;
        }
        elapsed += Time::DeltaTime();
        float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // The target is read anew in each frame, so the motion ends on the ghost's current pose
        // even if the car has moved. The clamp on t makes the last step land exactly there.
        Transform* target = ghostTransform.Get();
        opaque = opaqueTransform.Get();
        if (!target || !opaque) co_return;
        opaque->SetPosition(glm::mix(p0, target->Position(), t));
        opaque->SetRotation(glm::slerp(q0, target->Rotation(), t));
        // The sound stops a lead's length before the motion does: with a duration of 1, once more
        // than 0.75 s have passed.
        if (elapsed + kSoundLead > duration) EnableSound(false);
        co_await NextFrame{};
    }
}

// Plates.

void CarPlate::Awake() {
    if (GetComponentInParent<CarModel>()) CreatePlates();
    // The placeholder is hidden whether or not plates were made; those hang from the model's
    // bodyworks instead.
    gameObject().SetActive(false);
}

std::shared_ptr<Texture2D> CarPlate::ChooseTexture() const {
    float a = size.y != 0.0f ? size.x / size.y : 0.0f;
    auto ratio = [](const std::shared_ptr<Texture2D>& t) {
        return t && t->Height() > 0 ? float(t->Width() / t->Height()) : 0.0f;  // whole numbers, as stored
    };
    float rs = ratio(textureShort);
    float rl = ratio(textureLong);
    // A plate of 0.8 by 0.4 has a ratio of 2. Against a 256x128 short texture (2) and a 512x100
    // long one (5) the distances are 0 and 3, so the short one wins. A missing texture counts as
    // 0, and the result may be null, which CreateMesh accepts.
    return std::abs(a - rs) < std::abs(a - rl) ? textureShort : textureLong;
}

void CarPlate::CreatePlates() {
    CarModel* model = GetComponentInParent<CarModel>();
    if (!model) return;
    for (bool ghost : {false, true}) {
        Transform* parent = ghost ? model->ghostBodywork.Get() : model->opaqueBodywork.Get();
        if (!parent) continue;
        GameObject& plate = GameObject::Create("Plate", parent);
        plate.transform().SetPosition(transform().Position());
        plate.transform().SetRotation(transform().Rotation());
        plate.transform().SetLocalScale(transform().LocalScale());
        MeshFilter& filter = plate.AddComponent<MeshFilter>();
        const std::shared_ptr<Material>& source = ghost ? ghostMaterial : opaqueMaterial;
        // Each plate gets its own material, because CreateMesh writes the chosen texture into it
        // and would otherwise change the shared one.
        auto material = source ? std::make_shared<Material>(*source) : nullptr;
        MeshRenderer& renderer = plate.AddComponent<MeshRenderer>(material);
        CreateMesh(filter, renderer);
        if (ghost) {
            MaterialOpacityGroup& group = plate.AddComponent<MaterialOpacityGroup>();
            group.makeMaterialCopy = true;
            group.PopulateMaterials();
        }
    }
}

void CarPlate::CreateMesh(MeshFilter& filter, MeshRenderer& renderer) const {
    if (!sourceMesh) return;
    const Bounds& b = sourceMesh->GetBounds();
    glm::vec3 bs = b.Size();
    // A source without extent on an axis has nothing to stretch.
    if (bs.x <= 0.0f || bs.y <= 0.0f || bs.z <= 0.0f || size.y <= 0.0f) return;
    float a = size.x / size.y;
    std::shared_ptr<Texture2D> texture = ChooseTexture();
    // Without a texture the plate's own ratio stands in, which leaves the mapping below unscaled.
    float d = texture && texture->Height() > 0 ? float(texture->Width() / texture->Height()) : a;
    float w = bs.x;
    float h = bs.y;
    // Shrinks the mapped window on one axis so that the texture keeps its proportions, centred.
    // With a = 4, d = 2 and a source 1 wide, w is 0.5 and u runs from -0.5 to 1.5; what shows
    // outside 0 to 1 depends on the texture's wrapping. A texture taller than wide has a
    // whole-number ratio of 0 and is simply stretched.
    if (d > 0.0f) {
        if (a > d) {
            w = bs.x / (a / d);
        } else {
            h = bs.y / (d / a);
        }
    }
    float left = b.center.x - w / 2.0f;
    float bottom = b.center.y - h / 2.0f;
    float bendRadians = glm::radians(bend);
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uv;
    for (glm::vec3 v : sourceMesh->Vertices()) {
        uv.push_back({(v.x - left) / w, (v.y - bottom) / h});
        float tx = InverseLerp(b.Min().x, b.Max().x, v.x);
        float ty = InverseLerp(b.Min().y, b.Max().y, v.y);
        // Signed distance from the fold. Its cosine shortens the half's width and its absolute
        // sine pushes both halves toward +z; with no bend the centre terms cancel and x is just
        // the stretched position.
        float px = (tx - 0.5f) * size.x - b.center.x;
        vertices.push_back({b.center.x + px * std::cos(bendRadians), (ty - 0.5f) * size.y,
                            std::abs(px) * std::sin(bendRadians) + v.z * size.z / bs.z});
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(vertices);
    if (!sourceMesh->Normals().empty()) mesh->SetNormals(sourceMesh->Normals());
    if (!sourceMesh->Colors().empty()) mesh->SetColors(sourceMesh->Colors());
    mesh->SetUV(uv);
    mesh->SetTriangles(sourceMesh->Triangles());
    mesh->RecalculateBounds();
    filter.sharedMesh = mesh;
    if (!renderer.sharedMaterials.empty() && renderer.sharedMaterials[0] && texture) {
        renderer.sharedMaterials[0]->SetMainTexture(texture);
    }
}

// Floor light.

void CarFloorLight::Start() {
    _localPosition = transform().LocalPosition();
    if (meshRenderers.empty()) {
        SetEnabled(false);
        return;
    }
    for (const Ref<MeshRenderer>& r : meshRenderers) {
        if (MeshRenderer* renderer = r.Get()) {
            // Flattens the quads into this object's plane, so that placing this object on the
            // ground places them too.
            glm::vec3 p = renderer->transform().LocalPosition();
            renderer->transform().SetLocalPosition({p.x, 0.0f, p.z});
        }
    }
}

void CarFloorLight::LateUpdate() {
    Transform* parent = transform().Parent();
    float height = 0.0f;
    if (parent) {
        glm::vec3 f = parent->Forward();
        f.y = 0.0f;
        // Only the heading is followed, not pitch or roll. When the parent points straight up or
        // down there is no heading, and the last rotation stays.
        if (glm::length(f) > 1e-5f) transform().SetRotation(LookRotation(glm::normalize(f)));
        height = parent->Position().y;
    }
    // The offset is restored first because the line below overwrites the world height, which
    // changes the local position. Without this, a tilted parent would make the glow drift from
    // frame to frame.
    transform().SetLocalPosition(_localPosition);
    glm::vec3 p = transform().Position();
    transform().SetPosition({p.x, kGroundHeight, p.z});
    // Height is measured from world y = 0: a parent at 1.5 gives an alpha of 0.5.
    float alpha = Lerp(1.0f, 0.0f, height / kFadeHeight);
    for (const Ref<MeshRenderer>& r : meshRenderers) {
        MeshRenderer* renderer = r.Get();
        if (!renderer || renderer->sharedMaterials.empty() || !renderer->sharedMaterials[0]) continue;
        glm::vec4 color = renderer->sharedMaterials[0]->GetColor("_Color");
        color.w = alpha;
        // Starts from the renderer's present block to keep its other properties, and leaves the
        // shared material untouched.
        MaterialPropertyBlock block = renderer->PropertyBlock();
        block.SetColor("_Color", color);
        renderer->SetPropertyBlock(block);
    }
}

// Speed streaks.

void CarSpeedTrailRenderer::Start() {
    Car* car = GetComponentInParent<Car>();
    if (!car) return;
    _car = *car;
    if (car->IsLocalPlayer()) StartRoutine(Spawn());
}

Routine CarSpeedTrailRenderer::Spawn() {
    while (true) {
        Car* car = _car.Get();
        CarEngine* engine = car ? car->engine.Get() : nullptr;
        TrailRenderer* original = streakTemplate.Get();
        // The rate check also guards the division below. While the car stands still, the loop
        // looks again in each frame; at 5 per second it waits 0.2 s between streaks.
        if (car && engine && original && engine->speedUnits() > 0.0f && numTrailRenderersPerSecond > 0) {
            TrailRenderer& trail = TakeStreak(*original, car->transform());
            trail.transform().SetLocalPosition(
                {Random::Range(-radiusX, radiusX), Random::Range(0.0f, radiusY), Random::Range(-radiusZ, radiusZ)});
            // A reused streak is still hidden until here, so it appears only once it has its new
            // place.
            trail.gameObject().SetActive(true);
            StartRoutine(Release(trail, trail.time));
            co_await WaitSeconds{1.0f / float(numTrailRenderersPerSecond)};
        } else {
            co_await NextFrame{};
        }
    }
}

TrailRenderer& CarSpeedTrailRenderer::TakeStreak(const TrailRenderer& original, Transform& car) {
    while (!_idleStreaks.empty()) {
        Ref<TrailRenderer> idle = _idleStreaks.back();
        _idleStreaks.pop_back();
        TrailRenderer* trail = idle.Get();
        // A streak destroyed while idle is dropped and the next one tried.
        if (!trail) continue;
        // Posed under the car as a fresh copy of the template would be, without the ribbon of its last flight.
        Transform& t = trail->transform();
        t.SetParent(&car, false);
        t.SetLocalRotation(original.transform().LocalRotation());
        t.SetLocalScale(original.transform().LocalScale());
        trail->Clear();
        return *trail;
    }
    GameObject& copy = GameObject::Instantiate(original.gameObject(), &car);
    TrailRenderer& trail = *copy.GetComponent<TrailRenderer>();
    // Only new copies are recorded, so reuse adds no duplicates for OnDestroy to meet.
    _streaks.emplace_back(trail);
    return trail;
}

// Lets the streak ride with the car for `delay`, leaves it standing in the world for a moment,
// then returns it to the idle list. With a trail time of 0.5 s a flight lasts about 0.9 s, so at 5
// per second about five copies are enough.
Routine CarSpeedTrailRenderer::Release(Ref<TrailRenderer> trail, float delay) {
    co_await WaitSeconds{delay};
    if (TrailRenderer* t = trail.Get()) t->transform().SetParent(nullptr, true);
    co_await WaitSeconds{kDetachedSeconds};
    if (TrailRenderer* t = trail.Get()) {
        // Hidden and kept under this object for a later streak.
        t->gameObject().SetActive(false);
        t->Clear();
        t->transform().SetParent(&transform(), false);
        _idleStreaks.push_back(trail);
    }
}

void CarSpeedTrailRenderer::OnDestroy() {
    // Streaks out in the world, or still under a car that stays, go with this object.
    for (const Ref<TrailRenderer>& ref : _streaks) {
        TrailRenderer* trail = ref.Get();
        // Streaks under this object are destroyed along with it and need no call of their own.
        if (!trail || trail->transform().IsChildOf(transform())) continue;
        if (!trail->gameObject().IsBeingDestroyed()) GameObject::Destroy(trail->gameObject());
    }
}

// Reflections.

glm::mat4 CarCubeMapRotation::GetRotationMatrix(glm::quat rotation, glm::vec3 euler) {
    // The inverse applies first and cancels the car's own rotation; the euler turn follows.
    return glm::mat4_cast(EulerToQuat(euler) * glm::inverse(rotation));
}

void CarCubeMapRotation::SetCubeMapReflMatrices(const glm::mat4& yz, const glm::mat4& x, const glm::mat4& invX) {
    Shader::SetGlobalMatrix("_CubeMapReflMatYZ", yz);
    Shader::SetGlobalMatrix("_CubeMapReflMatX", x);
    Shader::SetGlobalMatrix("_CubeMapReflMatInvX", invX);
}

void CarCubeMapRotation::Start() {
    _previousPosition = transform().Position();
    // The matrices are global to all shaders, so another car writing them would overwrite the
    // local player's.
    if (Car* car = GetComponent<Car>(); car && !car->IsLocalPlayer()) SetEnabled(false);
}

void CarCubeMapRotation::Update() {
    glm::vec3 p = transform().Position();
    // Distance has no sign, so reversing adds to the turn as well.
    _accumMovement += glm::distance(p, _previousPosition);
    _previousPosition = p;
    glm::quat q = transform().Rotation();
    // After 90 units at the default speeds the angles are 180, 45 and -45 degrees. The third
    // matrix negates only the angle; the car's inverse rotation is in it unchanged, so it is not
    // in general the inverse of the second.
    SetCubeMapReflMatrices(GetRotationMatrix(q, {_accumMovement * speedYZ, 0, 0}),
                           GetRotationMatrix(q, {_accumMovement * speedX, 0, 0}),
                           GetRotationMatrix(q, {-_accumMovement * speedX, 0, 0}));
}

}  // namespace sv
