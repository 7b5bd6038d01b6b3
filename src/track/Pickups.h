#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class AudioClip;
class Car;
class EffectsGroup;
class FloorShadow;
class Renderer;

namespace pickups {
/// What every taken pick-up does: the shared collect effect at its place, its clip on the taking car, and the end
/// of its own object.
void Collect(Component& pickup, Car& car, const std::shared_ptr<AudioClip>& clip);
}  // namespace pickups

/// A coin: any car takes it; the coin then jumps over the taking car. A floor coin never moves, so it is not ticked.
class Coin : public Component {
public:
    std::shared_ptr<AudioClip> audioClipCollect;
    Ref<GameObject> coinModel;  ///< The model that jumps over the car.
    bool isFloorCoin = false;   ///< Lies flat on the road (as the track builder lays it) instead of spinning.

    static constexpr float kSpinDegreesPerSecond = 180.0f;
    static constexpr float kFloorLift = 0.5f;  ///< Units above the road of a floor coin's centre.

    void CoinOverCar(Car& car);

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Renderer> _look;       ///< Turns only while this is drawn.
    Ref<FloorShadow> _shadow;  ///< Follows it as it turns.
    bool _spinning = false;
    bool _taken = false;
};

/// Money that any car collects, floating at `height` and spinning.
class RoadColliderMoney : public Component {
public:
    std::shared_ptr<AudioClip> audioClipCollect;
    float height = 1.0f;  ///< World units.

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Renderer> _look;       ///< Turns only while this is drawn.
    Ref<FloorShadow> _shadow;  ///< Follows it as it turns.
    bool _taken = false;
};

/// Refills the taking car's nitro tank.
class BoostCrate : public Component {
public:
    std::shared_ptr<AudioClip> audioClipCollect;
    float boostRefill = 20.0f;  ///< Seconds of boost before the car's refill skill.

    void OnTriggerEnter(Collider& other) override;

private:
    bool _taken = false;
};

/// Fires a floor boost on every car that drives over it.
class FloorBoost : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

/// Repairs the taking car; turns once a second.
class RepairWrench : public Component {
public:
    std::shared_ptr<AudioClip> audioClipCollect;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Renderer> _look;  ///< Turns only while this is drawn.
    bool _taken = false;
};

}  // namespace sv
