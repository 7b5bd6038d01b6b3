#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"

namespace sv {

/// One spectator template: its cheering clips are picked at random each time it is shown.
class Audience : public Component {
public:
    std::array<std::string, 6> names{"idle", "applause", "applause2", "celebration", "celebration2", "celebration3"};

protected:
    void OnEnable() override;
};

/// The spectators around the start grid: placed in three strips beside and behind the cars when the pool starts,
/// thinned to those away from the start line once the grid has been shown, and gone once the race is on.
class AudiencePool : public Component {
public:
    std::vector<Ref<Audience>> prefabs;  ///< Templates; none means no spectators.
    float numAudiencePerSquareUnit = 0.25f;
    float minDistanceBetweenAudience = 1.0f;  ///< Units.
    float minDistanceFromCars = 4.0f;
    float maxDistanceFromCars = 7.0f;
    float zDistanceFromStartLane = 10.0f;

    struct Strip {
        float xMin, xMax, zMin, zMax;
    };
    /// The left, right and back strips around the ground rectangle of `points` and the origin.
    std::array<Strip, 3> StripsAround(const std::vector<glm::vec3>& points) const;
    /// Spectators made so far.
    const std::vector<Ref<GameObject>>& Spectators() const { return _spectators; }

    void OnFinishPlayerGridInfo();
    void OnGameStart();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Routine WatchCamera();
    std::vector<Ref<GameObject>> _spectators;
};

/// A roadside lamp: its glow objects are shown when the track's weather lights the cars up, in a race only.
class RoadLamp : public Component {
public:
    std::vector<Ref<Transform>> objetsToEnableInDarkness;
    Ref<Component> areaLight;  ///< Not driven.

protected:
    void Start() override;
};

}  // namespace sv
