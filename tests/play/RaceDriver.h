#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace sv {

class Car;
class GameManager;
class Journey;

/// Drives the player's car in a journey by touches alone, like a player watching the screen: a finger on the half
/// of the screen towards the road's middle and its heading, a swipe up for the nitro, a finger held on the grid to
/// rev and start the countdown, and the tutorial's prompts answered as they ask.
class RaceDriver {
public:
    explicit RaceDriver(Journey& journey) : _journey(journey) {}

    static GameManager* Race();
    static Car* LocalCar();

    /// -1 holds the left half, 1 the right half, 0 lifts both fingers.
    void Hold(int side);
    int side() const { return _side; }
    /// Holds the side that brings the car back to the road's middle and heading.
    void Steer();
    /// A quick swipe up.
    void Nitro();
    /// A short tap in the middle of the screen.
    void Tap();
    /// Holds a finger until the race is on (the countdown runs while it is held); false on a timeout.
    bool RevAndStart(double timeoutSeconds = 20.0);
    /// Waits for a race behind its loading screen, taps the HUD's start button once it shows and revs on the grid
    /// until the race is on; false (with a failure naming the step) on a timeout.
    bool StartFromTheGrid();
    /// Skips the tutorial's fly-by with a tap after its first two seconds and waits for its grid; false on a
    /// timeout.
    bool SkipToTheTutorialGrid();
    /// Plays the tutorial from its fly-by to the finish, drawn only from the finish on; true on a victory.
    bool WinTheTutorial(double timeoutSeconds);
    /// Answers a tutorial prompt that is showing: a tap once the steer prompt lets one through, a swipe up for the
    /// nitro prompt. Counts the prompts answered.
    void AnswerPrompts();
    int steerPromptsAnswered() const { return _steerPrompts; }
    int nitroPromptsAnswered() const { return _nitroPrompts; }

    /// Drives until the player's race ends (victory or game over) or `timeoutSeconds` of frames have run; fires the
    /// nitro every `nitroEverySeconds` (0: never) and calls `eachFrame` with the race seconds driven so far.
    /// Answers the seconds driven.
    double DriveToTheEnd(double timeoutSeconds, double nitroEverySeconds,
                         const std::function<void(double)>& eachFrame = {});

    /// False draws the race only for pictures: the race camera stays off between shots, so a long race runs fast.
    void DrawRace(bool draw);
    /// A picture of the race as it stands, drawn whatever `DrawRace` says.
    void Shot(const std::string& label);

private:
    Journey& _journey;
    int _side = 0;
    int _steerPrompts = 0;
    int _nitroPrompts = 0;
    bool _steerPromptSeen = false;
    bool _nitroPromptSeen = false;
    bool _draw = true;
};

}  // namespace sv
