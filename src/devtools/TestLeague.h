#pragma once

#include "engine/scene/Component.h"

namespace sv {

class Label;

/// The league-points test: shows the current and target points and moves the target by ten either way, without
/// saving; Go to menu loads the menu as the game does.
class TestLeague : public Component {
public:
    static constexpr int kStep = 10;  ///< League points per press.

    Ref<Label> currentLeaguePointsLabel;
    Ref<Label> targetLeaguePointsLabel;

    void AddPoints();
    void RemovePoints();
    void GoToMenu();

    void Update() override;
};

}  // namespace sv
