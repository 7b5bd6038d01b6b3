#pragma once

#include <string>

namespace sv {

/// A new-item badge of the garage, saved with the progress in this field order.
struct NotificationInfo {
    enum class Type : int { CorePart = 0, TuningPart = 1, Skin = 2, Wheels = 3 };

    NotificationInfo() = default;
    NotificationInfo(Type type_, std::string carIdent_, std::string ident_)
        : type(type_), carIdent(std::move(carIdent_)), ident(std::move(ident_)) {}

    Type type = Type::CorePart;
    std::string carIdent;
    std::string ident;  ///< The tuning part, skin or wheels.
};

}  // namespace sv
