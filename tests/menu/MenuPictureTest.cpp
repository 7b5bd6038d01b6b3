// Pictures of the menu at the screen shapes a player may have: build/shots/menu/.
#include "MenuTestSupport.h"

#include "menu/MenuPanel.h"
#include "shop/progression/LeagueInfo.h"
#include "ui/effects/MenuShine.h"

namespace sv::test {
namespace {

/// A UI object's rectangle in screen pixels.
Rect ScreenRect(const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    if (!go) return {};
    auto corners = static_cast<RectTransform&>(go->transform()).WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

class MenuPictureTest : public MenuTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override { Start(GetParam()); }
};

TEST_P(MenuPictureTest, HomeGarageAndTheLeagueWindowFitTheScreen) {
    MenuManager& menu = BuildMenu();
    RunFor(1.0);
    // Everything a player must reach on home lies on screen and answers a touch.
    for (const char* name : {"PlayButton", "GarageTab", "HomeTab", "HeaderShopButton", "HomeGarageButton",
                             "LeagueHeaderButton", "LeagueInfoButton"}) {
        glm::vec2 p = CentreOf(name);
        EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < size.x && p.y < size.y) << name << " off screen";
        GameObject* top = events->RaycastTop(p);
        GameObject* target = GameObject::Find(name);
        ASSERT_NE(target, nullptr) << name << " is not shown";
        ASSERT_NE(top, nullptr) << name;
        EXPECT_TRUE(top == target || top->transform().IsChildOf(target->transform()))
            << name << " is covered by " << top->Path();
    }
    // Nothing in the header lies over another.
    const char* header[] = {"LeagueHeaderButton", "HomeTab",     "GarageTab",
                            "HeaderShopButton",   "HardBalance", "SoftBalance"};
    for (std::size_t i = 0; i < std::size(header); ++i) {
        for (std::size_t j = i + 1; j < std::size(header); ++j) {
            EXPECT_FALSE(ScreenRect(header[i]).Overlaps(ScreenRect(header[j]))) << header[i] << " over " << header[j];
        }
    }
    // The car shows between the columns: at every shape they leave it at least a fifth of the width.
    GameObject* home = GameObject::Find("HomePanel");
    ASSERT_NE(home, nullptr);
    auto edges = [&](const char* name) -> glm::vec2 {  // Left and right, in pixels.
        auto* part = dynamic_cast<RectTransform*>(home->transform().Find(name));
        EXPECT_NE(part, nullptr) << name;
        if (!part) return {0.0f, 0.0f};
        auto corners = part->WorldCorners();
        return {corners[0].x, corners[2].x};
    };
    float left = 0.0f;
    float right = float(size.x);
    for (const char* name : {"CarInfo", "CarouselSlot", "ChestSlotsSlot"}) left = std::max(left, edges(name).y);
    for (const char* name : {"NextCup", "League", "PlayArea"}) right = std::min(right, edges(name).x);
    EXPECT_GE(right - left, 0.2f * float(size.x)) << "the room between home's columns";
    Shot("home");
    // The league badge's shine: its streak widening, then its star turning.
    if (GameObject* card = GameObject::Find("LeagueInfoButton")) {
        if (auto* icon = card->GetComponentInParent<LeagueInfo>()
                             ->_iconContainer->gameObject()
                             .GetComponentInChildren<LeagueIcon>();
            icon && icon->_menuShines.size() == 2) {
            const float streak = icon->_menuShines[0]->animationDuration;
            icon->_menuShines[0]->PerformAnimation();
            RunFor(streak * 0.7);
            Shot("home-league-streak");
            RunFor(streak * 0.3 + icon->_menuShines[1]->animationDuration * 0.5);
            Shot("home-league-star");
        }
    }

    menu.SetActivePanel(MenuPanel::Type::Garage, nullptr);
    RunFor(1.0);
    Shot("garage");

    menu.OpenLeagueWindow();
    RunFor(1.5);
    Shot("league-window");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuPictureTest,
                         ::testing::Values(glm::ivec2(2400, 1080), glm::ivec2(1920, 1080), glm::ivec2(1440, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace sv::test
