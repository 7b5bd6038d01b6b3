#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "track/TrackData.h"

namespace sv {

/// The chunk records (one per chunk type) and the section templates that tracks are made of. The design-data
/// catalogue loads it from "tracks/catalogue.json"; tests install their own.
class TrackCatalogue {
public:
    std::vector<std::shared_ptr<const RoadChunkData>> chunks;
    std::vector<std::shared_ptr<const RoadSectionData>> sections;

    /// The record of that type; nullptr when there is none.
    std::shared_ptr<const RoadChunkData> GetChunkByType(RoadChunkData::ChunkType type) const;
    std::shared_ptr<const RoadSectionData> GetSectionByName(std::string_view name) const;

    /// The catalogue the game reads; empty until one is installed.
    static const TrackCatalogue& Current();
    static void SetCurrent(std::shared_ptr<const TrackCatalogue> catalogue);
};

}  // namespace sv
