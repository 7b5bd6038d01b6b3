#include "menu/MenuHeader.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/ButtonCommon.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {

void MenuHeader::Awake() {
    if (ButtonCommon* back = backButton.Get()) back->gameObject().SetActive(false);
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
    if (!back || back->gameObject().ActiveSelf()) return;
    back->gameObject().SetActive(true);
    if (CanvasAnimation* animation = backButtonAnimation.Get()) animation->Starting();
}

void MenuHeader::DeactivateBackButton() {
    if (ButtonCommon* back = backButton.Get()) back->gameObject().SetActive(false);
}

}  // namespace sv
