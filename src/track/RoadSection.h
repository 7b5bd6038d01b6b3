#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "track/TrackData.h"

namespace sv {

class RoadChunk;
class RoadColliderObstacle;

/// One placed section of the track: a short chain of road pieces made from a section template.
class RoadSection : public Component {
public:
    Ref<Transform> chunksContainer;  ///< Each child carries one RoadChunk.
    RoadSectionTrackValue value;
    Ref<RoadSection> previousSection;
    Ref<RoadSection> nextSection;
    int order = 0;  ///< Index along the track, 0 first.
    /// Units along the centre line from the start line to this section's start; negative on the run-up.
    float distanceFromStartLine = 0.0f;

    /// Once: fixes the length and the object's name ("Section 3").
    void Initialize();
    void CalcLength();
    void UpdateName();
    /// Sum of the chunks' lengths, units.
    float length() const { return _length; }

    std::vector<RoadChunk*> GetAllChunks() const;
    RoadChunk* GetFirstChunk() const;
    RoadChunk* GetLastChunk() const;
    /// The chunk that follows along the road, into the next section; nullptr at the end of the track or when
    /// `current` is not one of this section's chunks.
    RoadChunk* GetNextChunk(const RoadChunk& current) const;
    glm::vec3 GetGizmosPosition() const;
    /// The obstacles below the section, inactive ones included, in depth-first order. Found again only after a
    /// component was added or destroyed somewhere, or an object that physics follows changed parent (an obstacle
    /// meets cars through its collider, so physics follows it): the drivers ask at every step in a section with
    /// obstacles, where walking the section's scenery each time cost them more than their own steering.
    const std::vector<Ref<RoadColliderObstacle>>& Obstacles() const;

    /// Creates the section's chunks from its template, one after the other, each starting where the previous one
    /// ends. Needs the chunk records of the track catalogue; chunk types without a record are skipped.
    void Rebuild();

    void Start() override;

private:
    /// Calls `f` with each chunk in the container's order, without gathering them: the drivers look several
    /// chunks ahead at every step.
    template <class F>
    void ForEachChunk(F f) const;

    bool _initialized = false;
    float _length = 0.0f;
    mutable std::vector<Ref<RoadColliderObstacle>> _obstacles;
    mutable std::uint64_t _obstaclesActivity = 0;  ///< `Component::ActivityVersion` as they were found; 0 never.
};

}  // namespace sv
