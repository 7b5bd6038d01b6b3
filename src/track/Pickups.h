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

/// A pick-up that turns while a camera draws it: a coin, a money bundle, a wrench. The road switches the renderers
/// of the sections out of sight off; one of these there rests (once it has taken the turn owed to the last frame it
/// was drawn) until the road switches its section on again and wakes it, so that those out of sight cost no Update
/// however long the track. It then takes up its turn where it stopped, as it always did on coming into view: nobody
/// saw it meanwhile, and its collider keeps the pose that the cars behind the camera meet. Its trigger works while
/// it rests.
class SpinningPickup : public Component {
public:
    /// The road switched this pick-up's section on again.
    void OnSectionShown();

protected:
    /// Whether it turns this frame: while a camera drew it in the last frame. Rests it once its renderer is off.
    bool TurnsThisFrame();
    void Start() override;

    Ref<Renderer> _look;
    bool _turns = true;  ///< False for a pick-up that stays still, which the road never wakes.
};

/// A coin: any car takes it; the coin then jumps over the taking car. A floor coin never moves, so it is not ticked.
class Coin : public SpinningPickup {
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
    Ref<FloorShadow> _shadow;  ///< Follows it as it turns; empty when it draws from a batch.
    bool _taken = false;
};

/// Money that any car collects, floating at `height` and spinning.
class RoadColliderMoney : public SpinningPickup {
public:
    std::shared_ptr<AudioClip> audioClipCollect;
    float height = 1.0f;  ///< World units.

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<FloorShadow> _shadow;  ///< Follows it as it turns; empty when it draws from a batch.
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
class RepairWrench : public SpinningPickup {
public:
    std::shared_ptr<AudioClip> audioClipCollect;

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool _taken = false;
};

}  // namespace sv
