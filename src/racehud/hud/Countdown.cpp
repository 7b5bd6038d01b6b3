/*
 * Runs the race start as coroutines set off by the countdown event. One main sequence paces the
 * steps with waits, while routines it starts without awaiting draw the clock, pop the last word
 * and start the race. They share one label, so a pop must be done with its colour before the
 * closing fade begins. Widget references are fetched again after waits, since a widget may be gone
 * by then.
 */
#include "racehud/hud/Countdown.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/FPSDisplay.h"
#include "app/audio/AudioManager.h"
#include "core/EventManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Maths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "ui/Label.h"

namespace sv {

namespace {

constexpr float kClockFade = 0.9f;  ///< Share of the clock's alpha lost as it fills.

void SwitchOn(const Ref<GameObject>& effect) {
    if (GameObject* go = effect.Get()) go->SetActive(true);
}

}  // namespace

void Countdown::OnEnable() {
    if (Label* l = label.Get()) l->gameObject().SetActive(false);
    EventManager::Subscribe(&EventManager::onGameRaceCountdownStarted, this, &Countdown::StartCountdown);
}

void Countdown::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onGameRaceCountdownStarted, this, &Countdown::StartCountdown);
}

void Countdown::StartCountdown() {
    FPSDisplay* fps = FPSDisplay::instance.Get();
    AnalyticsManager::instance().SendEvent(
        AnalyticsManager::Event::ftue_tutorial_race_countdown,
        AnalyticsParameters::Create().Append("fps", fps ? fps->fpsAvgResult() : 0.0f));
    StartRoutine(Sequence());
}

Routine Countdown::Sequence() {
    co_await WaitSeconds{kLeadSeconds};
    if (Label* l = label.Get()) {
        l->gameObject().SetActive(true);
        l->SetText("");
        l->SetColor(glm::vec4(1.0f));
    }
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(audioClipCountdownFull, audio->guiSource.Get(), AudioManager::AudioGroup::None);
    }
    co_await WaitSeconds{kStepSeconds};
    SwitchOn(effectsGR);
    co_await Pop("get ready!", 1.4f, 1.0f, true);
    co_await WaitSeconds{kStepSeconds};
    // Not awaited: its three seconds run beside the three one-second pops below.
    StartRoutine(RadialClock());
    const Ref<GameObject>* effects[] = {&effects01, &effects02, &effects03};
    const char* numbers[] = {"3", "2", "1"};
    for (int i = 0; i < 3; ++i) {
        EventManager::Raise(&EventManager::onGameRaceCountdownChanged);
        SwitchOn(*effects[i]);
        co_await Pop(numbers[i], 2.5f, 1.5f, true);
    }
    EventManager::Raise(&EventManager::onGameRaceCountdownChanged);
    StartRoutine(StartRaceLater());
    SwitchOn(effectsGO);
    // Not awaited, so the 1.1 s of waits below run alongside it; its colour writes end after about
    // 0.5 s, well before the fade.
    StartRoutine(Pop("GO", 2.5f, 1.5f, true));
    co_await WaitSeconds{kRaceStartDelay};
    co_await WaitSeconds{kStepSeconds};
    while (true) {
        Label* l = label.Get();
        if (!l || l->GetColor().w <= 0.0f) break;
        glm::vec4 c = l->GetColor();
        c.w = MoveTowards(c.w, 0.0f, Time::DeltaTime() / kFadeSeconds);
        l->SetColor(c);
        co_await NextFrame{};
    }
    gameObject().SetActive(false);
}

Routine Countdown::StartRaceLater() {
    co_await WaitSeconds{kRaceStartDelay};
    if (GameManager* game = GameManager::Current()) game->StartRace();
}

Routine Countdown::Pop(const char* text, float from, float to, bool holdRest) {
    Label* l = label.Get();
    if (!l) co_return;
    l->SetText(text);
    l->SetColor(animationLabelColorFrom);
    l->transform().SetLocalScale(glm::vec3(from));
    float elapsed = 0.0f;
    float k = 0.0f;
    while (k < 1.0f) {
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
        // The pop takes half a second and eases out: at 0.25 s, x is 0.5 and k 0.75, so a scale
        // going from 2.5 to 1.5 stands at 1.75.
        float x = Clamp01(elapsed * 2.0f);
        k = x * (2.0f - x);
        if (Label* now = label.Get()) {
            now->transform().SetLocalScale(glm::vec3(from + (to - from) * k));
            now->SetColor(Lerp(animationLabelColorFrom, animationLabelColorTo, k));
        }
    }
    // Subtracting the time already spent keeps a step at one second whatever the frame rate.
    if (holdRest) co_await WaitSeconds{kStepSeconds - elapsed};
}

Routine Countdown::RadialClock() {
    Image* clock = radialCounter.Get();
    if (!clock) co_return;
    clock->gameObject().SetActive(true);
    glm::vec4 color = clock->color;
    float elapsed = 0.0f;
    while (elapsed < 3.0f) {
        if (Image* c = radialCounter.Get()) {
            // The fraction restarts each second: at 1.25 s the fill is 0.25 and the alpha 0.775.
            float fill = elapsed - std::floor(elapsed);
            c->SetFillAmount(fill);
            c->SetColor({color.x, color.y, color.z, 1.0f - fill * kClockFade});
        }
        elapsed += Time::DeltaTime();
        co_await NextFrame{};
    }
    if (Image* c = radialCounter.Get()) c->gameObject().SetActive(false);
}

}  // namespace sv
