/*
 * Drives the loading canvas through routines and two events of the hub. Start either begins the
 * intro, which ends by raising onSceneLoaderCanvasFinishIntro, or, when doIntro is false, raises
 * that event at once. Meanwhile Update lets the bar follow the loader's progress up to three
 * quarters. onSceneLoaderLoadedAllScenes then starts the outro, which fills the rest, fades the
 * canvas and calls the loader's FinishOutro. The slider itself holds the bar's value, which Update
 * and the outro both read and write.
 */
#include "app/boot/SceneLoaderCanvas.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/audio/AudioManager.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/AdBannerManager.h"
#include "core/EventManager.h"
#include "engine/math/Maths.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "ui/TouchSwallower.h"

namespace sv {

bool SceneLoaderCanvas::doIntro = true;

namespace {

/// The fixed advance of the decimal comma, relative to that of the digits.
constexpr float kCommaSpaceShare = 0.66f;
// A third digit would widen the label, so the whole part stops here.
constexpr int kPercentMax = 99;
constexpr int kTenthMax = 9;

}  // namespace

// A value of 0.0725 is 7.25 percent: the whole part is 7, padded with a space to two places, and
// the tenth is 2. At 1.0 the whole part is cut to 99, the remainder of 1 gives a tenth of 10, and
// that is cut to 9.
std::string SceneLoaderCanvas::ProgressLabelText(float value, float fixedSpacePx) {
    float percent = value * 100.0f;
    int whole = std::clamp(static_cast<int>(std::floor(percent)), 0, kPercentMax);
    int tenth = std::clamp(static_cast<int>(std::floor((percent - static_cast<float>(whole)) * 10.0f)), 0, kTenthMax);
    std::string wholeText = whole < 10 ? fmt::format(" {}", whole) : fmt::format("{}", whole);
    return fmt::format("(<mspace={0:g}px>{1}</mspace><mspace={2:g}px>,</mspace><mspace={0:g}px>{3}%</mspace>)",
                       fixedSpacePx, wholeText, kCommaSpaceShare * fixedSpacePx, tenth);
}

void SceneLoaderCanvas::Awake() {
    if (doIntro) {
        // In the first pass the old scenes stay in view until the intro, so the root is switched
        // off here and Intro switches it on again. In the second pass it is left as the scene has
        // it.
        if (CanvasGroup* group = canvasGroup.Get()) {
            group->alpha = 0.0f;
            group->gameObject().SetActive(false);
        }
    }
    SetBar(0.0f);
}

void SceneLoaderCanvas::OnEnable() {
    EventManager::Subscribe(&EventManager::onSceneLoaderLoadedAllScenes, this,
                            &SceneLoaderCanvas::OnSceneLoaderLoadedAllScenes);
}

void SceneLoaderCanvas::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onSceneLoaderLoadedAllScenes, this,
                              &SceneLoaderCanvas::OnSceneLoaderLoadedAllScenes);
}

void SceneLoaderCanvas::Start() {
    if (AdBannerManager* banner = AdBannerManager::instance.Get()) banner->HideBanner();
    if (TouchSwallower* blocker = touchSwallower.Get()) blocker->DisableTouches();
    if (doIntro) {
        StartRoutine(IntroAfterFrame());
    } else {
        EventManager::Raise(&EventManager::onSceneLoaderCanvasFinishIntro);
    }
}

float SceneLoaderCanvas::Bar() const {
    Slider* slider = progressSlider.Get();
    return slider ? slider->Value() : 0.0f;
}

void SceneLoaderCanvas::SetBar(float value) {
    if (Slider* slider = progressSlider.Get()) slider->SetValue(value, false);
    if (Text* label = progressLabel.Get()) label->SetText(ProgressLabelText(value, progressLabelFixedSpacePx));
}

void SceneLoaderCanvas::Update() {
    SceneLoader* loader = SceneLoader::instance.Get();
    float loaded = loader ? loader->progress : 0.0f;
    float value = Bar();
    // The maximum keeps the bar from moving back when the progress drops, and leaves it alone once
    // the outro has pushed it past the share. A progress of 0.4 gives a target of 0.3.
    float target = std::max(value, kBarShareOfProgress * loaded);
    SetBar(MoveTowards(value, target, kBarSpeed * Time::UnscaledDeltaTime()));
}

Routine SceneLoaderCanvas::IntroAfterFrame() {
    co_await NextFrame{};
    DoIntro();
}

void SceneLoaderCanvas::DoIntro() {
    StartRoutine(Intro());
}

Routine SceneLoaderCanvas::Intro() {
    co_await NextFrame{};
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->TransitionToSnapshot(audio->loadingMixer, kMixSeconds);
    CanvasGroup* group = canvasGroup.Get();
    if (group) {
        group->gameObject().SetActive(true);
        group->alpha = 0.0f;
        Ref<CanvasGroup> groupRef(group);
        // Runs in real time because the time scale is reset only after the fade; a scale of 0 left
        // by the old scenes would stall it.
        Tween fade = Tween::To<float>(
                         *group, [groupRef] { return groupRef->alpha; }, [groupRef](float a) { groupRef->alpha = a; },
                         1.0f, kFadeSeconds)
                         .SetRealTime();
        co_await fade;
    }
    // These changes wait until the canvas covers the old scenes. The event comes last, so its
    // listeners find them already made.
    Time::SetTimeScale(1.0f);
    Time::SetTargetFrameRate(SceneLoader::kFrameRateDefault);
    Screen::SetKeepAwake(true);
    EventManager::Raise(&EventManager::onSceneLoaderCanvasFinishIntro);
}

void SceneLoaderCanvas::OnSceneLoaderLoadedAllScenes() {
    DoOutro();
}

void SceneLoaderCanvas::DoOutro() {
    if (_outroStarted) return;
    _outroStarted = true;
    StartRoutine(Outro());
}

Routine SceneLoaderCanvas::Outro() {
    // Update brings the bar to 0.75 at most, so the last quarter takes at least 0.25 / 0.5 = 0.5 s
    // at a time scale of 1.
    while (Bar() < 1.0f) {
        SetBar(MoveTowards(Bar(), 1.0f, kBarSpeed * Time::DeltaTime()));
        co_await NextFrame{};
    }
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->TransitionToSnapshot(audio->defaultMixer, kMixSeconds);
    co_await NextFrame{};
    if (CanvasGroup* group = canvasGroup.Get()) {
        Ref<CanvasGroup> groupRef(group);
        Tween::To<float>(
            *group, [groupRef] { return groupRef->alpha; }, [groupRef](float a) { groupRef->alpha = a; }, 0.0f,
            kFadeSeconds);
    }
    // Touches come back as the fade starts, not when it ends. The tween is not awaited, so the
    // wait below has to match its length.
    if (TouchSwallower* blocker = touchSwallower.Get()) blocker->EnableTouches();
    co_await WaitRealSeconds{kFadeSeconds};
    // Unloading "Loading" ends this canvas and its routines: the loader carries out the rest.
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->FinishOutro();
}

void SceneLoaderDots::OnEnable() {
    for (Transform* child : transform().Children()) child->gameObject().SetActive(false);
    _routine = StartRoutine(Animate());
}

void SceneLoaderDots::OnDisable() {
    if (_routine) StopRoutine(_routine);
    _routine = {};
}

// With 3 children and a delay of 0.15 s, three steps switch them on in order and three switch them
// off, a cycle of 0.9 s. The children are read anew at each step, so their number may change while
// the routine runs.
Routine SceneLoaderDots::Animate() {
    while (true) {
        co_await WaitSeconds{delay};
        std::vector<Transform*> children = transform().Children();
        if (children.empty()) continue;
        if (_index >= static_cast<int>(children.size())) _index = 0;
        children[static_cast<std::size_t>(_index)]->gameObject().SetActive(_filling);
        ++_index;
        if (_index >= static_cast<int>(children.size())) {
            _index = 0;
            _filling = !_filling;
        }
    }
}

}  // namespace sv
