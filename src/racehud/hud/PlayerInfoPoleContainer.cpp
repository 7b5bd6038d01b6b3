#include "racehud/hud/PlayerInfoPoleContainer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "race/car/Car.h"

namespace sv {

void PlayerInfoPole::PopulateWithCar(const Car& /*car*/) {}

void PlayerInfoPoleContainer::ShowPlayer(const Car& car, bool showLeft) {
    RectTransform* root = infoRoot.Get();
    if (root) root->gameObject().SetActive(false);
    if (PlayerInfoPole* card = info.Get()) card->PopulateWithCar(car);
    if (root) root->SetPivot(showLeft ? glm::vec2(0.0f, 0.0f) : glm::vec2(1.0f, 0.0f));
    if (HorizontalLayoutGroup* row = layout.Get()) {
        row->childAlignment = showLeft ? TextAnchor::LowerLeft : TextAnchor::LowerRight;
    }
    if (root) root->gameObject().SetActive(true);
}

void PlayerInfoPoleContainer::HidePlayer() {
    if (RectTransform* root = infoRoot.Get()) root->gameObject().SetActive(false);
}

}  // namespace sv
