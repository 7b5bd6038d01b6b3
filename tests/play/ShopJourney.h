#pragma once

#include <string>

#include "Journey.h"

namespace sv {

/// Brings a journey from a fresh start into the shop's showcase scene: the first load (progress, catalogue), then
/// the showcase in place of the tutorial race.
bool EnterShopShowcase(Journey& journey);
/// Shots of the current screen at 4:3, 16:9 and 20:9, named `label` and the shape.
void ShotsAtEveryShape(Journey& journey, const std::string& label);

}  // namespace sv
