// The prize-card test scene plays a card for every skin and wheel set of its car, each taken by a tap, with the
// button hidden until the last card has ended; no menu is needed.
#include <gtest/gtest.h>

#include "ToolSceneRunner.h"
#include "data/car/CarData.h"
#include "data/catalogue/InventoryData.h"
#include "devtools/TestPendingPrize.h"
#include "engine/scene/GameObject.h"
#include "menu/prizes/PendingPrize.h"
#include "ui/ButtonCommon.h"

namespace sv {
namespace {

PendingPrize* ShownCard() {
    GameObject* root = GameObject::Find("PrizeRoot");
    return root ? root->GetComponentInChildren<PendingPrize>() : nullptr;
}

TEST(TestPendingPrizeScene, TestCardPlaysEverySkinAndWheelSetOfTheCarOneTapEach) {
    test::ToolSceneRunner runner("TestPendingPrize");
    ASSERT_TRUE(runner.RunUntil([] { return GameObject::Find("TestCardButton") != nullptr; }, 10.0));
    TestPendingPrize* test = GameObject::Find("Content")->GetComponent<TestPendingPrize>();
    const CarData& car = *InventoryData::instance()->cars.front();
    const std::size_t expected = car.skins.size() + car.wheels.size();

    GameObject::Find("TestCardButton")->GetComponent<ButtonCommon>()->callback.Raise();
    ASSERT_EQ(test->pendingPrizes.size(), expected);
    EXPECT_EQ(GameObject::Find("TestCardButton"), nullptr) << "hidden while the cards play";
    std::size_t shown = 0;
    int lastIndex = -1;
    for (std::size_t step = 0; step < 4 * expected && test->IsPlaying(); ++step) {
        runner.Seconds(1.5);
        PendingPrize* card = ShownCard();
        if (!card) continue;  // between two cards
        if (test->currentIndex() != lastIndex) {
            ++shown;
            lastIndex = test->currentIndex();
        }
        card->buttonCommon->callback.Raise();
    }
    runner.Seconds(1.0);
    EXPECT_FALSE(test->IsPlaying());
    EXPECT_EQ(shown, expected) << "every card showed and was taken by a tap";
    EXPECT_NE(GameObject::Find("TestCardButton"), nullptr) << "shown again after the last card";
}

}  // namespace
}  // namespace sv
