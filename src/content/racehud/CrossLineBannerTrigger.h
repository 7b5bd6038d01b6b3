#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class GameObject;

/// Brings the finish banner in as the player's car takes the line, and takes it away just before the standings
/// come (they follow the player's finish after 3.5 s of game time). The banner decides what it shows when it is
/// first shown; a destroyed car crosses no line, so game over shows none.
class CrossLineBannerTrigger : public Component {
public:
    Ref<GameObject> banner;

    static constexpr float kShownSeconds = 3.2f;  ///< Game time, so a slow-motion finish keeps it longer.

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameVictory();
};

}  // namespace sv
