// The shop from the player's side: the home strip, the shop panel and its windows.
#include "ShopJourney.h"

#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

TEST(ShopJourney, ShopScreensAtEveryShape) {
    Journey journey("shop-pictures", {1280, 720});
    ASSERT_TRUE(EnterShopShowcase(journey));
    ShotsAtEveryShape(journey, "home");
    ASSERT_TRUE(journey.Tap("HeaderShopButton"));
    journey.Seconds(1.5);
    ShotsAtEveryShape(journey, "shop");
}

}  // namespace
}  // namespace sv
