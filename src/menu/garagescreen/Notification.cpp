/*
 * Decides in each LateUpdate whether a badge shows, from the player's notification records and
 * from whether the car's parts can be upgraded. The SetContext overloads only store what the badge
 * stands for; LateUpdate then passes that to ShouldShow and switches the container on or off.
 * Clear deletes records from the list in PlayerStats, yet a badge can stay lit after it when a
 * part in its context can still be upgraded.
 */
#include "menu/garagescreen/Notification.h"

#include <algorithm>

#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sv {
namespace {

bool AnyCorePartUpgradable(const CarStats& car) {
    return std::any_of(car.corePartStats.begin(), car.corePartStats.end(),
                       [&](const auto& part) { return part && part->CanBeUpgraded(car); });
}

bool AnyTuningPartUpgradable(const CarStats& car) {
    return std::any_of(car.tuningPartStats.begin(), car.tuningPartStats.end(),
                       [&](const auto& part) { return part && part->CanBeUpgraded(car); });
}

}  // namespace

void Notification::SetContext(Level level, std::string carIdent, NotificationInfo::Type type, std::string ident) {
    _level = level;
    _carIdent = std::move(carIdent);
    _type = type;
    _ident = std::move(ident);
}

// Level::Car compares only the car, so the type and the empty ident passed here are never read.
void Notification::SetContext(std::string carIdent) {
    SetContext(Level::Car, std::move(carIdent), NotificationInfo::Type::TuningPart, {});
}

void Notification::SetContext(std::string carIdent, NotificationInfo::Type type) {
    SetContext(Level::Type, std::move(carIdent), type, {});
}

void Notification::SetContext(std::string carIdent, NotificationInfo::Type type, std::string ident) {
    SetContext(Level::Ident, std::move(carIdent), type, std::move(ident));
}

// No record can match this level, so the badge depends only on whether the named core part can be
// upgraded.
void Notification::SetUpgradeCorePartContext(std::string carIdent, std::string ident) {
    SetContext(Level::UpgradeCorePart, std::move(carIdent), NotificationInfo::Type::CorePart, std::move(ident));
}

// Reads the container as it stands, so a context set just now shows here only after the next
// LateUpdate.
bool Notification::IsActive() const {
    RectTransform* container = _container.Get();
    return container && container->gameObject().ActiveSelf();
}

bool Notification::ShouldShow(Level level, const std::string& carIdent, NotificationInfo::Type type,
                              const std::string& ident) {
    PlayerStats& player = PlayerStats::instance();
    CarStats* car = player.GetCarStatsByIdent(carIdent);
    // A car that is unknown or not purchased gets no badge, even when records for it exist.
    if (!car || car->state != CarStats::State::Purchased) return false;
    bool match = false;
    for (const NotificationInfo& info : player.notificationInfos) {
        if (info.carIdent != carIdent) continue;
        if (level == Level::Car || (level == Level::Type && info.type == type) ||
            (level == Level::Ident && info.type == type && info.ident == ident)) {
            match = true;
            break;
        }
    }
    switch (level) {
        case Level::Car: return match || AnyCorePartUpgradable(*car) || AnyTuningPartUpgradable(*car);
        // Only tuning parts count as upgradable here: a CorePart context at this level lights up
        // through records alone, while Level::Car also counts core parts.
        case Level::Type: return match || (type == NotificationInfo::Type::TuningPart && AnyTuningPartUpgradable(*car));
        case Level::Ident: {
            if (match) return true;
            if (type != NotificationInfo::Type::TuningPart) return false;
            CarTuningPartStats* part = car->GetCarTuningPartStatsWithIdent(ident);
            return part && part->CanBeUpgraded(*car);
        }
        case Level::UpgradeCorePart: {
            CarCorePartStats* part = car->GetCarCorePartStatsWithIdent(ident);
            return part && part->CanBeUpgraded(*car);
        }
    }
    return false;
}

void Notification::Clear(NotificationInfo::Type type, const std::string& carIdent, const std::string& ident) {
    auto& infos = PlayerStats::instance().notificationInfos;
    std::erase_if(infos, [&](const NotificationInfo& info) {
        return info.type == type && info.carIdent == carIdent && info.ident == ident;
    });
}

void Notification::LateUpdate() {
    RectTransform* container = _container.Get();
    if (!container) return;
    // An empty car ident, the state before the first SetContext, keeps the badge hidden without
    // any lookup.
    bool show = !forceHide && !_carIdent.empty() && ShouldShow(_level, _carIdent, _type, _ident);
    if (container->gameObject().ActiveSelf() != show) container->gameObject().SetActive(show);
}

}  // namespace sv
