/*
 * Checks track layouts and returns the broken rules as readable messages, so an empty list means
 * that no fault was found. Check makes two passes over a track's sections: the first looks at
 * start, finish and catalogue records, the second lays the chunks end to end on the ground plane
 * and measures distances between stretches. CheckAll joins the results for the tracks of a
 * TrackContent in their order.
 */
#include "track/tools/TrackValidator.h"

#include <cmath>

#include <fmt/format.h>

#include "track/tools/RoadGeometry.h"
#include "track/tools/TrackContent.h"

namespace sv {

namespace {

// Far below kMinimumClearance (6 against 44), so two crossing stretches cannot slip past each
// other between checked points.
constexpr float kSampleStep = 6.0f;  ///< Units between checked points of the centre line.

struct Sample {
    glm::vec2 point;  ///< Ground plane (x, z).
    int section;
};

// Section numbers in messages start at 1, so index 0 reads "section 1". A bad index or a section
// without data gets the name "?" instead of failing.
std::string Describe(const TrackDescription& track, int index) {
    const auto& sections = track.data->fixedSections;
    std::string name = index >= 0 && index < int(sections.size()) && sections[std::size_t(index)].data
                           ? sections[std::size_t(index)].data->name
                           : std::string("?");
    return fmt::format("section {} \"{}\"", index + 1, name);
}

}  // namespace

std::vector<std::string> TrackValidator::Check(const TrackContent& content, const TrackDescription& track) {
    std::vector<std::string> faults;
    if (!track.data) return faults;
    const std::string& trackName = track.data->name;
    const auto& sections = track.data->fixedSections;
    int start = -1;
    int finish = -1;
    for (int i = 0; i < int(sections.size()); ++i) {
        const RoadSectionData* data = sections[std::size_t(i)].data.get();
        if (!data) continue;
        if (data->IsStartSection()) {
            if (start >= 0) {
                faults.push_back(fmt::format("track \"{}\": {} is a second start", trackName, Describe(track, i)));
            } else {
                start = i;
            }
        }
        // Only the first finish is remembered, and it is the one compared with the start below. A
        // section that is both start and finish passes, since the comparison is strict.
        if (data->IsFinishSection() && finish < 0) finish = i;
        for (auto type : data->chunks) {
            if (!content.catalogue->GetChunkByType(type)) {
                faults.push_back(fmt::format("track \"{}\": {} uses a piece with no record in the catalogue", trackName,
                                             Describe(track, i)));
                // One message per section is enough, however many of its pieces lack a record.
                break;
            }
        }
    }
    if (start < 0) faults.push_back(fmt::format("track \"{}\" has no start section", trackName));
    if (finish < 0) faults.push_back(fmt::format("track \"{}\" has no finish section", trackName));
    if (start >= 0 && finish >= 0 && finish < start) {
        faults.push_back(fmt::format("track \"{}\": {} finishes before the start", trackName, Describe(track, finish)));
    }

    // Walk the centre line and test every point against the road more than one section back.
    std::vector<Sample> samples;
    glm::vec2 position(0.0f);
    float heading = 0.0f;  // degrees, > 0 to the right
    bool reported = false;
    for (int i = 0; i < int(sections.size()) && !reported; ++i) {
        const RoadSectionData* data = sections[std::size_t(i)].data.get();
        if (!data) continue;
        std::size_t firstOfSection = samples.size();
        for (auto type : data->chunks) {
            auto chunk = content.catalogue->GetChunkByType(type);
            // A piece without a record was reported above; here it adds no length or turn, so the
            // following pieces join straight onto the previous one.
            if (!chunk) continue;
            float h = glm::radians(heading);
            // At heading 0, right is +x and forward is +z; at 90 degrees forward becomes +x and
            // right becomes -z.
            glm::vec2 right(std::cos(h), -std::sin(h));
            glm::vec2 forward(std::sin(h), std::cos(h));
            std::vector<RoadFrame> frames = roadgeometry::SampleFrames(float(chunk->length), chunk->angle, kSampleStep);
            for (const RoadFrame& f : frames) {
                // The height of the frame is left out, so a road passing over another counts as
                // running into it.
                glm::vec2 p = position + right * f.point.x + forward * f.point.z;
                if (!reported) {
                    for (std::size_t s = 0; s < firstOfSection; ++s) {
                        // Samples are stored in section order, so the first one from the previous
                        // section ends the search: for section 5, only sections 0 to 3 are
                        // compared. Neighbours are exempt because they touch where they join.
                        if (samples[s].section >= i - 1) break;
                        if (glm::distance(samples[s].point, p) < kMinimumClearance) {
                            faults.push_back(fmt::format("track \"{}\": {} runs into {}", trackName, Describe(track, i),
                                                         Describe(track, samples[s].section)));
                            // Stops the walk after this section; otherwise each further point of
                            // the same overlap would add a message.
                            reported = true;
                            break;
                        }
                    }
                }
                samples.push_back({p, i});
            }
            if (!frames.empty()) {
                const RoadFrame& end = frames.back();
                position += right * end.point.x + forward * end.point.z;
            }
            // The heading turns only after the whole piece is placed, because its frames are
            // relative to the direction in which it starts.
            heading += float(chunk->angle);
        }
    }
    return faults;
}

std::vector<std::string> TrackValidator::CheckAll(const TrackContent& content) {
    std::vector<std::string> faults;
    for (const TrackDescription& track : content.tracks) {
        std::vector<std::string> f = Check(content, track);
        faults.insert(faults.end(), f.begin(), f.end());
    }
    return faults;
}

}  // namespace sv
