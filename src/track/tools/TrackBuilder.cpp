#include "track/tools/TrackBuilder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/math/Quaternions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "track/RoadChunk.h"
#include "track/RoadColliders.h"
#include "track/RoadLayers.h"
#include "track/RoadSection.h"
#include "track/RoadSurface.h"
#include "track/RoadTrack.h"
#include "track/tools/TrackBuilderParts.h"
#include "track/tools/TrackTextures.h"

namespace sv {

namespace {
constexpr float kCentreLineStep = 10.0f;      ///< Units between clearance samples of the centre line.
constexpr float kVergeColliderExtra = 60.0f;  ///< The verge collider is this much wider than the road.
constexpr float kVergeColliderDrop = 0.01f;   ///< Units below the road, so the road is always hit first.

constexpr int kRoadTexturePixels = 512;
/// Units beyond which a section's edges draw their stand-in: a tyre there spans a few pixels at 1280x720, and the
/// stand-in gives the same picture (no visible switch).
constexpr float kEdgesFarDistance = 150.0f;
/// Units beyond which they draw their distant build (some 350 to 450 units off through the chase view's lens): a beam
/// there is about half a pixel high and a tyre wall one, and of what the build leaves out a post is a quarter of a
/// pixel wide, a reflector band or the alternating colour of a tyre stack's top half a pixel high or less.
constexpr float kEdgesDistantDistance = 600.0f;
/// Parts each piece's edges are drawn in at most, cut at its drawing frames (a straight has four spans): the parts
/// behind the camera are culled and the far ones take their lighter builds at their own distance, for some 2 % more
/// triangles in the near build and 6 to 7 % in the lighter ones (what reaches across a cut is in both parts).
constexpr int kEdgesPartsAPiece = 4;
}  // namespace

TrackBuilder::TrackBuilder(const TrackContent& content, const TrackDescription& track)
    : _content(content),
      _track(track),
      _random(static_cast<std::uint32_t>(track.data ? track.data->elementsRandomSeed : 1)) {
    if (const EnvironmentStyle* e = content.FindEnvironment(track.environment)) _environment = *e;
    _materials = std::make_unique<Materials>();
}

TrackBuilder::~TrackBuilder() = default;

std::shared_ptr<Mesh> TrackBuilder::ToMesh(const MeshData& data, bool keepArrays) {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(data.positions);
    if (data.normals.size() == data.positions.size()) mesh->SetNormals(data.normals);
    if (data.uv.size() == data.positions.size()) mesh->SetUV(data.uv);
    if (data.colors.size() == data.positions.size()) mesh->SetColors(data.colors);
    mesh->SetTriangles(data.indices);
    if (keepArrays) return mesh;
    // The track's meshes are only drawn (its colliders have their own): a race would hold them twice otherwise,
    // and a track's load all of them at once before its first frame.
    mesh->KeepOnlyOnGpu();
    mesh->UploadNow();
    return mesh;
}

GameObject& TrackBuilder::AddDrawn(std::string_view name, Transform& parent, const MeshData& mesh,
                                   const std::shared_ptr<Material>& material, bool keepArrays) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<MeshFilter>(ToMesh(mesh, keepArrays));
    go.AddComponent<MeshRenderer>(material);
    // The sun's soft shadows: the ground and the road receive them, the lit scenery casts them; glows neither.
    if (material == _materials->road || material == _materials->ground) {
        go.SetLayer(layers::kVSMDefault);
    } else if (material != _materials->glow) {
        go.SetLayer(layers::kVSMCaster);
    }
    return go;
}

void TrackBuilder::ApplyEnvironment(Scene& scene) {
    RenderSettings& rs = scene.renderSettings;
    GameObject& sun = GameObject::Create("Sun");
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.shadows = true;
    if (const WeatherData* weather = _track.weather.get()) {
        // The weather sets the look; the race pastes it again into whichever scene is active when it starts.
        weather->renderSettings.PasteToScene(&scene);
        weather->directionalLightSettings.PasteToLight(light);
        rs.sun = light;
        return;
    }
    rs.skyTopColor = _environment.skyTop;
    rs.skyHorizonColor = _environment.skyHorizon;
    rs.skyGroundColor = _environment.skyGround;
    rs.fog = true;
    rs.fogMode = FogMode::Linear;
    rs.fogColor = _environment.fogColor;
    rs.fogStart = _environment.fogStart;
    rs.fogEnd = _environment.fogEnd;
    rs.ambientColor = _environment.ambient;
    sun.transform().SetRotation(EulerToQuat(_environment.sunEuler));
    light.color = _environment.sunColor;
    light.intensity = _environment.sunIntensity;
    rs.sun = light;
}

RoadTrack& TrackBuilder::Build() {
    _materials->Create(_environment, _track, _content);
    GameObject& root = GameObject::Create(_track.data ? _track.data->name : "Track");
    RoadTrack& track = root.AddComponent<RoadTrack>();
    _roadTrack = &track;
    track.SetTerrainSurfaceType(_track.terrainSurface);
    track.sectionsContainer = GameObject::Create("Sections", &root.transform()).transform();
    track.terrainChunksContainer = GameObject::Create("Terrain", &root.transform()).transform();
    track.otherLinkablesContainer = GameObject::Create("Scenery", &root.transform()).transform();
    BuildSigns();
    _hitEffects = BuildPropHitEffects(*_templates.Get());

    // The scene holds its own copy of the records: their sign templates are objects of this scene.
    auto data = _track.data ? std::make_shared<RoadTrackData>(*_track.data) : std::make_shared<RoadTrackData>();
    for (RoadSectionTrackValue& entry : data->fixedSections) {
        if (!entry.data) continue;
        auto templateData = std::make_shared<RoadSectionData>(*entry.data);
        const SectionDressing* dressing = _content.FindDressing(templateData->name);
        auto sign = dressing ? _signs.find(dressing->signal) : _signs.end();
        templateData->signal = sign != _signs.end() ? sign->second : Ref<GameObject>();
        templateData->showSignal = sign != _signs.end();
        entry = RoadSectionTrackValue(templateData, entry.Clone().chunkValues);
    }
    track.data = data;
    track.InstantiateSections(true);

    // The centre line of the whole track, for keeping scenery off every road.
    bool first = true;
    for (const Ref<RoadSection>& section : track.Sections()) {
        for (RoadChunk* chunk : section->GetAllChunks()) {
            int steps = std::max(1, static_cast<int>(std::ceil(chunk->Length() / kCentreLineStep)));
            for (int i = 0; i <= steps; ++i) {
                glm::vec3 p = chunk->GetWorldPointAtPercentage(static_cast<float>(i) / static_cast<float>(steps));
                _centreLine.push_back(p);
                _min = first ? p : glm::min(_min, p);
                _max = first ? p : glm::max(_max, p);
                first = false;
            }
            _roadWidth = chunk->Width();
        }
    }
    _railOffset = std::max(_roadWidth * 0.5f + _environment.road.shoulderWidth,
                           _roadWidth * 0.5f + _environment.road.kerbWidth + 0.5f);

    float distance = 0.0f;
    for (std::size_t i = 0; i < track.Sections().size(); ++i) {
        RoadSection& section = *track.Sections()[i];
        BuildSectionGeometry(section, distance);
        const RoadSectionData* templateData = section.value.data.get();
        if (const SectionDressing* dressing = templateData ? _content.FindDressing(templateData->name) : nullptr) {
            BuildProps(section, *dressing);
        }
        track.sectionsAndTerrainsLinks.push_back({static_cast<int>(i), {}});
        track.sectionsAndOthersLinks.push_back({static_cast<int>(i), {}});
        BuildScenery(section, i);
    }
    if (!track.Sections().empty()) {
        if (RoadChunk* last = track.Sections().back()->GetLastChunk()) BuildEndWall(*last);
    }
    CombinePending(_pendingEdges);
    CombinePending(_pendingScenery);
    // The sections' roads are members of one batch: those in view draw in a call or two rather than one each, for
    // some forty triangles a section, while each is still culled and shown with its section.
    CombinePieces(_roads);
    _roads.clear();
    CombineStillPickupParts();
    BuildGround();
    BuildSkyline();
    BuildAudience();
    // Linked scenery starts hidden, with its sections; the road shows them when the race starts.
    track.ShowSectionsInterval(0, 0);
    return track;
}

void TrackBuilder::BuildSectionGeometry(RoadSection& section, float& distance) {
    const SectionDressing* dressing = section.value.data ? _content.FindDressing(section.value.data->name) : nullptr;
    RoadSurfaceData::SurfaceType surface = dressing && dressing->surface ? *dressing->surface : _track.roadSurface;
    // The pieces under a patch of other ground.
    std::set<int> patched;
    std::vector<RoadChunk*> chunks = section.GetAllChunks();
    if (dressing) {
        for (const PropPlacement& p : dressing->props) {
            if (p.kind != PropPlacement::Kind::SurfacePatch || p.chunk >= static_cast<int>(chunks.size())) continue;
            float length = chunks[static_cast<std::size_t>(p.chunk)]->Length();
            patched.insert(p.chunk);
            if (p.along * length - p.length * 0.5f < 0.0f && p.chunk > 0) patched.insert(p.chunk - 1);
            if (p.along * length + p.length * 0.5f > length) patched.insert(p.chunk + 1);
        }
    }

    MeshData road;
    // The edges of each part of each piece are a member of one static batch with the edges of the sections around:
    // what is in view still draws in a call or two a level, but the parts behind the camera are culled (most of the
    // camera's own piece in the race) and those beyond kEdgesFarDistance and kEdgesDistantDistance draw their
    // lighter builds, where one renderer for a long section drew all of its edges near whenever any of it was near.
    GameObject& edgesObject = GameObject::Create("Edges", &section.transform());
    std::vector<MeshRenderer*> edgePieces;
    glm::mat4 toSection = section.transform().WorldToLocal();
    glm::vec4 tint = parts::SurfaceTint(surface);
    for (RoadChunk* chunk : chunks) {
        ChunkGeometry g =
            roadgeometry::BuildChunk(chunk->Length(), chunk->Width(), chunk->Angle(), distance, _environment.road);
        for (glm::vec4& c : g.road.colors) c = tint;
        glm::mat4 m = toSection * chunk->transform().LocalToWorld();
        road.Append(g.road, m);
        MeshData wholeEdges;
        wholeEdges.Append(g.verge, m);
        wholeEdges.Append(g.rails, m);
        MeshData wholeFarEdges;
        wholeFarEdges.Append(g.farEdges, m);
        MeshData wholeDistantEdges;
        wholeDistantEdges.Append(g.distantEdges, m);
        // Cut at drawing frames, where the near and far builds have a frame: only what reaches across a cut (a
        // build's longer spans) is in both parts.
        const std::vector<RoadFrame> frames = roadgeometry::SampleFrames(chunk->Length(), chunk->Angle());
        const int steps = static_cast<int>(frames.size()) - 1;
        const int parts = std::clamp(steps, 1, kEdgesPartsAPiece);
        for (int part = 0; part < parts; ++part) {
            MeshData edges = wholeEdges;
            MeshData farEdges = wholeFarEdges;
            MeshData distantEdges = wholeDistantEdges;
            for (int end : {part, part + 1}) {
                if (end == 0 || end == parts) continue;
                const RoadFrame& f = frames[static_cast<std::size_t>(steps * end / parts)];
                const glm::vec3 cut = glm::vec3(m * glm::vec4(f.point, 1.0f));
                const glm::vec3 along = glm::mat3(m) * f.forward;
                const bool ahead = end == part;
                edges = edges.Side(cut, along, ahead);
                farEdges = farEdges.Side(cut, along, ahead);
                distantEdges = distantEdges.Side(cut, along, ahead);
            }
            if (edges.Empty()) continue;
            GameObject& piece = AddDrawn("Piece", edgesObject.transform(), edges, _materials->colored, true);
            MeshFilter& filter = *piece.GetComponent<MeshFilter>();
            if (farEdges.TriangleCount() < edges.TriangleCount()) {
                filter.farLevels.push_back({ToMesh(farEdges, true), kEdgesFarDistance});
            }
            if (distantEdges.TriangleCount() < std::min(farEdges.TriangleCount(), edges.TriangleCount())) {
                filter.farLevels.push_back({ToMesh(distantEdges, true), kEdgesDistantDistance});
            }
            edgePieces.push_back(piece.GetComponent<MeshRenderer>());
        }
        // A patched piece keeps its base as the secondary surface, so that one primary lies under any point.
        BuildChunkColliders(*chunk, g, surface, patched.count(chunk->order) > 0);
        distance += chunk->Length();
    }
    GameObject& roadObject = AddDrawn("Road", section.transform(), road, _materials->road, true);
    roadObject.GetComponent<MeshRenderer>()->castShadows = false;
    _roads.push_back(roadObject.GetComponent<MeshRenderer>());
    GatherPieces(_pendingEdges, edgePieces);
}

void TrackBuilder::GatherPieces(PendingPieces& pending, const std::vector<MeshRenderer*>& pieces) {
    std::size_t vertices = 0;
    for (MeshRenderer* piece : pieces) {
        const MeshFilter& filter = *piece->GetComponent<MeshFilter>();
        // A far level of the batch holds each member's own level there, or its lightest, or its mesh.
        int most = filter.sharedMesh->VertexCount();
        for (const MeshFilter::FarLevel& level : filter.farLevels) {
            if (level.mesh) most = std::max(most, level.mesh->VertexCount());
        }
        vertices += static_cast<std::size_t>(most);
    }
    if (!pending.pieces.empty() && pending.vertices + vertices > Mesh::kShortIndexLimit) CombinePending(pending);
    pending.pieces.insert(pending.pieces.end(), pieces.begin(), pieces.end());
    pending.vertices += vertices;
}

void TrackBuilder::CombinePending(PendingPieces& pending) {
    if (!pending.pieces.empty()) CombinePieces(pending.pieces);
    pending.pieces.clear();
    pending.vertices = 0;
}

void TrackBuilder::CombinePieces(const std::vector<MeshRenderer*>& pieces) {
    StaticBatch::Combine(pieces);
    // The batch draws them from now on: each piece keeps a mesh with only the bounds that cull it, and its arrays go.
    for (MeshRenderer* piece : pieces) {
        MeshFilter& filter = *piece->GetComponent<MeshFilter>();
        auto bounds = std::make_shared<Mesh>();
        bounds->SetBounds(filter.sharedMesh->GetBounds());
        filter.sharedMesh = std::move(bounds);
        filter.farLevels.clear();
    }
}

void TrackBuilder::BuildChunkColliders(RoadChunk& chunk, const ChunkGeometry& g, RoadSurfaceData::SurfaceType surface,
                                       bool secondary) {
    GameObject& road = GameObject::Create("RoadCollider", &chunk.transform());
    road.SetLayer(layers::kRoadSurface);
    road.AddComponent<MeshCollider>().SetMesh(CollisionMesh::Create(g.roadCollider.positions, g.roadCollider.indices));
    RoadSurface& roadSurface = road.AddComponent<RoadSurface>();
    roadSurface.surfaceType = surface;
    roadSurface.isSecondarySurface = secondary;

    GameObject& verge = GameObject::Create("VergeCollider", &chunk.transform());
    verge.SetLayer(layers::kRoadSurface);
    verge.transform().SetLocalPosition({0.0f, -kVergeColliderDrop, 0.0f});
    RoadTerrainCollider& terrain = verge.AddComponent<RoadTerrainCollider>();
    terrain.chunk = chunk;
    terrain.width = chunk.Width() + kVergeColliderExtra;
    terrain.Rebuild();

    Transform* rails = chunk.GetGroupByName("Rails", true);
    if (!rails) rails = &GameObject::Create("Rails", chunk.staticChildren.Get()).transform();
    int index = 0;
    for (const auto* boxes : {&g.leftRailColliders, &g.rightRailColliders}) {
        for (const LocalBox& box : *boxes) {
            GameObject& wall = GameObject::Create(
                index < static_cast<int>(g.leftRailColliders.size()) ? "RailLeft" : "RailRight", rails);
            wall.transform().SetLocalPosition(box.center);
            wall.transform().SetLocalRotation(box.rotation);
            BoxCollider& collider = wall.AddComponent<BoxCollider>();
            collider.SetSize(box.size);
            wall.AddComponent<RoadColliderGuardrail>();
            ++index;
        }
    }
}

std::pair<RoadChunk*, float> TrackBuilder::Advance(RoadChunk& chunk, float share, float units) const {
    RoadChunk* current = &chunk;
    float along = share * current->Length() + units;
    while (along > current->Length()) {
        RoadChunk* next = current->section ? current->section->GetNextChunk(*current) : nullptr;
        if (!next) return {current, 1.0f};
        along -= current->Length();
        current = next;
    }
    return {current, current->Length() > 0.0f ? along / current->Length() : 0.0f};
}

void TrackBuilder::BuildProps(RoadSection& section, const SectionDressing& dressing) {
    std::vector<RoadChunk*> chunks = section.GetAllChunks();
    for (const PropPlacement& prop : dressing.props) {
        if (prop.chunk < 0 || prop.chunk >= static_cast<int>(chunks.size())) continue;
        RoadChunk& chunk = *chunks[static_cast<std::size_t>(prop.chunk)];
        switch (prop.kind) {
            case PropPlacement::Kind::StartGantry: BuildStartGantry(chunk); continue;
            case PropPlacement::Kind::FinishLine: BuildFinishLine(chunk); continue;
            default: break;
        }
        for (int i = 0; i < prop.count; ++i) {
            auto [target, share] = Advance(chunk, prop.along, prop.spacing * static_cast<float>(i));
            BuildProp(section, *target, prop, share, i);
        }
    }
}

float TrackBuilder::DistanceToRoad(glm::vec3 point) const {
    float best = 1e30f;
    for (glm::vec3 p : _centreLine) {
        float dx = p.x - point.x;
        float dz = p.z - point.z;
        best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
}

}  // namespace sv
