#pragma once

#include "engine/scene/Component.h"
#include "track/RoadSurfaceData.h"

namespace sv {

class RoadChunk;

/// Marks a road collider (on the layer "RoadSurface") with its kind of ground and the piece it belongs to.
class RoadSurface : public Component {
public:
    RoadSurfaceData::SurfaceType surfaceType = RoadSurfaceData::SurfaceType::Asphalt;
    /// A surface that a later hit of the ground ray may override (the base under a patch).
    bool isSecondarySurface = false;

    /// The piece on this object or its nearest ancestor, found when the object is created; may be empty.
    RoadChunk* chunk() const;

    void Awake() override;

private:
    Ref<RoadChunk> _chunk;
};

/// The ground beside a piece: a quad that tells the ground ray which piece a car off the road is next to. Built in
/// the object's own frame, which is the piece's frame.
class RoadTerrainCollider : public Component {
public:
    Ref<RoadChunk> chunk;
    float width = 10.0f;       ///< Units across, centred on the road.
    float unitsPerUV = 10.0f;  ///< World units per texture repeat.

    bool dirty() const { return _dirty; }
    void SetDirty(bool dirty) { _dirty = dirty; }

    /// Gives the object's mesh collider the quad; nothing when not dirty or without a piece.
    void Rebuild();

    void Start() override;

private:
    bool _dirty = true;
};

}  // namespace sv
