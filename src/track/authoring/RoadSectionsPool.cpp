/*
 * Builds road sections for a layout editor and hands them out again instead of building new ones.
 * Initialize empties the pool, works out how many copies of a template can be on show together,
 * then sends that many through InstantiateSection and ReturnSection. GetOrInstantiateSection takes
 * sections out, and callers give them back with ReturnSection. What ties these together is
 * `_sections`, a map from template pointer to the sections waiting for reuse; a section that is
 * handed out is not in it.
 */
#include "track/authoring/RoadSectionsPool.h"

#include <algorithm>
#include <deque>

#include "engine/scene/GameObject.h"
#include "track/RoadSection.h"
#include "track/TrackData.h"

namespace sv {

namespace {
constexpr int kRandomCopiesPerEntry = 3;
}

RoadSectionsPool::Key RoadSectionsPool::KeyOf(const RoadSectionTrackValue& value) {
    return value.data.get();
}

RoadSection& RoadSectionsPool::InstantiateSection(const RoadSectionTrackValue& value) {
    RoadSection* prefab = roadSectionPrefab.Get();
    // Without a prefab the section starts as a bare object, and the component is added below when
    // the object has none.
    GameObject& copy = prefab ? GameObject::Instantiate(prefab->gameObject(), &transform())
                              : GameObject::Create("Section", &transform(), false);
    RoadSection* section = copy.GetComponent<RoadSection>();
    if (!section) section = &copy.AddComponent<RoadSection>();
    // The value must stay with the section, since ReturnSection derives the pool key from it.
    section->value = value;
    section->Rebuild();
    copy.SetActive(false);
    return *section;
}

void RoadSectionsPool::ReturnSection(RoadSection& section) {
    // Returned sections join the back of the list and are taken from the front, so the one waiting
    // longest is reused first.
    _sections[KeyOf(section.value)].emplace_back(section);
    section.transform().SetParent(&transform());
    section.gameObject().SetActive(false);
}

RoadSection& RoadSectionsPool::GetOrInstantiateSection(const RoadSectionTrackValue& value) {
    auto it = _sections.find(KeyOf(value));
    if (it != _sections.end()) {
        while (!it->second.empty()) {
            Ref<RoadSection> pooled = it->second.front();
            it->second.erase(it->second.begin());
            // A reference whose section no longer exists is dropped here, and the search goes on
            // to the next one.
            if (RoadSection* s = pooled.Get()) return *s;
        }
    }
    return InstantiateSection(value);
}

int RoadSectionsPool::PooledCount(const RoadSectionTrackValue& value) const {
    auto it = _sections.find(KeyOf(value));
    return it == _sections.end() ? 0 : int(it->second.size());
}

void RoadSectionsPool::Initialize(std::shared_ptr<const RoadTrackData> track, int numSectionsAtATime) {
    _track = std::move(track);
    // Sections still waiting are destroyed, but those handed out are not tracked here and survive.
    // A null track therefore just empties the pool.
    for (auto& [key, list] : _sections) {
        for (Ref<RoadSection>& s : list) {
            if (RoadSection* section = s.Get()) GameObject::Destroy(section->gameObject());
        }
    }
    _sections.clear();
    if (!_track) return;
    const std::vector<RoadSectionTrackValue>* list = _track->GetSections();
    if (!list) return;
    std::vector<std::pair<const RoadSectionTrackValue*, int>> needed;  // first entry of a key, copies
    auto slot = [&](const RoadSectionTrackValue& v) -> std::pair<const RoadSectionTrackValue*, int>& {
        for (auto& n : needed) {
            if (KeyOf(*n.first) == KeyOf(v)) return n;
        }
        return needed.emplace_back(&v, 0);
    };
    if (_track->sectionGeneration == RoadTrackData::RoadSectionGeneration::Fixed) {
        // `needed` keeps pointers into this copy, so it has to outlive the loop that instantiates.
        std::vector<RoadSectionTrackValue> copy = *list;
        std::deque<Key> window;
        for (const RoadSectionTrackValue& entry : copy) {
            window.push_back(KeyOf(entry));
            while (int(window.size()) > std::max(0, numSectionsAtATime)) window.pop_front();
            // The window ends at this entry, and the highest count seen is kept. With a window of
            // 3 over A B A A, the counts for A are 1, 2, 2 and for B 1, so two copies of A and one
            // of B are built. A window of zero or less builds none.
            int count = int(std::count(window.begin(), window.end(), KeyOf(entry)));
            auto& n = slot(entry);
            n.second = std::max(n.second, count);
        }
        for (auto& [entry, count] : needed) {
            for (int i = 0; i < count; ++i) ReturnSection(InstantiateSection(*entry));
        }
    } else {
        // Assigned, not added, so a template listed twice still gets three copies.
        for (const RoadSectionTrackValue& entry : *list) slot(entry).second = kRandomCopiesPerEntry;
        for (auto& [entry, count] : needed) {
            for (int i = 0; i < count; ++i) ReturnSection(InstantiateSection(*entry));
        }
    }
}

}  // namespace sv
