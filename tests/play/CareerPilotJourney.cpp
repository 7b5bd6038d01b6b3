// A whole career played by a pilot: from a fresh start through the tutorial, then cup after cup through the real
// screens, spending what it earns on core-part upgrades and better cars like a sensible player (never a pack, a
// video or a developer tool), until it reaches the top league. One line per cup tells the story; the live objects,
// the GL resources and the memory are counted at home after every cup and must stay flat.
//
// The default run plays a few cups (stopping early at a promotion); SORVANTA_CAREER=long plays to the top league,
// and SORVANTA_CAREER_SEED picks the run's seed (scripts/career sets both).
#include <malloc.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "CareerFlow.h"
#include "Journey.h"
#include "RaceDriver.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/car/CarData.h"
#include "data/car/CarParts.h"
#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/CupResult.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCensus.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuManager.h"
#include "menu/garage/CarSelector.h"
#include "menu/garagescreen/CorePartButton.h"
#include "menu/garagescreen/MenuGarage.h"
#include "race/GameManager.h"
#include "race/car/Car.h"

namespace sv {
namespace {

constexpr glm::ivec2 kScreen{1280, 720};
constexpr double kRaceTimeoutSeconds = 240.0;
constexpr double kNitroEverySeconds = 6.0;
constexpr int kMaxRacesInACup = 3;
constexpr double kMarginWatchSeconds = 12.0;  ///< How long the finish is watched for the next car over the line.
constexpr int kMaxUpgradesAtOnce = 24;
constexpr int kMostCarListAttempts = 16;
constexpr float kCarListSwipePixels = 400.0f;
constexpr double kCarListSwipeSeconds = 0.2;
constexpr int kUpgradeShareOfEarnings = 2;  ///< While saving for a car, 1/2 of what a cup brings goes into upgrades.

#if defined(SORVANTA_SANITIZED)
constexpr int kShortCupCap = 1;  ///< A race costs several times as much; the default build checks the flatness.
#else
constexpr int kShortCupCap = 4;  ///< The first league: an upgrade after every cup while it saves for a car.
#endif
constexpr int kLongCupCap = 120;  ///< The career fails when the top league takes longer than this.
constexpr int kCensusEveryCups = 5;

/// Flatness limits between the census after the first cup in a car and any later one in the same car: a leaked
/// race scene would add thousands of objects and dozens of textures and buffers.
constexpr std::size_t kObjectSlack = 400;
constexpr std::size_t kTextureSlack = 12;
constexpr std::size_t kRenderTargetSlack = 2;
constexpr std::size_t kMeshSlack = 40;
constexpr double kResidentSlackMegabytes = 96.0;

bool LongCareer() {
    const char* mode = std::getenv("SORVANTA_CAREER");
    return mode && std::string(mode) == "long";
}

std::uint64_t CareerSeed() {
    const char* seed = std::getenv("SORVANTA_CAREER_SEED");
    return seed ? std::strtoull(seed, nullptr, 10) : 1;
}

int Soft() {
    return CurrencyManager::GetCurrency(CurrencyType::Soft);
}

CarStats& CurrentCar() {
    return *PlayerStats::instance().GetCurrentCarStats();
}

/// What stays alive at home between two cups.
struct Census {
    std::size_t objects = 0;
    std::size_t textures = 0;
    std::size_t renderTargets = 0;
    std::size_t meshes = 0;
    double residentMegabytes = 0.0;
    double peakMegabytes = 0.0;
};

/// A line of /proc/self/status in megabytes ("VmRSS:", "VmHWM:").
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

template <typename T>
std::size_t CountOf() {
    return CountLiveObjects([](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; });
}

Census TakeCensus() {
    Census c;
    c.objects = CountLiveObjects();
    c.renderTargets = CountOf<RenderTexture>();
    c.textures = CountOf<Texture>() - c.renderTargets;
    c.meshes = CountOf<Mesh>();
    // What the heap has freed goes back to the system first, so the figure counts what is alive rather than how
    // the allocator kept its pages after the race.
    malloc_trim(0);
    c.residentMegabytes = StatusMegabytes("VmRSS:");
    c.peakMegabytes = StatusMegabytes("VmHWM:");
    return c;
}

std::string Describe(const Census& c) {
    return fmt::format("objects {} textures {} render targets {} buffers(meshes) {} resident {:.0f} MB peak {:.0f} MB",
                       c.objects, c.textures, c.renderTargets, c.meshes, c.residentMegabytes, c.peakMegabytes);
}

/// Waits until a button takes a tap, then taps it.
bool TapWhenReady(Journey& journey, const std::string& name, double timeoutSeconds = 10.0) {
    if (!journey.WaitFor([&] { return journey.WhyNotTappable(name).empty(); }, timeoutSeconds, name)) {
        ADD_FAILURE() << name << ": " << journey.WhyNotTappable(name);
        return false;
    }
    return journey.Tap(name);
}

/// How one race went for the pilot.
struct RaceOutcome {
    int position = 0;
    /// Seconds to the next car over the line when the pilot won, or behind the winner (negative) when not;
    /// empty when the other car did not finish within the watch.
    std::optional<double> margin;
};

/// The pilot's finish against the others': the margin to the runner-up or to the winner.
std::optional<double> FinishMargin(GameManager& race, const Car& local) {
    RaceCurrentStatus& status = race.raceCurrentStatus();
    const RacePlayerCurrentStatus* mine = status.GetPlayerCurrentStatus(local);
    if (!mine || mine->raceFinishTime <= 0.0f) return std::nullopt;
    std::optional<double> bestOther;
    for (const RacePlayerCurrentStatus& other : status.playerStatus) {
        if (&other == mine || other.raceFinishTime <= 0.0f) continue;
        if (!bestOther || other.raceFinishTime < *bestOther) bestOther = other.raceFinishTime;
    }
    if (!bestOther) return std::nullopt;
    return *bestOther - mine->raceFinishTime;
}

/// One race of a cup, from its loading screen to the pilot's finish, then a watch of the line for the margin.
void DriveCupRace(Journey& journey, RaceDriver& driver, RaceOutcome& outcome) {
    ASSERT_TRUE(driver.StartFromTheGrid());
    driver.DrawRace(false);
    driver.DriveToTheEnd(kRaceTimeoutSeconds, kNitroEverySeconds);
    GameManager* race = RaceDriver::Race();
    ASSERT_TRUE(race && (race->IsGameFinishedWithVictory() || race->IsGameOver()));
    Car* local = RaceDriver::LocalCar();
    ASSERT_NE(local, nullptr);
    const RacePlayerCurrentStatus* mine = race->raceCurrentStatus().GetPlayerCurrentStatus(*local);
    outcome.position = mine ? mine->racePosition : 0;
    // The others drive on while the standings come in: the line is watched for the runner-up.
    double watched = 0.0;
    while (watched < kMarginWatchSeconds && RaceDriver::Race() && !FinishMargin(*RaceDriver::Race(), *local)) {
        journey.Frames(1);
        watched += journey.game().options().frameSeconds;
    }
    if (RaceDriver::Race()) outcome.margin = FinishMargin(*RaceDriver::Race(), *local);
    driver.DrawRace(true);
}

/// The tutorial from the fresh start to its prize cards at home.
void PlayTheTutorial(Journey& journey, RaceDriver& driver) {
    ASSERT_TRUE(journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, 60.0)) << "a new player starts in the tutorial";
    ASSERT_TRUE(journey.WaitFor([] { return RaceDriver::Race() && !LoadingShows(); }, 30.0, "the tutorial"));
    ASSERT_TRUE(driver.WinTheTutorial(kRaceTimeoutSeconds));
    ASSERT_TRUE(journey.WaitFor(MenuShows, 60.0, "the menu after the tutorial"));
    ASSERT_TRUE(journey.WaitFor(PrizesShow, 10.0, "the tutorial's prize cards"));
    TakeThePrizes(journey);
}

/// The soft-currency price of a car, or empty when it costs another currency.
std::optional<int> SoftPrice(const CarData& car) {
    if (car.purchasePrice.currencyType != CurrencyType::Soft) return std::nullopt;
    return car.purchasePrice.quantity;
}

/// The next step up: the cheapest unlocked car, not bought yet and bought with money, that goes further than the
/// pilot's best car.
const CarData* NextCar() {
    PlayerStats& stats = PlayerStats::instance();
    int best = 0;
    for (const auto& car : stats.carsStats) {
        if (car->state == CarStats::State::Purchased) best = std::max(best, car->GetMaxPerformance());
    }
    const CarData* next = nullptr;
    for (const auto& car : stats.carsStats) {
        const CarData* data = car->GetCarData();
        if (!data || car->state != CarStats::State::Unlocked || !SoftPrice(*data)) continue;
        if (CarStats::GetMaxPerformance(data) <= best) continue;
        if (!next || *SoftPrice(*data) < *SoftPrice(*next)) next = data;
    }
    return next;
}

/// The core part of the current car whose next level is the cheapest in money, with that price.
std::optional<std::pair<int, int>> CheapestUpgrade() {
    CarStats& car = CurrentCar();
    std::optional<std::pair<int, int>> cheapest;
    const auto parts = car.GetCarCorePartStatsOrdered();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const CarCorePartLevelPath* path = parts[i]->GetPath(car);
        if (!path || path->IsMaxLevel(parts[i]->level)) continue;
        const CurrencyValue& price = path->levels[std::size_t(parts[i]->level)].price;
        if (price.currencyType != CurrencyType::Soft) continue;
        if (!cheapest || price.quantity < cheapest->second) cheapest = std::pair{static_cast<int>(i), price.quantity};
    }
    return cheapest;
}

/// Whether the pilot can pay for the next car or the cheapest upgrade of its car now.
bool SomethingAffordable() {
    const CarData* next = NextCar();
    std::optional<std::pair<int, int>> upgrade = CheapestUpgrade();
    return (next && *SoftPrice(*next) <= Soft()) || (upgrade && upgrade->second <= Soft());
}

/// What the pilot bought between two cups.
struct Spending {
    int upgrades = 0;
    std::string boughtCar;
};

/// Opens the garage's car list from home.
void OpenCarList(Journey& journey) {
    ASSERT_TRUE(TapWhenReady(journey, "HomeGarageButton"));
    journey.Seconds(1.5);
}

/// Waits for the car list to settle (it scrolls to each car a new league unlocks) and swipes it, as a player
/// looking for a car would, until `button` is on screen.
bool ShowInCarList(Journey& journey, CarSelectorButton& button) {
    const std::string path = button.gameObject().Path();
    for (int attempt = 0; attempt < kMostCarListAttempts; ++attempt) {
        const std::string why = journey.WhyNotTappable(path);
        if (why.empty()) return true;
        auto* rect = dynamic_cast<RectTransform*>(&button.transform());
        if (!rect || why.find("off screen") == std::string::npos) {
            journey.Seconds(0.5);
            continue;
        }
        const auto corners = rect->WorldCorners();
        const float x = (corners[0].x + corners[2].x) * 0.5f;
        const float y = std::clamp((corners[0].y + corners[2].y) * 0.5f, 1.0f, float(kScreen.y - 1));
        // Dragging the list to the right brings the cars on its left into view, and the other way round.
        const float toward = x < 0.0f ? 1.0f : -1.0f;
        const float centre = kScreen.x * 0.5f;
        journey.Swipe({centre - toward * kCarListSwipePixels * 0.5f, y},
                      {centre + toward * kCarListSwipePixels * 0.5f, y}, kCarListSwipeSeconds);
        journey.Seconds(1.0);
    }
    ADD_FAILURE() << path << ": " << journey.WhyNotTappable(path);
    return false;
}

/// Buys `car` in the garage's car list: its button, Buy, and the bought car's card.
void BuyCar(Journey& journey, const CarData& car) {
    MenuManager* menu = MenuManager::instance.Get();
    CarSelector* list = menu->carSelector->GetComponent<CarSelector>();
    CarSelectorButton* button = nullptr;
    for (const Ref<CarSelectorButton>& b : list->buttons()) {
        if (b.Get() && b->carIdent() == car.ident) button = b.Get();
    }
    ASSERT_NE(button, nullptr) << car.ident << " is in the car list";
    ASSERT_TRUE(ShowInCarList(journey, *button));
    ASSERT_TRUE(journey.Tap(button->gameObject().Path()));
    journey.Seconds(1.0);
    ASSERT_EQ(PlayerStats::instance().currentCarIdent, car.ident);
    ASSERT_TRUE(TapWhenReady(journey, "BuyButton"));
    journey.Seconds(0.5);
    ASSERT_EQ(PlayerStats::instance().GetCarStatsByIdent(car.ident)->state, CarStats::State::Purchased);
    TakeThePrizes(journey);
}

/// Whether the garage screen's core part button is the selected one, which a tap upgrades.
bool PartSelected(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    CorePartButton* button = go ? go->GetComponentInParent<CorePartButton>() : nullptr;
    return button && button->isActiveButton;
}

/// Upgrades the current car's cheapest core parts in the garage screen while the money lasts and the levels'
/// prices add up to no more than `budget`.
void UpgradeCoreParts(Journey& journey, Spending& spending, int budget) {
    ASSERT_TRUE(TapWhenReady(journey, "CustomizeButton"));
    ASSERT_TRUE(
        journey.WaitFor([] { return MenuGarage::Current() && MenuGarage::Current()->gameObject().ActiveSelf(); }, 10.0,
                        "the garage screen"));
    journey.Seconds(1.0);
    for (int n = 0; n < kMaxUpgradesAtOnce; ++n) {
        std::optional<std::pair<int, int>> next = CheapestUpgrade();
        if (!next || next->second > Soft() || next->second > budget) break;
        budget -= next->second;
        const std::string button = fmt::format("CorePart{}", next->first);
        CarCorePartStats& part = *CurrentCar().GetCarCorePartStatsOrdered()[std::size_t(next->first)];
        const int level = part.level;
        const int money = Soft();
        if (!PartSelected(button)) {
            ASSERT_TRUE(TapWhenReady(journey, button));  // selects the part
            journey.Seconds(0.7);
        }
        ASSERT_TRUE(TapWhenReady(journey, button));  // and buys its next level
        ASSERT_TRUE(journey.WaitFor([&] { return part.level == level + 1; }, 3.0, "the upgrade"));
        EXPECT_EQ(Soft(), money - next->second) << "the level costs its price";
        ++spending.upgrades;
        journey.Seconds(1.2);
    }
}

/// The league's recommended PR, which the Play button warns about when the current car is under it.
int RecommendedPR() {
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    return league ? league->minPR : 0;
}

/// Spends what the pilot has like a sensible player: the next car up as soon as it is unlocked and paid for, and
/// meanwhile upgrades of the car it drives out of `upgradeFund`, which half of what every cup brings goes into
/// (all of the money once no better car is left to buy). Leaves the pilot where it can start the next cup.
Spending Spend(Journey& journey, int& upgradeFund) {
    Spending spending;
    const CarData* next = NextCar();
    const bool buyCar = next && *SoftPrice(*next) <= Soft();
    auto budget = [&] { return NextCar() ? std::min(upgradeFund, Soft()) : Soft(); };
    std::optional<std::pair<int, int>> upgrade = CheapestUpgrade();
    if (!buyCar && !(upgrade && upgrade->second <= budget())) return spending;
    OpenCarList(journey);
    if (buyCar) {
        BuyCar(journey, *next);
        if (::testing::Test::HasFatalFailure()) return spending;
        spending.boughtCar = next->ident;
    }
    upgradeFund = budget();
    upgrade = CheapestUpgrade();
    if (upgrade && upgrade->second <= upgradeFund) {
        const int before = Soft();
        UpgradeCoreParts(journey, spending, upgradeFund);
        upgradeFund -= before - Soft();
    }
    return spending;
}

/// Starts the next cup from wherever the spending left the pilot: home, the car list or the garage screen, which
/// the back key leaves for the car list.
void StartCup(Journey& journey) {
    MenuGarage* garage = MenuGarage::Current();
    if (garage && garage->gameObject().ActiveInHierarchy()) {
        journey.PressKey(Key::Escape);
        ASSERT_TRUE(journey.WaitFor(
            [] {
                MenuGarage* screen = MenuGarage::Current();
                return !screen || !screen->gameObject().ActiveInHierarchy();
            },
            5.0, "the garage screen to close"));
        journey.Seconds(1.0);
    }
    if (journey.WhyNotTappable("GaragePlayButton").empty()) {
        ASSERT_TRUE(journey.Tap("GaragePlayButton"));
    } else {
        ASSERT_TRUE(TapWhenReady(journey, "PlayButton"));
    }
    // Under the league's recommended PR, Play asks first; the pilot has spent what it could and plays on.
    ASSERT_TRUE(
        journey.WaitFor([&] { return LoadingShows() || journey.WhyNotTappable("RecommendedPlayButton").empty(); }, 10.0,
                        "Play to load the race or to warn about the car's PR"));
    if (!LoadingShows()) {
        ASSERT_TRUE(journey.Tap("RecommendedPlayButton"));
    }
    ASSERT_TRUE(journey.WaitFor(LoadingShows, 10.0, "Play to load the race"));
}

struct CupOutcome {
    int rank = 0;
    std::vector<RaceOutcome> races;
};

/// One cup from Play to its cards at home.
void PlayCup(Journey& journey, RaceDriver& driver, CupOutcome& cup) {
    StartCup(journey);
    if (::testing::Test::HasFatalFailure()) return;
    for (int race = 0; race < kMaxRacesInACup && !MenuShows(); ++race) {
        RaceOutcome outcome;
        DriveCupRace(journey, driver, outcome);
        if (::testing::Test::HasFatalFailure()) return;
        cup.races.push_back(outcome);
        if (const auto& result = NavigationManager::instance().cupResult()) cup.rank = result->GetRankForLocalPlayer();
        ContinueToNextScene(journey);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(journey.WaitFor([] { return MenuShows() || (RaceDriver::Race() && !LoadingShows()); }, 60.0,
                                    "the next race or the menu"));
    }
    ASSERT_TRUE(MenuShows()) << "the cup ends at home";
    if (journey.WaitFor(PrizesShow, 5.0, "the cup's cards")) TakeThePrizes(journey);
    journey.Seconds(1.0);
}

std::string Margins(const CupOutcome& cup) {
    std::string text;
    for (const RaceOutcome& race : cup.races) {
        if (!text.empty()) text += ' ';
        text += race.margin ? fmt::format("P{}({:+.1f}s)", race.position, *race.margin)
                            : fmt::format("P{}(>{:.0f}s)", race.position, kMarginWatchSeconds);
    }
    return text;
}

/// How the cups and races went in one league: how many ended in each place.
struct LeagueTally {
    std::string league;
    int cups = 0;
    std::array<int, 5> cupRanks{};  ///< Cups by rank 1-4; the last slot counts any other.
    std::array<int, 5> racePlaces{};
};

std::string Describe(const LeagueTally& t) {
    auto places = [](const std::array<int, 5>& n) {
        return fmt::format("1st {} 2nd {} 3rd {} 4th {}", n[0], n[1], n[2], n[3] + n[4]);
    };
    return fmt::format("{}: {} cups (cups {}; races {})", t.league, t.cups, places(t.cupRanks), places(t.racePlaces));
}

void Count(std::vector<LeagueTally>& tallies, const std::string& league, const CupOutcome& cup) {
    if (tallies.empty() || tallies.back().league != league) tallies.push_back({league});
    LeagueTally& t = tallies.back();
    ++t.cups;
    auto slot = [](int place) { return std::size_t(std::clamp(place, 1, 5) - 1); };
    ++t.cupRanks[slot(cup.rank)];
    for (const RaceOutcome& race : cup.races) ++t.racePlaces[slot(race.position)];
}

void ExpectFlat(const Census& first, const Census& now, int cup) {
    SCOPED_TRACE(fmt::format("cup {}: {}", cup, Describe(now)));
    EXPECT_LE(now.objects, first.objects + kObjectSlack) << "live objects grow";
    EXPECT_LE(now.textures, first.textures + kTextureSlack) << "textures grow";
    EXPECT_LE(now.renderTargets, first.renderTargets + kRenderTargetSlack) << "render targets grow";
    EXPECT_LE(now.meshes, first.meshes + kMeshSlack) << "buffers grow";
    EXPECT_LE(now.residentMegabytes, first.residentMegabytes + kResidentSlackMegabytes) << "memory grows";
}

TEST(CareerPilot, PlaysFromAFreshStartUpTheLeaguesOnWhatItEarnsWithFlatResources) {
    const bool longCareer = LongCareer();
    const std::uint64_t seed = CareerSeed();
    Journey journey(longCareer ? "career-pilot-long" : "career-pilot", kScreen, seed);
    RaceDriver driver(journey);
    PlayTheTutorial(journey, driver);
    if (HasFatalFailure()) return;

    const std::vector<const LeagueData*> leagues = LeagueManager::GetLeagues();
    ASSERT_GE(leagues.size(), 2u);
    const LeagueData* start = LeagueManager::GetCurrentLeague();
    const LeagueData* goal = longCareer ? leagues.back() : LeagueManager::GetNextLeagueData(start);
    const int cap = longCareer ? kLongCupCap : kShortCupCap;
    // A process that made its display on an empty code cache prefills the driver's code on helper threads at every
    // load that meets new draws, whose working memory sets the peak: figures compare only like with like.
    const Display* display = Display::Current();
    fmt::print("career seed {}: playing to {} (at most {} cups), driver's code cache {} at the start\n", seed,
               goal->ident, cap, display && display->StartedOnEmptyShaderCache() ? "empty" : "filled");

    std::optional<Census> first;
    // Cups in a row that began with nothing the pilot could pay for (neither the next car nor an upgrade).
    int cupsWithNothingAffordable = 0;
    int longestWithNothingAffordable = 0;
    // Cups in a row after which the pilot bought nothing (no car and no upgrade).
    int cupsSinceAPurchase = 0;
    int longestWithoutAPurchase = 0;
    int wins = 0;
    int cups = 0;
    int moneyAfterSpending = 0;  // the tutorial's money counts as earned
    int upgradeFund = 0;
    std::vector<LeagueTally> tallies;
    while (LeagueManager::GetCurrentLeague() != goal && cups < cap) {
        const std::string playedIn = LeagueManager::GetCurrentLeague()->ident;
        cupsWithNothingAffordable = SomethingAffordable() ? 0 : cupsWithNothingAffordable + 1;
        longestWithNothingAffordable = std::max(longestWithNothingAffordable, cupsWithNothingAffordable);
        upgradeFund += std::max(0, Soft() - moneyAfterSpending) / kUpgradeShareOfEarnings;
        Spending spent = Spend(journey, upgradeFund);
        if (HasFatalFailure()) return;
        moneyAfterSpending = Soft();
        cupsSinceAPurchase = spent.upgrades || !spent.boughtCar.empty() ? 0 : cupsSinceAPurchase + 1;
        longestWithoutAPurchase = std::max(longestWithoutAPurchase, cupsSinceAPurchase);

        CupOutcome cup;
        PlayCup(journey, driver, cup);
        if (HasFatalFailure()) return;
        ++cups;
        if (cup.rank == 1) ++wins;
        Count(tallies, playedIn, cup);
        PlayerStats& stats = PlayerStats::instance();
        const LeagueData* league = LeagueManager::GetCurrentLeague();
        fmt::print("cup {:3} {:18} pts {:4} rank {} races {:28} money {:7} PR {:4}/{:4} car {}{}{}\n", cups,
                   league ? league->ident : "?", stats.targetLeaguePoints, cup.rank, Margins(cup), Soft(),
                   CurrentCar().GetCurrentPerformance(), RecommendedPR(), stats.currentCarIdent,
                   spent.upgrades ? fmt::format(" +{} upgrades", spent.upgrades) : "",
                   spent.boughtCar.empty() ? "" : " bought " + spent.boughtCar);
        std::fflush(stdout);

        // A bought car brings its own model, textures and buffers to the garage: the count starts again from the
        // first cup in the new car.
        // The interface keeps a canvas's meshes for a while after it was last drawn: every count follows a drawing.
        journey.DrawFrame();
        Census now = TakeCensus();
        if (!first || !spent.boughtCar.empty()) {
            first = now;
        } else {
            ExpectFlat(*first, now, cups);
        }
        if (cups == 1 || cups % kCensusEveryCups == 0 || !spent.boughtCar.empty())
            fmt::print("census after cup {}: {}\n", cups, Describe(now));
    }
    journey.DrawFrame();
    const Census last = TakeCensus();
    fmt::print(
        "career: {} cups to {}, {} won, longest run of cups with nothing affordable {}, without buying anything {}\n",
        cups, LeagueManager::GetCurrentLeague()->ident, wins, longestWithNothingAffordable, longestWithoutAPurchase);
    fmt::print("census at the end: {}\n", Describe(last));
    for (const LeagueTally& t : tallies) fmt::print("{}\n", Describe(t));
    if (longCareer) {
        EXPECT_EQ(LeagueManager::GetCurrentLeague(), goal) << "within " << cap << " cups";
    }
    EXPECT_GT(wins, 0) << "a pilot that steers well wins some cups in every league it plays";
    EXPECT_GE(PlayerStats::instance().currencySoft, 0);
}

}  // namespace
}  // namespace sv
