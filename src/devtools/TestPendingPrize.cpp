/*
 * Prize cards are played from a queue, one at a time. Each test button fills the queue, hides the
 * main button and sets the index to -1, then ShowNext raises the index, removes the old card and
 * makes the next one. A finished card calls ShowNext again, which goes on until the index passes
 * the end of the queue and Hide resets everything. The queue being non-empty is what counts as
 * playing.
 */
#include "devtools/TestPendingPrize.h"

#include <vector>

#include "data/car/CarData.h"
#include "data/catalogue/InventoryData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/prizes/PendingPrize.h"
#include "ui/ButtonCommon.h"

namespace sv {
namespace {

constexpr const char* kTestChest = "ChestRare";
constexpr int kRarityStep = 5;  ///< Between two rarities' numbers (Common 0, Rare 5, Epic 10, Legendary 15).

}  // namespace

// Falls back to the first catalogue car when no ident matches, not only when carIdent is empty.
// Null means there is no catalogue or it has no cars.
const CarData* TestPendingPrize::Car() const {
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory || inventory->cars.empty()) return nullptr;
    for (const auto& car : inventory->cars) {
        if (car->ident == carIdent) return car.get();
    }
    return inventory->cars.front().get();
}

void TestPendingPrize::TestCard() {
    const CarData* car = Car();
    if (!car) return;
    pendingPrizes.clear();
    // Every skin and every wheel set the car has.
    for (const auto& skin : car->skins) {
        pendingPrizes.push_back(PrizeValue::CreateSkinPrize({skin->ident, car->ident, skin->rarity}));
    }
    for (const CarWheelData* wheels : car->wheels) {
        // The wheel list can hold null entries, which get no card.
        if (wheels) pendingPrizes.push_back(PrizeValue::CreateWheelPrize({wheels->ident, car->ident, wheels->rarity}));
    }
    if (GameObject* button = testCardButton.Get()) button->SetActive(false);
    // ShowNext raises the index before using it, so -1 makes it start at card 0. With three skins
    // and two wheel sets the cards are 0 to 4, and the fifth finish gives 5, which ends the run. A
    // car with neither ends at once, as 0 is already past an empty queue.
    _currentIndex = -1;
    ShowNext();
}

void TestPendingPrize::ShowNext() {
    ++_currentIndex;
    Transform* root = prizeRoot.Get();
    if (root) {
        // Walks a copy of the child list, so that destroying children can't disturb the loop.
        for (Transform* child : std::vector<Transform*>(root->Children())) GameObject::Destroy(child->gameObject());
    }
    if (_currentIndex >= static_cast<int>(pendingPrizes.size())) {
        Hide();
        return;
    }
    GameObject* original = cardTemplate.Get();
    if (!root || !original) return;
    GameObject& copy = GameObject::Instantiate(*original, root);
    // Stretched while the copy is still inactive, so it has its final size by the time it is
    // switched on.
    if (auto* rect = dynamic_cast<RectTransform*>(&copy.transform())) rect->Stretch();
    copy.SetActive(true);
    PendingPrize* card = copy.GetComponent<PendingPrize>();
    if (!card) return;
    // In the menu the panel's touch area presses the card; here a tap on the card itself does.
    if (ButtonCommon* button = card->buttonCommon.Get())
        button->callback.Subscribe(card, &PendingPrize::OnButtonPressed);
    // The tap prompts belong to the menu; here they are nothing, so that the card can still be pressed.
    Ref<TestPendingPrize> self(this);
    // The index is within the queue here, since the check above has returned otherwise. The last
    // callback holds a Ref and not a bare pointer, because the card may finish after this
    // component is gone.
    card->PopulateAndAnimate(
        pendingPrizes[static_cast<std::size_t>(_currentIndex)], [] {}, [] {},
        [self] {
            if (TestPendingPrize* test = self.Get()) test->ShowNext();
        });
}

// Ends the run and brings the main button back. ShowNext has already removed the last card when it
// calls this.
void TestPendingPrize::Hide() {
    pendingPrizes.clear();
    _currentIndex = -1;
    if (GameObject* button = testCardButton.Get()) button->SetActive(true);
}

// Replaces the whole queue, so a press while other cards play drops the rest of them, and ShowNext
// clears the card on show.
void TestPendingPrize::ShowSingle(PrizeValue prize) {
    pendingPrizes = {std::move(prize)};
    if (GameObject* button = testCardButton.Get()) button->SetActive(false);
    _currentIndex = -1;
    ShowNext();
}

void TestPendingPrize::TestSkin() {
    const CarData* car = Car();
    if (car && !car->skins.empty()) {
        const CarSkin& skin = *car->skins.front();
        ShowSingle(PrizeValue::CreateSkinPrize({skin.ident, car->ident, skin.rarity}));
    }
}

void TestPendingPrize::TestWheels() {
    const CarData* car = Car();
    if (car && !car->wheels.empty() && car->wheels.front()) {
        const CarWheelData& wheels = *car->wheels.front();
        ShowSingle(PrizeValue::CreateWheelPrize({wheels.ident, car->ident, wheels.rarity}));
    }
}

void TestPendingPrize::TestCurrency() {
    ShowSingle(PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, kTestCurrency}));
}

void TestPendingPrize::TestChest() {
    ShowSingle(PrizeValue::CreateChestPrize(kTestChest, ""));
}

// Uses the first tuning part of the car and does nothing if there is none. The prize type comes
// from a whole-number division of the rarity: Rare is 5 / 5 = 1 step above CommonBlueprints,
// Legendary 15 / 5 = 3 steps.
void TestPendingPrize::TestBlueprint() {
    const CarData* car = Car();
    if (!car || car->tuningParts.empty() || !car->tuningParts.front().carTuningPartData) return;
    const CarTuningPartData& part = *car->tuningParts.front().carTuningPartData;
    // The blueprint prize's kind follows the part's rarity: Common 2 to Legendary 5.
    PrizeType type = static_cast<PrizeType>(static_cast<int>(PrizeType::CommonBlueprints) +
                                            static_cast<int>(part.rarityType) / kRarityStep);
    PrizeValue::Blueprint blueprint;
    blueprint.ident = part.ident;
    blueprint.carIdent = car->ident;
    blueprint.quantity = kTestBlueprints;
    ShowSingle(PrizeValue::CreateBlueprintPrize(type, blueprint));
}

}  // namespace sv
