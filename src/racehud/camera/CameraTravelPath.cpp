/*
 * Plays a timed list of camera segments onto a transform and a camera. Starting records the
 * targets' present pose as the beginning of the first segment; Update then advances the clock,
 * turns it into a pose with GetStateWithTime and writes that pose to the targets. The last pose is
 * applied before the finish event is raised.
 */
#include "racehud/camera/CameraTravelPath.h"

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "race/car/Car.h"

namespace sv {

namespace {

// The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, and at 0 and 1 the curve
// is on p0 and p3.
glm::vec3 CubicBezier(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, float t) {
    float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

CameraTravelPath::State::State(const Camera& camera)
    : position(camera.transform().Position()),
      rotation(QuatToEuler(camera.transform().Rotation())),
      fov(camera.fieldOfView) {}

void CameraTravelPath::Awake() {
    UpdateResources();
}

void CameraTravelPath::OnEnable() {
    if (startOnEnable) StartTravelling();
}

void CameraTravelPath::UpdateResources() {
    if (!targetTransform) targetTransform = transform();
    if (!targetCamera) targetCamera = GetComponent<Camera>();
    if (GameManager* game = GameManager::Current()) _car = game->GetLocalPlayerCar();
    // Read after the targets are filled in, otherwise it would hold default values.
    _firstState = GetCurrentState();
}

void CameraTravelPath::StartTravelling() {
    _elapsed = 0.0f;
    _running = true;
    _firstState = GetCurrentState();
}

float CameraTravelPath::GetTotalTime() const {
    float total = 0.0f;
    for (const Chunk& c : chunks) total += c.time + c.delay;
    return total;
}

CameraTravelPath::State CameraTravelPath::GetCurrentState() const {
    State s;
    if (const Transform* t = targetTransform.Get()) {
        s.position = t->Position();
        s.rotation = QuatToEuler(t->Rotation());
    }
    if (const Camera* c = targetCamera.Get()) s.fov = c->fieldOfView;
    return s;
}

void CameraTravelPath::ApplyState(const State& state) const {
    if (Transform* t = targetTransform.Get()) t->SetPositionAndRotation(state.position, EulerToQuat(state.rotation));
    if (Camera* c = targetCamera.Get()) c->fieldOfView = state.fov;
}

void CameraTravelPath::ApplyCarOffset(State& state, const Chunk& chunk) const {
    Car* car = _car.Get();
    if (!car || chunk.carOffset == Chunk::CarOffset::None) return;
    Bounds bounds = car->GetLocalCarBounds();
    glm::vec3 point = bounds.center;
    // The point is in the car's own space: with a centre z of 0.1 and a half length of 2, the
    // front is at 2.1 and the back at -1.9.
    if (chunk.carOffset == Chunk::CarOffset::Front) point.z += bounds.extents.z;
    if (chunk.carOffset == Chunk::CarOffset::Back) point.z -= bounds.extents.z;
    state.position += car->transform().TransformPoint(point);
}

CameraTravelPath::State CameraTravelPath::GetStateWithTime(float time) const {
    State s = GetCurrentState();
    float total = GetTotalTime();
    // Remaps the whole time line: an ease that turns 0.25 into 0.1 makes second 1 of 4 count as
    // 0.4. From the total time on nothing is eased, which also keeps a path of zero length from
    // dividing by zero.
    if (time < total) time = total * EaseValue(globalEase, time / total);
    float start = 0.0f;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const Chunk& c = chunks[i];
        float end = start + c.time + c.delay;
        // Both ends are inclusive, so a time on a boundary belongs to the earlier segment, at its
        // end pose.
        if (time >= start && time <= end) {
            State from =
                i == 0 ? _firstState : State(chunks[i - 1].endPoint, chunks[i - 1].rotation, chunks[i - 1].fov);
            // The pose holds through the delay; a segment of no duration is at its end as soon as its delay ends.
            float moveStart = start + c.delay;
            // With a start of 3, a delay of 1 and a motion of 2 seconds, time 5 gives p = 0.5.
            float p = c.time > 0.0f ? Clamp01((time - moveStart) / c.time) : (time >= moveStart ? 1.0f : 0.0f);
            // The clamp cuts off eases that overshoot, so a segment never leaves the span between
            // its two poses.
            float k = Clamp01(EaseValue(c.ease, p));
            switch (c.type) {
                case Chunk::Type::Bezier:
                    s.position = CubicBezier(from.position, c.controlPoint1, c.controlPoint2, c.endPoint, k);
                    break;
                case Chunk::Type::Line: s.position = from.position + (c.endPoint - from.position) * k; break;
            }
            s.rotation = QuatToEuler(Slerp(EulerToQuat(from.rotation), EulerToQuat(c.rotation), k));
            s.fov = from.fov + (c.fov - from.fov) * k;
            ApplyCarOffset(s, c);
            return s;
        }
        start = end;
    }
    // Past the last segment the end pose holds; with no segments the targets' present state is
    // returned unchanged.
    if (!chunks.empty()) {
        const Chunk& last = chunks.back();
        s = State(last.endPoint, last.rotation, last.fov);
        ApplyCarOffset(s, last);
    }
    return s;
}

void CameraTravelPath::Update() {
    if (!_running) return;
    _elapsed += Time::DeltaTime();
    ApplyState(GetStateWithTime(_elapsed));
    if (_elapsed >= GetTotalTime()) {
        // Cleared before the event, so a listener that calls StartTravelling isn't switched off
        // again.
        _running = false;
        onFinishEvent.Raise();
    }
}

}  // namespace sv
