#include <gtest/gtest.h>

#include "../render/RenderTestSupport.h"
#include "engine/platform/Display.h"

namespace sv::test {
namespace {

TEST(DisplayTest, OffscreenContextHasTheRequestedSizeAndASecondWindowIsAClearError) {
    Display& display = SharedDisplay();
    EXPECT_EQ(Display::Current(), &display);
    EXPECT_EQ(display.DrawableSize(), glm::ivec2(320, 180));
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_GT(display.ContextGeneration(), 0u);
    try {
        Display second(DisplaySettings{.title = "second", .offscreen = true});
        ADD_FAILURE() << "a second display was made";
    } catch (const DisplayError& e) {
        std::string message = e.what();
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
}

}  // namespace
}  // namespace sv::test
