#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace sv {

/// The crash reporter: checks at start that it can work, and keeps the custom keys that go with a crash report.
/// On a desktop the keys are kept in a small file in the data folder.
class FirebaseManager : public Component {
public:
    /// True once the start-up check has succeeded.
    bool app = false;

    static void SetCustomKey(std::string_view key, std::string_view value);

    void Start() override;
};

}  // namespace sv
