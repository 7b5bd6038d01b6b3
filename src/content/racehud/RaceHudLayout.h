#pragma once

namespace sv {

class GameObject;
class HUDManager;
class Transform;

/// Builds the race scene's screen layer, inactive until the caller activates it: the HUD controller on its
/// canvas, the in-race HUD (position, progress, clock, tricks, speed, gear, rpm, boost, damage, start tachometer,
/// countdown, grid card, billboards, edge markers, finish banner), the start and continue buttons, the standings,
/// the tricks money, the pause panel, the tutorial prompts, the tap catcher and the flash. The road sign floats in
/// the world, so it is a root object of its own. Designed at 1920 x 1080 and scaled by the screen's height; every
/// corner group is anchored to its corner, so that 4:3 to 20:9 keep the road clear.
HUDManager& BuildRaceHud();

/// The finishing-position sign that stands beside the finish section when the player's car crosses the line.
GameObject& BuildResultWorldCanvas(Transform* parent);

/// The world cards over the cars' grid places during the intro.
GameObject& BuildPlayerInfoCanvases(Transform* parent);

/// The billboard that each car places over itself under the HUD's billboard container.
GameObject& BuildPlayerInfoBillboardTemplate(Transform* parent);

}  // namespace sv
