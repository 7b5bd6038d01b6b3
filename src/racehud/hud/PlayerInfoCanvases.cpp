/*
 * Introduces the racers before the start with one card per car, copied from a template. Start
 * fills the copies and leaves them hidden, then ShowCards reveals them one by one at the cars'
 * places on the start line. The game start event destroys the whole object, and the cards go with
 * it as its children.
 */
#include "racehud/hud/PlayerInfoCanvases.h"

#include "core/EventManager.h"
#include "engine/math/Quaternions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/RacerIdentity.h"

namespace sv {

namespace {

void Fill(PlayerInfoCanvas& card, const Car& car) {
    RacerIdentity identity = RacerIdentity::Of(car);
    if (Text* t = card.textPlayerName.Get()) t->SetText(identity.name);
    if (Text* t = card.textCarBrand.Get()) t->SetText(identity.brandName);
    if (Text* t = card.textCarModel.Get()) t->SetText(identity.modelName);
    // The flag and the brand logo are hidden when the identity has none, whereas a missing photo
    // leaves the template's picture in place.
    if (Image* i = card.imagePlayerCountryFlag.Get()) {
        i->SetSprite(identity.flag);
        i->gameObject().SetActive(bool(identity.flag));
    }
    if (Image* i = card.imageCarBrand.Get()) {
        i->SetSprite(identity.brandLogo);
        i->gameObject().SetActive(bool(identity.brandLogo));
    }
    if (Image* i = card.imagePhoto.Get(); i && identity.photo) {
        // The identity holds the photo as const, but SetSprite takes a non-const sprite.
        i->SetSprite(std::const_pointer_cast<Sprite>(identity.photo));
    }
}

}  // namespace

void PlayerInfoCanvases::OnEnable() {
    EventManager::Subscribe(&EventManager::onGameStart, this, &PlayerInfoCanvases::Remove);
}

void PlayerInfoCanvases::OnDisable() {
    // Pairs with OnEnable, so that the event does not call a component that is disabled or gone.
    EventManager::Unsubscribe(&EventManager::onGameStart, this, &PlayerInfoCanvases::Remove);
}

void PlayerInfoCanvases::Remove() {
    GameObject::Destroy(gameObject());
}

void PlayerInfoCanvases::Start() {
    GameManager* game = GameManager::Current();
    PlayerInfoCanvas* original = infoTemplate.Get();
    // Without a race or a template there are no cards, and the reveal is not started either.
    if (!game || !original) return;
    for (const Ref<Car>& ref : game->cars) {
        Car* car = ref.Get();
        if (!car) continue;
        GameObject& copy = GameObject::Instantiate(original->gameObject(), &transform(), false);
        PlayerInfoCanvas* card = copy.GetComponent<PlayerInfoCanvas>();
        if (!card) continue;
        Fill(*card, *car);
        // Hidden until its turn in ShowCards.
        copy.SetActive(false);
        _infoCanvas.emplace_back(*card);
    }
    StartRoutine(ShowCards());
}

Routine PlayerInfoCanvases::ShowCards() {
    co_await WaitSeconds{delay};
    GameManager* game = GameManager::Current();
    std::size_t count = game ? game->cars.size() : 0;
    // Bounded by both lists. With no cars the loop is skipped, so the division by count below
    // never sees 0.
    for (std::size_t i = 0; i < count && i < _infoCanvas.size(); ++i) {
        Car* car = game->cars[i].Get();
        PlayerInfoCanvas* card = _infoCanvas[i].Get();
        if (car && card) {
            glm::vec3 p =
                car->GetStartLinePosition(true) - car->startingLineOffset() + glm::vec3(0.0f, kHeight, kAhead);
            card->transform().SetPosition(p);
            // A half turn about the vertical axis, relative to the parent.
            card->transform().SetLocalRotation(EulerToQuat({0.0f, 180.0f, 0.0f}));
            card->gameObject().SetActive(true);
        }
        // The duration is shared out among the cars: 3 seconds for 6 cars would give a card every
        // 0.5 seconds. The wait also runs when a car or card is gone, which keeps the rhythm even.
        co_await WaitSeconds{duration / static_cast<float>(count)};
    }
}

}  // namespace sv
