// The monkey: a seeded random player that taps, holds, drags, pinches, presses back, resizes the window down to a
// single pixel, sends the game to the background and jumps the wall clock, over the menus and the races, from a
// fresh start. At every frame it checks that no balance is negative and that touches are not blocked for longer
// than anything in the game holds them; any logged error fails it too. It stops at the first fault and prints its
// seed and its last actions, so that the run can be replayed.
//
// CI runs a short, fixed-seed form. SORVANTA_MONKEY_FRAMES and SORVANTA_MONKEY_SEED give the long form its length
// and seed (scripts/monkey runs it under the sanitizers); a frame that runs longer than SORVANTA_MONKEY_STUCK_SECONDS
// (120 by default) fails the run with its seed, its frame and the stacks of its threads.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "FrameWatchdog.h"
#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/SceneLoader.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"

namespace sv {
namespace {

constexpr std::int64_t kShortFormFrames = 4000;
constexpr std::uint64_t kShortFormSeed = 20261229;
constexpr std::uint64_t kMenusSeed = 7;
constexpr std::int64_t kMenusFrames = 4000;
constexpr double kTutorialTimeoutSeconds = 240.0;
constexpr glm::ivec2 kHomeShape{960, 540};
/// Seconds of game time that touches may stay blocked. The longest blocks the game raises on purpose are window and
/// screen transitions (under two seconds) and the busy overlay of a rewarded video (a few seconds): a block that
/// outlasts this is stuck.
constexpr double kStuckBlockSeconds = 30.0;
constexpr std::int64_t kReportEveryFrames = 20000;  ///< The long form prints its progress this often.
constexpr std::size_t kTrailLength = 40;            ///< Actions kept to print with a failure.
constexpr double kStuckFrameSeconds = 120.0;        ///< Longer than any frame takes, drawn under the sanitizers.
constexpr double kHour = 3600.0;
constexpr double kDay = 24.0 * kHour;

/// Window shapes the monkey resizes to, the degenerate ones included; sizes in pixels.
constexpr std::array<glm::ivec2, 12> kShapes{glm::ivec2{1, 1},      glm::ivec2{2, 2},      glm::ivec2{1, 540},
                                             glm::ivec2{960, 1},    glm::ivec2{64, 48},    glm::ivec2{320, 240},
                                             glm::ivec2{540, 960},  glm::ivec2{720, 720},  glm::ivec2{960, 720},
                                             glm::ivec2{1280, 720}, glm::ivec2{1600, 720}, glm::ivec2{960, 540}};
constexpr int kTinySide = 64;  ///< A shape with a side this small or less is left again soon.
/// The monkey hunts faults of behaviour over many frames: it draws one frame in this many, and the first frame at
/// every new window shape, which still meets every screen drawn.
constexpr int kDrawInterval = 64;
constexpr double kDriveWeight = 40.0;  ///< Of the actions' weights (about 80 in all) while a race is under way.

std::int64_t EnvironmentNumber(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtoll(text, nullptr, 10);
}

bool SceneLoaded(const char* name) {
    Scene* s = SceneManager::Current().GetSceneByName(name);
    return s && s->isLoaded;
}

/// What one run saw, for its summary and for the checks that it got somewhere.
struct MonkeyTally {
    int buttonsTapped = 0;
    int actions = 0;
    int racesSeen = 0;
    int racesFromMenu = 0;
    int racesEnded = 0;
    int menuVisits = 0;
    int resizes = 0;
    int pauses = 0;
    int clockJumps = 0;
    std::set<std::string> buttonNames;
};

class Monkey {
public:
    Monkey(Journey& journey, std::uint64_t seed)
        : _journey(journey),
          _driver(journey),
          _random(seed),
          _seed(seed),
          _watchdog(double(EnvironmentNumber("SORVANTA_MONKEY_STUCK_SECONDS", std::int64_t(kStuckFrameSeconds))),
                    [this](std::int64_t frame) { return Trail(frame); }) {
        _journey.SetFrameCheck([this] { CheckFrame(); });
    }
    ~Monkey() { _journey.SetFrameCheck({}); }

    /// Acts for `frames` more frames or until the first fault.
    void Run(std::int64_t frames) {
        const std::int64_t end = _journey.FramesStepped() + frames;
        std::int64_t nextReport = _journey.FramesStepped() + kReportEveryFrames;
        // A quit request (an interrupt from the terminal) ends a long run early, as a finished one.
        while (_journey.FramesStepped() < end && !Failed() && !_journey.QuitRequested()) {
            Act();
            ++_tally.actions;
            if (_journey.FramesStepped() >= nextReport) {
                Report();
                nextReport += kReportEveryFrames;
            }
        }
        if (Failed()) ADD_FAILURE() << Trail(_journey.FramesStepped());
    }

    const MonkeyTally& tally() const { return _tally; }

    /// One line of what the run saw so far.
    void Report() const {
        const MonkeyTally& t = _tally;
        std::printf(
            "monkey: %lld frames, %d actions, %d buttons tapped (%zu kinds), %d races (%d from the menu, %d "
            "ended), %d menu visits, %d resizes, %d pauses, %d clock jumps\n",
            static_cast<long long>(_journey.FramesStepped()), t.actions, t.buttonsTapped, t.buttonNames.size(),
            t.racesSeen, t.racesFromMenu, t.racesEnded, t.menuVisits, t.resizes, t.pauses, t.clockJumps);
        std::fflush(stdout);
    }

private:
    bool Failed() const { return ::testing::Test::HasFailure(); }

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

    glm::vec2 RandomPixel() {
        glm::vec2 size = _journey.ScreenSize();
        return {Uniform(0.0, std::max(1.0f, size.x)), Uniform(0.0, std::max(1.0f, size.y))};
    }

    void Note(std::string action) {
        std::lock_guard lock(_trailMutex);  // The watchdog's thread reads the trail.
        _trail.push_back(fmt::format("frame {}: {}", _journey.FramesStepped(), std::move(action)));
        if (_trail.size() > kTrailLength) _trail.pop_front();
    }

    std::string Trail(std::int64_t frame) {
        std::lock_guard lock(_trailMutex);
        std::string text = fmt::format("monkey seed {} stopped at frame {}; its last actions:\n", _seed, frame);
        for (const std::string& line : _trail) text += "  " + line + "\n";
        return text;
    }

    bool InRace() const {
        GameManager* race = RaceDriver::Race();
        return race && race->IsGameOnRace() && RaceDriver::LocalCar();
    }

    /// A race presenting its racers, on the grid or under way: the player has something to do in it.
    static bool RaceUnderWay() {
        GameManager* race = RaceDriver::Race();
        if (!race || !RaceDriver::LocalCar()) return false;
        switch (race->stateType()) {
            case GameManagerStateType::Intro:
            case GameManagerStateType::Start:
            case GameManagerStateType::Race:
            case GameManagerStateType::TutorialIntro:
            case GameManagerStateType::TutorialStart:
            case GameManagerStateType::TutorialRace: return true;
            default: return false;
        }
    }

    void Act() {
        bool tiny = _journey.ScreenSize().x <= kTinySide || _journey.ScreenSize().y <= kTinySide;
        if (tiny && Chance(0.5)) {
            Note("resize back to 960x540");
            Resize(kHomeShape);
            return;
        }
        // Weights: buttons first, so that the monkey gets somewhere; a race gets driven for a while.
        const double drive = RaceUnderWay() ? kDriveWeight : 0.0;
        const std::array<double, 10> weights{42.0, 10.0, 8.0, 4.0, 5.0, 2.0, 1.5, 2.5, 8.0, drive};
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        switch (pick(_random)) {
            case 0: TapButton(); break;
            case 1: TapPoint(); break;
            case 2: Drag(); break;
            case 3: TwoFingers(); break;
            case 4:
                Note("back key");
                _journey.PressKey(Key::Escape);
                break;
            case 5: Resize(kShapes[Between(0, int(kShapes.size()) - 1)]); break;
            case 6: PauseAndResume(); break;
            case 7: JumpClock(); break;
            case 8: {
                int frames = Between(1, 150);
                Note(fmt::format("wait {} frames", frames));
                _journey.Frames(frames);
                break;
            }
            default: Drive(); break;
        }
    }

    /// A tap on one of the buttons a player could tap now: shown, interactable and on top at its centre.
    void TapButton() {
        EventSystem* events = EventSystem::Current();
        if (!events) return;
        std::vector<std::pair<GameObject*, glm::vec2>> candidates;
        glm::vec2 size = _journey.ScreenSize();
        SceneManager& scenes = SceneManager::Current();
        std::vector<int> handles;
        for (Scene* s : scenes.Scenes()) handles.push_back(s->handle);
        handles.push_back(SceneManager::kPersistentSceneHandle);
        for (int h : handles) {
            for (GameObject* root : scenes.RootsOf(h)) {
                for (Selectable* selectable : root->GetComponentsInChildren<Selectable>()) {
                    if (!selectable->IsActiveAndEnabled() || !selectable->IsInteractable()) continue;
                    auto* rect = dynamic_cast<RectTransform*>(&selectable->transform());
                    if (!rect) continue;
                    auto corners = rect->WorldCorners();
                    glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
                    if (centre.x < 0 || centre.y < 0 || centre.x >= size.x || centre.y >= size.y) continue;
                    GameObject* top = events->RaycastTop(centre);
                    GameObject& go = selectable->gameObject();
                    if (!top || (top != &go && !top->transform().IsChildOf(go.transform()))) continue;
                    candidates.emplace_back(&go, centre);
                }
            }
        }
        if (candidates.empty()) {
            TapPoint();
            return;
        }
        auto [go, centre] = candidates[Between(0, int(candidates.size()) - 1)];
        Note("tap button " + go->Path());
        _tally.buttonNames.insert(go->name);
        ++_tally.buttonsTapped;
        _journey.TouchAt(centre, Uniform(0.03, 0.3));
    }

    void TapPoint() {
        glm::vec2 at = RandomPixel();
        // Mostly taps; now and then a long hold (on the grid it revs, in the race it steers).
        double hold = Chance(0.7) ? Uniform(0.02, 0.2) : Uniform(0.5, 4.0);
        Note(fmt::format("touch ({:.0f}, {:.0f}) for {:.2f} s", at.x, at.y, hold));
        _journey.TouchAt(at, hold);
    }

    void Drag() {
        glm::vec2 from = RandomPixel();
        glm::vec2 to = RandomPixel();
        double seconds = Uniform(0.05, 0.8);
        Note(fmt::format("drag ({:.0f}, {:.0f}) to ({:.0f}, {:.0f}) in {:.2f} s", from.x, from.y, to.x, to.y, seconds));
        _journey.Swipe(from, to, seconds);
    }

    void TwoFingers() {
        glm::vec2 a = RandomPixel();
        glm::vec2 b = RandomPixel();
        glm::vec2 c = RandomPixel();
        glm::vec2 d = RandomPixel();
        double seconds = Uniform(0.05, 1.0);
        Note(fmt::format("two fingers ({:.0f}, {:.0f})->({:.0f}, {:.0f}) and ({:.0f}, {:.0f})->({:.0f}, {:.0f})", a.x,
                         a.y, b.x, b.y, c.x, c.y, d.x, d.y));
        _journey.TwoFingers(a, b, c, d, seconds);
    }

    void Resize(glm::ivec2 shape) {
        Note(fmt::format("resize to {}x{}", shape.x, shape.y));
        ++_tally.resizes;
        _journey.Resize(shape);
        RenderModule& render = _journey.game().render();
        render.drawInterval = 1;
        _journey.Frames(1);
        render.drawInterval = kDrawInterval;
    }

    void PauseAndResume() {
        int frames = Between(1, 120);
        Note(fmt::format("pause for {} frames, resume", frames));
        ++_tally.pauses;
        _journey.Pause(true);
        _journey.Frames(frames);
        _journey.Pause(false);
    }

    void JumpClock() {
        double seconds = 0.0;
        switch (Between(0, 3)) {
            case 0: seconds = Uniform(1.0, 48.0) * kHour; break;
            case 1: seconds = Between(1, 10) * kDay; break;
            case 2: seconds = Uniform(1.0, 600.0); break;
            default: seconds = -Uniform(1.0, 120.0); break;  // a clock set back a little, as a time sync does
        }
        Note(fmt::format("wall clock {:+.0f} s", seconds));
        ++_tally.clockJumps;
        _journey.AdvanceWallClock(seconds);
    }

    /// Plays the race for a while as a player watching the road would: a tap through the presentation, a finger held
    /// on the grid, then the road followed, nitro now and then.
    void Drive() {
        GameManagerStateType state = RaceDriver::Race()->stateType();
        if (state == GameManagerStateType::Intro || state == GameManagerStateType::TutorialIntro) {
            Note("tap through the racers' presentation");
            _driver.Tap();
            _journey.Frames(Between(10, 60));
            return;
        }
        if (state == GameManagerStateType::Start || state == GameManagerStateType::TutorialStart) {
            double hold = Uniform(0.5, 6.0);
            Note(fmt::format("hold on the grid for {:.1f} s", hold));
            _journey.TouchAt(glm::vec2(_journey.ScreenSize()) * 0.5f, hold);
            return;
        }
        double seconds = Uniform(2.0, 15.0);
        Note(fmt::format("drive for {:.1f} s", seconds));
        const double frame = _journey.game().options().frameSeconds;
        for (double t = 0.0; t < seconds && InRace() && !Failed() && !_journey.QuitRequested(); t += frame) {
            _driver.AnswerPrompts();
            _driver.Steer();
            _journey.Frames(1);
            Car* car = RaceDriver::LocalCar();
            if (car && car->canNitro && Chance(0.01)) _driver.Nitro();
        }
        _driver.Hold(0);
    }

    void CheckFrame() {
        _watchdog.Beat(_journey.FramesStepped());
        if (_reported) return;
        PlayerStats& stats = PlayerStats::instance();
        if (stats.isInitialized()) {
            for (CurrencyType type : {CurrencyType::Soft, CurrencyType::Hard, CurrencyType::Scrap}) {
                int balance = CurrencyManager::GetCurrency(type);
                if (balance < 0) {
                    _reported = true;
                    ADD_FAILURE() << "balance " << int(type) << " is negative: " << balance;
                }
            }
        }
        if (TouchesBlocked()) {
            _blockedSeconds += _journey.game().options().frameSeconds;
            if (_blockedSeconds > kStuckBlockSeconds) {
                _reported = true;
                ADD_FAILURE() << "touches blocked for " << _blockedSeconds << " s ("
                              << LoadingAndTouchSwallower::SharedBlocker()->Counter() << " requests outstanding)";
            }
        } else {
            _blockedSeconds = 0.0;
        }
        Tally();
    }

    /// Counts the races and menu visits as they begin.
    void Tally() {
        bool menu = SceneLoaded(SceneLoader::SCENE_NAME_MENU);
        if (menu && !_inMenu) ++_tally.menuVisits;
        if (menu) _menuSeen = true;
        _inMenu = menu;
        GameManager* race = RaceDriver::Race();
        if (race != _race) {
            _race = race;
            _raceEnded = false;
            if (race) {
                ++_tally.racesSeen;
                if (_menuSeen) ++_tally.racesFromMenu;
            }
        }
        if (race && !_raceEnded && (race->IsGameOver() || race->IsGameFinishedWithVictory())) {
            _raceEnded = true;
            ++_tally.racesEnded;
        }
    }

    Journey& _journey;
    RaceDriver _driver;
    std::mt19937_64 _random;
    std::uint64_t _seed;
    std::mutex _trailMutex;
    std::deque<std::string> _trail;
    MonkeyTally _tally;
    double _blockedSeconds = 0.0;
    bool _reported = false;
    bool _inMenu = false;
    bool _menuSeen = false;
    GameManager* _race = nullptr;
    bool _raceEnded = false;
    FrameWatchdog _watchdog;  // Last: its thread stops before the trail it reads goes.
};

TEST(Monkey, SeededActionsOverMenusAndRacesLeaveNoErrorNoBlockedTouchesAndNoDebt) {
    const std::int64_t frames = EnvironmentNumber("SORVANTA_MONKEY_FRAMES", kShortFormFrames);
    const auto seed = static_cast<std::uint64_t>(EnvironmentNumber("SORVANTA_MONKEY_SEED", kShortFormSeed));
    std::printf("monkey: seed %llu, %lld frames\n", static_cast<unsigned long long>(seed),
                static_cast<long long>(frames));
    Journey journey(fmt::format("monkey-{}", seed), kHomeShape, seed);
    journey.game().render().drawInterval = kDrawInterval;
    Monkey monkey(journey, seed);
    monkey.Run(frames);
    monkey.Report();
    EXPECT_GE(monkey.tally().racesSeen, 1) << "the monkey raced";
}

/// Past the tutorial at once: a driver plays the tutorial race, then the monkey takes over at its results.
TEST(Monkey, AfterTheTutorialTheMonkeyTapsThroughTheMenusIntoARace) {
    Journey journey("monkey-menus", kHomeShape, kMenusSeed);
    RaceDriver driver(journey);
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return !SceneLoaded(SceneLoader::SCENE_NAME_LOADING); }, 30.0, "the loading"));
    ASSERT_TRUE(driver.WinTheTutorial(kTutorialTimeoutSeconds));

    journey.game().render().drawInterval = kDrawInterval;
    Monkey monkey(journey, kMenusSeed);
    monkey.Run(kMenusFrames);
    monkey.Report();
    EXPECT_GE(monkey.tally().menuVisits, 1);
    EXPECT_GE(monkey.tally().racesFromMenu, 1) << "the monkey found its way from the menu into a race";
}

}  // namespace
}  // namespace sv
