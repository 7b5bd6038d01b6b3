#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class GameObject;

/// The registry of the object templates that race objects instantiate.
class GamePrefabsManager : public Component {
public:
    static Ref<GamePrefabsManager> instance;

    Ref<GameObject> car;  ///< One per racer, by the race set-up; a car is built from scratch without it.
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
