#pragma once

#include <string>

namespace sv {

class Journey;

// The taps that lead a career on from a race's results to home and through the prize cards there.

/// Taps Continue through the standings, the cup standings and the tricks money until a scene change begins.
void ContinueToNextScene(Journey& journey);
/// Taps through the prize cards as a player would, waiting for each to take a tap; with a label, a picture of the
/// first card past its reveal.
void TakeThePrizes(Journey& journey, const std::string& shotLabel = {});

}  // namespace sv
