// The scene flow from the first scene through the loading scene, on the real first and loading scenes and stand-in
// menu scenes, without a display.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>

#include "app/analytics/AnalyticsManager.h"
#include "app/analytics/DiagnosticsFiles.h"
#include "app/audio/AudioManager.h"
#include "app/boot/SceneLoader.h"
#include "app/boot/SceneLoaderCanvas.h"
#include "content/app/AppScenes.h"
#include "core/EventManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "visuals/GameQualitySettings.h"

namespace sv {
namespace {

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("sorvanta-app-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        Paths::SetDataFolder(folder);
        // The shipped settings hold the save cipher's pass phrase.
        Settings::SetCurrent(Settings::Load(Paths::AssetFolder() / "settings.json", folder / "settings.json"));
        SceneLoader::ResetProcessState();
        AnalyticsManager::ResetInstance();
        // A player past the tutorial: the first load goes to the menu. An empty store keeps the record's fields.
        PlayerStats::SetInstance(std::make_shared<PlayerStats>());
        PlayerStats::instance().isGameTutorialComplete = true;
        // The app's own scenes only: the race scenes are left out of these tests.
        RegisterAppScenes(engine.Scenes());
        engine.Scenes().Register("Garage", [](Scene&) { GameObject::Create("GarageRoot"); });
        engine.Scenes().Register("Menu", [](Scene&) { GameObject::Create("MenuRoot"); });
        engine.Scenes().LoadSceneAsync("Boot");
    }
    void TearDown() override {
        AnalyticsManager::ResetInstance();
        PlayerStats::SetInstance(nullptr);
        Paths::Reset();
        std::filesystem::remove_all(folder);
    }
    /// Frames of 1/60 s until the scene change is over: the menu is active and "Loading" is gone.
    bool RunUntilSettled(int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            engine.Frame(1.0 / 60.0);
            Scene* active = engine.Scenes().GetActiveScene();
            if (active && active->name == "Menu" && !SceneLoader::IsSceneOnHierarchy("Loading") &&
                !SceneLoader::instance->IsExecuting() && frameRateSet) {
                return true;
            }
        }
        return false;
    }
    static int PendingCarPrizes() {
        int count = 0;
        for (const PrizeValue& prize : PlayerStats::instance().pendingPrizes) count += prize.type == PrizeType::Car;
        return count;
    }
    void WatchOutro() {
        frameRateSet = false;
        Time::SetTargetFrameRate(0);
    }

    std::filesystem::path folder;
    Engine engine;
    bool frameRateSet = true;
};

TEST_F(SceneLoaderTest, FirstStartGoesThroughLoadingTwiceAndCountsItsSteps) {
    engine.Frame(1.0 / 60.0);
    ObjectId bootHub = EventManager::instance.Id();
    ASSERT_FALSE(bootHub.IsEmpty());
    // The boot scene applied the quality level; the loader's own step applies its shader keywords again.
    Shader::DisableKeyword(GameQualitySettings::kSurfaceRippleEffectDisabled);
    Time::SetTargetFrameRate(0);
    for (int i = 0; i < 2000 && Time::TargetFrameRate() != SceneLoader::kFrameRateDefault; ++i) {
        engine.Frame(1.0 / 60.0);
        if (SceneLoader::instance->IsExecuting()) Time::SetTargetFrameRate(0);
    }
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_NE(GameObject::Find("GarageRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("Splash"), nullptr) << "the single-mode pass dropped the first scene";
    EXPECT_NE(EventManager::instance.Id(), bootHub) << "the hub is renewed by every scene change";
    EXPECT_EQ(EventManager::instance->gameObject().transform().Parent()->gameObject().name, "RootManager");
    // Two start-up steps, the shader keywords, the flags bundle, the two scenes, and the bundle of each car that
    // a new player finds among the pending prizes.
    EXPECT_EQ(SceneLoader::instance->CompletedOps(), 6 + PendingCarPrizes());
    EXPECT_FALSE(SceneLoader::IsFirstLoadPending());
    EXPECT_TRUE(Shader::IsKeywordEnabled(GameQualitySettings::kSurfaceRippleEffectDisabled));
    EXPECT_EQ(Time::TargetFrameRate(), SceneLoader::kFrameRateDefault);
    nlohmann::json keys = DiagnosticsFiles::ReadCrashKeys();
    EXPECT_EQ(keys.value("Is emulator", ""), "False");
    EXPECT_EQ(keys.value("Last event", ""), "ftue_splash_loading_complete");
}

TEST_F(SceneLoaderTest, TheLoadingSceneShowsTheFirstScenesBackdropRatherThanLoadingItAgain) {
    // The single-mode pass drops the first scene before it builds the loading scene again. A second copy of the
    // picture is some 11 MB in the driver, which kept the first copy's storage after its deletion.
    auto backdrop = [](const char* path) -> const Texture2D* {
        GameObject* object = GameObject::Find(path);
        Image* image = object ? object->GetComponent<Image>() : nullptr;
        return image && image->sprite ? image->sprite->texture.get() : nullptr;
    };
    engine.Frame(1.0 / 60.0);
    const Texture2D* first = backdrop("Splash/Backdrop");
    ASSERT_NE(first, nullptr);
    const ObjectId shown = first->Id();
    const Texture2D* loading = nullptr;
    for (int i = 0; i < 2000 && !loading; ++i) {
        engine.Frame(1.0 / 60.0);
        if (!GameObject::Find("Splash")) loading = backdrop("LoadingCanvas/Visible/Backdrop");
    }
    ASSERT_NE(loading, nullptr) << "the single-mode pass built no loading scene";
    EXPECT_EQ(loading->Id(), shown);
}

TEST_F(SceneLoaderTest, LaterChangesStartFromTheCountAndSaveWhatIsAsked) {
    ASSERT_TRUE(RunUntilSettled());
    SceneLoader::pendingSave = SceneLoader::PendingSaveType::Local;
    SceneLoader::instance->LoadMenuScenes();
    float firstProgress = -1.0f;
    for (int i = 0; i < 2000 && firstProgress < 0.0f; ++i) {
        engine.Frame(1.0 / 60.0);
        if (SceneLoader::instance->IsExecuting()) firstProgress = SceneLoader::instance->progress;
    }
    EXPECT_FLOAT_EQ(firstProgress, float(6 + PendingCarPrizes()) / 15.0f) << "the count is never reset";
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(SceneLoader::pendingSave, SceneLoader::PendingSaveType::None);
    // The save, the flags bundle and the two scenes; the once-per-process steps are not repeated.
    EXPECT_EQ(SceneLoader::instance->CompletedOps(), 10 + 2 * PendingCarPrizes());
}

TEST_F(SceneLoaderTest, ARaceTuneStartsRenderingOnceBeforeTheRacesBundlesLoad) {
    ASSERT_TRUE(RunUntilSettled());
    engine.Scenes().Register("Game", [](Scene&) { GameObject::Create("GameRoot"); });
    AudioManager* audio = AudioManager::instance.Get();
    ASSERT_NE(audio, nullptr);
    // A stand-in tune that renders nothing: only when its render starts is looked at.
    std::atomic<int> renders = 0;
    audio->audioTracksGame.assign(1, AudioManager::AudioTrack{});
    audio->audioTracksGame[0].trackId = "tune";
    audio->audioTracksGame[0].render = [&renders] {
        ++renders;
        return std::vector<AudioManager::Clip>{};
    };

    // The race's load, whose queue holds the flags bundle at least.
    SceneLoader::instance->LoadGameScenes();
    const std::size_t queued = SceneLoader::instance->BundlesToLoad().size();
    ASSERT_GE(queued, 1u);
    std::optional<std::size_t> queuedAtStart;  // The bundles still queued when the tune started rendering.
    for (int i = 0; i < 2000; ++i) {
        engine.Frame(1.0 / 60.0);
        if (!queuedAtStart && audio->audioTracksGame[0].rendering.valid())
            queuedAtStart = SceneLoader::instance->BundlesToLoad().size();
        Scene* active = engine.Scenes().GetActiveScene();
        if (active && active->name == "Game" && !SceneLoader::IsSceneOnHierarchy("Loading")) break;
    }
    ASSERT_NE(GameObject::Find("GameRoot"), nullptr) << "the race's scene loaded";
    ASSERT_TRUE(queuedAtStart) << "the race's load renders its tune";
    EXPECT_EQ(*queuedAtStart, queued) << "the tune starts before the first bundle loads, not beside the scenes' build";
    audio->audioTracksGame[0].Finish();
    EXPECT_EQ(renders, 1);
}

TEST_F(SceneLoaderTest, ASecondFirstLoadMakesTheChoiceAgainAndFinishes) {
    ASSERT_TRUE(RunUntilSettled());
    SceneLoader::instance->LoadFirstScene();
    engine.Frame(1.0 / 60.0);
    ASSERT_TRUE(SceneLoader::IsSceneOnHierarchy("Loading"));
    ASSERT_TRUE(RunUntilSettled()) << "the reload after clearing the progress must not wait for ever";
    EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneLoaderTest, AMissingSceneIsLeftOutAndTheChangeStillEnds) {
    ASSERT_TRUE(RunUntilSettled());
    SceneLoader::instance->LoadGameScenes();  // No "Game" scene in this build.
    bool ended = false;
    EventManager* hub = nullptr;
    for (int i = 0; i < 2000 && !ended; ++i) {
        engine.Frame(1.0 / 60.0);
        if (EventManager::Current() != hub && SceneLoader::instance->IsExecuting()) {
            hub = EventManager::Current();
            EventManager::Subscribe(&EventManager::onSceneLoaderCanvasFinishOutro, *SceneLoader::instance,
                                    [&ended] { ended = true; });
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_FALSE(SceneLoader::IsSceneOnHierarchy("Loading"));
}

TEST(SceneLoaderCanvasLabel, DigitsAreMonospacedWithADecimalCommaAndStopShortOfAHundred) {
    struct Case {
        float value;
        const char* whole;
        const char* tenth;
    };
    for (const Case& c :
         {Case{0.05f, " 5", "0"}, Case{0.123f, "12", "3"}, Case{1.0f, "99", "9"}, Case{0.0f, " 0", "0"}}) {
        std::string expected = std::string("(<mspace=20px>") + c.whole + "</mspace><mspace=13.2px>,</mspace>" +
                               "<mspace=20px>" + c.tenth + "%</mspace>)";
        EXPECT_EQ(SceneLoaderCanvas::ProgressLabelText(c.value, 20.0f), expected) << c.value;
    }
}

}  // namespace
}  // namespace sv
