/*
 * Leads the player from a button, carousel page or window to a section of the shop and marks the
 * matching card. A request that scrolls blocks touches first, stores its target in a file-level
 * variable, waits for the shop panel and then runs a routine on the shop context, which scrolls,
 * marks and unblocks. Block and Unblock must stay paired on every path, or the menu stops reacting
 * to touches. The header button picks its state each frame and sends a press down one of these
 * ways.
 */
#include "shop/ShopDeepLinks.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/AnalyticsParameters.h"
#include "data/progress/PlayerStats.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "shop/ShopContent.h"
#include "shop/ShopContext.h"
#include "shop/ShopScroll.h"
#include "ui/ButtonCommon.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/LocalizationUtil.h"
#include "ui/TouchSwallower.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

constexpr const char* kAccessPointParameter = "access_point";
constexpr const char* kAccessPointNoHardCurrency = "no_hard_currency_window";

// Run takes a plain function pointer without arguments, so the two requests pass their targets to
// the routines through these variables.
ShopItemSection g_markSection = ShopItemSection::HardCurrency;
SpecialOfferDeepLink g_deepLink;

/// One touch block held by the scene's shop context, so that it ends with the scene whatever happens.
void Block() {
    ShopContext* context = ShopContext::instance.Get();
    TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker();
    if (context && blocker) blocker->DisableTouches(*context);
}

void Unblock() {
    ShopContext* context = ShopContext::instance.Get();
    TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker();
    if (context && blocker) blocker->EnableTouches(*context);
}

void WhenShopShown(std::function<void()> onShown) {
    ShopContext* context = ShopContext::instance.Get();
    if (context && context->openShopPanel) {
        context->openShopPanel(std::move(onShown));
    } else {
        // Without a panel switch the callback still runs, because it is what releases the touch
        // block taken by the caller.
        onShown();
    }
}

// Returns the scroll's duration in seconds, or 0 when there is no context or scroll, so a caller
// that waits for it goes straight on.
float Scroll(ShopItemSection section, bool animated) {
    ShopContext* context = ShopContext::instance.Get();
    // The cards must stand before the scroll measures where a section lies.
    if (ShopContent* content = context ? context->shopContent.Get() : nullptr) content->Initialize();
    ShopScroll* scroll = context ? context->shopScroll.Get() : nullptr;
    return scroll ? scroll->MoveToSection(section, animated) : 0.0f;
}

ShopContent* Content() {
    ShopContext* context = ShopContext::instance.Get();
    return context ? context->shopContent.Get() : nullptr;
}

Routine HeaderMark() {
    // Copied before the first wait, so that a later request cannot change the section between the
    // scroll and the mark.
    const ShopItemSection section = g_markSection;
    Scroll(section, true);
    co_await WaitRealSeconds{ShopDeepLinks::kHeaderMarkDelay};
    if (ShopContent* content = Content()) {
        // The hard-currency section has no card to mark; the routine then just scrolls and
        // unblocks.
        if (section == ShopItemSection::Chest) content->MarkChestFreeItem();
        if (section == ShopItemSection::Offer) content->MarkCarOfferItems();
    }
    Unblock();
}

Routine CarouselMark() {
    const SpecialOfferDeepLink link = g_deepLink;
    co_await WaitRealSeconds{ShopDeepLinks::kCarouselScrollDelay};
    const ShopItemSection section = link.linkType == SpecialOfferDeepLink::LinkType::FreeChest ? ShopItemSection::Chest
                                    : link.linkType == SpecialOfferDeepLink::LinkType::CarOffer
                                        ? ShopItemSection::Offer
                                        : ShopItemSection::HardCurrency;
    const float duration = Scroll(section, true);
    // Unlike HeaderMark, which marks after a fixed delay, this waits out the whole scroll before
    // the card is marked.
    co_await WaitRealSeconds{duration};
    if (ShopContent* content = Content()) {
        if (link.linkType == SpecialOfferDeepLink::LinkType::FreeChest) content->MarkChestFreeItem();
        if (link.linkType == SpecialOfferDeepLink::LinkType::CarOffer)
            content->MarkCarOfferItem(link.carIdent, link.skinIdent);
    }
    Unblock();
}

void Run(Routine (*routine)()) {
    if (ShopContext* context = ShopContext::instance.Get()) {
        context->StartRoutine(routine());
    } else {
        // With no context to run it on, the routine that would have unblocked never starts, so the
        // block is released here.
        Unblock();
    }
}

}  // namespace

void ShopDeepLinks::ShopHeaderButtonScrollAndMark(ShopHeaderButton::State state) {
    Block();
    g_markSection = state == ShopHeaderButton::State::ChestFree  ? ShopItemSection::Chest
                    : state == ShopHeaderButton::State::CarOffer ? ShopItemSection::Offer
                                                                 : ShopItemSection::HardCurrency;
    WhenShopShown([] { Run(&HeaderMark); });
}

void ShopDeepLinks::SpecialOfferDeepLinkScrollAndMark(const SpecialOfferDeepLink& deepLink) {
    Block();
    g_deepLink = deepLink;
    WhenShopShown([] { Run(&CarouselMark); });
}

void ShopDeepLinks::OpenShop() {
    WhenShopShown([] {});
}

void ShopDeepLinks::WindowNoHardCurrencyGoToShop(Window* window) {
    Block();
    auto atShop = [] {
        AnalyticsManager::instance().SendEvent(
            AnalyticsManager::Event::iap_store_access,
            AnalyticsParameters::Create().Append(kAccessPointParameter, kAccessPointNoHardCurrency));
        Scroll(ShopItemSection::HardCurrency, false);
        Unblock();
    };
    if (WindowManager* windows = ShopContext::Windows()) {
        for (Window* other : windows->GetWindows()) {
            // The other windows close at once and without a callback; just the given window's
            // closing leads on to the shop, so atShop runs a single time.
            if (other != window) other->Close({}, false);
        }
    }
    if (!window) {
        WhenShopShown(atShop);
        return;
    }
    window->Close([atShop] { WhenShopShown(atShop); }, true);
}

// --- Header button -----------------------------------------------------------------------------------------------

void ShopHeaderButton::OnEnable() {
    // Drawn once per enabling, so the button does not flicker between the offer and the free chest
    // from frame to frame.
    _showOffer = Random::Range(0, 2) == 1;
}

ShopHeaderButton::State ShopHeaderButton::GetCurrentState() {
    ButtonCommon* b = button.Get();
    const bool selected = b && b->GetMarkAsSelected();
    // This getter also changes state: once the button is selected or the shop has no cars, the
    // offer stays off until the next OnEnable draws again.
    _showOffer = _showOffer && !PlayerStats::instance().currentShopCars.empty() && !selected;
    if (selected) return State::Normal;
    if (_showOffer) return State::CarOffer;
    // The first free chest needs no video, so it is advertised even while none is available.
    const bool freeChest = !PlayerStats::instance().hasOpenedFirstFreeChest ||
                           ShopContext::IsVideoAvailable(ShopContext::kFreeChestPlacement);
    return freeChest ? State::ChestFree : State::Normal;
}

void ShopHeaderButton::Update() {
    State now = GetCurrentState();
    // GetCurrentState never returns Init, so the first Update after creation always dresses the
    // button.
    if (now != _state) Apply(now);
}

void ShopHeaderButton::Apply(State state) {
    _state = state;
    ButtonCommon* b = button.Get();
    if (!b) return;
    switch (state) {
        case State::ChestFree:
            b->SetGraphicConfig(GraphicConfig::FullRectPistachio);
            if (showsText) b->SetText(LocalizationUtil::Get("ShopHeaderButtonChestFree"));
            break;
        case State::CarOffer:
            b->SetGraphicConfig(GraphicConfig::FullRectPink);
            if (showsText) b->SetText(LocalizationUtil::Get("ShopHeaderButtonCarOffer"));
            break;
        default:
            b->SetGraphicConfig(GraphicConfig::FullRectBaseBrighter);
            if (showsText) b->SetText(LocalizationUtil::Get("Shop"));
            break;
    }
}

void ShopHeaderButton::OnButtonPressed() {
    // Uses the state last applied rather than a fresh one, so a press leads to what the button was
    // showing.
    if (_state == State::ChestFree || _state == State::CarOffer) {
        ShopDeepLinks::ShopHeaderButtonScrollAndMark(_state);
    } else if (opensPanel) {
        ShopDeepLinks::OpenShop();
    }
}

}  // namespace sv
