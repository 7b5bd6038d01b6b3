/*
 * Lines the start grid with spectators and removes them in steps. The cars' positions give three
 * strips of ground, which are filled with randomly placed copies of the templates, and the copies
 * are remembered so that a later event can hide those near the start line. The pool switches
 * itself off when the game starts or when the camera is seen in its race state, whichever comes
 * first. Each spectator picks its own clip when enabled. Road lamps share nothing with the pool
 * and decide once, at start, whether to glow.
 */
#include "track/AudiencePool.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "engine/math/Random.h"
#include "engine/render/TransformClip.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/camera/CameraState.h"
#include "racehud/camera/CarCamera.h"
#include "track/WeatherData.h"

namespace sv {

namespace {
constexpr int kMaxDraws = 100;          ///< Tries for a free spot before the last one is taken anyway.
constexpr int kPickedClips = 5;         ///< The last clip is kept for the winner's moment.
constexpr float kMaxClipOffset = 3.0f;  ///< Seconds into the clip a spectator starts.
constexpr float kMaxCrossFade = 1.0f;   ///< Seconds a spectator takes to blend into its clip.
}  // namespace

void Audience::OnEnable() {
    for (TransformAnimation* animation : gameObject().GetComponentsInChildren<TransformAnimation>(true)) {
        // Relies on the integer range leaving out its upper bound: indices 0 to 4 come up and the
        // sixth name does not.
        const std::string& clip = names[std::size_t(Random::Range(0, kPickedClips))];
        for (auto& c : animation->clips) {
            if (c && c->name == clip) c->wrap = ClipWrap::Loop;
        }
        // Each blends into its clip at its own pace and from its own point, so that the crowd does not move as one.
        if (animation->CrossFade(clip, Random::Range(0.0f, kMaxCrossFade))) {
            animation->SetTime(Random::Range(0.0f, kMaxClipOffset));
        }
    }
}

// With cars at (2, 0, -6) and (-2, 0, -12) and the default distances, the side strips cover x -9
// to -6 and 6 to 9 over z -12 to 0, and the back strip covers x -9 to 9 over z -19 to -16. Without
// points the side strips have no area, but the back strip remains.
std::array<AudiencePool::Strip, 3> AudiencePool::StripsAround(const std::vector<glm::vec3>& points) const {
    float xMin = 0, xMax = 0, zMin = 0, zMax = 0;  // the origin is always inside
    for (glm::vec3 p : points) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        zMin = std::min(zMin, p.z);
        zMax = std::max(zMax, p.z);
    }
    Strip left{xMin - maxDistanceFromCars, xMin - minDistanceFromCars, zMin, zMax};
    Strip right{xMax + minDistanceFromCars, xMax + maxDistanceFromCars, zMin, zMax};
    Strip back{left.xMin, right.xMax, zMin - maxDistanceFromCars, zMin - minDistanceFromCars};
    return {left, right, back};
}

void AudiencePool::OnEnable() {
    EventManager::Subscribe(&EventManager::onFinishPlayerGridInfo, this, &AudiencePool::OnFinishPlayerGridInfo);
    EventManager::Subscribe(&EventManager::onGameStart, this, &AudiencePool::OnGameStart);
}

void AudiencePool::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onFinishPlayerGridInfo, this, &AudiencePool::OnFinishPlayerGridInfo);
    EventManager::Unsubscribe(&EventManager::onGameStart, this, &AudiencePool::OnGameStart);
}

void AudiencePool::Start() {
    // Empty references are dropped here, because the random pick below dereferences its template
    // unchecked.
    std::vector<Ref<Audience>> templates;
    for (const Ref<Audience>& p : prefabs) {
        if (p.Get()) templates.push_back(p);
    }
    std::vector<glm::vec3> cars;
    if (GameManager* game = GameManager::Current()) {
        for (const Ref<Car>& car : game->cars) {
            if (Car* c = car.Get()) cars.push_back(c->transform().Position());
        }
    }
    if (!templates.empty()) {
        for (const Strip& strip : StripsAround(cars)) {
            float w = strip.xMax - strip.xMin;
            float h = strip.zMax - strip.zMin;
            // Rounded up: at the default density, 3 by 12 units give 9 spectators, and 18 by 3
            // give 13.5 and so 14.
            int n = int(std::ceil(w * h * numAudiencePerSquareUnit));
            std::vector<glm::vec2> placed;
            for (int i = 0; i < n; ++i) {
                glm::vec2 point(0.0f);
                for (int draw = 0; draw < kMaxDraws; ++draw) {
                    point.x = Random::Range(strip.xMin, strip.xMax);
                    point.y = Random::Range(strip.zMin, strip.zMax);
                    // Compares only spectators of the same strip, as the list starts empty for
                    // each one.
                    bool free = std::all_of(placed.begin(), placed.end(), [&](glm::vec2 q) {
                        return glm::distance(q, point) >= minDistanceBetweenAudience;
                    });
                    if (free) break;
                }
                placed.push_back(point);
                Audience& original = *templates[std::size_t(Random::Range(0, int(templates.size())))].Get();
                GameObject& copy = GameObject::Instantiate(original.gameObject(), &transform());
                copy.transform().SetPosition({point.x, 0.0f, point.y});
                copy.transform().LookAt(glm::vec3(0.0f), {0.0f, 1.0f, 0.0f});
                float k = Random::Range(0.95f, 1.05f);
                float s = Random::Range(1.0f, 1.15f);
                copy.transform().SetLocalScale(copy.transform().LocalScale() * glm::vec3(s, k, s));
                copy.SetActive(true);
                _spectators.emplace_back(copy);
            }
        }
    }
    StartRoutine(WatchCamera());
}

// Looks once a second, so the pool may outlast the switch to the race view by about that long. A
// missing camera, state machine or state just means another wait.
Routine AudiencePool::WatchCamera() {
    while (true) {
        co_await WaitSeconds{1.0f};
        CarCamera* camera = CarCamera::GetCarCamera();
        CameraState* state = camera && camera->stateMachine() ? camera->stateMachine()->state() : nullptr;
        if (state && state->type() == CameraStateType::Race) {
            gameObject().SetActive(false);
            co_return;
        }
    }
}

void AudiencePool::OnFinishPlayerGridInfo() {
    for (const Ref<GameObject>& s : _spectators) {
        // Sets both states: with the default distance of 10, a spectator at z -12 is shown, and
        // one at -6 or exactly -10 is hidden.
        if (GameObject* go = s.Get()) go->SetActive(std::abs(go->transform().Position().z) > zDistanceFromStartLane);
    }
}

void AudiencePool::OnGameStart() {
    gameObject().SetActive(false);
}

void RoadLamp::Start() {
    const WeatherData* weather = WeatherData::Current();
    // Without a running game or weather data the objects are switched off, not left as they were.
    bool on = GameManager::Current() != nullptr && weather && weather->canEnableCarPositionLights();
    for (const Ref<Transform>& t : objetsToEnableInDarkness) {
        if (Transform* transformRef = t.Get()) transformRef->gameObject().SetActive(on);
    }
}

}  // namespace sv
