/*
 * Maps a trick's type to its text key and HUD colour, and keeps a process-wide registry of named
 * time windows that hold back repeated effects. A window is stamped with the game time when
 * constructed, copied into the registry by AddSupressor, and checked by name against the current
 * time.
 */
#include "race/Trick.h"
#include "engine/scene/GameObject.h"

#include <unordered_map>

#include "engine/scene/Engine.h"

namespace sv {

std::string_view Trick::GetLocalizationKeyWithType(TrickType type) {
    switch (type) {
        case TrickType::Drift: return "TrickDrift";
        case TrickType::GoodStart: return "TrickGoodStart";
        case TrickType::SlowStart: return "TrickSlowStart";
        case TrickType::WheelspinStart: return "TrickWheelspinStart";
        case TrickType::PerfectStart: return "TrickPerfectStart";
        case TrickType::AirTime: return "TrickAirTime";
        case TrickType::NearMiss: return "TrickNearMiss";
        case TrickType::MoneyBox: return "TrickMoneyBox";
        case TrickType::BoostClear: return "TrickBoostClear";
        case TrickType::MaxSpeed: return "TrickMaxSpeed";
        case TrickType::CollisionClear: return "TrickCollisionClear";
    }
    return {};
}

glm::vec4 Trick::GetBackgroundColor() const {
    switch (type) {
        case TrickType::Drift:
        case TrickType::PerfectStart: return {0, 1, 0, 1};
        case TrickType::GoodStart: return {1, 0.45f, 0, 1};
        case TrickType::WheelspinStart: return {1, 0, 0, 1};
        default: return {0, 0, 0, 1};
    }
}

namespace {
// The registry lives for the process: a window outlives the race that opened it.
std::unordered_map<std::string, Supressor>& Registry() {
    static std::unordered_map<std::string, Supressor> registry;
    return registry;
}
}  // namespace

Supressor::Supressor(std::string name_, float duration_)
    : name(std::move(name_)), duration(duration_), _timestamp(Time::TimeSinceStart()) {}

bool Supressor::IsSupressed() const {
    // A window of 0.5 s opened at 10 s holds up to, but not including, 10.5 s.
    return Time::TimeSinceStart() - _timestamp < duration;
}

void Supressor::AddSupressor(const Supressor& supressor) {
    // The copy keeps its original timestamp, so the window runs from its construction and not from
    // this call.
    Registry().insert_or_assign(supressor.name, supressor);
}

bool Supressor::IsSupressed(std::string_view name) {
    auto& registry = Registry();
    auto it = registry.find(std::string(name));
    // An expired window stays stored but answers false, until it is replaced or the registry is
    // cleared.
    return it != registry.end() && it->second.IsSupressed();
}

void Supressor::ResetProcessState() {
    Registry().clear();
}

}  // namespace sv
