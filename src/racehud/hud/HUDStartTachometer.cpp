/*
 * Drives the start dial from the local car's engine while it is in neutral. Start fits the dial to
 * the engine: it picks the scale, then lays the coloured zones by the engine's start thresholds.
 * Update derives the shown rpm, which bounces at the red line instead of standing still, and from
 * it sets the number, the zone colour, the guide text, the needle and the bars. _maxRPMGraphic
 * links the two, since needle angles and rpmPercentage are both measured against it.
 */
#include "racehud/hud/HUDStartTachometer.h"

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/hud/HUDBar.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {

constexpr float kDial7000 = 7000.0f;
constexpr float kDial8000 = 8000.0f;
constexpr float kDial9000 = 9000.0f;

void RotateZ(Transform* t, float degrees) {
    if (t) t->SetLocalRotation(EulerToQuat({0.0f, 0.0f, degrees}));
}

}  // namespace

// The bounds are exclusive: 8000 rpm still gets the 8000 dial, 8001 gets 9000, and an engine
// beyond 9000 gets that largest dial as well.
float HUDStartTachometer::DialFor(float engineMaxRPM) {
    if (engineMaxRPM > kDial8000) return kDial9000;
    if (engineMaxRPM > kDial7000) return kDial8000;
    return kDial7000;
}

float HUDStartTachometer::NeedleAngle(float rpm) const {
    return Lerp(needleMinAngle, needleMaxAngle, rpm / _maxRPMGraphic);
}

void HUDStartTachometer::Start() {
    GameManager* game = GameManager::Current();
    _car = game ? game->GetLocalPlayerCar() : nullptr;
    Car* car = _car.Get();
    CarEngine* engine = car ? car->engine.Get() : nullptr;
    float maxRPM = engine ? engine->skillMaxRPM() : kDial7000;
    // This must precede the zones below, because NeedleAngle divides by _maxRPMGraphic.
    _maxRPMGraphic = DialFor(maxRPM);
    if (Image* numbers = imageNumbers.Get()) {
        numbers->SetSprite(_maxRPMGraphic == kDial9000   ? spriteNumbers9000
                           : _maxRPMGraphic == kDial8000 ? spriteNumbers8000
                                                         : spriteNumbers7000);
    }
    // The car keeps its engine for the whole race: the scales it does not show (1.3 MB each in the driver) go.
    spriteNumbers7000.reset();
    spriteNumbers8000.reset();
    spriteNumbers9000.reset();
    if (engine) {
        float low = NeedleAngle(engine->rpmNiceLowStart());
        float best = NeedleAngle(engine->rpmBestStart());
        float high = NeedleAngle(engine->rpmNiceHighStart());
        float skid = NeedleAngle(engine->rpmSkidStart());
        struct Zone {
            Image* image;
            float from;
            float to;
        };
        for (Zone z : {Zone{imageFastStartGoodLow.Get(), low, best}, Zone{imageFastStartPerfect.Get(), best, high},
                       Zone{imageFastStartGoodHigh.Get(), high, skid}}) {
            if (!z.image) continue;
            // The zone turns by the negated angle, as the needle does, so both run the same way.
            // Its fill is a share of the full circle: from 9 to 18 degrees the turn is -9 and the
            // fill 0.025.
            RotateZ(&z.image->transform(), -z.from);
            z.image->SetFillAmount((z.to - z.from) / 360.0f);
        }
    }
    if (Transform* glow = gasPedalGlow.Get()) glow->gameObject().SetActive(false);
}

void HUDStartTachometer::Update() {
    Car* car = _car.Get();
    CarEngine* engine = car ? car->engine.Get() : nullptr;
    // Once a gear is engaged the dial keeps its last state.
    if (!engine || !engine->neutral()) return;
    float rpm = engine->rpm();
    float maxRPM = engine->skillMaxRPM();
    if (rpm < maxRPM) {
        _isRedLineAnimation = false;
        _currentRPM = rpm;
    } else {
        // Trace for an engine held at a maximum of 8000: the first frame at the limit shows 8000,
        // the next starts the bounce and drops to 7600, then the shown value climbs at the
        // engine's neutral rate until it reaches 8000 and drops again. The real rpm falling under
        // the limit ends it.
        if (!_isRedLineAnimation && _currentRPM >= maxRPM) _isRedLineAnimation = true;
        if (!_isRedLineAnimation) {
            _currentRPM = rpm;
        } else if (_currentRPM >= maxRPM) {
            _currentRPM *= kRedLineDrop;
        } else {
            _currentRPM = MoveTowards(_currentRPM, rpm, engine->GetRPMIncreaseOnNeutral() * Time::DeltaTime());
        }
    }
    if (Label* t = text.Get()) t->SetText(std::to_string(static_cast<int>(_currentRPM)));
    rpmPercentage = _currentRPM / _maxRPMGraphic;

    glm::vec4 color{1.0f};
    glm::vec4 bright{1.0f};
    const char* key = "StartRPMLow";
    // Thresholds are tested from the highest down, so the first match names the zone.
    if (_currentRPM >= engine->rpmSkidStart()) {
        color = bright = {1.0f, 0.0f, 0.0f, 1.0f};
        key = "StartRPMHigh";
    } else if (_currentRPM >= engine->rpmNiceHighStart()) {
        color = bright = kOrange;
        key = "StartRPMNice";
    } else if (_currentRPM >= engine->rpmBestStart()) {
        color = bright = {0.0f, 1.0f, 0.0f, 1.0f};
        key = "StartRPMBest";
    } else if (_currentRPM >= engine->rpmNiceLowStart()) {
        color = bright = kOrange;
        key = "StartRPMNice";
    } else {
        bright = kIdleGrey;
        color = glm::vec4(1.0f);
    }
    if (Image* b = curvedBright.Get()) b->SetColor(bright);
    if (Label* g = guide.Get()) {
        g->SetColor(color);
        g->SetText(LocalizationUtil::Get(key));
    }
    UpdatePercentageGraphics();
    if (Transform* glow = gasPedalGlow.Get()) glow->gameObject().SetActive(engine->gas);
}

void HUDStartTachometer::UpdatePercentageGraphics() {
    RotateZ(needleRoot.Get(), -Lerp(needleMinAngle, needleMaxAngle, rpmPercentage));
    if (Image* c = curvedBar.Get())
        c->SetFillAmount(Lerp(curvedBarMinFillAmount, curvedBarMaxFillAmount, rpmPercentage));
    if (HUDBar* b = bar.Get()) b->SetPercentage(rpmPercentage);
}

}  // namespace sv
