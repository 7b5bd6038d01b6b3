#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "menu/NotificationInfo.h"

namespace sv {

class CanvasGroup;
class CarStats;
class RectTransform;

/// A garage badge: a marker on a button telling the player that something about a car deserves a look (a new
/// skin, new wheels, a new tuning part, or a part that can be upgraded now). It works out every frame whether to
/// show, from the player's record of new items and from what the player can afford.
class Notification : public Component {
public:
    enum class Level : int { Car = 0, Type = 1, Ident = 2, UpgradeCorePart = 3 };

    Ref<RectTransform> container;  ///< The visible badge; active exactly while it shows.
    Ref<CanvasGroup> canvasGroup;
    bool forceHide = false;

    void SetContext(Level level, const std::string& carIdent, NotificationInfo::Type type, const std::string& ident);
    void SetContext(const std::string& carIdent);
    void SetContext(const std::string& carIdent, NotificationInfo::Type type);
    void SetContext(const std::string& carIdent, NotificationInfo::Type type, const std::string& ident);
    void SetUpgradeCorePartContext(const std::string& carIdent, const std::string& ident);
    bool IsActive() const;

    /// The badge rule for a context, without a badge object.
    static bool ShouldShow(Level level, const std::string& carIdent, NotificationInfo::Type type,
                           const std::string& ident);

    Level level() const { return _level; }
    const std::string& carIdent() const { return _carIdent; }

    void LateUpdate() override;

private:
    Level _level = Level::Car;
    std::string _carIdent;
    NotificationInfo::Type _type = NotificationInfo::Type::TuningPart;
    std::string _ident;
};

}  // namespace sv
