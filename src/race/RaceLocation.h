#pragma once

#include "race/RaceMath.h"

namespace sv {

/// A place on the track in road coordinates: section order, chunk order within it, fraction along the chunk.
/// Ghost records store these three members under these names, in this order.
struct RaceLocation {
    int section = 0;
    int chunk = 0;
    float percentage = 0.0f;

    RaceLocation() = default;
    RaceLocation(int section_, int chunk_, float percentage_)
        : section(section_), chunk(chunk_), percentage(percentage_) {}

    void CopyValues(const RaceLocation& other) { *this = other; }
    bool IsSameLocation(const RaceLocation& other) const {
        return section == other.section && chunk == other.chunk && race::Approximately(percentage, other.percentage);
    }
    /// Further along the road than `other`.
    bool IsAhead(const RaceLocation& other) const {
        if (section != other.section) return section > other.section;
        if (chunk != other.chunk) return chunk > other.chunk;
        return percentage > other.percentage;
    }
    static bool IsAhead(const RaceLocation& a, const RaceLocation& b) { return a.IsAhead(b); }
};

}  // namespace sv
