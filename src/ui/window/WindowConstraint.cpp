/*
 * Maps content classes to window types in one table for the whole program, and lets contents and
 * panels find the shell above them. Registration must come before the lookup that a manager makes
 * when it opens a window by class.
 */
#include "ui/window/WindowConstraint.h"

#include <algorithm>
#include <vector>

#include "core/Assertion.h"
#include "engine/scene/GameObject.h"
#include "ui/window/Window.h"

namespace sv {
namespace {
// A function-local static is built at first use, so the table is ready however early a
// registration runs.
std::vector<std::pair<std::type_index, WindowType>>& Registry() {
    static std::vector<std::pair<std::type_index, WindowType>> registry;
    return registry;
}
}  // namespace

Window* WindowConstraint::GetWindow() const {
    return GetComponentInParent<Window>(true);
}

Window* SubWindow::GetWindow() const {
    return GetComponentInParent<Window>(true);
}

// Registering a class again replaces its type, so a class has at most one entry.
void WindowTypes::Register(std::type_index contentClass, WindowType type) {
    auto& r = Registry();
    auto it = std::find_if(r.begin(), r.end(), [&](const auto& e) { return e.first == contentClass; });
    if (it == r.end()) {
        r.emplace_back(contentClass, type);
    } else {
        it->second = type;
    }
}

bool WindowTypes::IsRegistered(std::type_index contentClass) {
    const auto& r = Registry();
    return std::any_of(r.begin(), r.end(), [&](const auto& e) { return e.first == contentClass; });
}

WindowType WindowTypes::FromClass(std::type_index contentClass) {
    for (const auto& [type, value] : Registry()) {
        if (type == contentClass) return value;
    }
    Assertion::AssertFail(std::string("enumValue not recognized (") + contentClass.name() + ") ");
    // Reached when the assertion returns, so that the caller still gets a valid type.
    return WindowType::GenericBigTest;
}

}  // namespace sv
