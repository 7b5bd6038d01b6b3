// The prize cards' reveals and exits on the menu's prize panel: the flat card's flicker and turn, the chest's
// opening, the cups' flight, and the touch block that each of them must give back.
#include "MenuTestSupport.h"

#include <algorithm>

#include "data/economy/PrizeValue.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "menu/prizes/PendingPrize.h"
#include "shop/progression/LeagueInfo.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"

namespace sv::test {
namespace {

/// Fine steps, so that the card back's 1/48 s flicker is seen.
constexpr double kFineStep = 1.0 / 192.0;

// Each test puts prizes in the stats, shows the panel and then moves time on by hand, so a reveal
// advances only through Frame, Step or RunFor. The checks read what is drawn and whether the
// shared touch blocker holds.
class PendingPrizeTest : public MenuTest {
protected:
    // The menu is built first, the prizes go into the stats next and Show comes last, so the panel
    // finds the queue already filled. No frame runs here: the caller gets the first card at the
    // very start of its reveal.
    MenuPendingPrizesPanel& ShowQueue(std::vector<PrizeValue> prizes) {
        MenuManager& menu = BuildMenu();
        Stats().pendingPrizes = std::move(prizes);
        MenuPendingPrizesPanel& panel = *menu.pendingPrizesPanel;
        panel.Show(nullptr);
        return panel;
    }
    /// The league points card of a change from `current` to `target` points.
    MenuPendingPrizesPanel& ShowLeaguePrize(int current, int target) {
        // The stats and the prize carry the same pair of points, so a test can compare what the
        // card shows with what it commits to the stats.
        Stats().currentLeaguePoints = current;
        Stats().targetLeaguePoints = target;
        PrizeValue league;
        league.type = PrizeType::LeaguePoints;
        league.leaguePoints = {current, target};
        return ShowQueue({league});
    }
    // Runs whole frames until the time is covered, so a duration that is not a multiple of the
    // step overshoots by part of a frame. The 1e-9 absorbs rounding in the sum: half a second in
    // steps of 1/192 s is 96 frames, and a sum landing a hair under 0.5 must not add another.
    void Step(double seconds, double step = kFrame) {
        for (double t = 0.0; t < seconds - 1e-9; t += step) Frame(step);
    }
    // The blocker is shared and counts its holders, so this stays true until every hold has been
    // given back, whichever card took it.
    bool Blocked() { return LoadingAndTouchSwallower::SharedBlocker()->IsBlocking(); }
    // Looks at the object's own active flag and not at its parents'. A null component counts as
    // not shown.
    static bool Shown(const Component* c) { return c && c->gameObject().ActiveSelf(); }
    // Needs the exact text and an alpha above zero, so a label that has faded out completely but
    // is still active counts as gone.
    static bool ShownLabel(const Component& root, std::string_view text) {
        for (const Label* label : root.gameObject().GetComponentsInChildren<Label>(false)) {
            if (label->GetText() == text && label->GetColor().w > 0.0f) return true;
        }
        return false;
    }
};

// Follows one flat card from its flickering back to its closing glow. The times are cut around
// kFlipTurnAt, so the flicker, the turn and the end of the reveal are each checked on their own
// side of the boundary.
TEST_F(PendingPrizeTest, AFlatCardFlickersOnItsBackTurnsIntoItsFaceAndFadesOutWhenPressed) {
    MenuPendingPrizesPanel& panel = ShowQueue({PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, 250})});
    PendingPrize* card = panel.CurrentCard();
    ASSERT_NE(card, nullptr);
    Frame(kFineStep);
    EXPECT_FALSE(Shown(card->cardContainer.Get())) << "the face waits for the turn";
    EXPECT_TRUE(Blocked());

    // Counts changes from shown to hidden, not hidden frames: a 1/48 s flicker spans four steps of
    // 1/192 s and must count once. The back starts as shown, so a first hiding is counted too.
    int hidden = 0;
    bool wasShown = true;
    // Stops 0.05 s before the turn, because the turn hides the back as well and would be counted
    // as one more flicker.
    for (double t = 0.0; t < PendingPrize::kFlipTurnAt - 0.05; t += kFineStep) {
        const bool back = Shown(card->cardBack.Get());
        if (wasShown && !back) ++hidden;
        wasShown = back;
        Frame(kFineStep);
    }
    EXPECT_EQ(hidden, PendingPrize::kBackFlickers) << "the back flickers before it turns";
    EXPECT_TRUE(Shown(card->cardGlowTransition.Get()));
    // Carries the card from about 0.05 s before the turn to about 0.05 s after it, when face and
    // back have changed places.
    Step(0.1);
    EXPECT_TRUE(Shown(card->cardContainer.Get()));
    EXPECT_FALSE(Shown(card->cardBack.Get()));
    Shot("prize-card-turn");
    Step(0.25);
    EXPECT_FALSE(Blocked()) << "touches come back at the end of the reveal";
    EXPECT_FALSE(Shown(card->cardGlowTransition.Get()));
    EXPECT_EQ(card->cardAmount->GetText(), "250");

    // The press swaps the face for the glow within a frame and takes a new touch block, which
    // lasts until the exit is over.
    panel.OnPanelClicked();
    Frame();
    EXPECT_FALSE(Shown(card->cardContainer.Get()));
    EXPECT_TRUE(Shown(card->cardGlowTransition.Get())) << "the face goes in a fading glow";
    EXPECT_TRUE(Blocked());
    Step(PendingPrize::kExitSeconds + 0.05);
    EXPECT_FALSE(panel.IsShowing()) << "one prize, no summary";
    EXPECT_TRUE(Stats().pendingPrizes.empty());
    EXPECT_FALSE(Blocked());
}

// Builds the menu itself instead of using ShowQueue, since the map has to be switched off after
// the menu is built and before the panel shows. Starting from a hidden map tells a true restore
// from a panel that merely leaves the map on.
TEST_F(PendingPrizeTest, TheMenuMapShowsBehindThePrizesAndIsPutBackAfterwards) {
    MenuManager& menu = BuildMenu();
    GameObject* map = menu.mapContainer.Get();
    ASSERT_NE(map, nullptr);
    map->SetActive(false);  // as the garage screen leaves it
    Stats().pendingPrizes = {PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, 250})};
    MenuPendingPrizesPanel& panel = *menu.pendingPrizesPanel;
    panel.Show(nullptr);
    EXPECT_TRUE(map->ActiveSelf());
    Step(1.0);
    panel.OnPanelClicked();
    Step(PendingPrize::kExitSeconds + 0.1);
    EXPECT_FALSE(panel.IsShowing());
    EXPECT_FALSE(map->ActiveSelf());
}

// Two prizes are queued so that the chest has a successor: the burst must end in the next card, in
// queue order, and not in the panel closing.
TEST_F(PendingPrizeTest, AChestRisesTakesATapAfterASecondAndBurstsOpenBeforeTheNextCard) {
    MenuPendingPrizesPanel& panel = ShowQueue(
        {PrizeValue::CreateChestPrize("ChestCommon", ""), PrizeValue::CreateCurrencyPrize({CurrencyType::Hard, 5})});
    PendingPrize* chest = panel.CurrentCard();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(Shown(chest->chestContainer.Get()));
    EXPECT_FALSE(Shown(chest->cardContainer.Get()));
    EXPECT_FALSE(chest->chest->Children().empty()) << "the chest's picture";
    Step(0.5);
    EXPECT_TRUE(Blocked());
    // Brings the total to 1.05 s. Together with the check at 0.5 s this places the release of
    // touches between the two.
    Step(0.55);
    EXPECT_FALSE(Blocked());
    Shot("prize-chest");

    panel.OnPanelClicked();
    Step(PendingPrize::kChestGlowRiseSeconds * 0.5);
    Shot("prize-chest-opening");
    // Ends a frame short of the full rise, so the chest is measured at its largest, before the
    // fade takes over. The glow is still growing there, hence its looser bound of nine tenths.
    Step(PendingPrize::kChestGlowRiseSeconds * 0.5 - kFrame);
    EXPECT_NEAR(chest->chest->LocalScale().x, PendingPrize::kChestOpenGrowth, 0.01f);
    EXPECT_GT(chest->chestGlow->transform().LocalScale().x, PendingPrize::kChestGlowGrowth * 0.9f);
    EXPECT_TRUE(Blocked()) << "no tap while it bursts";
    Step(PendingPrize::kChestGlowFadeSeconds + 0.05);
    PendingPrize* next = panel.CurrentCard();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, chest);
    EXPECT_EQ(next->prizeValue().type, PrizeType::HardCurrency);
}

// The stats already hold the full count when the card opens, and the card only plays the way
// there: from 1 to 3, so two cups fly. The chest is opened by the press, not by the last cup
// landing.
TEST_F(PendingPrizeTest, CupsFlyOneByOneIntoTheCounterAndAFullChestOpensIntoItsPrizes) {
    PlayerStats& stats = Stats();
    // Starts from zero so that the later check for 1 counts just this chest.
    stats.numCupsChestOpened = 0;
    stats.numCups = stats.GetCupsNeededForChest();
    PrizeValue cups;
    cups.type = PrizeType::CupPoints;
    cups.cupPoints = {1, stats.numCups};
    MenuPendingPrizesPanel& panel = ShowQueue({cups});
    PendingPrize* card = panel.CurrentCard();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(Shown(card->cupPointsContainer.Get()));
    EXPECT_EQ(card->cupsLabel->GetText(), "1<size=60%>/3</size>");

    // Each cup takes 0.65 s, after half a second.
    Step(PendingPrize::kCupFlightDelay + PendingPrize::kCupAppearSeconds);
    Shot("prize-cups-flight");
    // The time is now the delay, one flight and 0.05 s, less a frame. With 0.5 s and 0.65 s the
    // first cup lands at 1.15 s, the check falls just under 1.2 s, and the second cup lands at 1.8
    // s, so the label must read 2.
    Step(PendingPrize::kCupFlightSeconds - PendingPrize::kCupAppearSeconds + 0.05 - kFrame);
    EXPECT_EQ(card->cupsLabel->GetText(), "2<size=60%>/3</size>");
    EXPECT_TRUE(Blocked()) << "touches wait for the last cup";
    EXPECT_FALSE(Shown(card->cupsOpenLabel.Get()));
    Step(PendingPrize::kCupFlightSeconds);
    EXPECT_TRUE(Shown(card->cupsOpenLabel.Get())) << "the full chest says it opens";
    EXPECT_FALSE(Shown(card->cupsLabel.Get()));
    EXPECT_FALSE(Blocked());

    panel.OnPanelClicked();
    Step(PendingPrize::kChestGlowRiseSeconds + PendingPrize::kChestGlowFadeSeconds + 0.05);
    // Opening the chest spends the cups, raises the opened count and puts the chest's own prizes
    // in line, which keeps the panel up although only one prize was queued.
    EXPECT_EQ(stats.numCups, 0);
    EXPECT_EQ(stats.numCupsChestOpened, 1);
    ASSERT_TRUE(panel.IsShowing()) << "the chest's prizes follow";
    PendingPrize* next = panel.CurrentCard();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next->prizeValue().type, PrizeType::CupPoints);
}

TEST_F(PendingPrizeTest, TheLeagueCardRunsItsBarToTheNewPointsAndCommitsThem) {
    MenuPendingPrizesPanel& panel = ShowLeaguePrize(10, 40);
    PendingPrize* card = panel.CurrentCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(Shown(card->leaguePointsContainer.Get()));
    EXPECT_FALSE(Shown(card->cardContainer.Get()));
    // No frame has run yet, so the points are committed as the card is shown and do not depend on
    // the bar finishing.
    EXPECT_EQ(Stats().currentLeaguePoints, 40) << "the card commits what it shows";
    LeagueInfo* info = card->leagueInfo.Get();
    ASSERT_NE(info, nullptr);
    RunFor(0.8);
    Shot("prize-league");
    EXPECT_TRUE(ShownLabel(*info, "+30")) << "the change floats over the card while the bar runs";
    ASSERT_TRUE(info->_barAudioSource && info->_barAudioSource->clip);
    EXPECT_TRUE(info->_barAudioSource->IsPlaying()) << "the bar sounds as it runs";
    EXPECT_FALSE(Shown(info->_tapToContinueLabel.Get()));
    // Waits for the block itself instead of a fixed time. The cap of 300 frames turns a block that
    // is never released into a failed check instead of an endless loop.
    for (int i = 0; i < 300 && Blocked(); ++i) Frame();
    EXPECT_FALSE(Blocked()) << "the bar gives touches back when it has run";
    EXPECT_TRUE(Shown(info->_tapToContinueLabel.Get())) << "and says that a tap goes on";
    EXPECT_FALSE(Shown(info->_newLeagueLabel.Get())) << "no new league in the same league";
    Step(1.0);
    EXPECT_FALSE(ShownLabel(*info, "+30")) << "the change fades away";
    panel.OnPanelClicked();
    // One frame is enough: unlike the flat card, the league card closes without a timed exit.
    Frame();
    EXPECT_FALSE(panel.IsShowing());
}

TEST_F(PendingPrizeTest, TheLeagueCardRisingIntoTheNextLeagueAnnouncesIt) {
    // The change from 110 to 150 crosses into another league, while the 10 to 40 of the previous
    // test stays inside one.
    PendingPrize* card = ShowLeaguePrize(110, 150).CurrentCard();
    ASSERT_NE(card, nullptr);
    LeagueInfo* info = card->leagueInfo.Get();
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->_title);
    // Has to be read before any frame runs, while the card still names the league it starts from.
    const std::string first = info->_title->GetText();
    for (int i = 0; i < 400 && Blocked(); ++i) Frame();
    ASSERT_FALSE(Blocked());
    EXPECT_NE(info->_title->GetText(), first) << "the card names the league it rose into";
    EXPECT_TRUE(Shown(info->_newLeagueLabel.Get()));
    EXPECT_EQ(info->_newLeagueLabel->GetText(), "NEW LEAGUE!");
    EXPECT_TRUE(Shown(info->_tapToContinueLabel.Get()));
    Shot("prize-league-new");
}

TEST_F(PendingPrizeTest, ABoughtCarsCardNamesTheCarWithItsMakersLogoLeadingItsName) {
    MenuPendingPrizesPanel& panel = ShowQueue({PrizeValue::CreateCarPrize(PrizeType::Car, "CarKestrel")});
    PendingPrize* card = panel.CurrentCard();
    ASSERT_NE(card, nullptr);
    Step(0.1);
    ASSERT_TRUE(card->purchaseCarModelLabel && card->purchaseCarBrandLabel && card->purchaseCarBrandIcon);
    EXPECT_EQ(card->purchaseCarModelLabel->GetText(), "Kestrel");
    EXPECT_EQ(card->purchaseCarBrandLabel->GetText(), "Brennic");
    EXPECT_TRUE(Shown(card->purchaseCarBrandIcon.Get())) << "the maker's logo is drawn";
    // The logo ends just before the brand's centred name, on its line.
    const auto corners = [](const Component& c) { return static_cast<RectTransform&>(c.transform()).WorldCorners(); };
    // Corner 2 is at the right and top of the rectangle, corner 0 at the left and bottom, corner 1
    // at the left and top.
    const float logoRight = corners(*card->purchaseCarBrandIcon)[2].x;
    Text& name = *card->purchaseCarBrandLabel->textMesh;
    const float nameCentre = (corners(name)[0].x + corners(name)[2].x) * 0.5f;
    // The label's rectangle can be wider than its text, so the visible left edge is worked out
    // from the preferred width, scaled to the world. With a centre of 500 and a half width of 60
    // the name begins at 440, and the logo must end between 410 and 441.
    const float halfName = name.PreferredSize().x * 0.5f * name.transform().LossyScale().x;
    EXPECT_LT(logoRight, nameCentre - halfName + 1.0f);
    EXPECT_GT(logoRight, nameCentre - halfName - 30.0f);
}

TEST_F(PendingPrizeTest, ACardThatGoesMidRevealGivesItsTouchesBack) {
    MenuPendingPrizesPanel& panel = ShowQueue({PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, 10}),
                                               PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, 20})});
    Step(0.2);
    ASSERT_TRUE(Blocked());
    // Replaces the first card while it still holds its block, and the second card then takes its
    // own for its reveal. Once that reveal is over the counter must be 0; a hold left behind by
    // the first card would keep it at 1.
    panel.ShowNext();
    Step(PendingPrize::kFlipSeconds + 0.05);
    EXPECT_FALSE(Blocked());
    EXPECT_EQ(LoadingAndTouchSwallower::SharedBlocker()->Counter(), 0);
}

TEST_F(PendingPrizeTest, TheSummaryKeepsItsCardsApartAndClearOfItsButtonAndTheHeader) {
    // What a common chest holds: four summary prizes, one row of four cells.
    MenuPendingPrizesPanel& panel = ShowQueue({PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, 200}),
                                               PrizeValue::CreateCurrencyPrize({CurrencyType::Hard, 2}),
                                               PrizeValue::CreateCurrencyPrize({CurrencyType::Soft, 400}),
                                               PrizeValue::CreateCurrencyPrize({CurrencyType::Hard, 5})});
    // Each round waits out the reveal, since touches are held until then, and afterwards the exit,
    // so that the next card or the summary is up before the following round.
    for (int i = 0; i < 4; ++i) {
        Step(PendingPrize::kFlipSeconds + 0.05);
        panel.OnPanelClicked();
        Step(PendingPrize::kExitSeconds + 0.05);
    }
    ASSERT_TRUE(Shown(panel.okButton.Get())) << "the summary is up";
    Step(1.0);
    Shot("prize-summary");
    auto cornersOf = [](const Component& c) { return static_cast<const RectTransform&>(c.transform()).WorldCorners(); };
    const auto ok = cornersOf(*panel.okButton);
    std::vector<std::array<glm::vec3, 4>> faces;
    for (const PendingPrize* card : panel.prizeRoot->gameObject().GetComponentsInChildren<PendingPrize>(false)) {
        // Cards whose face is hidden are left out, so the count of four below covers only what the
        // summary really shows.
        if (Shown(card->cardContainer.Get())) faces.push_back(cornersOf(*card->cardContainer));
    }
    ASSERT_EQ(faces.size(), 4u);
    // Sorted by left edge, because the order of the children need not be their order on screen and
    // the gap check compares neighbours.
    std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a[0].x < b[0].x; });
    const float screenTop = static_cast<float>(size.y);
    for (std::size_t i = 0; i < faces.size(); ++i) {
        EXPECT_GT(faces[i][0].y, ok[1].y) << "card " << i << " stands above the OK button";
        // The header's share is 150 of 1080 units of height, so on a screen 720 high the cards
        // must end below 620.
        EXPECT_LT(faces[i][1].y, screenTop * (1.0f - 150.0f / 1080.0f)) << "card " << i << " stays under the header";
        if (i > 0) {
            EXPECT_LT(faces[i - 1][2].x, faces[i][0].x) << "cards " << i - 1 << " and " << i << " apart";
        }
    }
}

}  // namespace
}  // namespace sv::test
