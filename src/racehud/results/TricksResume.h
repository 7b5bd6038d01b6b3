#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// The tricks money screen after a cup's standings: one row per trick type, the total, its credit, and the offer
/// to triple it by watching a video.
class TricksResume : public Component {
public:
    void Show();
};

}  // namespace sv
