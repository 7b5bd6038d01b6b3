#pragma once

#include "menu/garage/GarageCarPreview.h"

namespace sv {

class CarVisualLibrary;

/// The viewer's model and wheel builders over a car visual library (the shipped one when null): each catalogue
/// car is drawn by one model source, its skins by that model's liveries in order, its wheel sets by wheel styles.
GarageCarLooks MakeGarageCarLooks(CarVisualLibrary* library = nullptr);

}  // namespace sv
