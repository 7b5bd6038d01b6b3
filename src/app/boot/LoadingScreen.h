#pragma once

#include "engine/scene/Component.h"

namespace sv {

class GameObject;
class LoadingAndTouchSwallower;

/// The busy overlay that the menus show while they wait for something outside the game (a rewarded video, a cloud
/// load). It blocks touches through the shared blocker while shown. Show and Hide do not nest: each Show raises the
/// blocker's count by one and each Hide lowers it by one.
class LoadingScreen : public Component {
public:
    Ref<LoadingAndTouchSwallower> loadingAndTouchSwallower;
    Ref<GameObject> graphics;  ///< The overlay's visuals.

    void Show();
    void Hide();

    void Awake() override;
};

}  // namespace sv
