/*
 * Builds a track from its section list, measures it and decides which sections are seen.
 * InstantiateSections lays the sections end to end with the start line at the origin. Initialize,
 * run once the race's game manager is there, collects the placed sections, fixes their lengths,
 * sums the track distance and applies the weather. _sections and _sectionsRenderers are filled
 * together in one order, and the link lists use the same index. Visibility has two levels:
 * ShowSectionsInterval switches whole objects, ShowSectionsIntervalRenderers only their renderers.
 */
#include "track/RoadTrack.h"

#include <algorithm>
#include <set>

#include "core/EventManager.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "track/Pickups.h"
#include "track/Road.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "track/WeatherData.h"
#include "visuals/lights/CarLightSystem.h"

namespace sv {

void RoadTrack::Awake() {
    // The race scene's controller attaches the track when it starts; a track loaded after it initialises at once.
    if (GameManager::Current()) {
        Initialize();
    } else {
        EventManager::Subscribe(&EventManager::onGameManagerStarted, this, &RoadTrack::Initialize);
    }
}

void RoadTrack::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onGameManagerStarted, this, &RoadTrack::Initialize);
    // Another track may have set its own weather by now, so the current one is cleared only if it
    // is still this track's.
    if (_initialized && data && WeatherData::Current() == data->weather.get()) WeatherData::SetCurrent(nullptr);
}

void RoadTrack::Initialize() {
    if (_initialized) return;
    EventManager::Unsubscribe(&EventManager::onGameManagerStarted, this, &RoadTrack::Initialize);
    if (GameManager* game = GameManager::Current()) {
        game->roadTrack = *this;
        if (Road* road = game->road.Get()) road->SetTrack(*this);
    }
    CollectSections();
    // Lengths are fixed here, before MeasureTrackDistance adds them up.
    for (const Ref<RoadSection>& section : _sections) section->Initialize();
    MeasureTrackDistance();
    // The track's weather comes first: the cars' lamps, shadows and the roadside lamps read it when they start.
    WeatherData::SetCurrent(data ? data->weather : nullptr);
    if (const WeatherData* weather = WeatherData::Current()) weather->PasteSettingsToScene(true, false);
    // So is whether a point light can shine in the race, fixed for its whole length (fly-by, pause and finish
    // included) in the scene the weather goes to: where none can, the lit shaders draw without the lights' code,
    // and the race's warm-up, after this first frame, compiles those variants.
    if (Scene* scene = Engine::HasCurrent() ? Engine::Current().Scenes().GetActiveScene() : nullptr) {
        scene->renderSettings.pointLights = CarLightSystem::PointLightsUnder(WeatherData::Current());
    }
    // A length of 0 hides the sections and the linked scenery until an interval is asked for.
    ShowSectionsInterval(0, 0);
    _initialized = true;
}

void RoadTrack::CollectSections() {
    _sections.clear();
    _sectionsRenderers.clear();
    _renderersShownFrom = 0;
    _renderersShownTo = -1;
    Transform* container = sectionsContainer.Get();
    if (!container) return;
    // The sections and their scenery start inactive, so renderers are collected whatever their objects' flags;
    // only their own enabled flag counts.
    auto collect = [](const Transform* root, RoadSectionRenderers& out) {
        if (!root) return;
        for (Renderer* r : root->gameObject().GetComponentsInChildren<Renderer>(true)) {
            // A renderer already disabled is left out and the window never turns it on, so
            // collecting has to happen before the window has switched any off.
            if (r->IsEnabled()) out.renderers.emplace_back(r);
        }
        for (SpinningPickup* p : root->gameObject().GetComponentsInChildren<SpinningPickup>(true)) {
            out.spinningPickups.emplace_back(p);
        }
    };
    for (Transform* child : container->Children()) {
        auto* section = child->gameObject().GetComponent<RoadSection>();
        if (!section) continue;
        // Counts only children that carry a RoadSection, so the link lists match by section and
        // not by child position.
        std::size_t i = _sections.size();
        _sections.emplace_back(section);
        RoadSectionRenderers entry;
        entry.section = section;
        collect(&section->transform(), entry);
        if (i < sectionsAndTerrainsLinks.size()) {
            for (const Ref<Transform>& t : sectionsAndTerrainsLinks[i].linkables) collect(t.Get(), entry);
        }
        if (i < sectionsAndOthersLinks.size()) {
            for (const Ref<Transform>& t : sectionsAndOthersLinks[i].linkables) collect(t.Get(), entry);
        }
        _sectionsRenderers.push_back(std::move(entry));
    }
    // The whole run counts as shown at first, so the first narrower window switches off the
    // sections outside it.
    _renderersShownFrom = 0;
    _renderersShownTo = static_cast<int>(_sectionsRenderers.size()) - 1;
}

void RoadTrack::ShowSectionsIntervalRenderers(int start, int length) {
    const int count = static_cast<int>(_sectionsRenderers.size());
    const int from = std::max(start, 0);
    // The end is inclusive, unlike in ShowSectionsInterval: with 10 sections, start 3 and length 2
    // give 3 to 5, and start 8 gives 8 to 9.
    const int to = std::min(start + length, count - 1);
    // The road asks each frame; the window moves only as the car reaches another section.
    if (from == _renderersShownFrom && to == _renderersShownTo) return;
    auto setEnabled = [this](int index, bool enabled) {
        RoadSectionRenderers& entry = _sectionsRenderers[static_cast<std::size_t>(index)];
        // Pick-ups are told only on the change from hidden to shown, though each move of the
        // window enables the sections inside it again.
        const bool shown = enabled && !entry.isEnabled;
        entry.isEnabled = enabled;
        // Renderers destroyed since they were collected are skipped, and so are pick-ups taken.
        for (const Ref<Renderer>& r : entry.renderers) {
            if (Renderer* renderer = r.Get()) renderer->SetEnabled(enabled);
        }
        if (!shown) return;
        for (const Ref<SpinningPickup>& p : entry.spinningPickups) {
            if (SpinningPickup* pickup = p.Get()) pickup->OnSectionShown();
        }
    };
    // The sections drawn always form one run, so only those leaving it are looked at: they go off first, then
    // everything inside comes on, so that a renderer a leaving section shares with one inside stays on.
    for (int i = _renderersShownFrom; i <= _renderersShownTo; ++i) {
        if (i < from || i > to) setEnabled(i, false);
    }
    for (int i = from; i <= to; ++i) setEnabled(i, true);
    _renderersShownFrom = from;
    _renderersShownTo = to;
}

// Adds up the sections from the first start section up to, but not including, the finish section.
// A run-up of 50, a start of 100, a middle of 200 and a finish of 80 give 300. Needs the section
// lengths, and comes out as 0 without a start section.
void RoadTrack::MeasureTrackDistance() {
    _trackDistance = 0.0f;
    bool started = false;
    for (const Ref<RoadSection>& section : _sections) {
        const RoadSectionData* templateData = section->value.data.get();
        if (templateData && templateData->IsFinishSection()) break;
        if (templateData && templateData->IsStartSection()) started = true;
        if (started) _trackDistance += section->length();
    }
}

// Returns a fraction of the track distance: negative on the run-up, 1 where the finish section
// begins, and 0 for an unknown section or an unmeasured track. Chunks count as equal parts of
// their section, and `percentage` runs from 0 to 1 within the chunk. In a section of 200 units
// with 4 chunks, halfway through chunk 1 is 200 * 1.5 / 4 = 75; if the section starts at 100 on a
// track of 300, the result is 175 / 300, about 0.58.
float RoadTrack::GetTrackPercentage(int sectionOrder, int chunkOrder, float percentage) const {
    if (sectionOrder < 0 || sectionOrder >= static_cast<int>(_sections.size())) return 0.0f;
    if (_trackDistance <= 0.0f) return 0.0f;
    const RoadSection* section = _sections[static_cast<std::size_t>(sectionOrder)].Get();
    if (!section) return 0.0f;
    std::size_t chunkCount = section->value.data ? section->value.data->chunks.size() : 0;
    float along = chunkCount > 0 ? section->length() *
                                       ((percentage + static_cast<float>(chunkOrder)) / static_cast<float>(chunkCount))
                                 : 0.0f;
    return (section->distanceFromStartLine + along) / _trackDistance;
}

void RoadTrack::ShowAllSections() {
    ShowSectionsInterval(0, static_cast<int>(_sections.size()));
}

void RoadTrack::ShowSectionsInterval(int start, int length) {
    // The links of the shown sections are gathered first, so scenery shared with a hidden section
    // stays on; a container child linked to no shown section goes off.
    std::set<const Transform*> terrains;
    std::set<const Transform*> others;
    for (std::size_t i = 0; i < _sections.size(); ++i) {
        int index = static_cast<int>(i);
        bool shown = index >= start && index < start + length;
        if (RoadSection* section = _sections[i].Get()) section->gameObject().SetActive(shown);
        if (!shown) continue;
        if (i < sectionsAndTerrainsLinks.size()) {
            for (const Ref<Transform>& t : sectionsAndTerrainsLinks[i].linkables) terrains.insert(t.Get());
        }
        if (i < sectionsAndOthersLinks.size()) {
            for (const Ref<Transform>& t : sectionsAndOthersLinks[i].linkables) others.insert(t.Get());
        }
    }
    auto apply = [](const Ref<Transform>& container, const std::set<const Transform*>& shownSet) {
        Transform* root = container.Get();
        if (!root) return;
        for (Transform* child : root->Children()) child->gameObject().SetActive(shownSet.count(child) > 0);
    };
    apply(terrainChunksContainer, terrains);
    apply(otherLinkablesContainer, others);
}

RoadSection& RoadTrack::InstantiateSection(const RoadSectionTrackValue& value, int order, float distanceFromStartLine) {
    if (!sectionsContainer) sectionsContainer = GameObject::Create("Sections", &transform()).transform();
    GameObject& go = GameObject::Create("Section", sectionsContainer.Get());
    auto& section = go.AddComponent<RoadSection>();
    section.value = value;
    section.order = order;
    section.distanceFromStartLine = distanceFromStartLine;
    // Rebuild works from the template in value, so the fields are set before it.
    section.Rebuild();
    go.SetActive(false);
    return section;
}

void RoadTrack::ClearSections() {
    _sections.clear();
    _sectionsRenderers.clear();
    _renderersShownFrom = 0;
    _renderersShownTo = -1;
    Transform* container = sectionsContainer.Get();
    if (!container) return;
    // A copy, because destroying a child may change the list being walked.
    std::vector<Transform*> children = container->Children();
    for (Transform* child : children) GameObject::DestroyImmediate(child->gameObject());
}

void RoadTrack::InstantiateSections(bool hideSections) {
    ClearSections();
    _trackDistance = 0.0f;
    const std::vector<RoadSectionTrackValue>* list = data ? data->GetSections() : nullptr;
    if (!list) return;

    std::vector<RoadSection*> placed;
    bool started = false;
    bool finished = false;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const RoadSectionTrackValue& value = (*list)[i];
        bool isStart = value.data && value.data->IsStartSection();
        if (isStart && !started && !placed.empty()) {
            // Turn the run-up about the end of its last piece so that the start line lies at the origin facing +z.
            RoadChunk* last = placed.back()->GetLastChunk();
            glm::vec3 end = last ? last->GetEndWorldPosition() : placed.back()->transform().Position();
            float heading = last ? last->GetEndForwardAngle() : 0.0f;
            // Undoes the heading at the run-up's end: with that point moved to the origin, turning
            // by -heading leaves the road there pointing along +z.
            glm::quat turn = EulerToQuat({0.0f, -heading, 0.0f});
            float runUp = 0.0f;
            // Walks back from the start line: run-up sections of 50 and then 30 units get -80 and
            // -30.
            for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
                Transform& t = (*it)->transform();
                t.SetPositionAndRotation(turn * (t.Position() - end), turn * t.Rotation());
                runUp += (*it)->length();
                (*it)->distanceFromStartLine = -runUp;
            }
        }

        // On the run-up this passes 0, which is replaced once the start section is reached.
        RoadSection& section = InstantiateSection(value, static_cast<int>(i), _trackDistance);
        section.Initialize();
        // Only the first start section is put at the origin; a later one joins on like the others.
        if (isStart && !started) {
            section.transform().SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        } else if (!placed.empty()) {
            RoadChunk* last = placed.back()->GetLastChunk();
            if (last) {
                // Only the heading is taken over, so the section starts without pitch or roll.
                section.transform().SetPositionAndRotation(last->GetEndWorldPosition(),
                                                           EulerToQuat({0.0f, last->GetEndForwardAngle(), 0.0f}));
            }
        }
        if (!placed.empty()) {
            section.previousSection = placed.back();
            placed.back()->nextSection = section;
        }
        // Both flags are set before the sum, so the start section counts and the finish section
        // does not, as in MeasureTrackDistance.
        if (isStart) started = true;
        if (value.data && value.data->IsFinishSection()) finished = true;
        if (started && !finished) _trackDistance += section.length();
        section.gameObject().SetActive(!hideSections);
        placed.push_back(&section);
    }
    // Fills the lists that ClearSections emptied; hidden sections give their renderers too, as
    // inactive objects are searched.
    CollectSections();
}

}  // namespace sv
