/*
 * Scans a group's elements in order; the result points into that vector, so resizing it can leave
 * the pointer dangling.
 */
#include "track/authoring/TerrainBuilderData.h"

namespace sv {

const RandomTrackElement* RandomTrackGroup::GetElementByName(std::string_view elementName) const {
    for (const RandomTrackElement& e : elements) {
        if (e.name == elementName) return &e;
    }
    return nullptr;
}

}  // namespace sv
