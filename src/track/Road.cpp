#include "track/Road.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "track/RoadChunk.h"
#include "track/RoadSkidmarks.h"
#include "track/RoadTrack.h"

namespace sv {

namespace {
constexpr float kCullingReach = 1.5f;  ///< The window reaches this many far-clip distances ahead.
}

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
    go.transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    go.SetActive(true);
    RoadSkidmarks* marks = go.GetComponent<RoadSkidmarks>();
    return marks ? marks : &go.AddComponent<RoadSkidmarks>();
}

void Road::Start() {
    _started = true;
    if (RoadTrack* t = _track.Get()) t->ShowAllSections();
}

void Road::UpdateCullingWindow(const RoadChunk& carChunk, float farClip) {
    RoadTrack* t = _track.Get();
    RoadSection* section = carChunk.section.Get();
    if (!t || !section) return;
    int start = section->order - SECTIONS_SAFE_MARGIN_BACK;
    int end = section->order;
    float sum = 0.0f;
    for (RoadSection* s = section; s; s = s->nextSection.Get()) {
        end = s->order;
        if (sum > kCullingReach * farClip) break;
        sum += s->length();
    }
    t->ShowSectionsIntervalRenderers(start, end - start);
}

void Road::Update() {
    GameManager* game = GameManager::Current();
    Car* car = game ? game->GetLocalPlayerCar() : nullptr;
    RoadChunk* chunk = car ? car->lastRoadChunkVisited() : nullptr;
    if (!chunk) return;
    Camera* camera = Camera::Main();
    UpdateCullingWindow(*chunk, camera ? camera->farClipPlane : 1000.0f);
}

}  // namespace sv
