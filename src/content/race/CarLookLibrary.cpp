/*
 * Answers questions about car looks from the shipped visual library, keeping no copy of its data.
 * Missing entries give an empty string or a default, not an error.
 */
#include "content/race/CarLookLibrary.h"

#include "visuals/CarVisualLibrary.h"

namespace sv::carlooks {

namespace {
constexpr glm::vec3 kDefaultCaliper{0.85f, 0.1f, 0.08f};
}

bool IsLivery(std::string_view ident) {
    return !ident.empty() && CarVisualLibrary::Shipped().FindSkin(ident).second != nullptr;
}

// Models without skins are skipped, so the result may belong to a later model than the first.
std::string FirstLivery() {
    for (const CarShape& shape : CarVisualLibrary::Shipped().Models()) {
        if (!shape.skins.empty()) return shape.skins.front().ident;
    }
    return {};
}

std::string FirstWheelStyle() {
    const auto& styles = CarVisualLibrary::Shipped().Wheels();
    return styles.empty() ? std::string() : styles.front().ident;
}

// An unknown livery gets the default red.
glm::vec3 CaliperOf(std::string_view livery) {
    const Livery* found = CarVisualLibrary::Shipped().FindSkin(livery).second;
    return found ? found->caliper : kDefaultCaliper;
}

}  // namespace sv::carlooks
