#pragma once

#include "engine/scene/Component.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"

namespace sv {

class JumpMeter;
class RoadSkidmarks;
class RoadTrack;
class SkidMeter;

/// The road of the race scene: the track attaches itself here when the race starts. Every frame it switches off
/// the drawing of sections far from the local player's car and decides which warning sign the HUD shows.
class Road : public Component {
public:
    int showSignalsAtDistance = 100;  ///< Units of road ahead within which a section's sign is shown.
    Ref<JumpMeter> jumpMeter;
    Ref<SkidMeter> skidMeter;
    Ref<Transform> skidmarksRoot;
    Ref<RoadSkidmarks> skidmarksPrefab;

    /// Sections behind the local car's section whose renderers stay on.
    static constexpr int SECTIONS_SAFE_MARGIN_BACK = 2;

    RoadTrack* track() const { return _track.Get(); }
    /// Makes the track's object a child of the road's at the local origin.
    void SetTrack(RoadTrack& track);
    /// A new skidmark strip under the skidmark root at the world origin.
    RoadSkidmarks* CreateSkidmarks();
    /// One inactive strip holding one mark for each tyre-mark material of the race's surfaces: never shown, but
    /// reached by the drawing warm-up, so that the wheels' first marks on a surface generate no code mid-race.
    void PrepareSkidmarksForWarmUp();

    /// Draws the sections from two behind the car's chunk's section to where 1.5 times `farClip` of road lies
    /// ahead; all other sections' renderers are off.
    void UpdateCullingWindow(const RoadChunk& carChunk, float farClip);

    /// The warning sign: keeps the shown one until the car enters its section, then shows the first following
    /// section's sign within `showSignalsAtDistance`. `Sign` offers lastSectionShown(), HideSignal() and
    /// ShowSignal(RoadSection&).
    template <class Sign>
    void CheckRoadSignals(const RoadChunk& carChunk, glm::vec3 carPosition, Sign& sign);

    void Start() override;
    void Update() override;

private:
    Ref<RoadTrack> _track;
    bool _started = false;
    // The window last worked out, from the section it starts at and the far clip: the sections and their links
    // stand as the track was built, so it holds while the car stays in that section, most frames, and the walk
    // along the sections ahead (each out of the caches that drawing emptied) is left out.
    ObjectId _windowSection;
    float _windowFarClip = 0.0f;
    int _windowStart = 0;
    int _windowEnd = 0;
};

template <class Sign>
void Road::CheckRoadSignals(const RoadChunk& carChunk, glm::vec3 carPosition, Sign& sign) {
    RoadSection* section = carChunk.section.Get();
    if (!section || section->order < sign.lastSectionShown()) return;
    sign.HideSignal();
    RoadChunk* last = section->GetLastChunk();
    float m = last ? glm::length(carPosition - last->GetEndWorldPosition()) : 0.0f;
    for (RoadSection* next = section->nextSection.Get(); next && m <= static_cast<float>(showSignalsAtDistance);
         next = next->nextSection.Get()) {
        const RoadSectionData* data = next->value.data.get();
        if (data && data->showSignal && sign.lastSectionShown() < next->order) {
            sign.ShowSignal(*next);
            return;
        }
        m += next->length();
    }
}

}  // namespace sv
