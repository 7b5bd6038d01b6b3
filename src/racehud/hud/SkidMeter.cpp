/*
 * Measures drift and jump lengths in game units and hands them to the HUD as whole numbers.
 * Conversion to the race's unit happens only for display, so the stored values keep their
 * fractions.
 */
#include "racehud/hud/SkidMeter.h"

#include <cmath>

#include "core/UnitSystem.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDManager.h"

namespace sv {

namespace {

HUD* Panel() {
    HUDManager* hud = HUDManager::Current();
    return hud ? hud->hud.Get() : nullptr;
}

/// Game units in the race's distance unit, floored; game units when no race runs.
int ShownDistance(float units) {
    GameManager* game = GameManager::Current();
    UnitSystem* system = game ? game->unitSystem() : nullptr;
    return static_cast<int>(std::floor(system ? system->GetDistance(units) : units));
}

}  // namespace

void SkidMeter::EnableMeter(bool enable) {
    if (HUD* panel = Panel()) panel->EnableTextSkidMeter(enable);
}

void SkidMeter::UpdateWithUnits(float units) {
    // Summed before flooring so that short steps count: without a unit system, three steps of 0.4
    // make 1.2 and show 1.
    _units += units;
    if (HUD* panel = Panel()) panel->UpdateTextSkidMeter(ShownDistance(_units));
}

void JumpMeter::EnableMeter(bool enable) {
    if (HUD* panel = Panel()) panel->EnableTextJumpMeter(enable);
}

glm::vec3 JumpMeter::Stored(glm::vec3 point) const {
    // Height is dropped, so a jump from (0, 2, 0) to (3, 9, 4) measures 5. The meter's own
    // position cancels out only while it is the same for both points.
    return glm::vec3(point.x, point.z, 0.0f) - transform().Position();
}

void JumpMeter::SetEndPoint(glm::vec3 point) {
    _endPoint = Stored(point);
    if (HUD* panel = Panel()) panel->UpdateTextJumpMeter(ShownDistance(GetUnits()));
}

float JumpMeter::GetUnits() const {
    return glm::length(_endPoint - _startPoint);
}

}  // namespace sv
