/*
 * Runs a whole game inside a test and steers it through simulated input. Touches go to the current
 * EventSystem and keys to Input. Frames are then stepped so that the game can react, and waits and
 * timed actions all come down to Step. Time is therefore counted in game frames, not real seconds.
 * The free functions at the end read the game's shared instances instead of a Journey, so they can
 * serve as wait conditions.
 */
#include "Journey.h"

#include <utility>

#include "app/boot/SceneLoader.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioModule.h"
#include "engine/platform/Display.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WallClock.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/MenuManager.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "racehud/hud/HUDManager.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"

namespace sv {
namespace {

#ifdef SORVANTA_SANITIZED
// The rasteriser is not instrumented, so under the sanitizers a drawn frame checks little that the next one does not.
constexpr int kDrawInterval = 256;
#else
constexpr int kDrawInterval = 64;
#endif

}  // namespace

Journey::Journey(std::string name, glm::ivec2 screen, std::uint64_t seed)
    : _name(std::move(name)), _screen(screen), _seed(seed) {
    _dataFolder = std::filesystem::path(SORVANTA_BUILD_DIR) / "play-data" / _name;
    // Wiping the folder makes each journey start without saved progress. Restart does not come
    // through here, so it keeps the data. Two journeys alive at once need different names, or the
    // second deletes the first one's folder.
    std::filesystem::remove_all(_dataFolder);
    std::filesystem::create_directories(_dataFolder);
    Paths::SetAssetFolder(SORVANTA_ASSET_DIR);
    Start();
}

Journey::~Journey() {
    // The game goes first, while its input and clock are still in place. Input and the wall clock
    // are shared by the process, so a held key or a moved clock would otherwise carry over into
    // the next test.
    _game.reset();
    Input::Reset();
    WallClock::UseSystemClock();
}

// Builds the game from the members, so a restart gets the same seed and folder, and the screen
// size of the last Resize.
void Journey::Start() {
    GameOptions options;
    options.offscreen = true;
    options.simulatedClock = true;
    options.seed = _seed;
    options.dataFolder = _dataFolder;
    options.windowSize = _screen;
    // The behaviour runs every frame; one frame in sixty-four is drawn (and every one that is pictured), which
    // still meets every draw call and shader of the journey while sparing most of the software rasteriser's time.
    options.drawInterval = kDrawInterval;
    _game = std::make_unique<Game>(options);
}

void Journey::Restart() {
    // Destroyed before Start, because assigning a new game to the pointer would build it while the
    // old one still existed. The frame count and the frame check carry over.
    _game.reset();
    Input::Reset();
    _quitRequested = false;
    Start();
}

void Journey::Step() {
    // A quit request is only remembered: stepping goes on, and callers must ask QuitRequested.
    if (!_game->Step()) _quitRequested = true;
    ++_framesStepped;
    // Runs after the count goes up, so the first check sees 1.
    if (_frameCheck) _frameCheck();
}

void Journey::Frames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

void Journey::Seconds(double seconds) {
    // Rounds up so that the time is covered: with frames of 0.02 s, 0.05 s gives 2.5 and so 3
    // frames. Zero or less still runs one frame.
    int frames = static_cast<int>(std::ceil(seconds / _game->options().frameSeconds));
    Frames(std::max(1, frames));
}

bool Journey::WaitFor(const std::function<bool()>& condition, double timeoutSeconds, const std::string& what) {
    double elapsed = 0.0;
    // The condition is tested before the time, so one that already holds costs no frame and one
    // met by the last frame still passes. With frames of 0.02 s, a timeout of 0.05 s allows 3
    // steps.
    while (!condition()) {
        if (elapsed >= timeoutSeconds) {
            ADD_FAILURE() << "timed out after " << timeoutSeconds << " s waiting for " << what;
            return false;
        }
        Step();
        elapsed += _game->options().frameSeconds;
    }
    return true;
}

bool Journey::WaitForScene(const std::string& sceneName, double timeoutSeconds) {
    return WaitFor(
        [&] {
            Scene* s = _game->engine().Scenes().GetSceneByName(sceneName);
            return s && s->isLoaded;
        },
        timeoutSeconds, "scene " + sceneName);
}

bool Journey::WaitForObject(const std::string& nameOrPath, double timeoutSeconds) {
    return WaitFor([&] { return GameObject::Find(nameOrPath) != nullptr; }, timeoutSeconds, "object " + nameOrPath);
}

std::string Journey::WhyNotTappable(const std::string& nameOrPath) {
    GameObject* go = GameObject::Find(nameOrPath);
    if (!go) return nameOrPath + " is missing or hidden";
    auto* rt = dynamic_cast<RectTransform*>(&go->transform());
    if (!rt) return nameOrPath + " is not a UI object";
    auto corners = rt->WorldCorners();
    // The midpoint of two opposite corners: (100, 200) and (300, 260) give (200, 230).
    glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    if (centre.x < 0 || centre.y < 0 || centre.x >= _screen.x || centre.y >= _screen.y) {
        return nameOrPath + " is off screen";
    }
    EventSystem* events = EventSystem::Current();
    GameObject* top = events ? events->RaycastTop(centre) : nullptr;
    if (!top) return nameOrPath + " catches no touch at its centre";
    // A hit on a descendant, such as a button's label, counts as a hit on the object; a hit on its
    // parent or a sibling means it is covered.
    if (top != go && !top->transform().IsChildOf(go->transform())) {
        return nameOrPath + " is covered by " + top->Path();
    }
    return {};
}

bool Journey::Tap(const std::string& nameOrPath) {
    std::string why = WhyNotTappable(nameOrPath);
    if (!why.empty()) {
        ADD_FAILURE() << "cannot tap: " << why;
        return false;
    }
    // No frame has run since the check above, so the object and its RectTransform are still there.
    auto* rt = dynamic_cast<RectTransform*>(&GameObject::Find(nameOrPath)->transform());
    auto corners = rt->WorldCorners();
    TouchAt((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f);
    return true;
}

void Journey::TouchAt(glm::vec2 pixel, double holdSeconds) {
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    events->PointerDown(0, pixel);
    // Runs at least one frame, so the press and the release never fall in the same one.
    Seconds(holdSeconds);
    events->PointerUp(0, pixel);
    Frames(1);
}

void Journey::Swipe(glm::vec2 from, glm::vec2 to, double seconds) {
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    events->PointerDown(0, from);
    Frames(1);
    // Rounds down but keeps at least two moves: 0.15 s with frames of 0.02 s gives 7. The last
    // move has factor 1 and lands on the end point before the finger lifts.
    int steps = std::max(2, static_cast<int>(seconds / _game->options().frameSeconds));
    for (int i = 1; i <= steps; ++i) {
        events->PointerMove(0, glm::mix(from, to, float(i) / float(steps)));
        Frames(1);
    }
    events->PointerUp(0, to);
    Frames(1);
}

void Journey::TwoFingers(glm::vec2 fromA, glm::vec2 toA, glm::vec2 fromB, glm::vec2 toB, double seconds) {
    constexpr int kFirst = 0;
    constexpr int kSecond = 1;
    EventSystem* events = EventSystem::Current();
    ASSERT_NE(events, nullptr);
    events->PointerDown(kFirst, fromA);
    // Both fingers go down before a frame runs, and they move and lift in step, so the game meets
    // them as one gesture.
    events->PointerDown(kSecond, fromB);
    Frames(1);
    int steps = std::max(2, static_cast<int>(seconds / _game->options().frameSeconds));
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        events->PointerMove(kFirst, glm::mix(fromA, toA, t));
        events->PointerMove(kSecond, glm::mix(fromB, toB, t));
        Frames(1);
    }
    events->PointerUp(kFirst, toA);
    events->PointerUp(kSecond, toB);
    Frames(1);
}

void Journey::PressKey(Key key) {
    Input::SetKey(key, true);
    // Without this frame the key would be up again before the game could see it down.
    Frames(1);
    Input::SetKey(key, false);
    Frames(1);
}

void Journey::HoldKey(Key key, double seconds) {
    Input::SetKey(key, true);
    Seconds(seconds);
    Input::SetKey(key, false);
    Frames(1);
}

bool Journey::IsTextVisible(const std::string& text) const {
    SceneManager& scenes = _game->engine().Scenes();
    std::vector<int> handles;
    for (Scene* s : scenes.Scenes()) handles.push_back(s->handle);
    // The persistent scene is added by its own handle so that texts living there are searched too.
    handles.push_back(SceneManager::kPersistentSceneHandle);
    for (int h : handles) {
        for (GameObject* root : scenes.RootsOf(h)) {
            for (Text* t : root->GetComponentsInChildren<Text>()) {
                // Only the text's own alpha is looked at; a text that is off screen or covered
                // still counts as visible.
                if (!t->IsActiveAndEnabled() || t->color.w <= 0.0f) continue;
                if (t->GetText().find(text) != std::string::npos) return true;
            }
        }
    }
    return false;
}

bool Journey::WaitForText(const std::string& text, double timeoutSeconds) {
    return WaitFor([&] { return IsTextVisible(text); }, timeoutSeconds, "the text \"" + text + "\"");
}

void Journey::AdvanceWallClock(double seconds) {
    WallClock::Advance(seconds);
    Frames(1);
}

void Journey::Resize(glm::ivec2 screen) {
    // Kept in step with the display, since the tap check measures against it.
    _screen = screen;
    _game->render().GetDisplay().Resize(screen.x, screen.y);
    Frames(2);
}

void Journey::Pause(bool paused) {
    _game->engine().ApplicationPause(paused);
    Frames(1);
}

std::vector<float> Journey::RecordMix(const std::function<void()>& body) {
    AudioModule* audio = AudioModule::Instance();
    if (!audio) {
        ADD_FAILURE() << "the game has no sound module";
        return {};
    }
    audio->StartRecording();
    // The body has to step the frames whose sound is wanted. Without a sound module it does not
    // run at all.
    body();
    return audio->StopRecording();
}

void Journey::Shot(const std::string& label) {
#ifdef SORVANTA_SANITIZED
    // The default build writes the same pictures; under the sanitizers encoding them costs more than the drawing.
    (void)label;
    DrawFrame();
#else
    auto folder = std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / _name;
    std::filesystem::create_directories(folder);
    // Requested before the frame is stepped, because the picture is taken of the next one.
    _game->render().RequestScreenshot(folder / (label + ".png"));
    Frames(1);
#endif
}

void Journey::DrawFrame() {
    RenderModule& render = _game->render();
    // Remembers the interval in force, which a test may have changed, and puts it back after the
    // one drawn frame.
    const int interval = std::exchange(render.drawInterval, 1);
    Frames(1);
    render.drawInterval = interval;
}

bool TouchesBlocked() {
    TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker();
    return blocker && blocker->IsBlocking();
}

bool LoadingShows() {
    // The scene's presence is enough, even if it has not finished loading, whereas MenuShows also
    // needs isLoaded.
    return SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING) != nullptr;
}

bool MenuShows() {
    Scene* menu = SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_MENU);
    return menu && menu->isLoaded && !LoadingShows() && MenuManager::instance.Get();
}

bool MenuReady() {
    // MenuShows comes first because it confirms the instance that the next call dereferences.
    return MenuShows() && MenuManager::instance->IsLeagueProgressBooked() && !TouchesBlocked();
}

bool EnterMenuAsReturningPlayer(Journey& journey) {
    constexpr double kLoadTimeout = 60.0;
    if (!journey.WaitFor([] { return PlayerStats::instance().isInitialized(); }, kLoadTimeout, "the progress"))
        return false;
    if (!journey.WaitFor([] { return !LoadingShows() && SceneLoader::instance.Get(); }, kLoadTimeout, "the first load"))
        return false;
    // Changed once the progress is initialised and before the menu loads, so the menu comes up
    // with these values. Each wait has its own 60 s limit.
    PlayerStats::instance().isGameTutorialComplete = true;
    PlayerStats::instance().pendingPrizes.clear();
    SceneLoader::instance->LoadMenuScenes();
    return journey.WaitFor(MenuReady, kLoadTimeout, "the menu");
}

HUDManager* Hud() {
    return HUDManager::Current();
}

bool PrizesShow() {
    MenuManager* menu = MenuManager::instance.Get();
    // Outside the menu there is no manager or panel, and the answer is false.
    MenuPendingPrizesPanel* panel = menu ? menu->pendingPrizesPanel.Get() : nullptr;
    return panel && panel->IsShowing();
}

}  // namespace sv
