#pragma once

#include <optional>

#include "core/TimeUtil.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Label;
class PlayerInfoRacePosition;

/// The finish-line banner: the local car's position, or in a tutorial race not won a "finish" line instead.
class HUDCrossLine : public Component {
public:
    Ref<PlayerInfoRacePosition> racePosition;
    Ref<Label> finishLabel;

    void Awake() override;
};

/// The race clock: minutes, seconds and tenths of the race so far.
class HUDCronometer : public Component {
public:
    Ref<Label> label;

    void Update() override;

private:
    // The clock shows tenths, which change every sixth frame or so: in between, the same text is not made again.
    std::optional<TimeUtil::ClockReading> _shown;
    ObjectId _shownOn;  ///< The label `_shown` was written to.
};

}  // namespace sv

namespace sv {

class CanvasAnimation;

/// A vignette over the screen's edges that fades in and out.
class HUDVignetteMask : public Component {
public:
    Ref<CanvasAnimation> canvasAnimationIn;
    Ref<CanvasAnimation> canvasAnimationOut;

    /// With a duration above 0 the fade runs over it; without, the mask simply shows or hides.
    void EnableVignete(bool enable, float transitionDuration);
};

}  // namespace sv
