#pragma once

#include <string>
#include <typeindex>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace sv {

class Window;

/// The window contents, by number.
enum class WindowType : int {
    GenericBigTest = 0,
    GenericMediumTest = 1,
    GenericSmallTest = 2,
    PlayerProfile = 10,
    EditName = 11,
    EditFlag = 12,
    EditLanguage = 13,
    Developer = 20,
    Message = 30,
    CurrencyConversion = 40,
    NoHardCurrency = 41,
    ShopItemInfoCar = 50,
    ShopItemInfoBlueprints = 51,
    ShopItemInfoChest = 52,
    ShopItemInfoChestExtra = 53,
    ShopItemInfoSoftCurrency = 54,
    ChestSlotUnlock = 60,
    LeagueInfo = 70,
    RateUs = 80,
    Download = 90,
    RecommendedPR = 100,
    DailyReward = 110,
};

/// The base of every window's content. A content class is registered with its window type
/// (WindowTypes::Register<WindowMessage>(WindowType::Message)) where the shell's panels are built.
class WindowConstraint : public Component {
public:
    /// Reports that the content's screen was visited; empty here.
    virtual void AnalyticsScreenVisit() {}
    /// The shell on this object or its nearest parent.
    Window* GetWindow() const;
};

/// One content panel inside a window shell, with the frame's design size and title for its type.
class SubWindow : public Component {
public:
    WindowType windowType = WindowType::GenericBigTest;
    glm::vec2 size{1000.0f, 800.0f};  ///< Design size of the frame, in the shell's units.
    std::string titleKey;             ///< Localisation key of the title.
    bool useOriginalTitle = true;     ///< Show the shell's title bar.
    bool useCloseButton = true;       ///< Show the shell's close button.
    bool moveHeaderCurrenciesToTheFront = false;

    Window* GetWindow() const;
};

/// Which window type each content class opens, compared by exact type (a subclass does not match).
class WindowTypes {
public:
    template <class T>
    static void Register(WindowType type) {
        Register(typeid(T), type);
    }
    static void Register(std::type_index contentClass, WindowType type);
    /// The registered type; an unknown class is reported and opens GenericBigTest.
    static WindowType FromClass(std::type_index contentClass);
    static bool IsRegistered(std::type_index contentClass);
};

}  // namespace sv
