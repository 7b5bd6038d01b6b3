// Pictures of the menu at the screen shapes a player may have: build/shots/menu/.
#include "MenuTestSupport.h"

#include "menu/MenuPanel.h"

namespace sv::test {
namespace {

class MenuPictureTest : public MenuTest, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void SetUp() override { Start(GetParam()); }
};

TEST_P(MenuPictureTest, HomeGarageAndTheLeagueWindowFitTheScreen) {
    MenuManager& menu = BuildMenu();
    RunFor(1.0);
    // Everything a player must reach on home lies on screen and answers a touch.
    for (const char* name : {"PlayButton", "GarageTab", "HomeTab", "LeagueHeaderButton", "LeagueInfoButton"}) {
        glm::vec2 p = CentreOf(name);
        EXPECT_TRUE(p.x > 0 && p.y > 0 && p.x < size.x && p.y < size.y) << name << " off screen";
        GameObject* top = events->RaycastTop(p);
        GameObject* target = GameObject::Find(name);
        ASSERT_NE(target, nullptr) << name << " is not shown";
        ASSERT_NE(top, nullptr) << name;
        EXPECT_TRUE(top == target || top->transform().IsChildOf(target->transform()))
            << name << " is covered by " << top->Path();
    }
    Shot("home");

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
