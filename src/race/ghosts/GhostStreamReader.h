#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "race/ghosts/RaceRecord.h"

namespace sv {

/// Reads the one RaceRecord of an MS-NRBF stream. The reader follows the published record grammar rather than any
/// one writer: objects may come in any order, referenced before or after they appear, and inline where the grammar
/// allows. It is strict about everything else: only the classes of a ghost, from the game's library, each with
/// exactly its members and their types; every reference resolved to an object of the class its member holds; no
/// record after the end. Every length is bounded by the bytes left, so hostile input costs no more memory than its
/// own size, and a ghost without ticks, with a null tick or location, or with a non-finite number is refused.
class GhostStreamReader {
public:
    /// The record, or nothing with `error` set to one line saying why.
    static std::optional<RaceRecord> Read(std::span<const std::uint8_t> stream, std::string& error);
};

}  // namespace sv
