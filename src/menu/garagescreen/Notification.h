#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "menu/NotificationInfo.h"

namespace sv {

class CanvasGroup;
class CarStats;
class RectTransform;

/// A badge on a garage button: it shows while the player has something new to look at (a record in the progress)
/// or something the balance can upgrade now. It works the rule out every frame.
class Notification : public Component {
public:
    enum class Level : int { Car = 0, Type = 1, Ident = 2, UpgradeCorePart = 3 };

    Ref<RectTransform> _container;  ///< The visible badge; active exactly while it shows.
    Ref<CanvasGroup> canvasGroup;   ///< Faded by the garage footer.
    bool forceHide = false;         ///< Hides the badge whatever the rule says.

    void SetContext(Level level, std::string carIdent, NotificationInfo::Type type, std::string ident);
    void SetContext(std::string carIdent);
    void SetContext(std::string carIdent, NotificationInfo::Type type);
    void SetContext(std::string carIdent, NotificationInfo::Type type, std::string ident);
    void SetUpgradeCorePartContext(std::string carIdent, std::string ident);
    bool IsActive() const;

    /// The rule for a context, without the force flag.
    static bool ShouldShow(Level level, const std::string& carIdent, NotificationInfo::Type type,
                           const std::string& ident);
    /// Removes every record of that kind for that car and item (the player has looked at it).
    static void Clear(NotificationInfo::Type type, const std::string& carIdent, const std::string& ident);

    void LateUpdate() override;

private:
    Level _level = Level::Car;
    std::string _carIdent;
    NotificationInfo::Type _type = NotificationInfo::Type::TuningPart;
    std::string _ident;
};

}  // namespace sv
