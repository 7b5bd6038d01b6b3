// A new player's evening: the tutorial race with both of its prompts, then a cup of three tracks driven by touches
// alone, from the loading screen to the tricks money, with pictures of every stage at 4:3, 16:9 and 20:9.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/PlayerStats.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Widgets.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/hud/HUD.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDPause.h"
#include "racehud/results/LeaderboardResume.h"
#include "racehud/results/TricksResume.h"
#include "ui/Label.h"
#include "ui/UIMaterials.h"

namespace sv {
namespace {

constexpr const char* kCup = "CupCanyon";
constexpr int kCupTracks = 3;
constexpr double kRaceTimeoutSeconds = 240.0;
constexpr double kNitroEverySeconds = 6.0;
constexpr double kRaceShotSeconds = 12.0;  ///< Race seconds at which the race is pictured.
constexpr double kPauseAtSeconds = 18.0;   ///< ... and paused.
constexpr std::array<glm::ivec2, 3> kShapes{glm::ivec2{960, 720}, glm::ivec2{1280, 720}, glm::ivec2{1600, 720}};
constexpr glm::ivec2 kPlayShape{1280, 720};

/// Pictures of this moment at each screen shape the game supports.
void ShotAtEveryShape(Journey& journey, RaceDriver& driver, const std::string& label) {
    for (glm::ivec2 shape : kShapes) {
        journey.Resize(shape);
        journey.Frames(2);
        driver.Shot(fmt::format("{}_{}x{}", label, shape.x, shape.y));
    }
    journey.Resize(kPlayShape);
    journey.Frames(1);
}

bool TapObject(Journey& journey, const Ref<GameObject>& object) {
    if (!object) {
        ADD_FAILURE() << "no such button";
        return false;
    }
    return journey.Tap(object->Path());
}

/// What the menu does when the player picks a cup: the cup's racers and tracks, its tricks emptied, the race
/// scenes loaded.
void PlayCup(const char* ident) {
    const CupData* data = InventoryData::instance()->GetCupByIdent(ident);
    ASSERT_NE(data, nullptr) << ident;
    NavigationManager& navigation = NavigationManager::instance();
    navigation.SetCupConfig(std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(data)));
    navigation.performedTricksOnCup.clear();
    ++PlayerStats::instance().playerStatistics.gamesPlayed;
    SceneLoader::instance->LoadGameScenes();
}

/// The pause panel's options, its quit confirmation (cancelled) and resume.
void PauseAndResume(Journey& journey, RaceDriver& driver) {
    HUD* panel = Hud()->hud.Get();
    ASSERT_TRUE(panel && panel->pauseButton);
    driver.Hold(0);
    ASSERT_TRUE(journey.Tap(panel->pauseButton->gameObject().Path()));
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->stateType() == GameManagerStateType::Pause; }, 3.0,
                                "the pause"));
    journey.Seconds(0.8);  // The panel sweeps in on real time while the race stands still.
    ShotAtEveryShape(journey, driver, "pause");
    HUDPause* pause = Hud()->hudPauseRoot->gameObject().GetComponentInChildren<HUDPause>(true);
    ASSERT_NE(pause, nullptr);
    // A switch that is on shows in the accent, as in the menu, which this journey has not been through.
    const std::shared_ptr<Material>& accent = UIMaterials::Current().materialFontTextBase;
    ASSERT_NE(accent, nullptr) << "the race installs the widgets' materials itself";
    ASSERT_TRUE(pause->_musicLabel);
    EXPECT_EQ(pause->_musicLabel->GetTextMaterial(), accent) << "the music switch is on";
    // Options: the sound switch flips and flips back.
    ASSERT_TRUE(pause->_soundLabel);
    std::string sound = pause->_soundLabel->GetText();
    pause->OnSoundPressed();
    journey.Frames(1);
    EXPECT_NE(pause->_soundLabel->GetText(), sound) << "the sound switch shows its new state";
    pause->OnSoundPressed();
    // Quit asks first; cancelling goes back to the panel.
    pause->OnQuitPressed();
    journey.Seconds(0.5);
    EXPECT_TRUE(pause->_exitConfirmationContainer->gameObject().ActiveInHierarchy());
    driver.Shot("pause-quit");
    pause->OnQuitCancelPressed();
    journey.Seconds(0.5);
    pause->OnResumePressed();
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->IsGameOnRace(); }, 3.0, "the race to resume"));
    // The back key pauses the race too, and resumes it from the panel.
    for (GameManagerStateType expected : {GameManagerStateType::Pause, GameManagerStateType::Race}) {
        journey.Seconds(0.8);
        journey.PressKey(Key::Escape);
        ASSERT_TRUE(journey.WaitFor([expected] { return RaceDriver::Race()->stateType() == expected; }, 3.0,
                                    "the back key's pause or resume"));
    }
}

/// One of the cup's races, from the loading screen to its standings.
void DriveCupRace(Journey& journey, RaceDriver& driver, int track) {
    SCOPED_TRACE(fmt::format("track {}", track + 1));
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 20.0, "the loading screen"));
    if (track == 0) ShotAtEveryShape(journey, driver, "loading");
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, 60.0, "the race scene"));
    // What the race draws, from the fly-by and the pause panel to the standings, was compiled while it loaded.
    const std::uint64_t compiledInTheLoad = Shader::ProgramsCompiled();
    EXPECT_EQ(NavigationManager::instance().trackIndex, track);
    EXPECT_EQ(RaceDriver::Race()->cars.size(), 4u) << "three bots against the player";
    journey.Seconds(3.0);
    if (track == 0) ShotAtEveryShape(journey, driver, "flyby");

    // A cup's race waits on its start button once the fly-by has presented the racers.
    ASSERT_TRUE(
        journey.WaitFor([] { return Hud() && Hud()->startGameButton->ActiveInHierarchy(); }, 30.0, "the start button"));
    journey.Seconds(1.5);  // The rows sweep in.
    if (track == 0) ShotAtEveryShape(journey, driver, "grid");
    ASSERT_TRUE(TapObject(journey, Hud()->startGameButton));

    // Rev on the grid: the countdown runs while the finger is held.
    EventSystem* events = EventSystem::Current();
    glm::vec2 centre = glm::vec2(journey.ScreenSize()) * 0.5f;
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race()->stateType() == GameManagerStateType::Start; }, 10.0,
                                "the grid"));
    events->PointerDown(9, centre);
    journey.Seconds(2.0);
    if (track == 0) ShotAtEveryShape(journey, driver, "countdown");
    bool started = journey.WaitFor([] { return RaceDriver::Race()->IsGameOnRace(); }, 15.0, "the race");
    events->PointerUp(9, centre);
    ASSERT_TRUE(started);

    driver.DrawRace(false);
    bool raceShot = false;
    bool paused = false;
    bool boostShot = false;
    Car* car = RaceDriver::LocalCar();
    ASSERT_NE(car, nullptr);
    double driven = driver.DriveToTheEnd(kRaceTimeoutSeconds, kNitroEverySeconds, [&](double elapsed) {
        if (track == 0 && !raceShot && elapsed > kRaceShotSeconds) {
            raceShot = true;
            ShotAtEveryShape(journey, driver, "race");
        }
        if (track == 0 && !boostShot && car->engine && car->engine->GetEnabledBoost() != CarEngine::BoostType::None) {
            boostShot = true;
            driver.Shot("boost");
        }
        if (track == 0 && !paused && elapsed > kPauseAtSeconds) {
            paused = true;
            PauseAndResume(journey, driver);
        }
    });
    driver.DrawRace(true);
    GameManager* race = RaceDriver::Race();
    ASSERT_TRUE(race->IsGameFinishedWithVictory() || race->IsGameOver()) << "after " << driven << " s";
    EXPECT_TRUE(race->IsGameFinishedWithVictory()) << "the player's car reached the line";
    journey.Seconds(1.0);
    if (track == 0) driver.Shot("finish");

    ASSERT_TRUE(
        journey.WaitFor([] { return Hud()->leaderboardResume->IsShowingRaceResults(); }, 10.0, "the race standings"));
    journey.Seconds(1.5);
    ShotAtEveryShape(journey, driver, fmt::format("standings-{}", track + 1));
    EXPECT_EQ(Shader::ProgramsCompiled(), compiledInTheLoad) << "shader programs compiled in the race";
    ASSERT_TRUE(journey.WaitFor([] { return Hud()->continueButton->ActiveInHierarchy(); }, 5.0, "continue"));
    ASSERT_TRUE(TapObject(journey, Hud()->continueButton));
}

TEST(CupRace, TheTutorialWithBothPromptsThenACupOfThreeTracks) {
    Journey journey("cup-race", kPlayShape);
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, 30.0, "the loading screen to leave"));
    ASSERT_TRUE(RaceDriver::Race() && RaceDriver::Race()->isTutorial());

    // The tutorial: its fly-by skipped by a tap, the rev start, and both prompts answered on the way.
    ASSERT_TRUE(driver.WinTheTutorial(kRaceTimeoutSeconds));
    EXPECT_EQ(driver.steerPromptsAnswered(), 1) << "the steer prompt came and went";
    EXPECT_EQ(driver.nitroPromptsAnswered(), 1) << "the nitro prompt came and went";
    journey.Seconds(1.0);
    driver.Shot("tutorial-finish");
    // The tutorial would hand over to the menu; this journey stays on the race and picks the cup itself, as the
    // menu would, before the tutorial's results move on (the career journey goes through the menu).
    Hud()->gameObject().SetActive(false);
    PlayCup(kCup);

    for (int track = 0; track < kCupTracks; ++track) DriveCupRace(journey, driver, track);

    // After the last race: the cup standings, then the tricks money.
    ASSERT_TRUE(journey.WaitFor([] { return !Hud()->showCupResume(); }, 5.0, "the cup standings"));
    journey.Seconds(2.0);
    ShotAtEveryShape(journey, driver, "cup-standings");
    ASSERT_TRUE(journey.WaitFor([] { return Hud()->continueButton->ActiveInHierarchy(); }, 5.0, "continue"));
    ASSERT_TRUE(TapObject(journey, Hud()->continueButton));
    ASSERT_TRUE(journey.WaitFor([] { return !Hud()->showTricksResume(); }, 5.0, "the tricks money"));
    journey.Seconds(2.5);
    ShotAtEveryShape(journey, driver, "tricks-money");
    EXPECT_GT(NavigationManager::instance().GetTotalMoney(), 0) << "the cup's tricks earned money";
}

}  // namespace
}  // namespace sv
