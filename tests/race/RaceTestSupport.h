#pragma once

#include "TestSupport.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/Input.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/TimeManager.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"
#include "race/drivers/ControlHandler.h"
#include "race/drivers/ControlHandlerAI.h"
#include "track/Road.h"
#include "track/RoadChunk.h"
#include "track/RoadLayers.h"
#include "track/RoadSection.h"
#include "track/RoadSurface.h"
#include "track/RoadSurfaceData.h"
#include "track/RoadTrack.h"
#include "track/TrackCatalogue.h"
#include "track/TrackData.h"
#include "track/tools/RoadGeometry.h"

namespace sv::test {

using ChunkType = RoadChunkData::ChunkType;
using SectionType = RoadSectionData::SectionType;

/// Chunk records for race tests: straights of 50 and 45-degree curves of 80, all 28 wide.
class RaceCatalogue {
public:
    RaceCatalogue() {
        auto catalogue = std::make_shared<TrackCatalogue>();
        auto chunk = [](ChunkType type, int length, int angle) {
            auto c = std::make_shared<RoadChunkData>();
            c->type = type;
            c->length = length;
            c->width = 28;
            c->angle = angle;
            return c;
        };
        catalogue->chunks = {chunk(ChunkType::Straight, 50, 0), chunk(ChunkType::CurveMid45Right, 80, 45),
                             chunk(ChunkType::CurveMid45Left, 80, -45)};
        TrackCatalogue::SetCurrent(catalogue);
    }
    ~RaceCatalogue() { TrackCatalogue::SetCurrent(nullptr); }
    RaceCatalogue(const RaceCatalogue&) = delete;
    RaceCatalogue& operator=(const RaceCatalogue&) = delete;
};

inline RoadSectionTrackValue Section(SectionType type, std::vector<ChunkType> chunks, bool respawnAhead = false) {
    auto data = std::make_shared<RoadSectionData>();
    data->name = "Section";
    data->type = type;
    data->chunks = std::move(chunks);
    data->spawnInNextSectionOnCrash = respawnAhead;
    return RoadSectionTrackValue(data);
}

inline std::vector<ChunkType> Straights(int count) {
    return std::vector<ChunkType>(count, ChunkType::Straight);
}

/// A race scene: the event hub, a track, the race controller with its time manager, and one car per racer.
class RaceFixture {
public:
    static constexpr double kFrame = 0.02;  ///< Seconds: one physics step a frame.

    RaceFixture() {
        Input::Reset();
        // Analytics of the races go to files in the data folder: keep them out of the user's.
        std::filesystem::path folder = test::TempPath("sorvanta-race-tests");
        std::filesystem::create_directories(folder);
        Paths::SetDataFolder(folder);
        engine.AddModule<PhysicsModule>();
        engine.Scenes().CreateScene("Game");
        GameObject::Create("EventManager").AddComponent<EventManager>();
    }
    ~RaceFixture() {
        Input::Reset();
        Paths::Reset();
    }

    /// `beforeInitialize` may add to the placed sections what the track collects when it initialises.
    RoadTrack& BuildTrack(std::vector<RoadSectionTrackValue> sections,
                          const std::function<void(RoadTrack&)>& beforeInitialize = {}) {
        auto data = std::make_shared<RoadTrackData>();
        data->name = "TestTrack";
        data->fixedSections = std::move(sections);
        GameObject& root = GameObject::Create("Track");
        RoadTrack& t = root.AddComponent<RoadTrack>();
        t.data = data;
        t.InstantiateSections(false);
        if (beforeInitialize) beforeInitialize(t);
        t.Initialize();
        t.ShowAllSections();
        // The road colliders that the cars' ground ray reads.
        for (const Ref<RoadSection>& section : t.Sections()) {
            for (RoadChunk* chunk : section->GetAllChunks()) {
                ChunkGeometry g = roadgeometry::BuildChunk(chunk->Length(), chunk->Width(), chunk->Angle(), 0.0f, {});
                GameObject& road = GameObject::Create("RoadCollider", &chunk->transform());
                road.SetLayer(layers::kRoadSurface);
                road.AddComponent<MeshCollider>().SetMesh(
                    CollisionMesh::Create(g.roadCollider.positions, g.roadCollider.indices));
                road.AddComponent<RoadSurface>();
            }
        }
        track = &t;
        return t;
    }

    /// A straight run-up, a long start straight, a right and a left bend, and the finish with a run-out.
    RoadTrack& BuildDefaultTrack(const std::function<void(RoadTrack&)>& beforeInitialize = {}) {
        return BuildTrack(
            {Section(SectionType::Straight, Straights(2)), Section(SectionType::Start, Straights(8)),
             Section(SectionType::Curve, {ChunkType::CurveMid45Right}), Section(SectionType::Straight, Straights(3)),
             Section(SectionType::Curve, {ChunkType::CurveMid45Left}), Section(SectionType::Straight, Straights(6)),
             Section(SectionType::Finish, Straights(2)), Section(SectionType::Straight, Straights(8))},
            beforeInitialize);
    }

    /// Creates the controller with the local player first and `opponents` more racers.
    GameManager& StartRace(int opponents, bool tutorial = false, RacerProfile local = {}) {
        GameObject& object = GameObject::Create("GameManager", nullptr, false);
        object.AddComponent<TimeManager>();
        GameManager& g = object.AddComponent<GameManager>();
        g.race.isTutorial = tutorial;
        local.isLocalPlayer = true;
        g.race.racers.push_back({nullptr, local});
        for (int i = 0; i < opponents; ++i) g.race.racers.push_back({nullptr, opponent});
        if (track) g.roadTrack = *track;
        g.race.surfaces = surfaces;
        g.road = GameObject::Create("Road").AddComponent<Road>();
        g.randomSeed = seed;
        object.SetActive(true);
        game = &g;
        return g;
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }
    Car& Local() { return *game->GetLocalPlayerCar(); }
    /// Hands the player's car to a pilot that steers well, the computer driver at its best, in place of the touches;
    /// `straight` replaces its driving on straights.
    void GiveThePlayerThePilot(std::unique_ptr<AIBehaviourSteering> straight = nullptr) {
        Car& local = Local();
        ControlHandler* touch = local.controlHandler();
        touch->SetEnabled(false);
        ControlHandlerAI& pilot = touch->gameObject().AddComponent<ControlHandlerAI>();
        pilot.car = local;
        if (straight) pilot.SetStraightBehaviour(std::move(straight));
        pilot.EnsureBehaviours();
        // The adaptive behaviour re-rates opponents only: the player's pilot keeps this strength.
        pilot.PresetByStrength(AIBehaviour::Strength::Pro, false);
        local.SetControlHandler(pilot);
    }
    Car& CarOf(int number) { return *game->GetCar(number); }
    static bool In(const Car& car, CarStateType type) { return car.HasState(type); }

    /// Runs the race flow to the start: the game starts, every driver can steer, and the countdown ends.
    void RunToGreen() {
        Frame();
        game->StartGame();
        Frame();
        for (const Ref<Car>& car : game->cars) car->controlHandler()->isControlEnabled = true;
        game->StartRace();
        Frame();
    }

    Engine engine;
    RacerProfile opponent;
    std::uint64_t seed = 0x5EED5EEDu;  ///< The race's random seed.
    /// The race's surface records by type, as the race scene hands them over; none reads as the default surface.
    std::vector<std::shared_ptr<const RoadSurfaceData>> surfaces;
    RoadTrack* track = nullptr;
    GameManager* game = nullptr;
};

}  // namespace sv::test
