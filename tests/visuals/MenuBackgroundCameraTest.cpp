/*
 * Takes a menu camera from live drawing through a timed transition to a frozen state, where a
 * stored picture stands in for the scene, and back again. EnableForegroundCameraAndBlur starts
 * either direction: its first argument chooses freezing or returning, its second whether blur and
 * darkening go with it. Engine frames then advance the transition, and the component switches the
 * canvas, foreground camera, raw image and back button inhibitor that the fixture hands to it.
 * Other tests rebuild the textures at new sizes and check two aspect ratio helpers.
 */
#include <gtest/gtest.h>

#include "core/AndroidBackButtonBinding.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "visuals/MenuBackgroundCamera.h"

namespace sv::test {
namespace {

class MenuBackgroundCameraTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        MakeRenderer("Garage floor", Mesh::Quad({30, 30}), Unlit({0.9f, 0.3f, 0.1f, 1}), {0, 0, 5});
        // Created inactive, so that the references assigned further down are in place before the
        // component starts.
        GameObject& go = GameObject::Create("Background camera", nullptr, false);
        go.transform().SetPosition({0, 0, -5});
        camera = &go.AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        // A mask that is neither empty nor full, so the tests can tell that this very value is put
        // back after a freeze.
        camera->cullingMask = 0x7u;
        background = &go.AddComponent<MenuBackgroundCamera>();
        GameObject& canvasObject = GameObject::Create("Background canvas");
        canvas = &canvasObject.AddComponent<Canvas>();
        GameObject& foreground = GameObject::Create("Foreground camera");
        foregroundCamera = &foreground.AddComponent<Camera>();
        foregroundCamera->depth = 1.0f;
        foregroundCamera->clearFlags = CameraClearFlags::Depth;
        // The foreground camera, the image and the inhibitor all start switched off; whatever is
        // on later was switched on by the component.
        foreground.SetActive(false);
        GameObject& image = GameObject::CreateWith<RectTransform>("Still", &canvasObject.transform());
        rawImage = &image.AddComponent<RawImage>();
        image.SetActive(false);
        GameObject& inhibitorObject = GameObject::Create("Inhibitor");
        inhibitor = &inhibitorObject.AddComponent<AndroidBackButtonInhibitor>();
        inhibitor->SetEnabled(false);
        background->backgroundCanvas = *canvas;
        background->foregroundCamera = *foregroundCamera;
        background->foregroundRawImage = *rawImage;
        background->androidBackButtonInhibitor = *inhibitor;
        go.SetActive(true);
        Frames(1);
    }

    // A full transition lasts 0.5 s, which is ten steps of the default 0.05 s. Twelve frames
    // therefore finish one with some to spare.
    void Frames(int count, double seconds = 0.05) {
        for (int i = 0; i < count; ++i) engine.Frame(seconds);
    }

    Camera* camera = nullptr;
    MenuBackgroundCamera* background = nullptr;
    Canvas* canvas = nullptr;
    Camera* foregroundCamera = nullptr;
    RawImage* rawImage = nullptr;
    AndroidBackButtonInhibitor* inhibitor = nullptr;
};

TEST_F(MenuBackgroundCameraTest, AWindowBlursDarkensAndThenFreezesTheBackground) {
    EXPECT_FALSE(background->IsBackgroundFreeze());
    EXPECT_FALSE(camera->HasImageSteps()) << "live: the camera draws straight out";
    background->EnableForegroundCameraAndBlur(true, true);
    EXPECT_TRUE(inhibitor->IsEnabled()) << "the back key waits for the transition";
    EXPECT_TRUE(background->IsBackgroundFreeze());
    // The request itself took one step, so this makes six: 0.3 s of 0.5 s, still under way. The
    // seven frames further down carry it past the end.
    Frames(5);
    EXPECT_TRUE(background->isTransitioning());
    EXPECT_GT(background->currentBlur(), 0.0f);
    Frames(7);
    EXPECT_TRUE(background->isFrozen());
    EXPECT_FLOAT_EQ(background->currentBlur(), 0.004f);
    // Black at a weight of 0.7 leaves 0.3 of the scene, so the floor's red of 0.9 ends near 0.9 *
    // 255 * 0.3 = 68.
    EXPECT_EQ(background->currentTint(), glm::vec4(0.0f, 0.0f, 0.0f, 0.7f));
    // With an empty mask the camera draws no scene objects while the picture stands in for them.
    EXPECT_EQ(camera->cullingMask, 0u);
    EXPECT_FALSE(canvas->IsEnabled());
    EXPECT_TRUE(foregroundCamera->gameObject().ActiveSelf());
    EXPECT_TRUE(rawImage->gameObject().ActiveSelf());
    EXPECT_FALSE(inhibitor->IsEnabled());
    ASSERT_NE(background->frozenPicture(), nullptr);
    EXPECT_EQ(background->frozenPicture()->Width(), 160);
    EXPECT_EQ(rawImage->texture, background->frozenPicture());
    // Darkened to about 30 % of the orange floor.
    glm::u8vec4 centre = background->frozenPicture()->GetPixel(80, 45);
    EXPECT_NEAR(int(centre.x), int(0.9f * 255 * 0.3f), 6);

    // The mask and the canvas return at the start of the way back, not at its end, since the scene
    // has to be visible while the blur fades. The foreground camera goes off and the picture is
    // released by the end.
    background->EnableForegroundCameraAndBlur(false, false);
    EXPECT_EQ(camera->cullingMask, 0x7u) << "the scene draws again during the way back";
    EXPECT_TRUE(canvas->IsEnabled());
    Frames(12);
    EXPECT_FALSE(background->IsBackgroundFreeze());
    EXPECT_EQ(background->currentTint(), glm::vec4(1.0f));
    EXPECT_FALSE(foregroundCamera->gameObject().ActiveSelf());
    EXPECT_EQ(background->frozenPicture(), nullptr);
    EXPECT_FALSE(camera->HasImageSteps());
}

TEST_F(MenuBackgroundCameraTest, AnEarlyCloseAnimatesBackFromWhereTheOpeningGot) {
    // Each request takes its first step in the frame it is made, so four more frames make 0.25 s.
    background->EnableForegroundCameraAndBlur(true, true);
    Frames(3);
    float reached = background->currentBlur();
    // The request's own step and three frames make 0.2 s of 0.5 s, hence 0.4 of the full blur.
    EXPECT_NEAR(reached, 0.004f * 0.4f, 1e-6f);
    background->EnableForegroundCameraAndBlur(false, false);
    // The way back takes its full 0.5 s however little had been opened, and starts from the blur
    // reached: after 0.25 s half of that is left.
    Frames(4);
    EXPECT_NEAR(background->currentBlur(), reached * 0.5f, 1e-6f) << "half of a full 0.5 s back";
    Frames(6);
    EXPECT_FLOAT_EQ(background->currentBlur(), 0.0f);
}

TEST_F(MenuBackgroundCameraTest, AFreezeWithoutBlurIsSharpAndUntinted) {
    background->EnableForegroundCameraAndBlur(true, false);
    // The timing is the same without blur; the tint stays white, which leaves the colours alone,
    // so the red reads about 0.9 * 255 = 229.
    Frames(12);
    EXPECT_TRUE(background->isFrozen());
    EXPECT_FLOAT_EQ(background->currentBlur(), 0.0f);
    EXPECT_EQ(background->currentTint(), glm::vec4(1.0f));
    glm::u8vec4 centre = background->frozenPicture()->GetPixel(80, 45);
    EXPECT_NEAR(int(centre.x), int(0.9f * 255), 4);
}

TEST_F(MenuBackgroundCameraTest, AReplacedPictureIsReleasedAndAResizeTakesItAgain) {
    background->EnableForegroundCameraAndBlur(true, true);
    Frames(12);
    // Held weakly, because a shared pointer here would itself keep the old picture alive and
    // expired() could never become true.
    std::weak_ptr<Texture2D> first = background->frozenPicture();
    // The new size arrives while frozen. Textures are half the screen on a side, so 200 by 120
    // gives a picture 100 wide and a quarter texture 60 high; the frames that follow let the
    // picture be taken again.
    background->BuildResources({200, 120});
    Frames(2);
    ASSERT_TRUE(background->isFrozen());
    EXPECT_TRUE(first.expired()) << "the old copy is gone";
    EXPECT_EQ(background->frozenPicture()->Width(), 100);
    EXPECT_EQ(background->quarterTexture()->Height(), 60);
    EXPECT_EQ(rawImage->texture, background->frozenPicture());
}

TEST_F(MenuBackgroundCameraTest, AScreenWithoutPixelsMakesNoTextures) {
    background->BuildResources({0, 0});
    EXPECT_EQ(background->quarterTexture(), nullptr);
    background->EnableForegroundCameraAndBlur(true, true);
    Frames(1);
    EXPECT_FALSE(camera->HasImageSteps());
    // Half of one pixel rounds down to none, so this size is treated like an empty screen.
    background->BuildResources({1, 1});
    EXPECT_EQ(background->quarterTexture(), nullptr);
}

TEST_F(MenuBackgroundCameraTest, TheAspectHelperCropsTheSidesOrTheTopAndBottom) {
    // The first argument is the aspect of the area to fill, the second that of the picture; the
    // result holds offset x, y and size z, w. A square area keeps 9/16 = 0.5625 of the width and
    // starts at (1 - 0.5625) / 2 = 0.21875.
    glm::vec4 square = Raw3DImageAspectRatioAutoAdjust::CropFor(1.0f, 16.0f / 9.0f);
    EXPECT_NEAR(square.x, (1.0f - 9.0f / 16.0f) * 0.5f, 1e-6f);
    EXPECT_NEAR(square.z, 9.0f / 16.0f, 1e-6f);
    EXPECT_FLOAT_EQ(square.w, 1.0f);
    // An area twice as wide as the picture keeps half of the height, centred, so it starts at
    // 0.25.
    glm::vec4 wide = Raw3DImageAspectRatioAutoAdjust::CropFor(32.0f / 9.0f, 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(wide.z, 1.0f);
    EXPECT_FLOAT_EQ(wide.w, 0.5f);
    EXPECT_FLOAT_EQ(wide.y, 0.25f);
    EXPECT_EQ(Raw3DImageAspectRatioAutoAdjust::CropFor(16.0f / 9.0f, 16.0f / 9.0f), glm::vec4(0, 0, 1, 1));
}

TEST_F(MenuBackgroundCameraTest, TheFixedAspectPreviewLeavesTheGameViewportFull) {
    // Starts from a partial viewport, so that a full one after the frame shows that the component
    // reset it.
    camera->rect = {0.2f, 0.0f, 0.6f, 1.0f};
    CameraFixedAspectRatioPreview& preview = camera->gameObject().AddComponent<CameraFixedAspectRatioPreview>();
    preview.enableFixedAspectRatioPreview = true;
    preview.aspectRatio = 0.5f;
    Frames(1);
    EXPECT_EQ(camera->rect, glm::vec4(0, 0, 1, 1));
}

}  // namespace
}  // namespace sv::test
