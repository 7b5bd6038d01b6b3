#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace sv {

/// One feat of the local player in a race, paid in soft currency: a drift, a good start, air time and the rest.
/// Whoever notices the feat appends it to `GameManager::performedTricks`; an open trick may still grow.
struct Trick {
    enum class TrickType {
        Drift = 0,
        GoodStart = 10,
        SlowStart = 11,
        WheelspinStart = 12,
        PerfectStart = 20,
        AirTime = 30,
        NearMiss = 40,
        MoneyBox = 50,
        BoostClear = 60,
        MaxSpeed = 70,
        CollisionClear = 80,
    };

    // Money rates, soft currency.
    static constexpr float moneyDriftPerUnit = 0.125f;  ///< Per game unit drifted.
    static constexpr int moneyGoodStart = 30;
    static constexpr int moneyPerfectStart = 50;
    static constexpr float moneyAirTimePerUnit = 1.0f;  ///< Per jump-meter unit.
    static constexpr int moneyNearMiss = 30;
    static constexpr int moneyMoneyBox = 20;  ///< Per box.
    static constexpr int moneyBoostClear = 25;
    static constexpr float moneyMaxSpeedPerUnit = 0.25f;  ///< Per game unit driven at top speed.
    static constexpr int moneyCollisionClear = 200;

    Trick() = default;
    Trick(TrickType type_, int quantity_, int money_, bool isFinished_)
        : type(type_), quantity(quantity_), money(money_), isFinished(isFinished_) {}

    TrickType type = TrickType::Drift;
    int quantity = 0;  ///< Distance or count; 0 where the type has none.
    int money = 0;
    bool isFinished = false;
    float autoFinishTime = 0.0f;  ///< Seconds of game time; above 0 the trick closes by itself once it runs out.

    /// The localisation key of the type's name; empty for a value outside the enumeration.
    static std::string_view GetLocalizationKeyWithType(TrickType type);
    std::string_view GetLocalizationKey() const { return GetLocalizationKeyWithType(type); }
    /// Colour of the trick's row on the HUD (RGBA).
    glm::vec4 GetBackgroundColor() const;
};

/// A named window of game time during which an effect is not repeated (the impact effect of a car hit).
class Supressor {
public:
    /// A window of `duration` seconds opening now.
    Supressor(std::string name, float duration);

    bool IsSupressed() const;

    /// Stores the window under its name, replacing an earlier one of that name.
    static void AddSupressor(const Supressor& supressor);
    /// False when no window of that name was ever stored.
    static bool IsSupressed(std::string_view name);
    /// Forgets every window: a game started again in the same process counts its time from zero, and a window of
    /// the game before it would stay shut until the new clock passed the old one.
    static void ResetProcessState();

    std::string name;
    float duration = 0.0f;  ///< Seconds of game time.

private:
    double _timestamp = 0.0;  ///< Game time at creation.
};

}  // namespace sv
