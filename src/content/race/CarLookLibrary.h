#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace sv {

/// What the race's car looks ask of the shipped car model library, kept apart from the catalogue's headers.
namespace carlooks {

/// Whether a livery of some visual model has this ident.
bool IsLivery(std::string_view ident);
/// The first livery of the first visual model; empty when the library has none.
std::string FirstLivery();
/// The first wheel style; empty when the library has none.
std::string FirstWheelStyle();
/// The caliper colour of a livery; a red one when the livery is unknown.
glm::vec3 CaliperOf(std::string_view livery);

}  // namespace carlooks
}  // namespace sv
