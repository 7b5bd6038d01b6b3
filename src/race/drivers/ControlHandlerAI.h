#pragma once

#include <memory>
#include <vector>

#include "race/drivers/AIBehaviour.h"
#include "race/drivers/ControlHandler.h"

namespace sv {

/// The computer driver of an opponent without a ghost: seven behaviours, of which one steers each physics step
/// (straight, curve, or straight with an obstacle ahead).
class ControlHandlerAI : public ControlHandler {
public:
    ControlHandlerAI() = default;
    ControlHandlerAI(const ControlHandlerAI& other);

    void SetFastStartBehaviour(std::unique_ptr<AIBehaviourFastStart> b) { _fastStart = std::move(b); }
    void SetStraightBehaviour(std::unique_ptr<AIBehaviourSteering> b) { _straight = std::move(b); }
    void SetCurveBehaviour(std::unique_ptr<AIBehaviourSteering> b) { _curve = std::move(b); }
    void SetObstacleBehaviour(std::unique_ptr<AIBehaviourSteering> b) { _obstacle = std::move(b); }
    void SetNitroBehaviour(std::unique_ptr<AIBehaviourNitro> b) { _nitroBehaviour = std::move(b); }
    void SetAdaptativeBehaviour(std::unique_ptr<AIBehaviour> b) { _adaptative = std::move(b); }
    void SetLocalPlayerBehaviour(std::unique_ptr<AIBehaviour> b) { _localPlayer = std::move(b); }

    AIBehaviourFastStart* fastStartBehaviour() const { return _fastStart.get(); }
    AIBehaviourSteering* straightBehaviour() const { return _straight.get(); }
    AIBehaviourSteering* curveBehaviour() const { return _curve.get(); }
    AIBehaviourSteering* obstacleBehaviour() const { return _obstacle.get(); }
    AIBehaviourNitro* nitroBehaviour() const { return _nitroBehaviour.get(); }
    AIBehaviour* adaptativeBehaviour() const { return _adaptative.get(); }
    AIBehaviour* localPlayerBehaviour() const { return _localPlayer.get(); }

    /// Fills every empty slot with its default kind and lists the behaviours in slot order.
    void EnsureBehaviours();
    void PresetByStrength(AIBehaviour::Strength strength, bool nitroAggressive);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    std::unique_ptr<AIBehaviourFastStart> _fastStart;
    std::unique_ptr<AIBehaviourSteering> _straight;
    std::unique_ptr<AIBehaviourSteering> _curve;
    std::unique_ptr<AIBehaviourSteering> _obstacle;
    std::unique_ptr<AIBehaviourNitro> _nitroBehaviour;
    std::unique_ptr<AIBehaviour> _adaptative;
    std::unique_ptr<AIBehaviour> _localPlayer;
    std::vector<AIBehaviour*> _behaviours;  ///< The slots above, in slot order; owned by them.
};

}  // namespace sv
