#pragma once

#include <string>
#include <vector>

#include "data/economy/PrizeValue.h"
#include "engine/scene/Component.h"

namespace sv {

class GameObject;
class Transform;

/// The prize-card test: plays a card for every skin and every wheel set of one car, one after another, or a single
/// card of one kind. The cards take taps as in the menu; with no menu around they show no car in the viewer.
class TestPendingPrize : public Component {
public:
    std::string carIdent;            ///< The car whose skins and wheels are shown; the first catalogue car when empty.
    Ref<Transform> prizeRoot;        ///< The cards are made under it, stretched to it.
    Ref<GameObject> cardTemplate;    ///< An inactive card.
    Ref<GameObject> testCardButton;  ///< Hidden while cards play.
    std::vector<PrizeValue> pendingPrizes;

    static constexpr int kTestCurrency = 2500;
    static constexpr int kTestBlueprints = 5;

    void TestCard();
    void ShowNext();
    void Hide();
    void TestSkin();
    void TestWheels();
    void TestCurrency();
    void TestChest();
    void TestBlueprint();

    int currentIndex() const { return _currentIndex; }
    bool IsPlaying() const { return !pendingPrizes.empty(); }

private:
    void ShowSingle(PrizeValue prize);
    const struct CarData* Car() const;

    int _currentIndex = -1;
};

}  // namespace sv
