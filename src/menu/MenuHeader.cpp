/*
 * Collects the header's panel buttons, resets their selected look, and shows or hides the back
 * button. Separately, the row fitter measures the space between the left and right groups in
 * LateUpdate and lets Fit choose a centre and scale that keep the row clear of both.
 */
#include "menu/MenuHeader.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonCommon.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {

void MenuHeader::Awake() {
    if (ButtonCommon* back = backButton.Get()) back->gameObject().SetActive(false);
    // Rebuilt from scratch, so a repeated Awake adds no button twice.
    panelButtons.clear();
    if (Transform* parent = panelButtonsParent.Get()) {
        for (Transform* child : parent->Children()) {
            if (MenuPanelButton* button = child->gameObject().GetComponent<MenuPanelButton>()) {
                panelButtons.emplace_back(button);
            }
        }
    }
}

void MenuHeader::SetActiveButton(MenuPanel::Type /*type*/) {
    SetAllButtonsUnactive();
}

void MenuHeader::SetAllButtonsUnactive() {
    for (const Ref<MenuPanelButton>& ref : panelButtons) {
        MenuPanelButton* panelButton = ref.Get();
        ButtonCommon* common = panelButton ? panelButton->gameObject().GetComponent<ButtonCommon>() : nullptr;
        if (!common) continue;
        common->SetMarkAsSelected(false);
        if (RectTransform* info = common->infoContainer.Get()) {
            for (Transform* child : info->Children()) child->SetLocalScale(glm::vec3(1.0f));
        }
    }
}

void MenuHeader::ActivateBackButton() {
    ButtonCommon* back = backButton.Get();
    // A button already showing is left alone, so its animation does not start over.
    if (!back || back->gameObject().ActiveSelf()) return;
    back->gameObject().SetActive(true);
    if (CanvasAnimation* animation = backButtonAnimation.Get()) animation->Starting();
}

void MenuHeader::DeactivateBackButton() {
    if (ButtonCommon* back = backButton.Get()) back->gameObject().SetActive(false);
}

std::pair<float, float> MenuHeaderRowFitter::Fit(float width, float leftEdge, float rightEdge) {
    const float room = rightEdge - leftEdge - 2.0f * kMargin;
    // With no width or no room the row keeps its full scale, and the division below never sees a
    // zero width.
    if (width <= 0.0f || room <= 0.0f) return {0.5f * (leftEdge + rightEdge), 1.0f};
    const float scale = std::min(1.0f, room / width);
    const float half = 0.5f * width * scale;
    // The bar's centre is preferred; the middle of the free space is used only when the row would
    // touch a group. With edges -400 and 300 and a margin of 10, the room is 680: a width of 500
    // stays at 0, while 800 shrinks to 0.85 and, reaching 340 past a limit of 290, moves to -50.
    if (-half >= leftEdge + kMargin && half <= rightEdge - kMargin) return {0.0f, scale};
    return {0.5f * (leftEdge + rightEdge), scale};
}

void MenuHeaderRowFitter::LateUpdate() {
    RectTransform* r = row.Get();
    RectTransform* left = leftGroup.Get();
    RectTransform* right = rightGroup.Get();
    auto* bar = r ? dynamic_cast<RectTransform*>(r->Parent()) : nullptr;
    if (!r || !left || !right || !bar) return;
    // Edges in the bar's own frame, whose origin is its centre.
    float leftEdge = bar->InverseTransformPoint(left->WorldCorners()[2]).x;
    // Active children may reach further right than the group's own rectangle, so the furthest edge
    // counts.
    for (Transform* child : left->Children()) {
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (rect && rect->gameObject().ActiveSelf()) {
            leftEdge = std::max(leftEdge, bar->InverseTransformPoint(rect->WorldCorners()[2]).x);
        }
    }
    const float rightEdge = bar->InverseTransformPoint(right->WorldCorners()[0]).x;
    const auto [centre, scale] = Fit(r->Size().x, leftEdge, rightEdge);
    // Set only when they change: each set places the whole row again.
    if (const glm::vec3 fitted(scale, scale, 1.0f); r->LocalScale() != fitted) r->SetLocalScale(fitted);
    if (r->AnchoredPosition().x != centre) r->SetAnchoredPosition({centre, r->AnchoredPosition().y});
}

}  // namespace sv
