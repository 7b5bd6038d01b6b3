#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class Image;
class RectTransform;

/// The sweep of light over a prize that waits to be claimed: the glow appears at its start mark, slides to its end
/// mark while it fades out, hides, rests, and sweeps again, on real time, until it is stopped.
class ClaimGlow {
public:
    struct Timing {
        float sweepSeconds = 2.5f;  ///< From the start mark to the end mark.
        float fadeAt = 2.0f;        ///< Seconds into the sweep at which the fade begins.
        float fadeSeconds = 0.5f;
        float pauseSeconds = 0.5f;  ///< Hidden between two sweeps.
        float startAlpha = 0.5f;    ///< The glow's opacity as each sweep begins.
    };

    /// Starts sweeping `glow` (owned by `owner`) from `from` to `to`; nothing when it already runs or a part is
    /// missing.
    void Start(Component& owner, const Ref<Image>& glow, const Ref<RectTransform>& from, const Ref<RectTransform>& to,
               const Timing& timing);
    /// Ends the sweep and hides the glow; nothing when it does not run.
    void Stop(const Ref<Image>& glow);
    /// Ends the sweep and leaves the glow as it is (the owner is going away).
    void Kill();
    bool IsRunning() const { return _sequence.IsActive(); }

private:
    Tween _sequence;
};

}  // namespace sv
