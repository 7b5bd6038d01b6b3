#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// The average frame rate over intervals of unscaled time, which the tutorial's analytics events carry.
class FPSDisplay : public Component {
public:
    static Ref<FPSDisplay> instance;

    float fpsAvgInterval = 2.0f;  ///< Seconds of unscaled time.

    /// Frames per second over the last whole interval; 0 until the first has passed.
    float fpsAvgResult() const { return _fpsAvgResult; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _fpsAvgResult = 0.0f;
    double _fpsAvgStartTime = 0.0;
    int _fpsAvgUpdateCount = 0;
};

}  // namespace sv
