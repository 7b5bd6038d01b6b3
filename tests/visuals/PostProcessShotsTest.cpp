/*
 * Draws one scene through a camera's effects at three quality levels and compares the pictures by
 * their mean pixel difference. At each level a plain picture comes first; then the effects are
 * switched on in turn, photographed and switched off again, because the same component serves the
 * whole loop and a setting left on would reach the next comparison. The checks are thresholds
 * between pictures of the same run, and the PNG files written along the way are not read back
 * here.
 */
#include <gtest/gtest.h>

#include "CarShotsSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/QualitySettings.h"
#include "visuals/CameraPostProcess.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/GameQualitySettings.h"

namespace sv::test {
namespace {

/// A chase view of a car between rows of posts, through the race camera's effects, at each quality level.
class PostProcessShotsTest : public PhotoStudio {
protected:
    void SetUp() override {
        PhotoStudio::SetUp();
        engine.AddModule<PhysicsModule>();
        auto posts = std::make_shared<Material>(Shader::Find("Standard"));
        posts->SetColor({0.95f, 0.75f, 0.15f, 1.0f});
        // Two rows of thirty posts, 8 units apart from z = -10 to z = 222, give detail at many
        // depths. A centre at 1.5 stands the 3 unit high posts on the ground.
        for (int i = 0; i < 30; ++i) {
            for (float x : {-9.0f, 9.0f}) {
                MakeRenderer("Post", Mesh::Cube({0.6f, 3.0f, 0.6f}), posts, {x, 1.5f, -10.0f + float(i) * 8.0f});
            }
        }
        library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
        BuildCarModelObject(library->Models().front().skins.front().ident, nullptr, true, library.get());
        // Inactive until the camera and its effects are set up, so that both start with these
        // values.
        GameObject& go = GameObject::Create("Race camera", nullptr, false);
        go.transform().SetPosition({0.0f, 3.6f, -10.0f});
        go.transform().SetRotation(EulerToQuat({10.0f, 0.0f, 0.0f}));
        Camera& camera = go.AddComponent<Camera>();
        camera.fieldOfView = 55.0f;
        camera.farClipPlane = 4000.0f;
        post = &go.AddComponent<CameraPostProcess>();
        // Keeps the resolution from changing between two pictures that are to be compared.
        post->enableDynamicResolution = false;
        go.SetActive(true);
    }
    void TearDown() override {
        // The engine's level outlives the test, so it goes back to 1 for whichever test runs next.
        QualitySettings::SetLevel(1);
        PhotoStudio::TearDown();
    }

    /// Runs some frames and keeps the last picture of the screen.
    Bitmap Frames(int count, const std::string& file) {
        for (int i = 0; i < count; ++i) {
            engine.Frame(1.0 / 30.0);
        }
        // Draws once more without advancing the engine, then reads the back buffer before Present,
        // after which its contents can no longer be relied on.
        module->RenderCameras();
        Bitmap picture = module->ReadBackBuffer();
        module->Present();
        picture.WritePng(std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "visuals" / file);
        return picture;
    }

    // Mean absolute difference per colour channel on the 0 to 255 scale, with alpha left out. A
    // single pixel that differs by 30 in red alone gives 30 / 3 = 10. Both pictures must have the
    // same size, since the first one's length drives the index into both, and must not be empty.
    static float Difference(const Bitmap& a, const Bitmap& b) {
        double sum = 0.0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
            for (int k = 0; k < 3; ++k) sum += std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k]));
        }
        return float(sum / double(a.rgba.size() / 4 * 3));
    }

    std::shared_ptr<CarVisualLibrary> library;
    CameraPostProcess* post = nullptr;
};

TEST_F(PostProcessShotsTest, EachEffectShowsAtTheLevelsThatEnableIt) {
    // Indexed by the numeric quality level, so the order has to match the enum: 0 Low, 1 Medium, 2
    // High.
    const char* names[] = {"low", "medium", "high"};
    for (int level = 0; level < 3; ++level) {
        GameQualitySettings::SetQualityLevel(static_cast<GameQualitySettings::QualityLevel>(level));
        std::string suffix = std::string("_") + names[level] + ".png";
        post->resolutionScale = 1.0f;
        // The baseline for this level, taken while the effects are off and the camera is at its
        // starting place.
        Bitmap plain = Frames(2, "post_plain" + suffix);

        post->enableVignette = true;
        post->vignettePower = 10.0f;
        Bitmap vignette = Frames(2, "post_vignette" + suffix);
        EXPECT_GT(Difference(plain, vignette), 3.0f) << "vignette " << names[level];
        post->enableVignette = false;

        // The chase camera's race values: the blur grows from the middle outwards.
        post->enableRadialBlur = true;
        post->radialBlurStep = 0.02f;
        post->radialBlurMinDistance = 0.1f;
        post->radialBlurMaxDistance = 0.6f;
        Bitmap radial = Frames(2, "post_radial" + suffix);
        // The component's flag is on at every level, but Low overrules it, so there the picture
        // has to stay practically the same as the plain one.
        if (level > 0) {
            EXPECT_GT(Difference(plain, radial), 1.0f) << "speed blur " << names[level];
        } else {
            EXPECT_LT(Difference(plain, radial), 0.5f) << "no speed blur at Low";
        }
        post->enableRadialBlur = false;

        if (GameQualitySettings::IsRaindropsEnabled()) {
            post->enableRaindrops = true;
            // The vignette is on in both the wet and the dry picture, so their difference comes
            // from the drops and not from the darkened edges.
            post->enableVignette = true;
            Bitmap rain = Frames(2, "post_rain" + suffix);
            post->enableRaindrops = false;
            Bitmap dry = Frames(1, "");
            post->enableVignette = false;
            EXPECT_GT(Difference(dry, rain), 0.5f) << "rain drops";
        }
        if (GameQualitySettings::IsLensFlareEnabled()) {
            post->enableLensFlare = true;
            post->lensFlareSunPosition = {60.0f, 140.0f, 600.0f};
            post->lensFlareSunSize = 0.05f;
            // The flare needs time to build up: twenty frames of 1/30 s give it about 0.67 s to
            // pass an intensity of 0.9.
            Bitmap flare = Frames(20, "post_flare" + suffix);
            EXPECT_GT(post->lensFlareIntensity(), 0.9f);
            EXPECT_GT(Difference(plain, flare), 3.0f) << "lens flare";
            post->enableLensFlare = false;
        }

        post->enableBackgroundBlur = true;
        Bitmap blurred = Frames(2, "post_background" + suffix);
        EXPECT_GT(Difference(plain, blurred), 2.0f) << "background blur " << names[level];
        post->enableBackgroundBlur = false;
        // Lets frames without the background blur go by before motion blur begins.
        Frames(2, "");

        post->enableMotionBlur = true;
        post->motionBlurAmount = 0.9f;
        // Moves the camera forward by 1.5 units a frame, from z = -10 to z = 0.5, so that
        // successive frames differ; the picture is then taken from the last position.
        for (int i = 0; i < 8; ++i) {
            post->transform().SetPosition({0.0f, 3.6f, -10.0f + float(i) * 1.5f});
            Frames(1, "");
        }
        Bitmap motion = Frames(1, "post_motion" + suffix);
        post->enableMotionBlur = false;
        // Puts the camera back, because the next level's plain picture must be taken from the same
        // place as its other effects.
        post->transform().SetPosition({0.0f, 3.6f, -10.0f});
        Frames(1, "");
        EXPECT_GT(Difference(plain, motion), 2.0f) << "motion blur " << names[level];
    }
}

}  // namespace
}  // namespace sv::test
