#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "shop/ShopDeepLinks.h"

namespace sv {

class GameObject;
class GridLayoutGroup;
class Image;
class Label;
class RectTransform;
class ScrollRect;
struct CarOfferData;

/// One car-offer page of the carousel.
class ScrollItemCarShopOffer : public Component {
public:
    Ref<Image> backgroundImage;
    Ref<Label> titleLabel;
    Ref<Image> snapshotImage;
    const CarOfferData* offerData = nullptr;

    void Start() override;
};

/// The home panel's carousel of the day's special offers: the free chest while a video for it is available, then
/// each car offer the player does not own yet. It slides to the next page every few seconds; pressing it opens the
/// shop at the page's offer.
class SpecialOffersScrollButton : public Component {
public:
    using DeepLink = SpecialOfferDeepLink;

    Ref<ScrollRect> scroll;
    Ref<GridLayoutGroup> gridLayout;
    Ref<GameObject> carOfferPrefab;
    Ref<GameObject> freeChestPrefab;
    Ref<GameObject> indexPrefab;  ///< One dot.
    Ref<RectTransform> indexContainer;
    Ref<RectTransform> buttonContainer;  ///< Hidden while there is no page.
    float offerInterval = 3.0f;          ///< Seconds of game time each page stays.
    float scrollDuration = 0.5f;         ///< Seconds of one slide.
    glm::vec4 indexSelectedColor{1.0f};
    glm::vec4 indexUnselectedColor{1.0f};

    std::vector<DeepLink> deepLinks;
    int current = 0;

    void OnButtonPressed();
    int PageCount() const { return static_cast<int>(deepLinks.size()); }
    bool IsInitialized() const { return _initialized; }

    void OnEnable() override;

private:
    Routine BuildPages();
    Routine Cycle();
    void ColourDots();

    bool _initialized = false;
};

}  // namespace sv
