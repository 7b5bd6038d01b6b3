#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// The persistent root of the process: the one object the game keeps across scene loads. The managers that must
/// outlive scene changes sit on objects under it, and so does the event hub after every full scene change.
class RootManager : public Component {
public:
    static Ref<RootManager> instance;

    /// Replaces the event hub with a fresh one under the root: every subscription made on the old hub is gone.
    void ClearEventManager();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sv
