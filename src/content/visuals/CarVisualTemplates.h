#pragma once

#include <string_view>

#include <glm/glm.hpp>

namespace sv {

class CarVisualLibrary;
class GameObject;
class Transform;
struct CarShape;
struct CarVisualAssets;
struct WheelVisualAssets;

/// Where a car is shown. The race's chase view sees its car a few units off most of the time, where the body's
/// middle build draws it alike, and the opponents far down the road, where the distant builds of its body and
/// wheels do; the garage, the showroom and the menus show their cars as they are built.
enum class CarModelViews { Close, Race };

/// The appearance of one skin as its template holds it: the root with its CarModel (wheel geometry from the model
/// source) and a disabled body box, "Bodywork" with "Opaque" and "Ghost" (each with the body and the bolted-on
/// parts; the ghost fades through its opacity group), "Shadow" (fading too), "Lights" and "Exhausts" with one
/// point per pipe facing out of it. Built inactive when `active` is false, so that a caller can add to it first.
GameObject& BuildCarModelObject(const CarShape& shape, const CarVisualAssets& assets, Transform* parent = nullptr,
                                bool active = true, CarModelViews views = CarModelViews::Close);

/// The same for a skin of the shipped (or given) library by ident; nullptr for an unknown skin.
GameObject* BuildCarModelObject(std::string_view skinIdent, Transform* parent = nullptr, bool active = true,
                                CarVisualLibrary* library = nullptr, CarModelViews views = CarModelViews::Close);

/// One wheel as the car's wheel system instantiates it: a CarWheel with an opaque root and a ghost root (each
/// with a spinning part and the fixed calliper), the outer face at the object's origin facing +x.
GameObject& BuildWheelObject(const WheelVisualAssets& assets, Transform* parent = nullptr, bool active = true,
                             CarModelViews views = CarModelViews::Close);

/// A wheel of a style of the shipped (or given) library at a size; nullptr for an unknown style.
GameObject* BuildWheelObject(std::string_view wheelIdent, float radius, float width, glm::vec3 caliper,
                             Transform* parent = nullptr, bool active = true, CarVisualLibrary* library = nullptr,
                             CarModelViews views = CarModelViews::Close);

}  // namespace sv
