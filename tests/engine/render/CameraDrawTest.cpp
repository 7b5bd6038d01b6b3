#include "RenderTestSupport.h"

namespace sv::test {
namespace {

using CameraDrawTest = RenderTest;

TEST_F(CameraDrawTest, ClearsToTheBackgroundAndDrawsARedQuadInTheCentre) {
    MakeCamera({0, 0, -5}, {0, 0, 1, 1});
    MakeRenderer("Red", Mesh::Quad({2, 2}), Unlit({1, 0, 0, 1}));
    Bitmap picture = Draw();
    ASSERT_EQ(picture.width, 320);
    EXPECT_TRUE(Near(picture.At(160, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(picture.At(2, 2), {0, 0, 255, 255}));
}

}  // namespace
}  // namespace sv::test
