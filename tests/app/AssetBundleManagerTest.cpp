/*
 * Runs the bundle manager on real zip files written to a temporary asset folder. The fixture
 * writes four bundles, installs a small catalogue and then adds the manager to a game object.
 * Synchronous requests answer at once, while asynchronous ones finish on workers and reach their
 * callbacks through engine frames, which Settle runs. The tests cover who shares a bundle or a
 * flag, when it is let go, and which names the catalogue yields.
 */
#include <gtest/gtest.h>

#include <zip.h>
#include "TestSupport.h"

#include <filesystem>
#include <map>
#include <string>

#include "app/assets/AssetBundleManager.h"
#include "data/car/CarData.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/Cups.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace sv {
namespace {

/// A bundle manager over bundle files written to a temporary asset folder.
class AssetBundleManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = test::TempPath("sorvanta-bundle-manager");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "bundles");
        Paths::SetAssetFolder(folder);
        Write("common", {{"data/a.json", "{}"}});
        // Two flags with country codes and one without: the last is left out of the list of
        // country names.
        Write("flagsbundle", {{"flags/es.png", Png({200, 0, 0, 255})},
                              {"flags/fr.png", Png({0, 0, 200, 255})},
                              {"flags/Noflag.png", Png({90, 90, 90, 255})}});
        Write("car01", {{"models/car01.gltf", "{}"}});
        Write("shopitems", {{"items/chest.json", "{}"}});
        InventoryData::SetInstance(Catalogue());
        // The manager comes last because the first test expects common and flagsbundle to be
        // loaded without asking for them, so their files must exist by now.
        manager = &GameObject::Create("Bundles").AddComponent<AssetBundleManager>();
    }
    // The catalogue and the asset folder are process-wide, so they are put back for later tests.
    // The engine is a member and outlives this call.
    void TearDown() override {
        InventoryData::Unload();
        Paths::Reset();
        std::filesystem::remove_all(folder);
    }
    /// A small picture of one colour, as PNG bytes.
    static std::string Png(glm::u8vec4 colour) {
        Bitmap picture(4, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) picture.Set(x, y, colour);
        }
        std::vector<std::uint8_t> bytes = picture.EncodePng();
        // The bytes travel in a string because Write takes its contents that way. Building it from
        // the range keeps zero bytes, which PNG data contains.
        return std::string(bytes.begin(), bytes.end());
    }
    // Packs the given texts into one bundle, replacing a file of that name. libzip does not copy
    // the buffers and reads them only in zip_close, so the map must stay alive until then. A
    // temporary in the call does, as it lives to the end of the full expression.
    void Write(const std::string& name, const std::map<std::string, std::string>& files) {
        int error = 0;
        std::filesystem::path path = folder / "bundles" / (name + ".bundle");
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        for (const auto& [file, text] : files) {
            zip_file_add(zip, file.c_str(), zip_source_buffer(zip, text.data(), text.size(), 0), 0);
        }
        zip_close(zip);
    }
    /// A cup on an on-demand bundle that one skin shares, another on-demand skin and a shipped one.
    static std::unique_ptr<InventoryData> Catalogue() {
        auto inventory = std::make_unique<InventoryData>();
        auto cup = std::make_unique<CupData>();
        cup->bundleConfig = {"cuppack", true};
        inventory->cups.push_back(std::move(cup));
        auto car = std::make_unique<CarData>();
        // car01 is shipped and cuppack repeats the cup's bundle, so the name lists have one entry
        // to leave out and one to merge.
        for (AssetBundleConfig config : {AssetBundleConfig{"car01", false}, AssetBundleConfig{"cuppack", true},
                                         AssetBundleConfig{"skinpack", true}, AssetBundleConfig{"", true}}) {
            auto skin = std::make_unique<CarSkin>();
            skin->bundleConfig = config;
            car->skins.push_back(std::move(skin));
        }
        inventory->cars.push_back(std::move(car));
        return inventory;
    }
    /// Frames until the workers have handed back.
    void Settle() {
        // Sleeping gives the workers time and the frame runs what they handed to the main thread.
        // The limit of 200 rounds, at least 0.4 s, turns a lost callback into a failed check
        // instead of a hang. Only car01 is watched by name; a request for another bundle is waited
        // for only while something is pending.
        for (int i = 0; i < 200 && (MainThread::Pending() > 0 || manager->IsBundleLoading("car01")); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.Frame(1.0 / 60.0);
        }
    }

    Engine engine;
    std::filesystem::path folder;
    AssetBundleManager* manager = nullptr;
};

TEST_F(AssetBundleManagerTest, ABundleStaysInTheFirstGroupAndUnloadingAllKeepsCommon) {
    EXPECT_TRUE(manager->IsBundleLoaded("common", AssetBundleManager::GROUPCOMMON));
    EXPECT_TRUE(manager->IsBundleLoaded("flagsbundle", AssetBundleManager::GROUPCOMMON));
    auto inMenu = manager->LoadBundle("car01", AssetBundleManager::GROUPMENU);
    ASSERT_NE(inMenu, nullptr);
    // A bundle already held under one group is handed out as it is, whatever group the second
    // request names.
    EXPECT_EQ(manager->LoadBundle("car01", AssetBundleManager::GROUPCARMODEL), inMenu);
    EXPECT_EQ(manager->FindGroup(AssetBundleManager::GROUPCARMODEL), nullptr) << "no group made for a held bundle";
    manager->LoadBundle("shopitems", "");

    manager->UnloadAllBundles();
    EXPECT_TRUE(manager->IsBundleLoaded("common"));
    EXPECT_TRUE(manager->IsBundleLoaded("flagsbundle"));
    // inMenu is still in scope here, so being loaded is a matter of the manager's own record, not
    // of whether someone keeps the pointer.
    EXPECT_FALSE(manager->IsBundleLoaded("car01"));
    EXPECT_FALSE(manager->IsBundleLoaded("shopitems"));
    EXPECT_NE(manager->LoadBundle("car01", AssetBundleManager::GROUPCARMODEL), nullptr) << "loaded again on request";
}

TEST_F(AssetBundleManagerTest, RequestsDuringALoadShareIt) {
    std::vector<AssetBundleManager::BundlePtr> received;
    // The callback writes to a local vector, so the frames that deliver it have to run before the
    // test returns.
    auto collect = [&](AssetBundleManager::BundlePtr b) { received.push_back(b); };
    manager->LoadBundleAsync("car01", AssetBundleManager::GROUPCARMODEL, collect);
    manager->LoadBundleAsync("car01", AssetBundleManager::GROUPCARMODEL, collect);
    EXPECT_TRUE(manager->IsBundleLoading("car01", AssetBundleManager::GROUPCARMODEL));
    // A synchronous request meanwhile: everyone ends with the one bundle it loaded.
    auto now = manager->LoadBundle("car01", AssetBundleManager::GROUPCARMODEL);
    Settle();
    // Both callbacks must arrive, each with the bundle that the synchronous request returned, so
    // the worker's load must not end in a second bundle.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], now);
    EXPECT_EQ(received[1], now);
    EXPECT_EQ(manager->LoadBundle("car01", AssetBundleManager::GROUPCARMODEL), now);
    EXPECT_FALSE(manager->IsBundleLoading("car01"));
}

TEST_F(AssetBundleManagerTest, AMissingBundleOrAssetAnswersNullQuietly) {
    EXPECT_EQ(manager->LoadBundle("nowhere", AssetBundleManager::GROUPCARMODEL), nullptr);
    EXPECT_EQ(manager->LoadAsset("car01", "missing", AssetBundleManager::GROUPCARMODEL, false), nullptr);
    // The asset is asked for by its file name without folder or extension: car01 finds
    // models/car01.gltf. The final true asks for the bundle to be unloaded after the read.
    auto asset = manager->LoadAsset("car01", "car01", AssetBundleManager::GROUPCARMODEL, true);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->path, "models/car01.gltf");
    EXPECT_FALSE(manager->IsBundleLoaded("car01")) << "unloaded when asked, the asset stays valid";
    // This turns true only if the callback runs and brings null, so one check covers both.
    bool called = false;
    manager->LoadAssetAsync(
        "nowhere", "x", "", [&](std::shared_ptr<BundleAsset> a) { called = a == nullptr; }, false);
    Settle();
    EXPECT_TRUE(called);
}

TEST_F(AssetBundleManagerTest, CountryFlagNamesAreTheTwoLetterAssets) {
    EXPECT_EQ(manager->GetAllCountryFlagNames(), (std::vector<std::string>{"es", "fr"}));
}

TEST_F(AssetBundleManagerTest, RacersOfOneCountryShareItsFlagWhileItIsShown) {
    std::shared_ptr<Sprite> spain = manager->LoadCountryFlagWithCode("es", false);
    ASSERT_TRUE(spain);
    // The second argument differs from the first request, yet the same picture must come back.
    EXPECT_EQ(manager->LoadCountryFlagWithCode("es", true), spain) << "one picture for every racer of a country";
    std::shared_ptr<Sprite> france = manager->LoadCountryFlagWithCode("fr", false);
    ASSERT_TRUE(france);
    EXPECT_NE(france, spain);
    std::shared_ptr<Sprite> unknown = manager->LoadCountryFlagWithCode("zz", false);
    ASSERT_TRUE(unknown) << "a country without a flag shows the blank one";
    EXPECT_NE(unknown, spain);
    EXPECT_NE(unknown, france);
    // Once nobody shows it, the flag goes; asked again, it is read afresh.
    std::weak_ptr<Sprite> gone = france;
    // This drops the last reference the test holds. The weak pointer expires only if the manager
    // keeps no strong one of its own.
    france.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(manager->LoadCountryFlagWithCode("fr", false));
}

TEST_F(AssetBundleManagerTest, OnDemandBundlesOfTheDesignDataAreNamedOnceInCatalogueOrder) {
    // cuppack is named by the cup and by a skin but appears once, and the shipped car01 does not
    // appear. SetUp wrote no file for either pack, so the list of those not downloaded is the
    // same.
    EXPECT_EQ(AssetBundleManager::GetAllCloudBundleNames(), (std::vector<std::string>{"cuppack", "skinpack"}));
    // No pack is on this device.
    EXPECT_EQ(AssetBundleManager::GetCloudCarBundleNamesNotDownloaded(),
              (std::vector<std::string>{"cuppack", "skinpack"}));
}

}  // namespace
}  // namespace sv
