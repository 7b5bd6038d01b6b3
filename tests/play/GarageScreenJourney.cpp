// The garage and the profile, played by touch: core-part upgrades for money and for a video and the race that
// follows, tuning parts and their configurations, paints and wheels, the profile's settings and pickers, and
// pictures of every mode at every screen shape.
#include <algorithm>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "Journey.h"
#include "app/audio/AudioManager.h"
#include "app/boot/SceneLoader.h"
#include "content/garagescreen/GarageScreenScene.h"
#include "content/garagescreen/GarageStage.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/PlayerStats.h"
#include "data/save/PlayerPrefsHelper.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widgets.h"
#include "menu/MenuManager.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/garage/Notification.h"
#include "menu/garagescreen/CustomizePanel.h"
#include "menu/garagescreen/GarageFooter.h"
#include "menu/garagescreen/MenuGarage.h"
#include "menu/garagescreen/StatBar.h"
#include "menu/garagescreen/StatRow.h"
#include "menu/garagescreen/StatsPanel.h"
#include "menu/garagescreen/TuningPanel.h"
#include "menu/profile/WindowEditPickers.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "ui/Label.h"
#include "ui/Localization.h"
#include "ui/LocalizationUtil.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"
#include "visuals/GameQualitySettings.h"

namespace sv {
namespace {

constexpr double kLoadTimeout = 60.0;
// Added to whatever the player already has, so the tests compare balances before and after instead
// of expecting this number.
constexpr int kMoney = 500000;
constexpr double kVideoSeconds = 8.0;  ///< A rewarded video card runs 5 s after its load.

// Dereferences the current garage without a check: call it only once a wait has seen
// MenuGarage::Current() set, as OpenGarage does.
MenuGarage& Garage() {
    return *MenuGarage::Current();
}

// The reference belongs to the progress loaded at the time of the call. After Restart, ask again
// instead of keeping the old one.
CarStats& Car() {
    return *PlayerStats::instance().GetCurrentCarStats();
}

/// Starts the game, lets the first load finish, then opens the garage scene in its place.
void OpenGarage(Journey& journey) {
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitFor([] { return PlayerStats::instance().isInitialized(); }, kLoadTimeout, "the progress"));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, kLoadTimeout, "the first load"));
    // The load runs on over later frames, so the garage is waited for below: it must exist and be
    // switched on before anything is tapped.
    SceneManager::Current().LoadSceneAsync(kGarageScreenSceneName, LoadSceneMode::Single);
    ASSERT_TRUE(
        journey.WaitFor([] { return MenuGarage::Current() && MenuGarage::Current()->gameObject().ActiveSelf(); },
                        kLoadTimeout, "the garage"));
    journey.Seconds(0.5);
}

/// Scrolls the list that holds the named entry so that the entry sits in the middle of its view.
bool ScrollIntoView(const std::string& entry) {
    GameObject* go = GameObject::Find(entry);
    ScrollRect* scroll = go ? go->GetComponentInParent<ScrollRect>() : nullptr;
    Transform* list = go ? go->transform().Parent() : nullptr;
    if (!scroll || !list) return false;
    // SnapTo takes a position in the list, so the entry has to be a direct child of it; the third
    // child is passed as 2. An entry that is missing or sits outside a ScrollRect gives false and
    // nothing moves.
    const std::vector<Transform*> entries = list->Children();
    auto it = std::find(entries.begin(), entries.end(), &go->transform());
    if (it == entries.end()) return false;
    scroll->StopMovement();
    scroll->SnapTo(static_cast<int>(it - entries.begin()), false);
    return true;
}

// A missing holder, a holder without a badge and a badge that is off all give false. A check that
// a badge is hidden therefore says nothing about whether the path exists.
bool BadgeShows(const std::string& path) {
    GameObject* holder = GameObject::Find(path);
    Notification* badge = holder ? holder->GetComponentInChildren<Notification>(true) : nullptr;
    return badge && badge->IsActive();
}

TEST(GarageScreen, CorePartUpgradesForMoneyAndForAVideoAndTheCarIsFasterInTheNextRace) {
    Journey journey("garage-core");
    OpenGarage(journey);
    CurrencyManager::AddCurrency(CurrencyType::Soft, kMoney);
    CarStats& car = Car();
    // A reference into the car's stats, so engine.level follows each purchase below. The test
    // takes the first part in this order to be the one on the card CorePart0.
    CarCorePartStats& engine = *car.GetCarCorePartStatsOrdered().front();
    // Level, rating and top speed are noted before anything is bought; the later checks ask only
    // for a rise above them, so new balancing of the numbers does not break the test.
    int level = engine.level;
    int pr = car.GetCurrentPerformance();
    float speed = car.GetSkillValueConvertedByType(CarSkillType::MaxSpeed);
    journey.Frames(2);
    EXPECT_TRUE(BadgeShows("CorePart0")) << "an affordable part carries its badge";
    // The first tap on a card only selects the part and previews its gain; the second tap, further
    // down, buys the level.
    ASSERT_TRUE(journey.Tap("CorePart0"));
    journey.Seconds(0.7);
    StatRow* speedRow = Garage().statsPanel->GetEnabledStatRowForSkillType(CarSkillType::MaxSpeed);
    ASSERT_NE(speedRow, nullptr);
    EXPECT_TRUE(speedRow->isHighlighted());
    EXPECT_GT(speedRow->shownGain(), 0) << "the bar previews the next level's gain";
    EXPECT_TRUE(speedRow->_statBar->enableUpgradeZone());
    journey.Shot("selected");

    // Money and the shown value are read right before the buying tap, so the differences below
    // come from this one purchase.
    int money = CurrencyManager::GetCurrency(CurrencyType::Soft);
    int shownBefore = speedRow->shownValue();
    ASSERT_TRUE(journey.Tap("CorePart0"));
    // Short enough to catch the bar while it still moves. The level, the price and the final value
    // are checked after another 1.2 s, when the animation has had time to end.
    journey.Seconds(0.4);
    EXPECT_TRUE(speedRow->_statBar->animateEnabled()) << "the upgrade animates the bar";
    journey.Shot("upgrading");
    journey.Seconds(1.2);
    EXPECT_EQ(engine.level, level + 1);
    EXPECT_LT(CurrencyManager::GetCurrency(CurrencyType::Soft), money);
    EXPECT_GT(speedRow->shownValue(), shownBefore);
    EXPECT_GT(car.GetCurrentPerformance(), pr);

    // A video pays for the next level while the placement has plays left.
    ASSERT_TRUE(journey.WaitFor([] { return GameObject::Find("CoreVideoButton") != nullptr; }, 2.0, "video"));
    ASSERT_TRUE(journey.Tap("CoreVideoButton"));
    // Read after the paid upgrade, so that only the video's level is counted. A part that began at
    // level 3 stands at 4 here and must reach 5.
    int before = engine.level;
    ASSERT_TRUE(journey.WaitForText("Reward earned", kVideoSeconds));
    ASSERT_TRUE(journey.Tap("RewardedClose"));
    // The level is polled for after the card is closed, since it need not be there in the same
    // frame.
    ASSERT_TRUE(journey.WaitFor([&] { return engine.level == before + 1; }, 2.0, "the video's level"));
    journey.Seconds(1.5);
    journey.Shot("after-video");

    // The back key folds the part away; the race then runs with the upgraded car.
    journey.PressKey(Key::Escape);
    journey.Seconds(0.3);
    // Read again after both upgrades: this is the value the race car has to carry.
    float upgraded = car.GetSkillValueConvertedByType(CarSkillType::MaxSpeed);
    EXPECT_GT(upgraded, speed);
    ASSERT_TRUE(journey.Tap("Race"));
    journey.Seconds(0.3);
    journey.Shot("race-preparing");
    ASSERT_TRUE(journey.WaitFor([] { return GameManager::Current() && GameManager::Current()->GetLocalPlayerCar(); },
                                kLoadTimeout, "the race"));
    // The sv:: is needed: inside this unnamed namespace a plain Car finds the helper function
    // above, not the class.
    sv::Car* raceCar = GameManager::Current()->GetLocalPlayerCar();
    // Compares the garage's figure with the one the race car was built from, so an upgrade that
    // changed only the garage's display would fail here.
    EXPECT_FLOAT_EQ(raceCar->profile().skills.engine.maxSpeed, upgraded);
    EXPECT_GT(raceCar->profile().skills.engine.maxSpeed, speed);
}

TEST(GarageScreen, TuningPartsConfigurationsPaintAndWheelsSurviveARestart) {
    Journey journey("garage-tuning");
    OpenGarage(journey);
    CurrencyManager::AddCurrency(CurrencyType::Soft, kMoney);
    CarStats& car = Car();
    const CarData& data = *car.GetCarData();
    std::string partIdent = data.tuningParts.front().carTuningPartData->ident;
    CarTuningPartStats& part = *car.GetCarTuningPartStatsWithIdent(partIdent);
    // Blueprints are set directly instead of being won. The badge, the level and the fitting below
    // build on them.
    part.SetCollectedBlueprints(100, car.carIdent);
    // Needs at least two paints and three wheel sets in the car's data. The paint must not be the
    // one already fitted, or the check that a first tap only previews would fail.
    const CarSkin* skin = data.skins[1].get();
    const CarWheelData* wheels = data.wheels[2];
    car.PurchaseSkin(skin);
    car.PurchaseWheels(wheels);
    journey.Frames(2);
    EXPECT_TRUE(BadgeShows("TuningButton")) << "a new tuning part badges the tuning tab";

    ASSERT_TRUE(journey.Tap("TuningButton"));
    journey.Seconds(1.2);
    EXPECT_EQ(Garage().garageType(), GarageType::Tuning);
    EXPECT_FALSE(BadgeShows("TuningButton")) << "the tab's own mode hides its badge";
    journey.Shot("tuning");
    ASSERT_TRUE(journey.Tap("Part_" + partIdent));
    journey.Seconds(1.0);
    // Opening the part takes its entry out of the notifications. The check looks for this ident
    // alone, so entries of other parts may remain.
    EXPECT_TRUE(std::none_of(PlayerStats::instance().notificationInfos.begin(),
                             PlayerStats::instance().notificationInfos.end(),
                             [&](const NotificationInfo& n) { return n.ident == partIdent; }));
    journey.Shot("tuning-part");
    // The part's description stays, followed by each gain its level adds, and never one that reads as nothing.
    GameObject* description = GameObject::Find("DescriptionLabel");
    ASSERT_NE(description, nullptr);
    EXPECT_TRUE(description->ActiveInHierarchy());
    EXPECT_FALSE(description->GetComponent<Label>()->GetText().empty());
    // The gain lines are direct children of the description's grandparent. The description itself
    // lies one level deeper and so is not counted as a gain.
    Transform* texts = description->transform().Parent()->Parent();
    int gainLines = 0;
    for (Transform* child : texts->Children()) {
        Label* line = child->gameObject().GetComponent<Label>();
        if (!line || !child->gameObject().ActiveSelf()) continue;
        ++gainLines;
        // Looks for a zero gain directly followed by a markup tag. A text with "+0<" fails, while
        // "+0.5<" and "+10<" pass.
        EXPECT_EQ(line->GetText().find("+0<"), std::string::npos) << line->GetText();
    }
    EXPECT_GT(gainLines, 0) << "the first level of the first part gains something";

    // Kept for two checks: the level right after the upgrade, and the level read back after the
    // restart.
    int partLevel = part.level;
    // While a video may pay for the level, one button opens the choice of currency or video.
    if (GameObject::Find("PreupgradeButton")) {
        ASSERT_TRUE(journey.Tap("PreupgradeButton"));
        journey.Seconds(0.3);
    }
    ASSERT_TRUE(journey.Tap("UpgradeButton"));
    journey.Seconds(1.6);
    EXPECT_EQ(part.level, partLevel + 1);

    ASSERT_TRUE(journey.Tap("EquipButton"));
    journey.Seconds(0.5);
    EXPECT_TRUE(car.GetCurrentTuningConfig().IsCarTuningPartInstalled(part));
    journey.Shot("tuning-installed");
    ASSERT_TRUE(journey.Tap("TuningConfig2"));
    journey.Seconds(1.0);
    // The buttons count from 1 and the stored index from 0, so TuningConfig2 selects 1.
    EXPECT_EQ(car.selectedTuningPartConfig, 1);
    EXPECT_FALSE(car.GetCurrentTuningConfig().IsCarTuningPartInstalled(part));
    // Goes on to the third configuration and back to the first, where the part must still be
    // fitted: each configuration keeps its own parts, and switching must not carry one over or
    // drop it.
    ASSERT_TRUE(journey.Tap("TuningConfig3"));
    journey.Seconds(1.0);
    ASSERT_TRUE(journey.Tap("TuningConfig1"));
    journey.Seconds(1.0);
    EXPECT_TRUE(car.GetCurrentTuningConfig().IsCarTuningPartInstalled(part));
    // Installed, then removed and installed again from the footer slot and the list.
    ASSERT_TRUE(journey.Tap("TuningSlot0"));
    journey.Seconds(0.5);
    EXPECT_FALSE(car.GetCurrentTuningConfig().IsCarTuningPartInstalled(part));
    ASSERT_TRUE(journey.Tap("Part_" + partIdent));
    journey.Seconds(0.5);
    EXPECT_TRUE(car.GetCurrentTuningConfig().IsCarTuningPartInstalled(part));

    // Customise: from tuning straight to the paint list.
    ASSERT_TRUE(journey.Tap("CustomizeButton"));
    journey.Seconds(1.5);
    EXPECT_EQ(Garage().garageType(), GarageType::Customize);
    journey.Shot("customize");
    // The list's pictures draw this car in each of its own paints and wheels, as the race does.
    for (const auto& paint : data.skins) EXPECT_EQ(GarageStage::LookOf(car.carIdent, paint.get()), paint->lookIdent);
    for (const CarWheelData* set : data.wheels) EXPECT_EQ(GarageStage::WheelStyleOf(car.carIdent, set), set->lookIdent);
    // Paints and wheels take two taps as well: the first shows the item on the car, the second
    // fits it. That is why selectedSkinIdent must still differ after this tap.
    ASSERT_TRUE(journey.Tap("Item_" + skin->ident));
    journey.Seconds(0.5);
    EXPECT_NE(car.selectedSkinIdent, skin->ident) << "the first tap only previews";
    CustomizePanelButton* item = GameObject::Find("Item_" + skin->ident)->GetComponent<CustomizePanelButton>();
    EXPECT_TRUE(item->isActiveButton);
    EXPECT_TRUE(item->IsOwned());
    journey.Shot("customize-preview");
    ASSERT_TRUE(journey.Tap("Item_" + skin->ident));
    journey.Seconds(0.5);
    EXPECT_EQ(car.selectedSkinIdent, skin->ident);
    ASSERT_TRUE(journey.Tap("WheelsTab"));
    journey.Seconds(0.8);
    // The same pair of taps as for the paint. The paint is checked again afterwards, because
    // fitting wheels must leave it alone.
    ASSERT_TRUE(journey.Tap("Item_" + wheels->ident));
    journey.Seconds(0.3);
    ASSERT_TRUE(journey.Tap("Item_" + wheels->ident));
    journey.Seconds(0.5);
    EXPECT_EQ(car.selectedWheelsIdent, wheels->ident);
    EXPECT_EQ(car.selectedSkinIdent, skin->ident) << "fitting wheels keeps the paint";
    journey.Shot("customize-wheels");

    // Back walks out one step at a time: customise to core parts, then nothing more to close here.
    journey.PressKey(Key::Escape);
    journey.Seconds(1.5);
    EXPECT_EQ(Garage().garageType(), GarageType::CoreParts);
    EXPECT_FALSE(Garage().customizePanel->IsOpen());
    journey.Shot("back-to-core");

    // Saved explicitly before the restart, so the checks below read what was stored, not what was
    // still in memory.
    PlayerStats::instance().Save(false);
    journey.Seconds(1.0);
    journey.Restart();
    OpenGarage(journey);
    CarStats& again = Car();
    EXPECT_EQ(again.selectedSkinIdent, skin->ident);
    EXPECT_EQ(again.selectedWheelsIdent, wheels->ident);
    // Looked up again in the reloaded progress. The first configuration was the selected one when
    // saving, so the part must be found fitted in the current configuration.
    CarTuningPartStats* reloaded = again.GetCarTuningPartStatsWithIdent(partIdent);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->level, partLevel + 1);
    EXPECT_TRUE(again.GetCurrentTuningConfig().IsCarTuningPartInstalled(*reloaded));
}

TEST(GarageScreen, AnOnDemandPaintIsFetchedOnItsFirstTapAndThenShown) {
    Journey journey("garage-download");
    // Makes the same first waits as OpenGarage but then goes to the menu, because this test
    // reaches the garage the way a player does, from the menu's own tab.
    ASSERT_TRUE(journey.WaitForScene(Game::FirstSceneName(), 5.0));
    ASSERT_TRUE(journey.WaitFor([] { return PlayerStats::instance().isInitialized(); }, kLoadTimeout, "the progress"));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows(); }, kLoadTimeout, "the first load"));
    // A player who drives the car whose paint comes on demand.
    PlayerStats& player = PlayerStats::instance();
    // The progress is changed before the menu loads, so the menu is built with this car as the
    // current one and with no prizes pending.
    player.pendingPrizes.clear();
    CarStats* car = player.GetCarStatsByIdent("CarOrsay");
    ASSERT_NE(car, nullptr);
    car->Unlock();
    car->Purchase("Garage");
    player.currentCarIdent = player.currentPurchasedCarIdent = car->carIdent;
    const CarSkin* skin = car->GetCarData()->GetSkinBySkinIdent("OrsayApex", false);
    ASSERT_NE(skin, nullptr);
    // The test means something only while the paint's bundle is still to be fetched. If it were
    // already there, the first tap would have no download to offer.
    ASSERT_TRUE(skin->bundleConfig.IsDownloadBundleNeeded());

    SceneLoader::instance->LoadMenuScenes();
    ASSERT_TRUE(journey.WaitFor(
        [] {
            // Waits for three things: the menu exists, the loading screen has gone, and the league
            // progress is booked. Taps made earlier could land before the menu is ready for them.
            MenuManager* menu = MenuManager::instance.Get();
            return menu && !LoadingShows() && menu->IsLeagueProgressBooked();
        },
        kLoadTimeout, "the menu"));
    journey.Seconds(1.0);
    ASSERT_TRUE(journey.Tap("GarageTab"));
    journey.Seconds(1.5);
    ASSERT_TRUE(journey.Tap("CustomizeButton")) << "the garage panel's, while the garage is closed";
    ASSERT_TRUE(journey.WaitFor(
        [] { return MenuGarage::Current() && MenuGarage::Current()->gameObject().ActiveSelf(); }, 10.0, "the garage"));
    journey.Seconds(1.0);
    journey.Shot("garage-in-menu");
    // The menu's garage panel has a CustomizeButton too, tapped above. The full path through the
    // footer makes sure that this tap reaches the garage's own button.
    ASSERT_TRUE(journey.Tap(Garage().footer->gameObject().Path() + "/CustomizeButton"));
    journey.Seconds(1.5);
    const std::string itemName = "Item_" + skin->ident;
    ASSERT_NE(GameObject::Find(itemName), nullptr) << "every paint of the car is listed";
    // WhyNotTappable gives an empty text when a tap would reach the object, so the list is
    // scrolled only when the entry is out of reach.
    if (!journey.WhyNotTappable(itemName).empty()) {
        ASSERT_TRUE(ScrollIntoView(itemName));
        journey.Seconds(0.5);
    }
    journey.Shot("customize-in-menu");
    ASSERT_TRUE(journey.Tap(itemName));
    ASSERT_TRUE(journey.WaitForObject("DownloadButton", 5.0)) << "the first tap offers the download";
    // The pointer is held through the download and read again after continuing, so the list has to
    // keep this entry alive and not rebuild it in between.
    CustomizePanelButton* item = GameObject::Find(itemName)->GetComponent<CustomizePanelButton>();
    EXPECT_FALSE(item->isActiveButton) << "nothing is chosen before the download";
    journey.Seconds(1.0);
    journey.Shot("download-offered");
    ASSERT_TRUE(journey.Tap("DownloadButton"));
    ASSERT_TRUE(
        journey.WaitFor([&] { return !skin->bundleConfig.IsDownloadBundleNeeded(); }, 30.0, "the download to finish"));
    journey.Seconds(0.5);
    // Compared with an empty text instead of tested for emptiness, so that a failure prints the
    // reason the button cannot be tapped.
    EXPECT_EQ(journey.WhyNotTappable("DownloadContinueButton"), "");
    journey.Shot("download-finished");
    ASSERT_TRUE(journey.Tap("DownloadContinueButton"));
    journey.Seconds(1.5);
    EXPECT_FALSE(skin->bundleConfig.IsDownloadBundleNeeded());
    EXPECT_TRUE(item->isActiveButton) << "continuing chooses the paint";
    // The button's state alone does not show that the car changed, so the preview's own
    // configuration is read: it must hold the downloaded paint.
    GameObject* viewerObject = GameObject::FindWithTag("CarPreview");
    ASSERT_NE(viewerObject, nullptr);
    const GarageCarPreview::PreviewConfig* shown =
        viewerObject->GetComponent<GarageCarPreview>()->currentPreviewConfig();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->skin, nullptr);
    EXPECT_EQ(shown->skin->ident, skin->ident);
    journey.Shot("download-previewed");
}

TEST(GarageScreen, TheProfileChangesEverySettingAndTheyLast) {
    Journey journey("garage-profile");
    OpenGarage(journey);
    using PrefType = PlayerPrefsHelper::PrefType;
    // The settings are noted as they stand and later compared with their opposites, so the test
    // does not depend on the defaults. The units are a number, so for them only a change is asked
    // for.
    bool music = PlayerPrefsHelper::GetBool(PrefType::EnableMusic);
    bool sound = PlayerPrefsHelper::GetBool(PrefType::EnableSoundEffects);
    bool alerts = PlayerPrefsHelper::GetBool(PrefType::Notifications);
    bool fps = PlayerPrefsHelper::GetBool(PrefType::FPS60);
    int units = PlayerPrefsHelper::GetInt(PrefType::UnitSystemPreset);
    ASSERT_TRUE(journey.Tap("Profile"));
    journey.Seconds(1.5);
    journey.Shot("profile");
    // A name typed into the field becomes the player's, and is saved when the profile closes.
    ASSERT_TRUE(journey.Tap("NameField"));
    // One Backspace for each byte of the old name empties the field. A name with characters of
    // several bytes gets more presses than it needs, never fewer.
    const std::size_t oldName = PlayerStats::instance().playerInfo->name.size();
    for (std::size_t i = 0; i < oldName; ++i) journey.PressKey(Key::Backspace);
    TextInput::Type("Rin");
    journey.Frames(2);
    journey.PressKey(Key::Return);
    EXPECT_EQ(PlayerStats::instance().playerInfo->name, "Rin");
    // Each tile is tapped exactly once, since a second tap would turn its setting back.
    for (const char* tile : {"OptionMusic", "OptionSound", "OptionNotifications", "OptionFPS", "OptionUnits"}) {
        ASSERT_TRUE(journey.Tap(tile));
    }
    EXPECT_EQ(PlayerPrefsHelper::GetBool(PrefType::EnableMusic), !music);
    EXPECT_EQ(PlayerPrefsHelper::GetBool(PrefType::EnableSoundEffects), !sound);
    EXPECT_EQ(PlayerPrefsHelper::GetBool(PrefType::Notifications), !alerts);
    EXPECT_EQ(PlayerPrefsHelper::GetBool(PrefType::FPS60), !fps);
    EXPECT_NE(PlayerPrefsHelper::GetInt(PrefType::UnitSystemPreset), units);
    if (AudioManager* audio = AudioManager::instance.Get()) {
        // With music on at the start, the tap turns the setting off and mute must be true. With
        // music off at the start, both are the other way round.
        EXPECT_EQ(audio->musicSource->mute, music) << "music off mutes the music at once";
    }
    // Noted before the graphics tile is tapped, and compared only after the profile has closed.
    auto quality = GameQualitySettings::GetPlayerPrefsQualityLevel();
    ASSERT_TRUE(journey.Tap("OptionGraphics"));
    journey.Frames(2);
    journey.Shot("profile-changed");

    ASSERT_TRUE(journey.Tap("FlagButton"));
    ASSERT_TRUE(journey.WaitFor([] { return GameObject::Find("FR") != nullptr; }, 5.0, "the flags"));
    journey.Seconds(1.0);
    journey.Shot("flags");
    // The flags are in code order: the list is scrolled to France as a player's drag would.
    ASSERT_TRUE(ScrollIntoView("FR"));
    journey.Frames(3);
    ASSERT_TRUE(journey.Tap("FR"));
    EXPECT_EQ(PlayerStats::instance().playerInfo->countryCode, "FR");
    ASSERT_TRUE(journey.Tap("OKButton"));
    journey.Seconds(1.5);
    // The name window has no button: opened directly, it hands the typed name to its caller.
    WindowManager* windows = GameObject::Find("Windows")->GetComponentInChildren<WindowManager>(true);
    ASSERT_NE(windows, nullptr);
    WindowEditName* name = windows->NewWindow<WindowEditName>();
    ASSERT_NE(name, nullptr);
    std::string entered;
    // The callback writes into a local of this test, so the window must not call it after the test
    // has ended. It leaves the player's name alone: at the end that is still "Rin", not "Mika".
    name->successCallback = [&entered](const std::string& text) { entered = text; };
    journey.Seconds(1.0);
    name->_inputField->SetText("Mika");
    journey.Shot("name");
    ASSERT_TRUE(journey.Tap("OKButton"));
    journey.Seconds(1.0);
    EXPECT_EQ(entered, "Mika");
    EXPECT_FALSE(TouchesBlocked());

    ASSERT_TRUE(journey.Tap("LanguageButton"));
    journey.Seconds(1.0);
    journey.Shot("languages");
    // The choice is stored at once, but the texts stay English until the profile closes. OKButton
    // closes only the language window; the back key further down closes the profile.
    ASSERT_TRUE(journey.Tap("Language_de"));
    EXPECT_EQ(LocalizationUtil::GetCurrentLanguage(), "de");
    EXPECT_EQ(Localization::ActiveLanguage(), "en") << "the texts switch when the profile closes";
    ASSERT_TRUE(journey.Tap("OKButton"));
    journey.Seconds(1.5);
    EXPECT_TRUE(journey.IsTextVisible("Deutsch"));
    journey.PressKey(Key::Escape);
    journey.Seconds(1.5);
    EXPECT_EQ(Localization::ActiveLanguage(), "de");
    EXPECT_NE(GameQualitySettings::GetPlayerPrefsQualityLevel(), quality);
    // A new language or quality reloads the menu.
    ASSERT_TRUE(journey.WaitForScene("Menu", kLoadTimeout));

    // Unlike the tuning test, this one calls no Save: the profile itself must have stored the
    // settings, the name, the country and the language by now.
    journey.Restart();
    ASSERT_TRUE(journey.WaitFor([] { return PlayerStats::instance().isInitialized(); }, kLoadTimeout, "the progress"));
    EXPECT_EQ(PlayerPrefsHelper::GetBool(PrefType::EnableMusic), !music);
    EXPECT_EQ(PlayerPrefsHelper::GetBool(PrefType::FPS60), !fps);
    EXPECT_NE(PlayerPrefsHelper::GetInt(PrefType::UnitSystemPreset), units);
    EXPECT_EQ(PlayerStats::instance().playerInfo->countryCode, "FR");
    EXPECT_EQ(PlayerStats::instance().playerInfo->name, "Rin");
    EXPECT_EQ(LocalizationUtil::GetCurrentLanguage(), "de");
}

/// A UI object's rectangle on the screen, in pixels; empty when it is hidden.
struct ScreenBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// A null transform, one without a rectangle and a hidden object all give nullopt, so callers can
// pass on the result of a lookup unchecked.
std::optional<ScreenBox> BoxOf(const Transform* transform) {
    const auto* rect = dynamic_cast<const RectTransform*>(transform);
    if (!rect || !rect->gameObject().ActiveInHierarchy()) return std::nullopt;
    // Both ends start at a real corner. Starting from zero would stretch each box to the screen's
    // origin: one from 900 to 1000 would come out as 0 to 1000.
    ScreenBox box{glm::vec2(rect->WorldCorners()[0]), glm::vec2(rect->WorldCorners()[0])};
    for (const glm::vec3& corner : rect->WorldCorners()) {
        box.min = glm::min(box.min, glm::vec2(corner));
        box.max = glm::max(box.max, glm::vec2(corner));
    }
    return box;
}

/// The box of the named object, or of its child at `childPath`.
std::optional<ScreenBox> BoxOf(const std::string& name, std::string_view childPath = {}) {
    GameObject* go = GameObject::Find(name);
    if (!go) return std::nullopt;
    // An empty path measures the object itself.
    return BoxOf(childPath.empty() ? &go->transform() : go->transform().Find(childPath));
}

// The comparisons are strict, so boxes that merely touch do not overlap: with a from 0 to 100 and
// b from 100 to 200 across, a.max.x is not greater than b.min.x.
bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

/// The panels beside the footer that a raised core part could cover: the skill rows with their gain boxes, the
/// PR and the configuration shortcut.
std::vector<std::pair<std::string, ScreenBox>> SidePanels() {
    std::vector<std::pair<std::string, ScreenBox>> panels;
    for (const char* name : {"StatsPanel", "PerformanceRating", "ConfigShortcut"}) {
        // The stats panel is measured whole, the other two by their child Plate. Whatever is
        // hidden has no box and is left out, so the caller checks how many were found.
        if (auto box = BoxOf(name, name == std::string("StatsPanel") ? "" : "Plate")) panels.emplace_back(name, *box);
    }
    for (const Ref<StatRow>& row : Garage().statsPanel->statRows) {
        if (!row.Get()) continue;
        // Only rows whose gain box is showing add an entry. Which rows those are depends on the
        // selected part, so this list is built anew after each selection.
        if (auto box = BoxOf(row->_upgradeContainer.Get())) panels.emplace_back(row->gameObject().name + " gain", *box);
    }
    return panels;
}

TEST(GarageScreen, ASelectedCorePartCoversNoPanelAtAnyScreenShape) {
    Journey journey("garage-core-shapes");
    OpenGarage(journey);
    const int parts = int(Car().GetCarCorePartStatsOrdered().size());
    // With a single part the loop below would test the same card twice, as 0 and parts - 1 would
    // be equal.
    ASSERT_GE(parts, 2);
    // 4:3, a small 5:3 window, 16:9 and 19.5:9. A fresh player has rewarded videos left, so a selected part rises
    // to its tallest, with the video button.
    for (glm::ivec2 size :
         {glm::ivec2(1024, 768), glm::ivec2(800, 480), glm::ivec2(1280, 720), glm::ivec2(1560, 720)}) {
        const std::string shape = fmt::format("{}x{}", size.x, size.y);
        SCOPED_TRACE(shape);
        journey.Resize(size);
        journey.Seconds(0.6);
        // The first and the last card stand at the two ends of the row.
        for (int part : {0, parts - 1}) {
            const std::string button = fmt::format("CorePart{}", part);
            ASSERT_TRUE(journey.Tap(button));
            journey.Seconds(0.8);
            ASSERT_TRUE(GameObject::Find("CoreVideoButton")) << "the tallest card, with its video button";
            std::optional<ScreenBox> card = BoxOf(button);
            ASSERT_TRUE(card);
            // The upgrade face can reach beyond the card's own rectangle, so the two are joined. A
            // card from 0 to 100 with a face from 20 to 140 counts as 0 to 140.
            if (auto face = BoxOf(button, "Upgrade")) {
                card->min = glm::min(card->min, face->min);
                card->max = glm::max(card->max, face->max);
            }
            const std::vector<std::pair<std::string, ScreenBox>> panels = SidePanels();
            // Three named panels and at least one gain box make four. Without this check, panels
            // that were hidden or renamed would let the overlap loop pass with nothing to compare.
            EXPECT_GE(panels.size(), 4u) << "the stats, the PR, the shortcut and a gain box show";
            for (const auto& [name, box] : panels) {
                EXPECT_FALSE(Overlap(*card, box)) << button << " covers " << name;
            }
            journey.Shot(shape + "-" + button);
            // Folds the card away again, so that the next one is tapped with no part selected.
            journey.PressKey(Key::Escape);
            journey.Seconds(0.3);
        }
    }
}

// Only the taps are asserted here. What the test yields is its pictures, six for each of three
// screen sizes, eighteen in all.
TEST(GarageScreen, PicturesOfEveryModeAtEveryScreenShapeInTheLongestLanguage) {
    Journey journey("garage-screen-pictures");
    OpenGarage(journey);
    // German has the longest texts of the four languages.
    LocalizationUtil::SetCurrentLanguage("de");
    // The stored choice and the language of the texts are separate. In the profile the second
    // follows on closing; here both are set by hand.
    Localization::SetActiveLanguage("de");
    CurrencyManager::AddCurrency(CurrencyType::Soft, kMoney);
    CarStats& car = Car();
    const CarData& data = *car.GetCarData();
    for (const auto& path : data.tuningParts) {
        car.GetCarTuningPartStatsWithIdent(path.carTuningPartData->ident)->SetCollectedBlueprints(30, car.carIdent);
    }
    std::string partIdent = data.tuningParts.front().carTuningPartData->ident;
    car.PurchaseSkin(data.skins[1].get());
    car.PurchaseWheels(data.wheels[1]);
    CarTuningPartConfig& config = car.GetCurrentTuningConfig();
    // Fits the second part while the loop selects the first, so the tuning pictures show a filled
    // slot beside a selected part that is not fitted.
    config.InstallCarTuningPart(car, *car.GetCarTuningPartStatsWithIdent(data.tuningParts[1].carTuningPartData->ident));
    // The stats were changed directly, without going through the screen, so the garage is opened
    // again before the first picture.
    Garage().Open();
    for (glm::ivec2 size : {glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(1600, 720)}) {
        std::string shape = std::to_string(size.x) + "x" + std::to_string(size.y);
        journey.Resize(size);
        journey.Seconds(0.6);
        journey.Shot(shape + "-core");
        ASSERT_TRUE(journey.Tap("CorePart1"));
        journey.Seconds(0.8);
        journey.Shot(shape + "-core-selected");
        // Each round has to end where it began, with the core parts showing and nothing selected,
        // because the next size starts with a picture of that state.
        journey.PressKey(Key::Escape);
        journey.Seconds(0.3);
        ASSERT_TRUE(journey.Tap("TuningButton"));
        journey.Seconds(1.2);
        ASSERT_TRUE(journey.Tap("Part_" + partIdent));
        journey.Seconds(1.2);
        journey.Shot(shape + "-tuning");
        ASSERT_TRUE(journey.Tap("CustomizeButton"));
        journey.Seconds(1.6);
        journey.Shot(shape + "-paint");
        ASSERT_TRUE(journey.Tap("WheelsTab"));
        journey.Seconds(1.0);
        journey.Shot(shape + "-wheels");
        // Leaves customise for the core parts; the profile is then opened from there.
        journey.PressKey(Key::Escape);
        journey.Seconds(1.5);
        ASSERT_TRUE(journey.Tap("Profile"));
        journey.Seconds(1.2);
        journey.Shot(shape + "-profile");
        journey.PressKey(Key::Escape);
        journey.Seconds(1.2);
    }
}

}  // namespace
}  // namespace sv
