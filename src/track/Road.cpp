/*
 * Places the track under the road, makes skidmark strips and limits drawing to the sections around
 * the local player's car. Update finds the chunk that car last visited and hands it to
 * UpdateCullingWindow, which works out a range of section orders and passes it to the track.
 * SetTrack and Start may come in either order: whichever is second shows all sections.
 */
#include "track/Road.h"

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "track/RoadChunk.h"
#include "track/RoadSkidmarks.h"
#include "track/RoadSurfaceData.h"
#include "track/RoadTrack.h"

namespace sv {

namespace {
constexpr float kCullingReach = 1.5f;  ///< The window reaches this many far-clip distances ahead.
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

void Road::SetTrack(RoadTrack& track) {
    _track = track;
    Transform& t = track.transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    // A road that started before the track came shows it now.
    if (_started) track.ShowAllSections();
}

RoadSkidmarks* Road::CreateSkidmarks() {
    Transform* root = skidmarksRoot.Get();
    if (!root) root = &transform();
    RoadSkidmarks* original = skidmarksPrefab.Get();
    GameObject& go =
        original ? GameObject::Instantiate(original->gameObject(), root) : GameObject::Create("Skidmarks", root);
    // Set in world space after parenting, so the root's own position does not shift the strip.
    go.transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    go.SetActive(true);
    RoadSkidmarks* marks = go.GetComponent<RoadSkidmarks>();
    return marks ? marks : &go.AddComponent<RoadSkidmarks>();
}

void Road::PrepareSkidmarksForWarmUp() {
    GameManager* game = GameManager::Current();
    if (!game) return;
    std::vector<const Material*> prepared;
    for (const std::shared_ptr<const RoadSurfaceData>& surface : game->race.surfaces) {
        const Material* material = surface ? surface->skidMarksMaterial.get() : nullptr;
        // Surfaces may share a material: A, B, A and an empty one give two strips.
        if (!material || std::find(prepared.begin(), prepared.end(), material) != prepared.end()) continue;
        prepared.push_back(material);
        RoadSkidmarks* marks = CreateSkidmarks();
        marks->gameObject().name = "Skidmarks warm-up";
        marks->skidmarksMaterial = surface->skidMarksMaterial;
        marks->Initialize();
        const int first = marks->AddSkidMark(glm::vec3(0.0f), kUp, 1.0f, 1.0f, -1);
        marks->AddSkidMark(glm::vec3(0.0f, 0.0f, 1.0f), kUp, 1.0f, 1.0f, first);
        marks->UploadMesh();
        marks->gameObject().SetActive(false);
    }
}

void Road::Start() {
    _started = true;
    PrepareSkidmarksForWarmUp();
    if (RoadTrack* t = _track.Get()) t->ShowAllSections();
}

void Road::UpdateCullingWindow(const RoadChunk& carChunk, float farClip) {
    RoadTrack* t = _track.Get();
    RoadSection* section = carChunk.section.Get();
    if (!t || !section) return;
    if (section->Id() != _windowSection || farClip != _windowFarClip) {
        int end = section->order;
        float sum = 0.0f;
        for (RoadSection* s = section; s; s = s->nextSection.Get()) {
            // Taken before the test, so the section that crosses the reach is the end. With a far
            // clip of 1000 and sections of 400, the sums are 0, 400, 800, 1200 and 1600; the last
            // exceeds 1500, so the end is four past the car's section. If the track runs out
            // sooner, its last section is the end.
            end = s->order;
            if (sum > kCullingReach * farClip) break;
            sum += s->length();
        }
        _windowSection = section->Id();
        _windowFarClip = farClip;
        // The start can be negative: a section of order 0 gives -2.
        _windowStart = section->order - SECTIONS_SAFE_MARGIN_BACK;
        _windowEnd = end;
    }
    t->ShowSectionsIntervalRenderers(_windowStart, _windowEnd - _windowStart);
}

void Road::Update() {
    GameManager* game = GameManager::Current();
    Car* car = game ? game->GetLocalPlayerCar() : nullptr;
    RoadChunk* chunk = car ? car->lastRoadChunkVisited() : nullptr;
    // Without a car or a visited chunk, the sections keep the drawing state they last had.
    if (!chunk) return;
    Camera* camera = Camera::Main();
    UpdateCullingWindow(*chunk, camera ? camera->farClipPlane : 1000.0f);
}

}  // namespace sv
