#pragma once

#include <string>

#include "ui/window/WindowConstraint.h"

namespace sv {

class Label;

/// The generic message box: a title and a message, the title bar coloured by severity.
class WindowMessage : public WindowConstraint {
public:
    enum class Level : int { Info = 0, Warning = 10, Error = 20 };

    /// Title bar tints by level; Info keeps the shell's own look.
    static constexpr glm::vec4 kErrorColor{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kWarningColor{1.0f * 0.8f, 0.92156863f * 0.8f, 0.015686275f * 0.8f, 0.8f};

    Ref<Label> messageLabel;

    /// Fills the window; `title` and `message` show as given.
    void Customize(const std::string& title, const std::string& message, Level level);
};

}  // namespace sv
