/*
 * Turns section anchors into scroll positions, both to move the shop to a section and to tell
 * which section is in view. Awake collects the anchors, Update raises onShopScrollMoved with the
 * nearest one, and the side tabs listen to that event to light up. A tab press goes the other way,
 * through MoveToSection, which runs a single tween on the view. Any drag event kills that tween,
 * so the player's finger wins over the automatic scroll.
 */
#include "shop/ShopScroll.h"

#include <cmath>

#include "core/EventManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonCommon.h"

namespace sv {

namespace {

/// Content no taller than the viewport by this many canvas units cannot scroll.
constexpr float kMinScrollRange = 0.5f;

}  // namespace

bool ShopScrollRect::IsPanelsScrollDrag(glm::vec2 inputDelta) {
    // Equal parts count as upright: (3, 3) gives false, (4, 3) gives true.
    return std::abs(inputDelta.x) > std::abs(inputDelta.y);
}

void ShopScrollRect::OnBeginDrag(PointerEventData& e) {
    if (ShopScroll* owner = shopScroll.Get()) owner->CancelCurrentAnimation();
    ScrollRect::OnBeginDrag(e);
}

void ShopScrollRect::OnDrag(PointerEventData& e) {
    if (ShopScroll* owner = shopScroll.Get()) owner->CancelCurrentAnimation();
    ScrollRect::OnDrag(e);
}

void ShopScrollRect::OnEndDrag(PointerEventData& e) {
    if (ShopScroll* owner = shopScroll.Get()) owner->CancelCurrentAnimation();
    ScrollRect::OnEndDrag(e);
}

void ShopScroll::Awake() {
    _shopSections.clear();
    RectTransform* content = scrollContent.Get();
    if (!content) return;
    // Only direct children are searched, and their order fixes the section indices; children
    // without a ShopSection take no index.
    for (Transform* child : content->Children()) {
        if (auto* section = child->gameObject().GetComponent<ShopSection>()) _shopSections.emplace_back(section);
    }
}

void ShopScroll::Start() {
    EventManager::Raise(&EventManager::onShopScrollMoved, ShopItemSection::Offer);
}

void ShopScroll::OnDestroy() {
    _currentAnimation.Kill();
}

// With content 2000 high, a viewport of 800 and an anchor 600 below the top, the result is (2000 -
// 600 - 800) / 1200 = 0.5. An anchor 1500 below gives -0.25 and is clamped to 0, the bottom.
float ShopScroll::PositionOf(const RectTransform& anchor) const {
    const RectTransform* content = scrollContent.Get();
    const RectTransform* viewport = scrollViewport.Get();
    if (!content || !viewport) return 1.0f;
    const float contentHeight = content->Size().y;
    const float viewportHeight = viewport->Size().y;
    const float range = contentHeight - viewportHeight;
    if (range < kMinScrollRange) return 1.0f;
    // The anchor's height is measured from the content's top edge, downwards negative.
    const float top = content->LocalRect().y + contentHeight;
    // Subtracting the top edge makes the result independent of where the content's pivot lies.
    const float y = anchor.LocalPosition().y - top;
    return std::clamp((contentHeight + y - viewportHeight) / range, 0.0f, 1.0f);
}

int ShopScroll::GetSectionIndexWithSection(ShopItemData::Section section) const {
    for (std::size_t i = 0; i < _shopSections.size(); ++i) {
        if (ShopSection* s = _shopSections[i].Get(); s && s->section == section) return static_cast<int>(i);
    }
    return -1;
}

void ShopScroll::Update() {
    ShopScrollRect* view = scroll.Get();
    if (!view) return;
    const float p = view->NormalizedPosition().y;
    ShopSection* nearest = nullptr;
    float best = 0.0f;
    for (const Ref<ShopSection>& ref : _shopSections) {
        ShopSection* section = ref.Get();
        if (!section) continue;
        const float distance = std::abs(p - PositionOf(static_cast<const RectTransform&>(section->transform())));
        // The strict comparison keeps the earlier section on a tie, which happens when several
        // anchors near the end all clamp to 0.
        if (!nearest || distance < best) {
            nearest = section;
            best = distance;
        }
    }
    if (nearest) EventManager::Raise(&EventManager::onShopScrollMoved, nearest->section);
}

float ShopScroll::MoveToSection(ShopItemData::Section section, bool animated) {
    const int index = GetSectionIndexWithSection(section);
    ShopScrollRect* view = scroll.Get();
    if (index < 0 || !view) return 0.0f;
    // Sizes must be current, also on the frame the shop panel was switched on: the whole canvas is laid out.
    if (RectTransform* content = scrollContent.Get()) {
        RectTransform* root = content;
        // Climbs to the topmost ancestor that is a RectTransform; ancestors of other kinds are
        // passed over without ending the climb.
        for (Transform* up = content->Parent(); up; up = up->Parent()) {
            if (auto* rect = dynamic_cast<RectTransform*>(up)) root = rect;
        }
        LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    }
    const float from = view->NormalizedPosition().y;
    // Computed after the rebuild, since it depends on the content and viewport heights.
    const float target = PositionOf(static_cast<const RectTransform&>(_shopSections[index]->transform()));
    CancelCurrentAnimation();
    view->StopMovement();
    // One second per full scroll range: going from 1 to 0.25 takes 0.75 s. A view already at the
    // target gets 0 and takes the direct path below.
    const float duration = animated ? std::abs(target - from) : 0.0f;
    if (duration <= 0.0f) {
        view->SetNormalizedPosition({view->NormalizedPosition().x, target});
        return 0.0f;
    }
    Ref<ShopScrollRect> viewRef(view);
    // The elastic ease overshoots before it settles, so y can briefly pass the target.
    _currentAnimation = Tween::Value(*this, from, target, duration,
                                     [viewRef](float y) {
                                         if (ShopScrollRect* v = viewRef.Get()) {
                                             // Leftover scroll velocity would otherwise compete
                                             // with the tween between its steps.
                                             v->StopMovement();
                                             v->SetNormalizedPosition({v->NormalizedPosition().x, y});
                                         }
                                     })
                            .SetEase(Ease::OutElastic)
                            .SetRealTime(true);
    return duration;
}

void ShopScroll::CancelCurrentAnimation() {
    _currentAnimation.Kill();
    _currentAnimation = {};
}

void ShopVerticalMenuItem::Start() {
    EventManager::Subscribe(&EventManager::onShopScrollMoved, this, &ShopVerticalMenuItem::OnShopScrollMoved);
}

void ShopVerticalMenuItem::OnDestroy() {
    // Must name the same object and method as the subscription in Start.
    EventManager::Unsubscribe(&EventManager::onShopScrollMoved, this, &ShopVerticalMenuItem::OnShopScrollMoved);
}

void ShopVerticalMenuItem::OnButtonPressed() {
    if (ShopScroll* scroll = shopScroll.Get()) scroll->MoveToSection(shopSection, true);
}

void ShopVerticalMenuItem::OnShopScrollMoved(ShopItemSection section) {
    ButtonCommon* b = button.Get();
    const bool on = section == shopSection;
    // The event comes every frame, so the button is touched only when its state really changes.
    if (b && b->GetMarkAsSelected() != on) b->SetMarkAsSelected(on);
}

}  // namespace sv
