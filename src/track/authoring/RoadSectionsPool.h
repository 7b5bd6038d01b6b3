#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class RoadSection;
class RoadSectionData;
class RoadSectionTrackValue;
class RoadTrackData;

/// Keeps ready-built sections of a track for a layout editor: enough copies of each entry of the track's list that
/// a window of `numSectionsAtATime` consecutive sections can be shown at once.
class RoadSectionsPool : public Component {
public:
    Ref<RoadSection> roadSectionPrefab;

    void Initialize(std::shared_ptr<const RoadTrackData> track, int numSectionsAtATime);
    /// A new section of that entry, built, inactive, below the pool.
    RoadSection& InstantiateSection(const RoadSectionTrackValue& value);
    void ReturnSection(RoadSection& section);
    /// A pooled section of that entry when there is one, else a new one; handed over inactive.
    RoadSection& GetOrInstantiateSection(const RoadSectionTrackValue& value);
    /// Sections of that entry waiting in the pool.
    int PooledCount(const RoadSectionTrackValue& value) const;

private:
    /// Entries count as the same when they use the same section template.
    using Key = const RoadSectionData*;
    static Key KeyOf(const RoadSectionTrackValue& value);

    std::shared_ptr<const RoadTrackData> _track;
    std::map<Key, std::vector<Ref<RoadSection>>> _sections;
};

}  // namespace sv
