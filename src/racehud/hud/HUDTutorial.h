#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "race/TimeManager.h"

namespace sv {

class Car;
class HUDManager;
class Label;
class Transform;

/// The tutorial race's prompts: the boost tank fills with the track progress, the car may neither boost nor brake
/// until taught, and at fixed shares of the track the game freezes in deep slow motion with a prompt, first to
/// steer (a tap after 2 s of real time dismisses it) and then to fire the nitro (the first boost dismisses it).
class HUDTutorial : public Component {
public:
    float steerTrackPercentage = 0.1f;   ///< Track share at which the steer prompt comes.
    float boostTrackPercentage = 0.74f;  ///< Track share beyond which the nitro prompt comes; scales the tank.
    Ref<Transform> messageRoot;
    Ref<Label> messageLabel;
    Ref<Transform> tutorialSteerRoot;
    Ref<Transform> tutorialNitroRoot;

    static constexpr float kSlowMotionScale = 0.005f;
    static constexpr float kSlowMotionInSeconds = 0.3f;
    static constexpr float kSlowMotionHoldSeconds = 1e9f;  ///< Until removed.
    static constexpr float kSlowMotionOutSeconds = 1.0f;
    static constexpr float kTankLead = 0.03f;             ///< Track share the tank runs ahead of the car.
    static constexpr float kSteerTapGuardSeconds = 2.0f;  ///< Real seconds before a tap dismisses the prompt.
    static constexpr float kHudDimAlpha = 0.25f;
    static constexpr float kEmulatorBoostSeconds = 2.0f;

    bool tutorialSteerShown() const { return _tutorialSteerShown; }
    bool tutorialNitroShown() const { return _tutorialNitroShown; }
    float tutorialSteerElapsed() const { return _tutorialSteerElapsed; }

    void ShowTutorialSteer();
    void ShowTutorialNitro();
    void DidTutorialSteerFinish();
    void DidTutorialNitroFinish();
    void OnPointerUp();

    void Start() override;
    void Update() override;

private:
    void ShowCommon();
    void HideCommon();
    void CheckTutorialSteer(float progress);
    void CheckTutorialNitro(float progress);
    Routine EmulatorBoost();

    std::shared_ptr<TimeManager::SlowMotionConfig> _slowMo =
        std::make_shared<TimeManager::SlowMotionConfig>(kSlowMotionScale, kSlowMotionInSeconds, Ease::Linear,
                                                        kSlowMotionHoldSeconds, kSlowMotionOutSeconds, Ease::Linear);
    Ref<HUDManager> _hudManager;
    bool _tutorialSteerShown = false;
    bool _tutorialNitroShown = false;
    float _tutorialSteerElapsed = 0.0f;  ///< Real seconds since the steer prompt.
    Ref<Car> _car;
};

}  // namespace sv
