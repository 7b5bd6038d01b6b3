#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace sv {

class PlayerStats;

/// The save text of the progress record: compact JSON whose keys are the saved field names in declaration order.
/// Reading is forgiving: a key of the wrong type, a number out of range or a non-finite one leaves its field as
/// it was, and unknown keys are ignored.
class PlayerStatsJson {
public:
    static std::string Write(const PlayerStats& stats);
    static void Read(PlayerStats& stats, const nlohmann::json& root);
};

}  // namespace sv
