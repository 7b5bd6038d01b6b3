#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "racehud/camera/CameraState.h"

namespace sv {

class CameraTravelPath;
class HUDTouchSwallow;

/// The grid presentation before a race: a fly-by built from the cars' positions ("IntroSide"), each racer's card
/// shown as the camera reaches that car, a tap that skips it, and at its end either the game starts at once (no
/// cup, or a cup of one track) or the waiting view ("IntroStatic") with the start button.
class CameraStateIntro : public CameraState {
public:
    static constexpr const char* kIntroSidePath = "IntroSide";
    static constexpr const char* kIntroStaticPath = "IntroStatic";

    static constexpr float kOpeningFlashSeconds = 0.5f;  ///< Out of black at the start.
    static constexpr float kExitFlashSeconds = 0.3f;     ///< Into black at the end of the fly-by, and out again.
    static constexpr float kFirstCardSeconds = 1.0f;     ///< The first card comes after the opening second.
    static constexpr float kFirstApproachSeconds = 1.0f;
    static constexpr float kApproachSeconds = 0.6f;
    static constexpr float kSweepSeconds = 3.0f;
    static constexpr float kFlyByFOV = 45.0f;  ///< Degrees.
    static constexpr float kEngineStopSeconds = 0.3f;
    static constexpr float kWarmUpSeconds = 1.0f;  ///< The opponents fade in over it.

    CameraStateIntro(CarCamera& carCamera, CameraStateType type = CameraStateType::Intro);

    void OnEnter() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnExit() override;
    void Update() override;
    bool IsTravellingGrid() const override { return _progress->travellingGrid; }

    /// Ends the fly-by now.
    virtual void Skip();
    /// Wraps the fly-by up: the black flash, the engines stopped, then the hand-over to the start.
    virtual void OnIntroSideFinish();
    void OnTouchSwallowPointerUp();
    void OnGameStart();

    const std::vector<float>& nextPlayerInfoTimes() const { return _nextPlayerInfoTimes; }
    int nextPlayerInfoIndex() const { return _nextPlayerInfoIndex; }
    CameraTravelPath* introSideTravelPath() const;
    CameraTravelPath* introStaticTravelPath() const;

protected:
    struct Progress;
    /// Builds the fly-by over the grid and places the rig at its start.
    void BuildFlyBy();
    /// The hand-over after the fly-by, run on the HUD: the black flash's hold, then the game start.
    static Routine HandOver(std::shared_ptr<Progress> progress, Ref<CameraTravelPath> waitingView,
                            float halfFlashSeconds);

    Ref<CameraTravelPath> _introSideTravelPath;
    Ref<CameraTravelPath> _introStaticTravelPath;
    Ref<HUDTouchSwallow> _touchSwallow;
    /// What the hand-over sequence writes. It runs on the HUD and may outlive this state (the game start it makes
    /// replaces the state), so it shares these instead of holding the state.
    struct Progress {
        bool travellingGrid = true;  ///< Until the fly-by has been wrapped up.
        bool showExitFlash = false;  ///< A white flash is due on exit (the waiting view began).
    };
    std::shared_ptr<Progress> _progress = std::make_shared<Progress>();
    std::vector<float> _nextPlayerInfoTimes;
    int _nextPlayerInfoIndex = 0;
};

/// The tutorial race's grid presentation: it reports its progress to analytics and ignores taps during its first
/// second.
class CameraStateTutorialIntro : public CameraStateIntro {
public:
    static constexpr float kSkipGuardSeconds = 1.0f;

    explicit CameraStateTutorialIntro(CarCamera& carCamera);

    void OnEnter() override;
    void Update() override;
    void Skip() override;
    void OnIntroSideFinish() override;

    float introElapsed() const { return _introElapsed; }

private:
    float _introElapsed = 0.0f;  ///< Seconds of scaled time since entry.
};

}  // namespace sv
