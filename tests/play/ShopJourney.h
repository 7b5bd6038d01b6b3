#pragma once

#include <string>

#include "Journey.h"

namespace sv {

/// Brings a journey from a fresh start into the shop's showcase scene: the first load (progress, catalogue), then
/// the showcase in place of the tutorial race.
bool EnterShopShowcase(Journey& journey);
/// Scrolls the shop so that the named card sits in the middle of its view, as a player's drag would.
bool ScrollShopTo(Journey& journey, const std::string& card);
/// Shots of the current screen at 4:3, 16:9 and 20:9, named `label` and the shape.
void ShotsAtEveryShape(Journey& journey, const std::string& label);

}  // namespace sv
