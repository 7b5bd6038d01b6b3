#pragma once

#include <cstdint>
#include <vector>

namespace sv {

class RaceRecord;

/// Writes a record as one MS-NRBF stream the way the class library's object serialiser lays out this graph:
/// metadata with the first object of each class, later objects pointing back to it, referenced objects after their
/// referrer in first-referenced order, lists as their item arrays of the list's grown capacity.
class GhostStreamWriter {
public:
    static std::vector<std::uint8_t> Write(const RaceRecord& record);

    /// The capacity of a list grown from empty by single additions: 0, then 4, doubling.
    static std::int32_t GrownListCapacity(std::int32_t size);
};

}  // namespace sv
