#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "track/RoadSurfaceData.h"
#include "track/TrackData.h"

namespace sv {

class Renderer;
class RoadSection;
class SpinningPickup;

/// The track at the root of a track scene: its placed sections, the scenery linked to them, the race distance and
/// the ground a car is on off the road.
class RoadTrack : public Component {
public:
    /// The terrain pieces or other scenery that belong to one section.
    struct RoadSectionLink {
        int sectionOrder = -1;
        std::vector<Ref<Transform>> linkables;
    };
    /// The renderers drawn with one section, collected once at initialisation, and the pick-ups among them that
    /// rest while the section is switched off and are woken as it is switched on again.
    struct RoadSectionRenderers {
        Ref<RoadSection> section;
        bool isEnabled = true;
        std::vector<Ref<Renderer>> renderers;
        std::vector<Ref<SpinningPickup>> spinningPickups;
    };

    std::shared_ptr<const RoadTrackData> data;
    Ref<Transform> sectionsContainer;       ///< Child i is the section of order i.
    Ref<Transform> terrainChunksContainer;  ///< Ground pieces, shown with their sections.
    Ref<Transform> otherLinkablesContainer;
    std::vector<RoadSectionLink> sectionsAndTerrainsLinks;  ///< Entry i: the ground pieces of section i.
    std::vector<RoadSectionLink> sectionsAndOthersLinks;    ///< Entry i: the other scenery of section i.

    void Initialize();
    bool IsInitialized() const { return _initialized; }

    RoadSurfaceData::SurfaceType terrainSurfaceType() const { return _terrainSurfaceType; }
    void SetTerrainSurfaceType(RoadSurfaceData::SurfaceType type) { _terrainSurfaceType = type; }

    /// Units from the start line to the start of the first Finish section.
    float TrackDistance() const { return _trackDistance; }
    const std::vector<Ref<RoadSection>>& Sections() const { return _sections; }
    const std::vector<RoadSectionRenderers>& SectionsRenderers() const { return _sectionsRenderers; }

    /// The share of the race distance at a road location: negative on the run-up, 0 at the start line, 1 at the
    /// finish line. 0 for a section outside the track, a track without sections or a zero race distance.
    float GetTrackPercentage(int sectionOrder, int chunkOrder, float percentage) const;
    /// For any location record with `section`, `chunk` and `percentage`.
    template <class Location>
    float GetTrackPercentage(const Location& location) const {
        return GetTrackPercentage(location.section, location.chunk, location.percentage);
    }

    void ShowAllSections();
    /// Activates exactly the sections [start, start + length) and the scenery linked to them.
    void ShowSectionsInterval(int start, int length);
    /// Enables exactly the collected renderers of the sections [start, start + length], both ends included;
    /// renderers that were not collected at initialisation are never touched. The spinning pick-ups of a section
    /// switched on are woken. Nothing is touched when the interval is the one shown already.
    void ShowSectionsIntervalRenderers(int start, int length);

    // Building the track from its data (what a track editor would have saved).
    /// A new section for that entry, under the sections container, with its chunks placed; inactive.
    RoadSection& InstantiateSection(const RoadSectionTrackValue& value, int order, float distanceFromStartLine);
    /// Replaces the sections by the list that `data` selects: chained end to end, the run-up turned so that the
    /// first Start section begins at the origin facing +z, each section's distance from the start line set.
    void InstantiateSections(bool hideSections);
    /// Destroys every section at once.
    void ClearSections();

    void Awake() override;
    void OnDestroy() override;

private:
    void CollectSections();
    void MeasureTrackDistance();

    RoadSurfaceData::SurfaceType _terrainSurfaceType = RoadSurfaceData::SurfaceType::Grass;
    std::vector<Ref<RoadSection>> _sections;
    float _trackDistance = 0.0f;
    std::vector<RoadSectionRenderers> _sectionsRenderers;
    /// The sections whose renderers are on, first and last, both included (none when the last lies before the
    /// first): all of them once collected, then the last interval shown.
    int _renderersShownFrom = 0;
    int _renderersShownTo = -1;
    bool _initialized = false;
};

}  // namespace sv
