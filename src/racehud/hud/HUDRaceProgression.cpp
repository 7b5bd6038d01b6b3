/*
 * Moves a marker per car along a slider strip and turns the local car's place on the road into a
 * per cent label. The strip clones its template in Start, in the order of the player numbers, and
 * Update relies on that order to match cars to markers. The percentage takes the start and finish
 * orders and the total length from the track's sections in Start, so these must be in place by
 * then. After that each frame adds up the sections, chunks and part of a chunk behind the car.
 */
#include "racehud/hud/HUDRaceProgression.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "track/RoadTrack.h"
#include "track/TrackData.h"
#include "ui/Label.h"

namespace sv {

void HUDRaceProgression::Start() {
    GameManager* game = GameManager::Current();
    Slider* original = slider.Get();
    if (!game || !original) return;
    for (int number = 1; Car* car = game->GetCar(number); ++number) {
        if (car->IsLocalPlayer()) {
            if (RectTransform* handle = original->handleRect.Get()) handle->SetLocalScale(glm::vec3(kLocalHandleScale));
            _sliders.emplace_back(*original);
            continue;
        }
        GameObject& copy = GameObject::Instantiate(original->gameObject(), original->transform().Parent(), false);
        Slider* marker = copy.GetComponent<Slider>();
        if (!marker) continue;
        // An opponent's copy shows just its handle: the fill area and the background are switched
        // off, which leaves the strip itself to the template.
        if (RectTransform* fill = marker->fillRect.Get()) {
            if (Transform* area = fill->Parent()) area->gameObject().SetActive(false);
        }
        if (Transform* background = copy.transform().Find("Background")) background->gameObject().SetActive(false);
        if (RectTransform* handle = marker->handleRect.Get()) {
            // Copies made after the local car's turn inherit its enlarged handle, so the scale is
            // set back to 1.
            handle->SetLocalScale(glm::vec3(1.0f));
            if (Image* image = handle->gameObject().GetComponent<Image>()) image->SetColor(ghostCarColor);
        }
        // First among its siblings, the copy lies under the template, which keeps the local car's
        // marker on top.
        copy.transform().SetAsFirstSibling();
        _sliders.emplace_back(*marker);
    }
}

void HUDRaceProgression::Update() {
    GameManager* game = GameManager::Current();
    RoadTrack* track = game ? game->roadTrack.Get() : nullptr;
    if (!track) return;
    for (int number = 1; Car* car = game->GetCar(number); ++number) {
        if (number > static_cast<int>(_sliders.size())) break;
        if (Slider* marker = _sliders[static_cast<std::size_t>(number - 1)].Get()) {
            marker->SetValue(track->GetTrackPercentage(car->raceLocation()), false);
        }
    }
}

void HUDPercentage::Start() {
    GameManager* game = GameManager::Current();
    RoadTrack* track = game ? game->roadTrack.Get() : nullptr;
    _car = game ? game->GetLocalPlayerCar() : nullptr;
    if (Label* l = label.Get()) l->SetText("0%");
    Transform* container = track ? track->sectionsContainer.Get() : nullptr;
    if (!container) return;
    for (Transform* child : container->Children()) {
        const RoadSection* section = child->gameObject().GetComponent<RoadSection>();
        const RoadSectionData* data = section ? section->value.data.get() : nullptr;
        if (!data) continue;
        if (data->IsStartSection()) _startSectionOrder = section->order;
        if (data->IsFinishSection()) _endSectionOrder = section->order;
    }
    // A second pass is needed because both orders must be known before lengths can be summed. The
    // finish section stays out: with start order 1 and finish order 5, sections 1 to 4 count.
    for (Transform* child : container->Children()) {
        const RoadSection* section = child->gameObject().GetComponent<RoadSection>();
        const RoadSectionData* data = section ? section->value.data.get() : nullptr;
        if (data && section->order >= _startSectionOrder && section->order < _endSectionOrder) {
            _totalTrackLength += data->GetLength();
        }
    }
}

// With a total of 2000 units, 600 in earlier sections, 100 in earlier chunks and a car halfway
// through a 50-unit chunk, run is 725 and the result 36, as 36.25 is rounded down.
int HUDPercentage::Percentage() const {
    const Car* car = _car.Get();
    const RoadChunk* chunk = car ? car->lastRoadChunkVisited() : nullptr;
    const RoadSection* current = chunk ? chunk->section.Get() : nullptr;
    GameManager* game = GameManager::Current();
    RoadTrack* track = game ? game->roadTrack.Get() : nullptr;
    Transform* container = track ? track->sectionsContainer.Get() : nullptr;
    if (!current || !container || _totalTrackLength <= 0) return 0;
    // The sections before the car's are summed again only when the car enters another section.
    if (_sectionsRunFor.Get() != current) {
        _sectionsRun = 0;
        _sectionsRunHoldsCurrent = false;
        for (Transform* child : container->Children()) {
            const RoadSection* section = child->gameObject().GetComponent<RoadSection>();
            // The finish section passes this test although the total leaves it out, so chunks
            // passed inside it still add to the run.
            if (!section || section->order < _startSectionOrder || section->order >= _endSectionOrder + 1) continue;
            if (section->order < current->order) {
                _sectionsRun += static_cast<int>(section->length());
            } else if (section == current) {
                _sectionsRunHoldsCurrent = true;
            }
        }
        _sectionsRunFor = *current;
    }
    int run = _sectionsRun;
    if (_sectionsRunHoldsCurrent) {
        for (const RoadChunk* c : current->GetAllChunks()) {
            if (c->order < chunk->order && c->data) run += c->data->length;
        }
    }
    float inChunk =
        chunk->data ? chunk->GetPercentageAtWorldPoint(car->transform().Position()) * chunk->data->length : 0.0f;
    run += static_cast<int>(std::lround(inChunk));
    return static_cast<int>(std::floor(static_cast<float>(run) * 100.0f / static_cast<float>(_totalTrackLength)));
}

void HUDPercentage::Update() {
    if (Label* l = label.Get()) l->SetTextIfChanged(std::to_string(Percentage()) + "%");
}

}  // namespace sv
