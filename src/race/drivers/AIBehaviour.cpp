/*
 * Decides how a computer-driven car steers, revs at the start, fires nitro and matches the
 * player's pace. The steering code clears its left and right flags each physics step, then sets
 * them from the car's fraction across the road and the bends ahead. The nitro code runs in the
 * same rhythm but is told which kind of steering is in charge. The adaptive code runs per frame
 * instead: it writes to the car's engine and passes a strength to the control handler. That
 * strength shapes look-ahead, lanes, drift limits and waiting times.
 */
#include "race/drivers/AIBehaviour.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Quaternions.h"
#include "engine/scene/Engine.h"
#include "race/GameManager.h"
#include "race/RaceMath.h"
#include "race/car/Car.h"
#include "race/car/CarState.h"
#include "race/drivers/ControlHandlerAI.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDTouchSwallow.h"
#include "track/RoadChunk.h"
#include "track/RoadSection.h"
#include "track/RoadSurfaceData.h"
#include "track/RoadTrack.h"

namespace sv {

using race::Clamp01;
using race::InverseLerp;
using race::Lerp;

namespace {
constexpr float kLaneToleranceMin = 0.1f;
constexpr float kLaneToleranceMax = 0.35f;

/// The car's drift angle: the yaw transform's local yaw folded into (-180, 180].
float DriftAngle(const Car& car) {
    Transform* yaw = car.yaw.Get();
    return yaw ? race::Fold180(QuatToEuler(yaw->LocalRotation()).y) : 0.0f;
}

// Before any surface was visited the limit is 0, so on a straight the slightest drift is
// counter-steered.
float MaxSkidYawAngle(const Car& car) {
    const RoadSurfaceData* surface = car.lastRoadSurfaceVisited();
    return surface ? surface->maxSkidYawAngle : 0.0f;
}

bool InMoveOrSkid(const Car& car) {
    return car.HasState(CarStateType::Move) || car.HasState(CarStateType::Skid);
}

bool IsTutorial() {
    GameManager* game = GameManager::Current();
    return game && game->isTutorial();
}

/// The car's fraction along its chunk, 0 at the entry and 1 at the exit.
float AlongChunk(const Car& car, RoadChunk& chunk) {
    return chunk.GetPercentageAtWorldPoint(car.transform().Position());
}
// The car's fraction across the road; steering right raises it, so 0 is the left edge and 1 the
// right.
float AcrossRoad(const Car& car, RoadChunk& chunk) {
    return chunk.GetPerpendicularPercentageAtWorldPoint(car.transform().Position());
}
}  // namespace

// Base.

void AIBehaviour::SetCar(Car* c) {
    _car = c ? Ref<Car>(*c) : Ref<Car>();
}
Car* AIBehaviour::car() const {
    return _car.Get();
}
float AIBehaviour::StepSeconds() {
    return Time::FixedDeltaTime();
}

int AIBehaviour::GetChunkDirection(const RoadChunk& chunk) {
    int angle = chunk.Angle();
    return angle < 0 ? -1 : (angle > 0 ? 1 : 0);
}

// The first pass reads the current chunk itself and brings `n` to 0, so 1 means the very next
// chunk. Straight, straight, left with a look-ahead of 4 gives {-1, 2}. If nothing differs, the
// current direction comes back with the number of chunks looked at, which is smaller where the
// road ends early.
AIBehaviour::NextDirection AIBehaviour::GetNextDirection(RoadChunk& currentChunk, int foreseen) {
    int first = GetChunkDirection(currentChunk);
    int last = first;
    int n = -1;
    RoadChunk* chunk = &currentChunk;
    while (chunk && n < foreseen && last == first) {
        last = GetChunkDirection(*chunk);
        RoadSection* section = chunk->section.Get();
        chunk = section ? section->GetNextChunk(*chunk) : nullptr;
        ++n;
    }
    return {last, n};
}

float AIBehaviourSteering::LaneTolerance(RoadChunk& chunk) const {
    Car* c = car();
    if (!c) return kLaneToleranceMin;
    glm::vec3 position = c->transform().Position();
    float angle = race::Angle(c->transform().Forward(), chunk.GetForwardDirectionAtWorldPoint(position));
    // A car in line with the road gets 0.1 to either side of its lane; at half the maximum
    // deviation angle it gets 0.225.
    return Lerp(kLaneToleranceMin, kLaneToleranceMax, InverseLerp(0.0f, c->rotationMaxRoadDeviationAngle, angle));
}

// Only sets a flag and never clears one, so the caller must reset both beforehand. With p 0.3, b
// 0.5 and a tolerance of 0.1 it steers right.
void AIBehaviourSteering::SteerTowardsLane(RoadChunk& chunk, float p, float b) {
    float t = LaneTolerance(chunk);
    if (p >= b - t && p <= b + t) return;
    if (p < b)
        _steerRight = true;
    else
        _steerLeft = true;
}

// Fast start.

void AIBehaviourFastStartDefault::Start() {
    Car* c = car();
    CarEngine* engine = c ? c->engine.Get() : nullptr;
    if (!engine) return;
    // The strength is read once here; a later change does not move the target until Start runs
    // again. Weak mostly aims at half the low band, and in about one case of five at the top of
    // the range.
    switch (_strength) {
        case Strength::Pro: _startTargetRPM = (engine->rpmBestStart() + engine->rpmNiceHighStart()) * 0.5f; break;
        case Strength::Normal: _startTargetRPM = (engine->rpmNiceLowStart() + engine->rpmBestStart()) * 0.5f; break;
        case Strength::Weak:
            _startTargetRPM = RaceRandom().Value() < 0.8f ? engine->rpmNiceLowStart() * 0.5f : engine->skillMaxRPM();
            break;
    }
}

bool AIBehaviourFastStartDefault::FastStartGas() const {
    Car* c = car();
    CarEngine* engine = c ? c->engine.Get() : nullptr;
    // Gas goes off at the target and on again below it, so the revs hover around it.
    return engine && engine->started() && engine->rpm() < _startTargetRPM;
}

// Straight.

void AIBehaviourStraightDefault::Start() {
    Car* c = car();
    GameManager* game = GameManager::Current();
    int index = -1;
    if (c && game) {
        std::vector<Car*> opponents;
        for (const Ref<Car>& ref : game->cars) {
            if (Car* other = ref.Get(); other && !other->IsLocalPlayer()) opponents.push_back(other);
        }
        // Every opponent sorts the same list for itself. The stable sort keeps equal ratings in
        // the order of `game->cars`, so two cars do not claim the same rank. A local player's car
        // is not in the list, keeps index -1 and takes a middle lane.
        std::stable_sort(opponents.begin(), opponents.end(), [](const Car* a, const Car* b) {
            return a->profile().performanceRating < b->profile().performanceRating;
        });
        auto it = std::find(opponents.begin(), opponents.end(), c);
        if (it != opponents.end()) index = static_cast<int>(it - opponents.begin());
    }
    // The weakest opponent lines up on the left, the third weakest on the right, any other in the middle.
    if (index == 0)
        _spreadPercentageOnStart = RaceRandom().Range(0.15f, 0.25f);
    else if (index == 2)
        _spreadPercentageOnStart = RaceRandom().Range(0.75f, 0.85f);
    else
        _spreadPercentageOnStart = RaceRandom().Range(0.3f, 0.7f);
    _timeToStayOnSpreadPercentage = RaceRandom().Range(0.5f, 1.0f);
    _elapsedStayOnSpreadPercentage = 0.0f;
    _hasReachedSpreadPercentage = false;
}

void AIBehaviourStraightDefault::FixedUpdate(RoadChunk& chunk) {
    _steerLeft = false;
    _steerRight = false;
    Car* c = car();
    if (!c) return;
    float p = AcrossRoad(*c, chunk);
    NextDirection next = GetNextDirection(chunk, GetForeseenStrength());
    if (!chunk.IsStraight()) {
        // Redrawn on each step in a bend, so the last draw holds for the whole straight that
        // follows. Meeting a bend also ends the start-lane phase.
        _normalPercentageTillNextCurve = RaceRandom().Range(0.2f, 0.8f);
        _hasReachedSpreadPercentage = true;
    }
    if (c->HasState(CarStateType::Move)) {
        float b;
        if (_hasReachedSpreadPercentage) {
            switch (_strength) {
                // The car's own position becomes the target, so Weak does not steer here.
                case Strength::Weak: b = p; break;
                // Moves to the inner side of the coming bend: 0.68 before a right one, 0.32 before
                // a left one, 0.5 when none is in sight.
                case Strength::Pro: b = 0.5f + 0.18f * static_cast<float>(next.direction); break;
                case Strength::Normal:
                default:
                    b = next.direction != 0 ? 0.5f + 0.06f * static_cast<float>(next.direction)
                                            : _normalPercentageTillNextCurve;
                    break;
            }
        } else {
            b = IsTutorial() ? p : _spreadPercentageOnStart;
        }
        float t = LaneTolerance(chunk);
        if (p >= b - t && p <= b + t) {
            if (!_hasReachedSpreadPercentage) {
                // Only time inside the tolerance counts, and leaving the lane does not reset it.
                _elapsedStayOnSpreadPercentage += StepSeconds();
                // The tutorial keeps its start lanes until the first curve.
                if (!IsTutorial() && _elapsedStayOnSpreadPercentage >= _timeToStayOnSpreadPercentage) {
                    _hasReachedSpreadPercentage = true;
                }
            }
        } else if (p < b) {
            _steerRight = true;
        } else {
            _steerLeft = true;
        }
    } else if (c->HasState(CarStateType::Skid)) {
        // The stronger the driver, the earlier the correction: with a maximum of 40 degrees, Pro
        // acts beyond 6, Normal beyond 16 and Weak beyond 30.
        float factor = _strength == Strength::Pro ? 0.15f : (_strength == Strength::Normal ? 0.4f : 0.75f);
        float limit = MaxSkidYawAngle(*c) * factor;
        float y = DriftAngle(*c);
        // Counter-steers a drift on a straight.
        if (y < -limit)
            _steerRight = true;
        else if (y > limit)
            _steerLeft = true;
    }
}

// Curve.

void AIBehaviourCurveDefault::FixedUpdate(RoadChunk& chunk) {
    _steerLeft = false;
    _steerRight = false;
    Car* c = car();
    if (!c) return;
    float d = AcrossRoad(*c, chunk);
    float yr = InverseLerp(0.0f, MaxSkidYawAngle(*c), std::abs(DriftAngle(*c)));
    float a = AlongChunk(*c, chunk);
    // `m` is the distance to keep from the inner edge, as a fraction of the road. It widens with
    // the drift and, except for Weak, along the chunk. Pro without drift, halfway through, gets
    // 0.2 + 0.075 = 0.275, so in a right curve it steers right up to 0.725.
    float m = 0.0f;
    switch (_strength) {
        case Strength::Pro: m = Lerp(0.2f, 0.3f, yr) + 0.15f * a; break;
        case Strength::Normal: m = Lerp(0.25f, 0.4f, yr) + 0.075f * a; break;
        case Strength::Weak: m = Lerp(0.4f, 0.6f, yr); break;
    }
    bool leftCurve = chunk.data && chunk.data->IsLeftCurve();
    if (leftCurve) {
        _steerLeft = d >= m;
    } else {
        _steerRight = d <= 1.0f - m;
    }
    NextDirection next = GetNextDirection(chunk, GetForeseenStrength());
    // The part of the chunk to finish before preparing for an opposite bend; at 1, Weak does not
    // prepare at all.
    float h = _strength == Strength::Pro ? 0.5f : (_strength == Strength::Normal ? 0.75f : 1.0f);
    bool opposite = leftCurve ? next.direction > 0 : next.direction < 0;
    if (a > h && opposite) {
        float v = 0.0f;
        // Unless the opposite bend is the very next chunk, `v` stays 0 and the car keeps its line
        // while on the road. Pro at 0.8 of a left curve gets 0.25 + 0.36 = 0.61, so a car at 0.5
        // turns right, overriding the steering chosen above.
        if (next.chunksAhead == 1) {
            if (_strength == Strength::Normal)
                v = 0.35f * a;
            else if (_strength == Strength::Pro)
                v = 0.25f + 0.45f * a;
        }
        if (leftCurve && d < v) {
            _steerLeft = false;
            _steerRight = true;
        } else if (!leftCurve && d > 1.0f - v) {
            _steerRight = false;
            _steerLeft = true;
        }
    }
}

// Obstacles.

float AIBehaviourObstacleDefault::TargetLane(float q, bool bothSides) {
    if (bothSides) return 0.5f;
    // The lane is only 0.15 off the middle, on the side away from the obstacle: one at 0.3 gives
    // 0.65.
    if (q < 0.5f) return 0.65f;
    if (q > 0.5f) return 0.35f;
    return 0.5f;
}

// Nitro.

void AIBehaviourNitroDefault::PrepareNextNitro() {
    _timeToNextNitro = RaceRandom().Range(1.0f, 2.0f);
    _elapsedTimeToNextNitro = 0.0f;
}

bool AIBehaviourNitroDefault::TestTimeToNextNitro() const {
    // Stretches the drawn 1 to 2 seconds to 2 to 4 for Normal and 4 to 8 for Weak. The aggressive
    // override skips the wait.
    float factor = _strength == Strength::Pro ? 1.0f : (_strength == Strength::Normal ? 2.0f : 4.0f);
    return _elapsedTimeToNextNitro > _timeToNextNitro * factor || _aggressiveOverride;
}

void AIBehaviourNitroDefault::NitroFixedUpdate(SteeringBehaviourType type) {
    _nitro = false;
    Car* c = car();
    CarEngine* engine = c ? c->engine.Get() : nullptr;
    if (!engine) return;
    // Restarts the wait on every step of a running boost, so it counts from the boost's end.
    if (engine->GetEnabledBoost() == CarEngine::BoostType::Input) PrepareNextNitro();
    // Time during which the boost could not be enabled does not count towards the wait.
    if (engine->CanEnableBoost(CarEngine::BoostType::Input)) _elapsedTimeToNextNitro += StepSeconds();
    // A jump blocks nitro even under the aggressive override, which otherwise lifts the limits by
    // road type below.
    if (!TestTimeToNextNitro() || c->HasState(CarStateType::Jump)) return;
    bool allowed = type == SteeringBehaviourType::Straight ||
                   (type == SteeringBehaviourType::Curve && _strength != Strength::Weak) ||
                   (type == SteeringBehaviourType::Obstacle && _strength == Strength::Pro);
    _nitro = allowed ? true : _aggressiveOverride;
}

// Adaptive.

float AIBehaviourAdaptativeDefault::MaxFactorBySection(int gamesPlayed) {
    // The division is between integers: 19 games give 1, 20 give 0, and at 0 the section handicap
    // is gone.
    return 1.0f - Clamp01(static_cast<float>(gamesPlayed / 20));
}

float AIBehaviourAdaptativeDefault::CatchUpFactor(float dist) {
    // Starts beyond 20 units and is capped at 1.25 from 75 on; 47.5 gives 1.125.
    return dist > 20.0f ? 1.0f + 0.25f * Clamp01(InverseLerp(20.0f, 75.0f, dist)) : 1.0f;
}

float AIBehaviourAdaptativeDefault::HoldBackFactor(float dist) {
    // Falls to 0.65 at 35 units and stays there; 17.5 gives 0.825.
    return dist > 0.0f ? 1.0f - 0.35f * Clamp01(InverseLerp(0.0f, 35.0f, dist)) : 1.0f;
}

float AIBehaviourAdaptativeDefault::SectionHandicap(float maxFactorBySection, int n, int s) {
    // About the first tenth of the sections carries no handicap. With 20 sections `k` is 2, so
    // section 11 at full factor gives 9 / 18 * 0.35 = 0.175. The test on `n` also keeps the
    // divisor above 0.
    int k = race::RoundToInt(0.1f * static_cast<float>(n));
    if (s <= k || n <= k) return 0.0f;
    return maxFactorBySection * static_cast<float>(s - k) / static_cast<float>(n - k) * 0.35f;
}

void AIBehaviourAdaptativeDefault::Start() {
    GameManager* game = GameManager::Current();
    _maxFactorBySection = MaxFactorBySection(game ? game->race.gamesPlayed : 0);
    Car* c = car();
    if (c && !c->IsLocalPlayer() && _controlHandlerAI) {
        _controlHandlerAI->PresetByStrength(static_cast<Strength>(RaceRandom().Range(0, 3)), false);
    }
}

void AIBehaviourAdaptativeDefault::Update() {
    Car* c = car();
    if (!c || c->IsLocalPlayer() || !_controlHandlerAI) return;
    GameManager* game = GameManager::Current();
    Car* local = game ? game->GetLocalPlayerCar() : nullptr;
    // Straight-line distance, not distance along the road. Without a local player it is 0 and the
    // car counts as not behind, so the factor is 1.
    float dist = local ? glm::length(c->transform().Position() - local->transform().Position()) : 0.0f;
    Strength strength = _strength;
    bool aggressive = false;
    RoadChunk* chunk = c->lastRoadChunkVisited();
    if (chunk) {
        int my = c->GetRacePosition();
        int pl = local ? local->GetRacePosition() : my;
        bool behind = pl < my;
        float factor;
        if (chunk->IsStraight()) {
            if (behind) {
                strength = dist > 35.0f ? Strength::Pro : Strength::Normal;
                factor = CatchUpFactor(dist);
            } else {
                // While leading, a car already at Weak stays there, even with the player close;
                // falling behind on a straight lifts it again.
                strength = (strength != Strength::Weak && dist <= 15.0f) ? Strength::Normal : Strength::Weak;
                factor = HoldBackFactor(dist);
            }
        } else {
            // In a bend only the speed factor adapts; the strength is handed on as it was.
            factor = behind ? CatchUpFactor(dist) : HoldBackFactor(dist);
        }
        RoadTrack* track = game ? game->roadTrack.Get() : nullptr;
        int n = 0;
        if (track && track->data) {
            if (const auto* sections = track->data->GetSections()) n = static_cast<int>(sections->size());
        }
        RoadSection* section = chunk->section.Get();
        float r = SectionHandicap(_maxFactorBySection, n, section ? section->order : 0);
        // The handicap is subtracted last: 75 units behind with a handicap of 0.175 leaves 1.25 -
        // 0.175 = 1.075.
        if (c->engine) c->engine->maxSpeedFactorAI = factor - r;
        aggressive = behind && dist > 75.0f;
    }
    // Also runs without a chunk, then passing the unchanged strength and switching the aggressive
    // mode off.
    _controlHandlerAI->PresetByStrength(strength, aggressive);
}

// Tutorial adaptive.

void AIBehaviourAdaptativeTutorial::Start() {
    Car* c = car();
    // Set once; Update here changes only gas and speed, not the strength.
    if (c && !c->IsLocalPlayer() && _controlHandlerAI) _controlHandlerAI->PresetByStrength(Strength::Normal, false);
}

void AIBehaviourAdaptativeTutorial::Update() {
    Car* c = car();
    // Outside driving and skidding the gas is left as it is, so other states are not disturbed.
    if (!c || !InMoveOrSkid(*c) || !c->engine) return;
    GameManager* game = GameManager::Current();
    Car* local = game ? game->GetLocalPlayerCar() : nullptr;
    bool gas = false;
    if (local && game) {
        const RacePlayerCurrentStatus* mine = game->raceCurrentStatus().GetPlayerCurrentStatus(*c);
        const RacePlayerCurrentStatus* theirs = game->raceCurrentStatus().GetPlayerCurrentStatus(*local);
        bool playerAhead = mine && theirs && theirs->racePosition < mine->racePosition;
        bool playerBoosting = local->engine && local->engine->GetEnabledBoost() != CarEngine::BoostType::None;
        gas = playerAhead && !playerBoosting;
    }
    c->engine->gas = gas;
    // Applied once per Update, so the loss compounds: after 60 frames about 0.835 of the speed is
    // left.
    if (!gas) c->engine->SetSpeedUnits(c->engine->speedUnits() * kCoastFactorPerFrame);
}

// Local player.

void PressRaceScreenOnce() {
    HUDManager* hud = HUDManager::Current();
    if (!hud) return;
    auto shown = [](GameObject* object) { return object && object->ActiveInHierarchy(); };
    HUDTouchSwallow* catcher = hud->touchSwallow.Get();
    // Comes before the buttons are looked at, so one that appears through this release can be
    // pressed in the same call. Start goes before continue, and at most one of them is tapped.
    if (catcher && catcher->gameObject().ActiveInHierarchy()) catcher->OnPointerUp();
    if (shown(hud->startGameButton.Get())) {
        hud->OnStartGameTap();
    } else if (shown(hud->continueButton.Get())) {
        hud->OnContinueTap();
    }
}

void AIBehaviourLocalPlayerDefault::Update() {
    Car* c = car();
    if (!c || !c->IsLocalPlayer()) return;
    _actionElapsed += Time::DeltaTime();
    if (_actionElapsed < kActionSeconds) return;
    // Resetting to 0 drops any overshoot, so two presses are at least half a second apart.
    _actionElapsed = 0.0f;
    PressRaceScreenOnce();
}

}  // namespace sv
