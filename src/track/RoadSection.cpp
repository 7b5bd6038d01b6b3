/*
 * Keeps a stretch of road as child objects of one container and answers questions about their
 * order, total length and obstacles. The chunk queries walk the container's children afresh on
 * each call, while the length is stored and the obstacle list is cached. Rebuild replaces the
 * children from the section's track data, laying each piece at the end of the one before, then
 * refreshes the stored length and name.
 */
#include "track/RoadSection.h"

#include <string>

#include "engine/math/Quaternions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "track/RoadChunk.h"
#include "track/RoadColliders.h"
#include "track/TrackCatalogue.h"

namespace sv {

void RoadSection::Start() {
    Initialize();
}

void RoadSection::Initialize() {
    // Makes repeated calls harmless, so the section can be initialized ahead of Start.
    if (_initialized) return;
    _initialized = true;
    CalcLength();
    UpdateName();
}

void RoadSection::CalcLength() {
    _length = 0.0f;
    for (RoadChunk* chunk : GetAllChunks()) {
        if (chunk->data) _length += static_cast<float>(chunk->data->length);
    }
}

void RoadSection::UpdateName() {
    gameObject().name = "Section " + std::to_string(order);
}

// Visits direct children in container order, which need not be driving order; callers that care
// compare the chunks' order fields. Children without a chunk are passed over.
template <class F>
void RoadSection::ForEachChunk(F f) const {
    Transform* container = chunksContainer.Get();
    if (!container) return;
    for (Transform* child : container->Children()) {
        if (auto* chunk = child->gameObject().GetComponent<RoadChunk>()) f(*chunk);
    }
}

std::vector<RoadChunk*> RoadSection::GetAllChunks() const {
    std::vector<RoadChunk*> chunks;
    ForEachChunk([&](RoadChunk& chunk) { chunks.push_back(&chunk); });
    return chunks;
}

RoadChunk* RoadSection::GetFirstChunk() const {
    RoadChunk* first = nullptr;
    ForEachChunk([&](RoadChunk& chunk) {
        if (!first || chunk.order < first->order) first = &chunk;
    });
    return first;
}

RoadChunk* RoadSection::GetLastChunk() const {
    RoadChunk* last = nullptr;
    ForEachChunk([&](RoadChunk& chunk) {
        if (!last || chunk.order > last->order) last = &chunk;
    });
    return last;
}

// One pass both checks that the chunk belongs here and finds the smallest larger order, so gaps
// are fine: among 0, 2 and 5, the chunk after 2 is 5. After the last one the search moves to the
// next section, and gives null if that is absent or empty. A chunk from elsewhere also gives null.
RoadChunk* RoadSection::GetNextChunk(const RoadChunk& current) const {
    bool isOwn = false;
    RoadChunk* next = nullptr;
    ForEachChunk([&](RoadChunk& chunk) {
        if (&chunk == &current) isOwn = true;
        if (chunk.order > current.order && (!next || chunk.order < next->order)) next = &chunk;
    });
    if (!isOwn) return nullptr;
    if (next) return next;
    RoadSection* following = nextSection.Get();
    return following ? following->GetFirstChunk() : nullptr;
}

// The reference points at the cache, which a later call may refill, so callers should not keep
// iterators across calls.
const std::vector<Ref<RoadColliderObstacle>>& RoadSection::Obstacles() const {
    // Adding this component moved the version past 0, so a list never found reads as stale.
    if (_obstaclesActivity != Component::ActivityVersion()) {
        _obstaclesActivity = Component::ActivityVersion();
        _obstacles.clear();
        for (RoadColliderObstacle* obstacle : gameObject().GetComponentsInChildren<RoadColliderObstacle>(true)) {
            _obstacles.emplace_back(*obstacle);
        }
    }
    return _obstacles;
}

glm::vec3 RoadSection::GetGizmosPosition() const {
    std::vector<RoadChunk*> chunks = GetAllChunks();
    if (chunks.empty()) return glm::vec3(0.0f);
    glm::vec3 sum(0.0f);
    // Averages the midpoints between chunk ends, regardless of length: pieces spanning z 0 to 10
    // and 10 to 30 give 5 and 20, so 12.5.
    for (RoadChunk* chunk : chunks) sum += (chunk->GetStartWorldPosition() + chunk->GetEndWorldPosition()) * 0.5f;
    return sum / static_cast<float>(chunks.size());
}

void RoadSection::Rebuild() {
    if (!chunksContainer) {
        chunksContainer = GameObject::Create("Chunks", &transform()).transform();
    }
    // Works on a copy, because destroying a child changes the container's own list.
    std::vector<Transform*> old = chunksContainer->Children();
    for (Transform* child : old) GameObject::DestroyImmediate(child->gameObject());

    const TrackCatalogue& catalogue = TrackCatalogue::Current();
    RoadChunk* previous = nullptr;
    int index = 0;
    for (std::size_t i = 0; value.data && i < value.data->chunks.size(); ++i) {
        RoadChunkData::ChunkType type = value.data->chunks[i];
        auto record = catalogue.GetChunkByType(type);
        // An unknown type takes no order number, yet the track values are still read by i. If the
        // second of three types is unknown, the chunks get orders 0 and 1 with values 0 and 2.
        if (!record) continue;
        GameObject& go = GameObject::Create(RoadChunkData::TypeName(type), chunksContainer.Get());
        RoadChunk& chunk = record->IsStraight() ? static_cast<RoadChunk&>(go.AddComponent<RoadChunkStraight>())
                                                : static_cast<RoadChunk&>(go.AddComponent<RoadChunkCurve>());
        chunk.data = record;
        chunk.section = this;
        chunk.order = index++;
        chunk.trackValue = i < value.chunkValues.size() ? value.chunkValues[i] : nullptr;
        chunk.staticChildren = GameObject::Create("Static", &go.transform()).transform();
        chunk.dynamicChildren = GameObject::Create("Dynamic", &go.transform()).transform();
        chunk.ActivateDetails(true);
        // The previous chunk must already have its data and final placement, since its end is
        // computed from both. The first chunk keeps its place at the container.
        if (previous) {
            go.transform().SetPosition(previous->GetEndWorldPosition());
            go.transform().SetRotation(EulerToQuat({0.0f, previous->GetEndForwardAngle(), 0.0f}));
        }
        previous = &chunk;
    }
    // Called directly because Initialize does its work just once and would skip a rebuilt section.
    CalcLength();
    UpdateName();
}

}  // namespace sv
