#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class Car;
class CanvasGroup;
class CarCamera;
class GameObject;
class HUD;
class HUDCrossLine;
class HUDFlash;
class HUDTouchSwallow;
class Image;
class LeaderboardResume;
class PlayerStats;
class PlayerInfoPoleContainer;
class TricksResume;
class Transform;

/// The one controller of the race scene's screen layer. It owns the HUD panels, listens to the race flow, shows the
/// HUD when the countdown starts, pauses and resumes, handles the start button after the intro, and runs what
/// follows the player's finish: the race standings, then after a cup's last race the cup standings with the cup's
/// bookkeeping and the tricks money, and the way back to the menu or on to the cup's next track.
class HUDManager : public Component {
public:
    static inline Ref<HUDManager> instance;
    static HUDManager* Current() { return instance.Get(); }

    /// Seconds from the player's finish to the race standings: the camera's pass, then the wait.
    static constexpr float kResultsHideSeconds = 0.2f;
    static constexpr float kResultsPassBySeconds = 0.3f;
    static constexpr float kResultsWaitSeconds = 3.0f;
    /// The tutorial's cup, which does not count as the player's first.
    static constexpr const char* kTutorialCupIdent = "CupTutorial";

    Ref<Transform> hudGameRoot;
    Ref<Transform> hudPauseRoot;
    Ref<Transform> hudTutorialRoot;
    Ref<HUD> hud;
    Ref<GameObject> startGameButton;
    Ref<GameObject> continueButton;
    Ref<CarCamera> carCamera;
    Ref<HUDFlash> flash;
    Ref<HUDTouchSwallow> touchSwallow;
    Ref<LeaderboardResume> leaderboardResume;
    Ref<HUDCrossLine> crossLine;
    Ref<TricksResume> tricksResume;
    Ref<PlayerInfoPoleContainer> poleContainer;
    Ref<Image> boostFlash;
    Ref<CanvasGroup> hudGameCanvasGroup;

    bool showCupResume() const { return _showCupResume; }
    bool showTricksResume() const { return _showTricksResume; }
    bool raceResultAdded() const { return _raceResultAdded; }

    void EnablePause(bool enable);
    void OnStartGameTap();
    void OnContinueTap();
    void SendEndRaceAnalytics(std::string_view type);

    void OnGameRaceCountdown();
    void OnGameRace();
    void OnGameVictory();
    void OnGameOver();
    void OnCarCrossedFinishLine(Car* car);
    void OnCarFatalDamaged(Car* car);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine NextFrameThen(std::function<void()> action);
    /// The in-race HUD hides, the camera's car passes by with its sound, and the results wait their turn.
    Routine HideHudForResults();
    Routine RaceResultsSequence();
    Routine TutorialResultsSequence();
    Routine RefreshStandings(Ref<Car> car);
    void ShowTricksResume();
    /// The cup standings and the cup's bookkeeping: league points, difficulty, missions, the chest belt, a save.
    void ShowCupResume();
    void AdvanceChestConveyorBelt(PlayerStats& stats);
    void NotifyWonRaceMissions();
    void SendEndCupAnalytics(int leaguePoints);

    bool _showCupResume = true;
    bool _showTricksResume = true;
    /// The finished race is in the cup's result; each race counts once whatever the taps.
    bool _raceResultAdded = false;
    bool _duplicate = false;
};

}  // namespace sv
