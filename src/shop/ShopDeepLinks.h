#pragma once

#include <string>

#include "data/economy/ShopItems.h"
#include "engine/scene/Component.h"

namespace sv {

class ButtonCommon;
class Window;

/// One page of the special-offer carousel and where it leads in the shop.
struct SpecialOfferDeepLink {
    enum class LinkType : int { FreeChest = 0, CarOffer = 1 };
    SpecialOfferDeepLink() = default;
    SpecialOfferDeepLink(LinkType type, std::string car, std::string skin)
        : linkType(type), carIdent(std::move(car)), skinIdent(std::move(skin)) {}
    LinkType linkType = LinkType::FreeChest;
    std::string carIdent;
    std::string skinIdent;
};

/// The menu header's shop button: advertises the free chest or a car offer and leads to it.
class ShopHeaderButton : public Component {
public:
    enum class State : int { Init = 0, Normal = 1, ChestFree = 2, CarOffer = 3 };

    Ref<ButtonCommon> button;
    /// Whether a press in the Normal state opens the shop itself; off where the button's panel switch does.
    bool opensPanel = true;
    /// Whether the button writes its state's text (an icon-only button shows the state by its colour alone).
    bool showsText = true;

    State GetCurrentState();
    State state() const { return _state; }
    void OnButtonPressed();

    void OnEnable() override;
    void Update() override;

private:
    void Apply(State state);

    State _state = State::Init;
    bool _showOffer = false;
};

/// The ways into the shop that end on a card: each blocks touches, reaches the shop panel, scrolls to the section,
/// marks the card and unblocks touches. When the shop panel is already on screen they scroll and mark at once.
class ShopDeepLinks {
public:
    static constexpr float kHeaderMarkDelay = 0.25f;     ///< Real seconds after the scroll starts.
    static constexpr float kCarouselScrollDelay = 0.2f;  ///< Real seconds before the scroll starts.

    static void ShopHeaderButtonScrollAndMark(ShopHeaderButton::State state);
    static void SpecialOfferDeepLinkScrollAndMark(const SpecialOfferDeepLink& deepLink);
    /// Closes every open window (the given one animated) and opens the shop at the hard-currency packs.
    static void WindowNoHardCurrencyGoToShop(Window* window);
    /// Opens the shop panel without a mark (the carousel without pages).
    static void OpenShop();
};

}  // namespace sv
