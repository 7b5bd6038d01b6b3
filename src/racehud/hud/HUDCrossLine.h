#pragma once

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
