/*
 * Fills the one racer card from a car's identity and shows it at either side of the screen. The
 * container hides the root, lets the card take its texts and pictures, sets pivot and alignment
 * for the side, and only then shows the root again, so the card is not seen half changed.
 */
#include "racehud/hud/PlayerInfoPoleContainer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/car/Car.h"
#include "racehud/RacerIdentity.h"

namespace sv {

void PlayerInfoPole::PopulateWithCar(const Car& car) {
    RacerIdentity identity = RacerIdentity::Of(car);
    if (Text* t = textPlayerName.Get()) t->SetText(identity.name);
    if (Text* t = textCarBrand.Get()) t->SetText(identity.brandName);
    if (Text* t = textCarModel.Get()) t->SetText(identity.modelName);
    auto show = [](const Ref<Image>& image, std::shared_ptr<Sprite> sprite, bool keepTemplate) {
        Image* i = image.Get();
        if (!i) return;
        // The template's picture stays when the racer has none of its own (the photo).
        if (sprite || !keepTemplate) i->SetSprite(std::move(sprite));
        // Tested after the sprite is set, so an image hidden for one racer comes back for the next
        // one that has a picture.
        i->gameObject().SetActive(bool(i->sprite));
    };
    show(imageCarBrand, identity.brandLogo, false);
    show(imagePlayerCountryFlag, identity.flag, false);
    show(imagePhoto, std::const_pointer_cast<Sprite>(identity.photo), true);
}

void PlayerInfoPoleContainer::ShowPlayer(const Car& car, bool showLeft) {
    RectTransform* root = infoRoot.Get();
    if (root) root->gameObject().SetActive(false);
    if (PlayerInfoPole* card = info.Get()) card->PopulateWithCar(car);
    // Pivot x 0 makes the card extend to the right of its anchor and x 1 to the left; y 0 keeps
    // its bottom edge in place.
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
