/*
 * Decides whether a badge is visible. The SetContext overloads only store what the badge stands
 * for, and LateUpdate passes that to ShouldShow and switches the container to match, so a new
 * context takes effect at the next LateUpdate. ShouldShow joins two sources, the player's recorded
 * notifications and the parts that can be upgraded now, and the level decides which of them count.
 */
#include "menu/garage/Notification.h"

#include <algorithm>

#include "data/car/CarStats.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sv {

void Notification::SetContext(Level level, const std::string& carIdent, NotificationInfo::Type type,
                              const std::string& ident) {
    _level = level;
    _carIdent = carIdent;
    _type = type;
    _ident = ident;
}

void Notification::SetContext(const std::string& carIdent) {
    // The type and the empty ident are only fillers: at car level any record for the car matches.
    SetContext(Level::Car, carIdent, NotificationInfo::Type::TuningPart, "");
}

void Notification::SetContext(const std::string& carIdent, NotificationInfo::Type type) {
    SetContext(Level::Type, carIdent, type, "");
}

void Notification::SetContext(const std::string& carIdent, NotificationInfo::Type type, const std::string& ident) {
    SetContext(Level::Ident, carIdent, type, ident);
}

void Notification::SetUpgradeCorePartContext(const std::string& carIdent, const std::string& ident) {
    SetContext(Level::UpgradeCorePart, carIdent, NotificationInfo::Type::CorePart, ident);
}

bool Notification::IsActive() const {
    // Reads the container's own switch, not its parents', so a badge inside a hidden panel can
    // still count as active.
    const RectTransform* c = container.Get();
    return c && c->gameObject().ActiveSelf();
}

bool Notification::ShouldShow(Level level, const std::string& carIdent, NotificationInfo::Type type,
                              const std::string& ident) {
    const PlayerStats& player = PlayerStats::instance();
    const CarStats* car = player.GetCarStatsByIdent(carIdent);
    // A car that is not purchased gets no badge, even when records for it exist.
    if (!car || car->state != CarStats::State::Purchased) return false;
    bool match = false;
    // UpgradeCorePart fits none of these conditions, so a record cannot light that level.
    for (const NotificationInfo& info : player.notificationInfos) {
        if (info.carIdent != carIdent) continue;
        if (level == Level::Car || (level == Level::Type && info.type == type) ||
            (level == Level::Ident && info.type == type && info.ident == ident)) {
            match = true;
            break;
        }
    }
    const bool anyCore = std::any_of(car->corePartStats.begin(), car->corePartStats.end(),
                                     [car](const auto& part) { return part && part->CanBeUpgraded(*car); });
    const bool anyTuning = std::any_of(car->tuningPartStats.begin(), car->tuningPartStats.end(),
                                       [car](const auto& part) { return part && part->CanBeUpgraded(*car); });
    switch (level) {
        case Level::Car: return match || anyCore || anyTuning;
        // Only tuning parts add their upgrades here. With type CorePart and an upgradable core
        // part but no record, the car level shows a badge and this level does not.
        case Level::Type: return match || (type == NotificationInfo::Type::TuningPart && anyTuning);
        case Level::Ident: {
            if (match) return true;
            if (type != NotificationInfo::Type::TuningPart) return false;
            const CarTuningPartStats* part = car->GetCarTuningPartStatsWithIdent(ident);
            return part && part->CanBeUpgraded(*car);
        }
        case Level::UpgradeCorePart: {
            // Here the ident names a core part, and only whether that part can be upgraded counts.
            const CarCorePartStats* part = car->GetCarCorePartStatsWithIdent(ident);
            return part && part->CanBeUpgraded(*car);
        }
    }
    return false;
}

void Notification::LateUpdate() {
    RectTransform* c = container.Get();
    if (!c) return;
    const bool show = !forceHide && ShouldShow(_level, _carIdent, _type, _ident);
    // Switches the object only when the answer changes, not every frame.
    if (c->gameObject().ActiveSelf() != show) c->gameObject().SetActive(show);
}

}  // namespace sv
