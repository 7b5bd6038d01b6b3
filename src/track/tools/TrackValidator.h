#pragma once

#include <string>
#include <vector>

namespace sv {

class TrackContent;
struct TrackDescription;

/// The rules every track layout keeps, checked when the tracks are baked and when a test loads them:
/// - one Start section, and a Finish section after it;
/// - the road never runs into itself: no stretch comes closer than two road widths plus verges to a stretch more
///   than one section earlier;
/// - every chunk a section uses has a record in the catalogue.
/// Each fault names the track and the section (its place in the list and its template) where the rule breaks.
class TrackValidator {
public:
    /// Units between the centre lines of two stretches of road that must not touch: both roads, verges and rails.
    static constexpr float kMinimumClearance = 44.0f;

    static std::vector<std::string> Check(const TrackContent& content, const TrackDescription& track);
    static std::vector<std::string> CheckAll(const TrackContent& content);
};

}  // namespace sv
