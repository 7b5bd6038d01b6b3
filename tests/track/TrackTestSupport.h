#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "track/TrackCatalogue.h"
#include "track/TrackData.h"

namespace sv::test {

using ChunkType = RoadChunkData::ChunkType;
using SectionType = RoadSectionData::SectionType;

inline std::shared_ptr<RoadChunkData> MakeChunk(ChunkType type, int length, int width, int angle) {
    auto chunk = std::make_shared<RoadChunkData>();
    chunk->type = type;
    chunk->length = length;
    chunk->width = width;
    chunk->angle = angle;
    return chunk;
}

inline std::shared_ptr<RoadSectionData> MakeSection(std::string name, SectionType type, std::vector<ChunkType> chunks) {
    auto section = std::make_shared<RoadSectionData>();
    section->name = std::move(name);
    section->type = type;
    section->chunks = std::move(chunks);
    return section;
}

/// Installs a catalogue for the test's life: Straight 10 x 28, StraightWide 20 x 36, a 45-degree right curve of
/// 40 and a left one of 80, both 28 wide. Other types have no record.
class ScopedCatalogue {
public:
    ScopedCatalogue() {
        auto catalogue = std::make_shared<TrackCatalogue>();
        catalogue->chunks = {MakeChunk(ChunkType::Straight, 10, 28, 0), MakeChunk(ChunkType::StraightWide, 20, 36, 0),
                             MakeChunk(ChunkType::CurveShort45Right, 40, 28, 45),
                             MakeChunk(ChunkType::CurveLong45Left, 80, 28, -45)};
        TrackCatalogue::SetCurrent(catalogue);
    }
    ~ScopedCatalogue() { TrackCatalogue::SetCurrent(nullptr); }
    ScopedCatalogue(const ScopedCatalogue&) = delete;
    ScopedCatalogue& operator=(const ScopedCatalogue&) = delete;
};

/// An engine with one empty scene, for tests that build objects.
class SceneFixture {
public:
    SceneFixture() { engine.Scenes().CreateScene("Test"); }
    void Frame() { engine.Frame(Engine::kDefaultFixedStep); }
    Engine engine;
};

}  // namespace sv::test
