#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace sv {

/// One light box of the start gantry: a red, a yellow and a green lamp, lit while its object is active.
class RoadSemaphoreBox : public Component {
public:
    Ref<Transform> lightRed;
    Ref<Transform> lightYellow;
    Ref<Transform> lightGreen;

    void Clear();
    void Red();
    void Yellow();
    void Green();

    void Start() override;

private:
    void Show(bool red, bool yellow, bool green);
};

/// The start gantry: when the race countdown starts, its boxes turn red after 3 s, yellow after 4 s and green
/// after 5 s of game time, and stay green.
class RoadSemaphore : public Component {
public:
    std::vector<Ref<RoadSemaphoreBox>> boxes;

    /// Starts a light sequence; one already running goes on.
    void OnGameRaceCountdown();

    void OnEnable() override;
    void OnDisable() override;

    static constexpr float kRedDelay = 3.0f;     ///< Seconds after the countdown starts.
    static constexpr float kYellowDelay = 1.0f;  ///< Seconds after red.
    static constexpr float kGreenDelay = 1.0f;   ///< Seconds after yellow.

private:
    Routine CountdownCoroutine();
};

}  // namespace sv
