/*
 * Floats a road sign ahead of the local car and keeps screen-edge markers for its opponents. For
 * the sign, Update passes the car's chunk and position to the road along with this object, then
 * places and turns whatever sign is shown. For the markers, the container clones a template per
 * opponent in Start, and each clone then works out its own edge point and alpha. Both take the
 * view from the CarCamera's child camera.
 */
#include "racehud/hud/HUDRoadSignal.h"

#include <cmath>

#include "core/TransformExtension.h"
#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/ScreenPlacement.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/PlayerInfoRacePosition.h"
#include "track/Road.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "track/RoadTrack.h"
#include "track/TrackData.h"

namespace sv {

// The sign.

void HUDRoadSignal::Start() {
    GameManager* game = GameManager::Current();
    _localCar = game ? game->GetLocalPlayerCar() : nullptr;
}

// The old sign goes first, so a section without a sign leaves the container empty.
// _lastSectionShown changes only once a new sign stands, and HideSignal leaves it alone.
void HUDRoadSignal::ShowSignal(const RoadSection& section) {
    _lastTransform.Reset();
    Transform* parent = container.Get();
    if (parent) TransformExtension::DestroyChildren(*parent);
    const RoadSectionData* data = section.value.data.get();
    GameObject* sign = data ? data->signal.Get() : nullptr;
    if (!sign || !parent) return;
    GameObject& copy = GameObject::Instantiate(*sign);
    TransformExtension::SetChildrenLayer(copy.transform(), 0);
    copy.transform().SetParent(parent, false);
    copy.SetActive(true);
    _lastTransform = copy.transform();
    _lastSectionShown = section.order;
}

void HUDRoadSignal::HideSignal() {
    _lastTransform.Reset();
    if (Transform* parent = container.Get()) TransformExtension::DestroyChildren(*parent);
}

bool HUDRoadSignal::IsShowingSignal() const {
    const Transform* parent = container.Get();
    return parent && parent->ChildCount() > 0;
}

void HUDRoadSignal::Update() {
    Car* car = _localCar.Get();
    if (!car) return;
    // Before the car has touched the road the sign keeps its turn.
    if (const RoadChunk* chunk = car->lastRoadChunkVisited()) {
        // The road decides which section's sign is due.
        GameManager* game = GameManager::Current();
        if (Road* road = game ? game->road.Get() : nullptr) {
            road->CheckRoadSignals(*chunk, car->transform().Position(), *this);
        }
        if (Transform* parent = container.Get()) {
            parent->SetRotation(EulerToQuat({0.0f, chunk->GetEndForwardAngle(), 0.0f}));
        }
    }
    CarCamera* rig = CarCamera::GetCarCamera();
    Camera* camera = rig ? rig->childCamera.Get() : nullptr;
    const Transform& t = car->transform();
    glm::vec3 forward = camera ? camera->transform().Forward() : t.Forward();
    // With the default offset the sign hovers 4 units along the car's up axis and 10 along the
    // view direction; without a camera the car's own forward axis stands in.
    transform().SetPosition(t.Position() + t.Up() * offsetFromCar.y + forward * offsetFromCar.z);
    if (Transform* shown = _lastTransform.Get()) shown->SetLocalRotation(EulerToQuat(rotation));
}

void HUDRoadSignalLockRotation::Start() {
    Transform* parent = transform().Parent();
    Transform* grandparent = parent ? parent->Parent() : nullptr;
    if (!grandparent) return;
    glm::vec3 e = transform().LocalEulerAngles();
    e.y += grandparent->LocalEulerAngles().z;
    transform().SetLocalEulerAngles(e);
}

// The edge markers.

glm::vec3 HUDOutOfCameraMarker::EdgePoint(glm::vec3 screen, glm::vec2 size) {
    // On a 1000 x 600 screen the inset m is 90, which leaves half extents of 410 and 210. A car at
    // (1500, 300) in front of the camera gives the point (910, 300) and a turn of 0.
    float cx = size.x * 0.5f;
    float cy = size.y * 0.5f;
    float m = kMarginShare * size.y;
    float a = std::atan2(screen.y - cy, screen.x - cx);
    float hx = cx - m;
    float hy = cy - m;
    // The tangent repeats every half turn, so the cosine picks the left or right edge. If y then
    // lies beyond the top or bottom, that edge fixes it and x follows: a slope of 2 gives y 820,
    // cut to 210, and x 105.
    float x = std::cos(a) >= 0.0f ? hx : -hx;
    float y = std::tan(a) * x;
    if (std::abs(y) > hy) {
        y = y > 0.0f ? hy : -hy;
        x = y / std::tan(a);
    }
    // A point behind the camera is projected mirrored, so the result is flipped through the centre
    // and the angle taken anew.
    if (screen.z < 0.0f) {
        x = -x;
        y = -y;
        a = std::atan2(y, x);
    }
    return {cx + x, cy + y, a * kRadToDeg};
}

// Both branches reach 1 at 10 units; the near one gives 0.5 at 5.5 units, the far one 0.5 at 20.
float HUDOutOfCameraMarker::TargetAlpha(float d) {
    return d < 10.0f ? Clamp01((d - 1.0f) / 9.0f) : Clamp01((30.0f - d) / 20.0f);
}

void HUDOutOfCameraMarker::Start() {
    _carCamera = CarCamera::GetCarCamera();
    if (PlayerInfoRacePosition* badge = racePosition.Get()) badge->SetCar(car.Get());
}

void HUDOutOfCameraMarker::LateUpdate() {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    GameManager* game = GameManager::Current();
    CarCamera* rig = _carCamera.Get();
    CameraState* state = rig && rig->stateMachine() ? rig->stateMachine()->state() : nullptr;
    bool racing = game && game->IsGameOnRace();
    // Outside the race and in the RevStart state the marker vanishes at once instead of fading.
    if (!racing || (state && state->type() == CameraStateType::RevStart)) {
        if (Transform* r = root.Get()) r->gameObject().SetActive(false);
        group->alpha = 0.0f;
        return;
    }
    float target = 0.0f;
    Car* other = car.Get();
    Car* local = game->GetLocalPlayerCar();
    Camera* camera = rig ? rig->childCamera.Get() : nullptr;
    // When the opponent is no longer one place behind, the target stays 0 and the marker fades out
    // where it last stood.
    if (other && local && camera && other->GetRacePosition() == local->GetRacePosition() + 1) {
        glm::vec3 screen = rig->ShownWorldToScreenPoint(other->transform().Position());
        glm::vec2 size{static_cast<float>(camera->PixelWidth()), static_cast<float>(camera->PixelHeight())};
        glm::vec3 edge = EdgePoint(screen, size);
        if (auto* rect = dynamic_cast<RectTransform*>(&transform())) SetScreenPosition(*rect, glm::vec2(edge));
        if (Transform* p = markerParent.Get()) p->SetLocalRotation(EulerToQuat({0.0f, 0.0f, edge.z}));
        target = TargetAlpha(glm::length(other->transform().Position() - local->transform().Position()));
    }
    group->alpha = MoveTowards(group->alpha, target, kFadeRate * Time::DeltaTime());
    if (Transform* r = root.Get()) r->gameObject().SetActive(group->alpha > 0.0f);
}

void HUDOutOfCameraMarkersContainer::Start() {
    GameManager* game = GameManager::Current();
    HUDOutOfCameraMarker* original = markerTemplate.Get();
    if (!game || !original) return;
    for (const Ref<Car>& ref : game->cars) {
        Car* c = ref.Get();
        if (!c || c->IsLocalPlayer()) continue;
        GameObject& copy = GameObject::Instantiate(original->gameObject(), &transform(), false);
        // The car has to be set before the copy's Start runs, since that hands it to the position
        // badge.
        if (auto* marker = copy.GetComponent<HUDOutOfCameraMarker>()) marker->car = c;
        copy.SetActive(true);
    }
}

}  // namespace sv
