#pragma once

#include <vector>

#include "data/economy/ShopItems.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"

namespace sv {

class ButtonCommon;
class RectTransform;
class ShopScroll;

/// The anchor of one section: a direct child of the scroll content whose vertical position marks the section's top.
class ShopSection : public Component {
public:
    ShopItemData::Section section = ShopItemData::Section::Offer;
};

/// The shop's scroll view: a drag stops the automatic scroll at once.
class ShopScrollRect : public ScrollRect {
public:
    Ref<ShopScroll> shopScroll;

    /// True when a drag is more sideways than upright (a drag meant for the panel strip).
    static bool IsPanelsScrollDrag(glm::vec2 inputDelta);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
};

/// Scrolls the shop to a section and reports every frame the section nearest to the scroll position.
class ShopScroll : public Component {
public:
    Ref<ShopScrollRect> scroll;
    Ref<RectTransform> scrollViewport;
    Ref<RectTransform> scrollContent;

    /// Scrolls to the section's anchor; returns the scroll's length in seconds (0 when not animated or absent).
    float MoveToSection(ShopItemData::Section section, bool animated);
    void CancelCurrentAnimation();
    int GetSectionIndexWithSection(ShopItemData::Section section) const;
    /// The vertical normalised position (1 at the top) that shows an anchor at the top of the viewport.
    float PositionOf(const RectTransform& anchor) const;
    bool IsAnimating() const { return _currentAnimation.IsActive(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<Ref<ShopSection>> _shopSections;
    Tween _currentAnimation;
};

/// A side tab of the shop: jumps to its section and lights up while that section is the nearest.
class ShopVerticalMenuItem : public Component {
public:
    ShopItemData::Section shopSection = ShopItemData::Section::Chest;
    Ref<ButtonCommon> button;
    Ref<ShopScroll> shopScroll;

    void OnButtonPressed();
    void OnShopScrollMoved(ShopItemSection section);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace sv
