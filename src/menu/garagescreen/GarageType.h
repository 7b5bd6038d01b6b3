#pragma once

namespace sv {

/// The garage screen's mode: what its footer shows and which panel is open. Saved nowhere.
enum class GarageType : int { CoreParts = 0, Tuning = 1, Customize = 2 };

}  // namespace sv
