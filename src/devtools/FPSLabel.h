#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

class Label;
class Cubemap;

/// Shows a smoothed frame rate, "FPS 58": the frame time is smoothed with a weight of 0.1 a frame, and the rate
/// is the time scale over it, so that it reads the real rate under slow motion too.
class FPSLabel : public Component {
public:
    static constexpr float kSmoothing = 0.1f;  ///< Weight of the newest frame.

    Ref<Label> label;

    /// The smoothed frame time, seconds.
    float deltaTime() const { return _deltaTime; }

    void Update() override;

private:
    float _deltaTime = 0.0f;
};

/// Measures whether the machine holds 50 frames a second: asks for 60, lets 30 frames settle, samples the smoothed
/// rate for two seconds of frame time and settles on Low below 50 and High otherwise. Runs once.
class CalcPerformance : public Component {
public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr int kSettleFrames = 30;
    static constexpr float kSampleSeconds = 2.0f;
    static constexpr float kHighFrameRate = 50.0f;
    static constexpr float kSmoothing = 0.1f;

    /// The reflection source the scene starts with; may be empty.
    std::shared_ptr<Cubemap> reflCubemap;

    bool isDone() const { return _isDone; }
    GameQualitySettings::QualityLevel result() const { return _result; }
    /// Sum of the sampled rates and their count.
    float fpsAccum() const { return _fpsAccum; }
    int numSamples() const { return _numSamples; }

    void Start() override;
    void Update() override;

private:
    float _deltaTime = 0.0f;
    float _elapsed = 0.0f;
    int _numUpdates = 0;
    int _numSamples = 0;
    float _fpsAccum = 0.0f;
    bool _isDone = false;
    GameQualitySettings::QualityLevel _result = GameQualitySettings::QualityLevel::Low;
};

}  // namespace sv
