#include "devtools/FPSLabel.h"

#include <string>

#include "engine/math/Maths.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "ui/Label.h"

namespace sv {

void FPSLabel::Update() {
    _deltaTime += (Time::DeltaTime() - _deltaTime) * kSmoothing;
    // At time scale 0, or before any frame time has been seen, there is no rate: the text stays as it was.
    if (Time::TimeScale() <= 0.0f || _deltaTime <= 0.0f) return;
    if (Label* text = label.Get()) {
        text->SetText("FPS " + std::to_string(RoundToInt(Time::TimeScale() / _deltaTime)));
    }
}

void CalcPerformance::Start() {
    if (reflCubemap) {
        if (Scene* scene = SceneManager::Current().GetActiveScene())
            scene->renderSettings.customReflection = reflCubemap;
    }
    GameQualitySettings::Initialize();
}

void CalcPerformance::Update() {
    if (_isDone) return;
    Time::SetTargetFrameRate(kTargetFrameRate);
    if (++_numUpdates < kSettleFrames) return;
    const float frame = Time::DeltaTime();
    _elapsed += frame;
    _deltaTime += (frame - _deltaTime) * kSmoothing;
    // A sample with no frame time yet has no rate: it counts as 0 rather than dividing by zero.
    ++_numSamples;
    if (_deltaTime > 0.0f) _fpsAccum += Time::TimeScale() / _deltaTime;
    if (_elapsed > kSampleSeconds) {
        float average = _fpsAccum / static_cast<float>(_numSamples);
        _isDone = true;
        _result =
            average < kHighFrameRate ? GameQualitySettings::QualityLevel::Low : GameQualitySettings::QualityLevel::High;
        Log::Info("Performance -> FPS accum: {}, samples: {}, FPS avg: {}", _fpsAccum, _numSamples, average);
    }
}

}  // namespace sv
