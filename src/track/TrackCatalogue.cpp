/*
 * Finds chunk records and section templates by linear search, and holds the one catalogue that
 * callers read through Current().
 */
#include "track/TrackCatalogue.h"

namespace sv {

namespace {
// Built on first use, so a valid, empty catalogue exists before one is installed.
std::shared_ptr<const TrackCatalogue>& CurrentCatalogue() {
    static std::shared_ptr<const TrackCatalogue> current = std::make_shared<TrackCatalogue>();
    return current;
}
}  // namespace

std::shared_ptr<const RoadChunkData> TrackCatalogue::GetChunkByType(RoadChunkData::ChunkType type) const {
    for (const auto& chunk : chunks) {
        if (chunk && chunk->type == type) return chunk;
    }
    return nullptr;
}

std::shared_ptr<const RoadSectionData> TrackCatalogue::GetSectionByName(std::string_view name) const {
    for (const auto& section : sections) {
        if (section && section->name == name) return section;
    }
    return nullptr;
}

const TrackCatalogue& TrackCatalogue::Current() {
    return *CurrentCatalogue();
}

// Null installs an empty catalogue, which keeps the dereference in Current() valid. References
// obtained from Current() earlier do not keep the old catalogue alive.
void TrackCatalogue::SetCurrent(std::shared_ptr<const TrackCatalogue> catalogue) {
    CurrentCatalogue() = catalogue ? std::move(catalogue) : std::make_shared<TrackCatalogue>();
}

}  // namespace sv
