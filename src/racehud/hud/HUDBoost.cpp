/*
 * Shows the local car's nitro tank in three independent widgets: a bar with effects, a button and
 * an overlay. Each looks the car up once in Start and then reads its engine every frame, so a car
 * that appears later is not picked up. Sounds, flashes and blinking are set off by changes, found
 * by comparing the new level or state with the one kept from the previous frame; that is why the
 * old value is read before it is overwritten.
 */
#include "racehud/hud/HUDBoost.h"

#include <cmath>
#include <string>

#include "app/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Maths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIParticles.h"
#include "engine/ui/Widgets.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/hud/HUDBar.h"
#include "ui/Label.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {

namespace {

Car* LocalCar() {
    GameManager* game = GameManager::Current();
    return game ? game->GetLocalPlayerCar() : nullptr;
}

bool CanFire(const Car& car) {
    const CarEngine* e = car.engine.Get();
    return e && e->CanEnableBoost(CarEngine::BoostType::Input);
}

bool FiringInput(const Car& car) {
    const CarEngine* e = car.engine.Get();
    return e && e->GetEnabledBoost() == CarEngine::BoostType::Input;
}

// Acts only on a change, so it can be called every frame without restarting particles that already
// play.
void SetEmitting(UIParticles* particles, bool on) {
    if (!particles || particles->IsPlaying() == on) return;
    if (on) {
        particles->Play();
    } else {
        particles->Stop();
    }
}

// The tween starts from the alpha the image has, so callers set that first.
Tween AlphaTween(Image& image, float to, float seconds) {
    Ref<Image> ref = image;
    return Tween::To<float>(
        image, [ref] { return ref->color.w; }, [ref](float a) { ref->SetAlpha(a); }, to, seconds);
}

}  // namespace

// With 1.5 s left of 3 s this is 0.5. A car without an engine counts as empty, and the capacity
// test keeps the division from a zero divisor.
float BoostFraction(const Car& car) {
    const CarEngine* e = car.engine.Get();
    if (!e || e->skillBoostCapacityInSeconds() <= 0.0f) return 0.0f;
    return Clamp01(e->boostRemainingInSeconds() / e->skillBoostCapacityInSeconds());
}

void PlayBoostFull(Component& widget, const std::shared_ptr<AudioClip>& clip) {
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(clip, audio->guiSource.Get(), AudioManager::AudioGroup::None);
    }
    Transform& t = widget.transform();
    // An earlier pulse still running would go on writing the scale against the new one.
    Tween::KillAll(t);
    t.SetLocalScale(glm::vec3(HUDBoostButton::kFullPulseScale));
    Tween::Scale(t, 1.0f, HUDBoostButton::kFullPulseSeconds);
}

// The tank bar.

void HUDBoost::Start() {
    // The capacity is read only here, so a later change to it does not rescale the bar. Without a
    // car or engine it is 0, which Update shows as an empty tank.
    _car = LocalCar();
    _minValue = 0.0f;
    // A full tank: the car's boost duration, seconds.
    _maxValue = _car && _car->engine ? _car->engine->skillBoostCapacityInSeconds() : 0.0f;
    SetEmitting(particlesEmpty.Get(), false);
    SetEmitting(particlesFill.Get(), false);
    for (Image* i : {barFlash.Get(), flash.Get(), blink.Get()}) {
        if (i) i->SetEnabled(false);
    }
    percentage = _target = 0.0f;
}

void HUDBoost::Update() {
    Car* car = _car.Get();
    CarEngine* engine = car ? car->engine.Get() : nullptr;
    float span = _maxValue - _minValue;
    percentage = _target = engine && span > 0.0f ? (engine->boostRemainingInSeconds() - _minValue) / span : 0.0f;
    UpdateBar();
}

void HUDBoost::UpdateBar() {
    HUDBar* b = bar.Get();
    if (!b) return;
    // Must come before SetPercentage: until then the bar still holds the previous frame's level,
    // and the difference tells filling from emptying.
    float diff = percentage - b->percentage();
    bool filling = diff > 0.0f && !Approximately(diff, 0.0f);
    bool emptying = diff < 0.0f && !Approximately(diff, 0.0f);
    b->SetPercentage(percentage);
    float p = b->percentage();
    // The slant runs from the left value through 0 at half full to the right value: at 0.25 it is
    // half the left one, at 0.75 half the right one. It is set before the end position is asked
    // for, because that position depends on it.
    b->topRightOffset =
        p < 0.5f ? Lerp(topRightOffsetLeft, 0.0f, 2.0f * p) : Lerp(0.0f, topRightOffsetRight, 2.0f * (p - 0.5f));
    glm::vec3 end = b->GetBarPositionForCurrentPercentage();
    for (UIParticles* ps : {particlesEmpty.Get(), particlesFill.Get()}) {
        if (ps) ps->transform().SetPosition(end);
    }
    Car* car = _car.Get();
    // A boost that is being fired keeps the bar bright even if another could not be started now.
    bool dimmed = !car || (!FiringInput(*car) && !CanFire(*car));
    SetEmitting(particlesEmpty.Get(), emptying);
    SetEmitting(particlesFill.Get(), filling && !dimmed);
    float dt = Time::DeltaTime();
    bool moving = (filling || emptying) && !dimmed;
    // Dividing the maximum by the time gives a rate per second: 0.1 over 0.3 s moves 0.033 in 0.1
    // s. Both thresholds use the same time, so they arrive together.
    currentWhiteThreshold = MoveTowards(currentWhiteThreshold, moving ? maxWhiteThreshold : 0.0f,
                                        maxWhiteThreshold / timeToFullWhiteEnd * dt);
    currentPureWhiteThreshold = MoveTowards(currentPureWhiteThreshold, moving ? maxPureWhiteThreshold : 0.0f,
                                            maxPureWhiteThreshold / timeToFullWhiteEnd * dt);
    b->enableWhiteEnd = currentWhiteThreshold > 0.01f;
    b->whiteThreshold = currentWhiteThreshold;
    b->pureWhiteThreshold = currentPureWhiteThreshold;
    // The bar's adder switch doubles as the memory of whether it was dimmed last frame, so it is
    // read before it is replaced.
    bool wasDimmed = b->enableColorAdder;
    b->enableColorAdder = dimmed;
    bool full = Approximately(percentage, 1.0f);
    if (wasDimmed && !dimmed) Flash();
    // `filling` holds only in a frame where the level rose, so a tank that stays full does not
    // flash again.
    if (filling && full) Flash();
    Blink(full);
}

void HUDBoost::Flash() {
    ++_flashCount;
    HUDBar* b = bar.Get();
    if (Image* i = barFlash.Get()) {
        i->SetEnabled(true);
        i->SetAlpha(1.0f);
        // The callback holds a Ref rather than `this` and does nothing if the widget is gone by
        // the time the fade ends.
        Ref<HUDBoost> self = *this;
        AlphaTween(*i, 0.0f, kFlashSeconds).OnComplete([self] {
            if (HUDBoost* h = self.Get()) h->BarFlashEnded();
        });
    }
    if (Image* i = flash.Get()) {
        i->SetEnabled(true);
        i->SetAlpha(1.0f);
        i->transform().SetLocalScale(glm::vec3(1.0f));
        // Placed once, at the end of the bar as it is now; the flash does not follow later
        // movement.
        if (b) i->transform().SetPosition(b->GetBarPositionForCurrentPercentage());
        Ref<HUDBoost> self = *this;
        AlphaTween(*i, 0.0f, kFlashSeconds).OnComplete([self] {
            if (HUDBoost* h = self.Get()) h->FlashEnded();
        });
    }
}

void HUDBoost::BarFlashEnded() {
    if (Image* i = barFlash.Get()) i->SetEnabled(false);
}

void HUDBoost::FlashEnded() {
    if (Image* i = flash.Get()) i->SetEnabled(false);
}

// UpdateBar calls this every frame, and only a change gets past the first test. `_blinking`
// follows the request even when there is no image.
void HUDBoost::Blink(bool enable) {
    if (enable == _blinking) return;
    _blinking = enable;
    Image* i = blink.Get();
    if (!i) return;
    if (enable) {
        i->SetEnabled(true);
        i->SetAlpha(0.0f);
        // Endless, up and back down: 0.4 s each way, so 0.8 s for a whole blink. It never
        // completes by itself, which is why switching off has to pause it.
        _blinkTween = AlphaTween(*i, 1.0f, kBlinkSeconds).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    } else {
        i->SetEnabled(false);
        _blinkTween.Pause();
    }
}

// The button.

void HUDBoostButton::Start() {
    // Taken before the pulse animation can tint the fill, as UpdateButton restores this colour
    // later.
    if (Image* f = fillImage.Get()) _fillImageColor = f->color;
    _car = LocalCar();
    UpdateButton();
}

void HUDBoostButton::OnEnable() {
    // Before Start has run there is no car to show. On a later enable this refreshes the button at
    // once.
    if (_car) UpdateButton();
}

void HUDBoostButton::Update() {
    UpdateButton();
}

void HUDBoostButton::UpdateButton() {
    Car* car = _car.Get();
    if (!car) return;
    float fraction = BoostFraction(*car);
    // Rounded down, so 99.9 % still reads 99 and 100 stands for a full tank alone.
    int level = static_cast<int>(std::floor(fraction * 100.0f));
    // Plays once per arrival at 100. The previous level starts at 0, so a tank already full at the
    // first refresh plays it too.
    if (level == 100 && _previousNitroPerc < 100) PlayBoostFull(*this, audioClipBoostFull);
    bool available = CanFire(*car);
    Image* fill = fillImage.Get();
    if (fill) fill->SetFillAmount(fraction);
    if (Button* b = button.Get()) b->SetInteractable(available);
    if (CanvasGroup* g = canvasGroup.Get()) g->alpha = available ? 1.0f : kUnavailableAlpha;
    if (Graphic* g = emptyImage.Get()) g->gameObject().SetActive(!available);
    if (Graphic* g = fullImage.Get()) g->gameObject().SetActive(available);
    if (Label* l = labelPercentage.Get()) l->SetTextIfChanged(std::to_string(level));
    if (CanvasAnimation* pulse = canvasAnimation.Get()) pulse->SetEnabled(available);
    // The pulse leaves the fill in whatever colour it had reached.
    if (fill && !available) fill->SetColor(_fillImageColor);
    _previousNitroPerc = level;
}

// The overlay.

void HUDBoostOverlay::Start() {
    _car = LocalCar();
    if (Label* l = readyLabel.Get()) l->gameObject().SetActive(false);
    if (CanvasGroup* g = rootCanvasGroup.Get()) g->alpha = 0.0f;
}

void HUDBoostOverlay::LateUpdate() {
    Car* car = _car.Get();
    if (!car) return;
    float fraction = BoostFraction(*car);
    int level = static_cast<int>(std::floor(fraction * 100.0f));
    // In the frame the tank becomes full, the bar, fade and glow are left alone; they catch up in
    // the next one, when the previous level is 100 as well.
    if (level == 100 && _previousNitroPerc < 100) {
        PlayBoostFull(*this, audioClipBoostFull);
        if (Label* l = readyLabel.Get()) l->gameObject().SetActive(true);
    } else {
        bool canFire = CanFire(*car);
        // Being able to fire wins over firing. At 2 per second, rising from 0.25 to 1 takes 0.375
        // s.
        float target = canFire ? kReadyAlpha : FiringInput(*car) ? kBoostingAlpha : kIdleAlpha;
        if (CanvasGroup* g = rootCanvasGroup.Get())
            g->alpha = MoveTowards(g->alpha, target, kFadeRate * Time::DeltaTime());
        if (HUDBar* b = bar.Get()) b->SetPercentage(fraction);
        if (Image* i = glowImage.Get()) i->gameObject().SetActive(canFire);
    }
    _previousNitroPerc = level;
}

}  // namespace sv
