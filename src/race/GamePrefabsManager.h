#pragma once

#include <functional>
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class CarModel;
class GameObject;
class Transform;
struct Racer;
struct RacerProfile;

/// The registry of the object templates that race objects instantiate.
class GamePrefabsManager : public Component {
public:
    static Ref<GamePrefabsManager> instance;

    Ref<GameObject> car;  ///< One per racer, by the race set-up; a car is built from scratch without it.
    /// Builds the look of a racer's car, its skin's model, under a parent; nullptr when the car has none.
    std::function<GameObject*(const RacerProfile& racer, Transform& parent)> carModel;
    /// The template of a racer's wheels at the size of its car's model, kept by the scene; nullptr when none.
    std::function<GameObject*(const RacerProfile& racer, const CarModel& model)> carWheel;
    /// Lets go of what the looks of the cars built so far were read from, keeping what the racers still to build
    /// need; called after each car is built.
    std::function<void(std::span<const Racer> stillToBuild)> keepLookFilesFor;
    Ref<GameObject> driver;
    Ref<GameObject> playerInfoCanvases;
    Ref<GameObject> playerInfoBillboard;
    Ref<GameObject> exhaustSpitFlame;
    Ref<GameObject> exhaustBoostFlame;
    Ref<GameObject> exhaustBoostFlameLoop;
    Ref<GameObject> engineStartSmokeParticles;
    Ref<GameObject> engineIdleSmokeParticles;
    Ref<GameObject> collectableParticles;
    Ref<GameObject> moneyParticles;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sv
