/*
 * Links road colliders to the piece they belong to and builds the collision quad of the ground
 * beside a piece, at start and again when Rebuild is called after SetDirty.
 */
#include "track/RoadSurface.h"

#include "engine/physics/MeshCollider.h"
#include "engine/scene/GameObject.h"
#include "track/RoadChunk.h"
#include "track/tools/RoadGeometry.h"

namespace sv {

RoadChunk* RoadSurface::chunk() const {
    return _chunk.Get();
}

void RoadSurface::Awake() {
    _chunk = GetComponentInParent<RoadChunk>(true);
}

void RoadTerrainCollider::Start() {
    Rebuild();
}

void RoadTerrainCollider::Rebuild() {
    RoadChunk* piece = chunk.Get();
    // Without a piece the flag stays set, so a later call can still build the quad.
    if (!_dirty || !piece) return;
    MeshData quad = roadgeometry::TerrainQuad(piece->GetEndLocalPosition(), piece->Angle(), width, unitsPerUV,
                                              transform().LocalToWorld());
    auto* collider = GetComponent<MeshCollider>();
    if (!collider) collider = &gameObject().AddComponent<MeshCollider>();
    collider->SetMesh(CollisionMesh::Create(quad.positions, quad.indices));
    _dirty = false;
}

}  // namespace sv
