#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class LoadingScreen;
class TouchSwallower;

/// The scene singleton through which screens reach the busy overlay and the shared touch blocker. Each scene that
/// shows windows or animated screens has its own ("Menu", "Game"), so a blocker left raised by a scene goes away with
/// it. A second one in a scene destroys its own object; the first stays the instance.
class LoadingAndTouchSwallower : public Component {
public:
    static Ref<LoadingAndTouchSwallower> instance;

    Ref<LoadingScreen> loadingScreen;
    Ref<TouchSwallower> touchSwallower;

    /// The shared blocker of the current instance, or nullptr when there is none.
    static TouchSwallower* SharedBlocker();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sv
