#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// The entry of the first scene: counts a session, sends the start event and, a frame later, asks the loader for
/// the first scene change.
class Splash : public Component {
public:
    void Start() override;

private:
    /// The texts of every language, from the common bundle.
    static void LoadLanguages();
    Routine BeginFirstLoad();
};

}  // namespace sv
