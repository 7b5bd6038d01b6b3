#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/tween/Ease.h"

namespace sv {

class Camera;
class Car;
class Transform;

/// A scripted camera flight: segments (straight or cubic Bezier), each with its duration, delay, ease, end
/// rotation and field of view, played over time onto a transform and a camera's field of view. States find a path
/// by its `id`.
class CameraTravelPath : public Component {
public:
    /// A camera pose: world position, Euler rotation (degrees) and field of view (degrees).
    struct State {
        glm::vec3 position{0.0f};
        glm::vec3 rotation{1.0f, 0.0f, 0.0f};
        float fov = 30.0f;

        State() = default;
        State(glm::vec3 p, glm::vec3 r, float f) : position(p), rotation(r), fov(f) {}
        /// The camera transform's world position and rotation, and its field of view.
        explicit State(const Camera& camera);
    };

    struct Chunk {
        enum class Type { Line = 0, Bezier = 1 };
        /// Positions of such a segment are offsets in world axes from that point of the local car.
        enum class CarOffset { None = 0, Center = 1, Front = 2, Back = 3 };

        Type type = Type::Line;
        Ease ease = Ease::Linear;
        glm::vec3 endPoint{0.0f};
        glm::vec3 controlPoint1{0.0f};  ///< Bezier only.
        glm::vec3 controlPoint2{0.0f};
        glm::vec3 rotation{0.0f};  ///< End rotation, Euler degrees.
        float fov = 30.0f;         ///< End field of view, degrees.
        float time = 1.0f;         ///< Seconds of motion.
        float delay = 0.0f;        ///< Seconds held at the start pose before the motion.
        CarOffset carOffset = CarOffset::None;
    };

    std::string id;
    bool startOnEnable = false;
    Ease globalEase = Ease::Linear;  ///< Over the path's whole time line.
    Ref<Transform> targetTransform;  ///< Empty: the path's own object (applied when it wakes).
    Ref<Camera> targetCamera;        ///< Empty: the camera on the path's own object.
    Event<> onFinishEvent;           ///< Raised once when playback reaches the total time.
    std::vector<Chunk> chunks;

    void StartTravelling();
    void StopTravelling() { _running = false; }
    bool isRunning() const { return _running; }
    bool IsTravelling() const { return _running; }
    float elapsed() const { return _elapsed; }
    const State& firstState() const { return _firstState; }

    /// Sum of every segment's time and delay, seconds.
    float GetTotalTime() const;
    State GetStateWithTime(float time) const;
    void ApplyState(const State& state) const;
    /// The targets' pose now; with no target, position zero and the default rotation and field of view.
    State GetCurrentState() const;
    void ApplyCarOffset(State& state, const Chunk& chunk) const;
    void SetCurrentStateAsFirstState() { _firstState = GetCurrentState(); }
    /// Fills unset targets with the path's own object and camera, and takes the local car when a race runs.
    void UpdateResources();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    bool _running = false;
    float _elapsed = 0.0f;  ///< Seconds.
    State _firstState;
    Ref<Car> _car;
};

}  // namespace sv
