// On-demand content: a skin and a late cup come from the store folder beside the game, download over several
// frames, stay on the device after a restart, and the skin's pack is opened before the race that shows it.
#include <fstream>

#include <nlohmann/json.hpp>

#include "Journey.h"
#include "app/assets/AssetBundleManager.h"
#include "app/assets/ICloudAssetBundleClient.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/CupConfig.h"
#include "data/progress/PlayerStats.h"
#include "race/GameManager.h"

namespace sv {
namespace {

constexpr double kLoadTimeout = 60.0;
// OnDemandSkin finds the skin by this bundle name, and the last checks ask the client about the
// same name.
constexpr const char* kSkinPack = "carorsay_orsayapex";
constexpr const char* kLateCup = "CupStorm";

// Two waits in order: the progress is initialized first, then the loading screen is gone and the
// bundle manager exists. Packs() dereferences that manager, so this runs after each Restart,
// before any pack is touched.
void WaitForFirstLoad(Journey& journey) {
    ASSERT_TRUE(journey.WaitFor([] { return PlayerStats::instance().isInitialized(); }, kLoadTimeout, "the progress"));
    ASSERT_TRUE(journey.WaitFor([] { return !LoadingShows() && AssetBundleManager::instance.Get(); }, kLoadTimeout,
                                "the first load"));
}

ICloudAssetBundleClient& Packs() {
    return *AssetBundleManager::instance->cloudClient();
}

/// The on-demand skin with its car.
std::pair<const CarData*, const CarSkin*> OnDemandSkin() {
    for (const auto& car : InventoryData::instance()->cars) {
        for (const auto& skin : car->skins) {
            // The pair holds raw pointers into objects the inventory owns, so the caller keeps
            // nothing alive by holding them.
            if (skin->GetBundleName() == kSkinPack) return {car.get(), skin.get()};
        }
    }
    // No match gives two nulls; callers check the skin alone, as both are set or neither is.
    return {nullptr, nullptr};
}

TEST(Packs, ASkinAndALateCupDownloadOnDemandStayAfterARestartAndTheSkinRaces) {
    Journey journey("packs");
    // A slow line, so that the copy is seen over many frames.
    std::ofstream(journey.DataFolder() / "settings.json") << R"({"packs": {"bytesPerSecond": 100000}})";
    // The stream above is a temporary, closed at the end of its statement, so the settings are
    // fully written before the game starts again.
    journey.Restart();
    WaitForFirstLoad(journey);
    auto [car, skin] = OnDemandSkin();
    ASSERT_NE(skin, nullptr);
    const CupData* cup = InventoryData::instance()->GetCupByIdent(kLateCup);
    ASSERT_NE(cup, nullptr);
    // Both packs must be absent at the start, or the later checks that no download is needed would
    // prove nothing.
    ASSERT_TRUE(skin->bundleConfig.IsDownloadBundleNeeded());
    ASSERT_TRUE(cup->bundleConfig.IsDownloadBundleNeeded());

    std::vector<std::string> names = {skin->GetBundleName(), cup->bundleConfig.bundleName};
    for (const std::string& name : names) {
        auto info = Packs().RequestAssetBundleInfo(name);
        // No frame runs between the request and this check, so the info has to be complete on
        // return.
        ASSERT_TRUE(info && info->isDone) << name;
        EXPECT_GT(info->size, 0.0f);
    }
    for (const std::string& name : names) {
        auto download = Packs().DownloadAssetBundle(name);
        int frames = 0;
        float last = 0.0f;
        // Ends on success, an error or 600 frames, so a stalled download fails the assertion below
        // instead of hanging.
        while (!download->isDone && !download->isError && frames < 600) {
            journey.Frames(1);
            // Equal progress is allowed, since a frame may bring nothing new; only a step
            // backwards fails.
            EXPECT_GE(download->progress, last);
            last = download->progress;
            ++frames;
        }
        ASSERT_TRUE(download->isDone) << download->error;
        EXPECT_GT(frames, 5) << name << " arrived over several frames";
    }
    EXPECT_FALSE(skin->bundleConfig.IsDownloadBundleNeeded());
    EXPECT_FALSE(cup->bundleConfig.IsDownloadBundleNeeded());

    journey.Restart();
    WaitForFirstLoad(journey);
    // Car and skin, like the cup below, are looked up again, so no pointer from before the restart
    // is used.
    std::tie(car, skin) = OnDemandSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_FALSE(skin->bundleConfig.IsDownloadBundleNeeded()) << "still on the device after a restart";
    cup = InventoryData::instance()->GetCupByIdent(kLateCup);
    ASSERT_NE(cup, nullptr);
    EXPECT_FALSE(cup->bundleConfig.IsDownloadBundleNeeded());
    EXPECT_FALSE(Packs().IsAssetBundleLoaded(kSkinPack)) << "a new process has not opened it yet";

    // A cup in which the player drives the on-demand skin: the loader opens its pack before the race.
    std::shared_ptr<CarStats> own = PlayerStats::instance().GetCarStatsPtr(car->ident);
    ASSERT_NE(own, nullptr);
    // A copy takes the on-demand skin, which leaves the player's own stats with their selection.
    auto driven = std::make_shared<CarStats>(*own);
    driven->selectedSkinIdent = skin->ident;
    auto config = std::make_shared<CupConfig>(CupConfig::CreateBotCupConfig(cup));
    config->GetLocalPlayer()->carStats = driven;
    // The configuration is handed over before the scenes load, because the race is built for the
    // cup set here.
    NavigationManager::instance().SetCupConfig(config);
    SceneLoader::instance->LoadGameScenes();
    ASSERT_TRUE(journey.WaitFor([] { return GameManager::Current() && !LoadingShows(); }, kLoadTimeout, "the race"));
    EXPECT_TRUE(Packs().IsAssetBundleLoaded(kSkinPack));
    // `driven` is the object given to the local player, so a fallback written into it during
    // loading would show here.
    EXPECT_EQ(driven->selectedSkinIdent, skin->ident) << "the skin was not swapped for the default";
    journey.Shot("on_demand_skin");
}

}  // namespace
}  // namespace sv
