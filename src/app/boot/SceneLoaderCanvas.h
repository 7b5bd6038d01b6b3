#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class CanvasGroup;
class GameObject;
class Slider;
class Text;
class TouchSwallower;

/// The face of a scene change, in the scene "Loading": fades in over the old scenes, shows the progress of the load
/// steps with a bar and a percentage, and fades out and hands back to the loader when the new scenes are in place.
/// On its way it switches the sound to the loading mix and back, the time scale, the frame rate and the screen's
/// sleep.
class SceneLoaderCanvas : public Component {
public:
    /// True while a scene change is in its first pass; written by the loader.
    static bool doIntro;

    /// Fastest the bar moves, in bar lengths per second (a full bar takes at least 2 s).
    static constexpr float kBarSpeed = 0.5f;
    /// Share of the load progress the bar shows before the outro completes it.
    static constexpr float kBarShareOfProgress = 0.75f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kMixSeconds = 0.5f;

    Ref<TouchSwallower> touchSwallower;  ///< The canvas's own blocker.
    Ref<CanvasGroup> canvasGroup;        ///< Its object is the canvas's visible root.
    Ref<Slider> progressSlider;
    Ref<Text> progressLabel;
    float progressLabelFixedSpacePx = 20.0f;  ///< Advance of the label's monospaced digits, pixels.

    /// The percent text of a bar at `value` (0..1): digits monospaced so that it does not jitter, with a decimal
    /// comma; a full bar reads 99,9 %.
    static std::string ProgressLabelText(float value, float fixedSpacePx);

    void DoIntro();
    void DoOutro();
    void OnSceneLoaderLoadedAllScenes();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine IntroAfterFrame();
    Routine Intro();
    Routine Outro();
    void SetBar(float value);
    float Bar() const;

    bool _outroStarted = false;
};

/// Dots that appear one by one, then disappear one by one, one change every `delay` seconds.
class SceneLoaderDots : public Component {
public:
    float delay = 0.15f;  ///< Seconds of scaled time.

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Animate();
    int _index = 0;
    bool _filling = true;
    RoutineHandle _routine;
};

}  // namespace sv
