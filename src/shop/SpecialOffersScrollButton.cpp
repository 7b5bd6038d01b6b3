/*
 * Builds a carousel of offer pages and slides through them in a loop. Enabling it starts two
 * routines: one fills the scroll content, the other waits for _initialized before it moves
 * anything. Each page gets an entry in deepLinks in the same order, and that list serves both as
 * the page count and as the target of a press. The member current ties the routines to the button:
 * it picks the lit dot and the offer that a press opens.
 */
#include "shop/SpecialOffersScrollButton.h"

#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "shop/ShopContent.h"
#include "shop/ShopContext.h"
#include "shop/ShopPictures.h"
#include "ui/Label.h"

namespace sv {

// Needs offerData set beforehand, which BuildPages does right after creating the page. Without an
// offer the page keeps its prefab look; without a car only the title is left alone.
void ScrollItemCarShopOffer::Start() {
    const CarOfferData* offer = offerData;
    if (!offer) return;
    if (Image* background = backgroundImage.Get()) background->SetColor(offer->scrollItemBackgroundColor);
    const InventoryData* inventory = InventoryData::instance();
    const CarData* car = inventory ? inventory->GetCarByIdent(offer->carIdent) : nullptr;
    if (Label* title = titleLabel.Get(); title && car) {
        // A brand "A" and a model "B" give "A B"; a car without a brand shows the model alone.
        title->SetText((car->brand ? car->brand->brandName + " " : std::string()) + car->modelName);
    }
    if (Image* snapshot = snapshotImage.Get()) snapshot->SetColor(offer->packColor);
}

void SpecialOffersScrollButton::OnEnable() {
    // Cleared before the routines start, so that Cycle waits for this build and not for one from
    // an earlier enabling.
    _initialized = false;
    StartRoutine(BuildPages());
    StartRoutine(Cycle());
}

Routine SpecialOffersScrollButton::BuildPages() {
    // A build that found no offers hides the container, so it is shown again before the next try.
    if (RectTransform* container = buttonContainer.Get()) container->gameObject().SetActive(true);
    co_await NextFrame{};
    co_await NextFrame{};
    ScrollRect* view = scroll.Get();
    RectTransform* content = view ? view->content.Get() : nullptr;
    if (!content) co_return;
    ShopPictures::Clear(*content);
    if (RectTransform* dots = indexContainer.Get()) ShopPictures::Clear(*dots);
    deepLinks.clear();
    current = 0;
    // Each cell takes the viewport's size, so one page fills the view. Without a separate viewport
    // the scroll view's own rectangle is used.
    RectTransform* viewport = view->viewport ? view->viewport.Get() : dynamic_cast<RectTransform*>(&view->transform());
    if (GridLayoutGroup* grid = gridLayout.Get(); grid && viewport) grid->cellSize = viewport->Size();

    std::vector<GameObject*> pages;
    // The free chest comes first. It is offered without an available video as long as the player
    // has not opened the first free chest.
    if (GameObject* original = freeChestPrefab.Get();
        original && (!PlayerStats::instance().hasOpenedFirstFreeChest ||
                     ShopContext::IsVideoAvailable(ShopContext::kFreeChestPlacement))) {
        pages.push_back(&GameObject::Instantiate(*original, content));
        deepLinks.emplace_back(DeepLink::LinkType::FreeChest, "", "");
    }
    const InventoryData* inventory = InventoryData::instance();
    for (const ShopCars& offer : PlayerStats::instance().currentShopCars) {
        // Offers whose content still has to be downloaded get no page.
        if (!inventory || !carOfferPrefab || ShopContent::NeedsDownload(offer)) continue;
        const CarOfferData* data = inventory->GetCarOfferWithCarAndSkinIdent(offer.carIdent, offer.skinIdent);
        if (!data || data->IsSkinPurchased()) continue;
        GameObject& page = GameObject::Instantiate(*carOfferPrefab.Get(), content);
        if (auto* item = page.GetComponent<ScrollItemCarShopOffer>()) item->offerData = data;
        pages.push_back(&page);
        // Added together with the page; a page without its link would shift the targets of all
        // later pages.
        deepLinks.emplace_back(DeepLink::LinkType::CarOffer, offer.carIdent, offer.skinIdent);
    }
    for (GameObject* page : pages) {
        if (auto* rect = dynamic_cast<RectTransform*>(&page->transform())) {
            rect->SetLocalScale(glm::vec3(1.0f));
            rect->Stretch();
        }
        page->SetActive(true);
    }
    // A single page needs no dots.
    if (pages.size() > 1 && indexPrefab && indexContainer) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            GameObject& dot = GameObject::Instantiate(*indexPrefab.Get(), indexContainer.Get());
            dot.name = "Index " + std::to_string(i);
            dot.transform().SetLocalScale(glm::vec3(1.0f));
            dot.SetActive(true);
        }
    }
    // The new pages must be laid out before the scroll position is set, since a normalized
    // position depends on the content's size.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    view->SetNormalizedPosition({0.0f, view->NormalizedPosition().y});
    if (pages.empty()) {
        if (RectTransform* container = buttonContainer.Get()) container->gameObject().SetActive(false);
    }
    co_await NextFrame{};
    _initialized = true;
}

void SpecialOffersScrollButton::ColourDots() {
    RectTransform* dots = indexContainer.Get();
    if (!dots) return;
    const auto& children = dots->Children();
    const int count = static_cast<int>(children.size());
    // The dots run in the reverse order of the pages.
    for (int i = 0; i < count; ++i) {
        // With three dots and page 0 current, child 2 is lit, because 3 - 1 - 2 = 0.
        if (auto* image = children[static_cast<std::size_t>(i)]->gameObject().GetComponent<Image>()) {
            image->SetColor(count - 1 - i == current ? indexSelectedColor : indexUnselectedColor);
        }
    }
}

Routine SpecialOffersScrollButton::Cycle() {
    while (!_initialized) co_await NextFrame{};
    int index = 0;
    for (;;) {
        const int pages = PageCount();
        if (pages == 0) co_return;
        // Updated only after a slide has ended, so a press during the slide still opens the page
        // being left.
        current = index % pages;
        ColourDots();
        co_await WaitSeconds{offerInterval};
        // A single page just stays; this also keeps the division by pages - 1 below from dividing
        // by zero.
        if (PageCount() < 2) continue;
        ++index;
        // With three pages the targets run 0.5, 1, 0: after the last page the view slides back
        // across to the first.
        const float target = static_cast<float>(index % pages) / static_cast<float>(pages - 1);
        ScrollRect* view = scroll.Get();
        if (!view) co_return;
        const float from = view->NormalizedPosition().x;
        float elapsed = 0.0f;
        while (elapsed < scrollDuration) {
            // A cubic ease-out: t runs from -1 to 0, so halfway through the time t is -0.5 and
            // 0.875 of the way is done.
            const float t = elapsed / scrollDuration - 1.0f;
            const float eased = t * t * t + 1.0f;
            if (ScrollRect* v = scroll.Get())
                v->SetNormalizedPosition({from + (target - from) * eased, v->NormalizedPosition().y});
            co_await NextFrame{};
            elapsed += Time::DeltaTime();
        }
        // The loop stops without drawing the final step, so the view is put exactly on the page.
        if (ScrollRect* v = scroll.Get()) v->SetNormalizedPosition({target, v->NormalizedPosition().y});
    }
}

void SpecialOffersScrollButton::OnButtonPressed() {
    // Without pages there is no offer to lead to: the press just opens the shop.
    if (current < 0 || current >= PageCount()) {
        ShopDeepLinks::OpenShop();
        return;
    }
    ShopDeepLinks::SpecialOfferDeepLinkScrollAndMark(deepLinks[static_cast<std::size_t>(current)]);
}

}  // namespace sv
