// On-demand packs: the store folder copied into the data folder over frames, sizes, cancels, a killed copy, names
// that could leave the folders, and the client's records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "app/services/packs/CloudAssetBundleClientAndroid.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/PackStore.h"
#include "ui/LocalizationUtil.h"

namespace sv {
namespace {

namespace fs = std::filesystem;

// Plays both sides of a pack download inside one scratch folder: "store" holds what can be
// fetched, and "data/packs" is where it lands. Time moves only through Frame, so a test decides
// how far a copy gets.
class PacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A run that was cut short may have left files here, and an old installed pack would make
        // a download finish at once.
        fs::remove_all(root);
        fs::create_directories(store);
        // A real bundle, so that an installed pack opens.
        fs::copy_file(fs::path(SORVANTA_ASSET_DIR) / "bundles" / "tracks.bundle", store / "latecup.bundle");
        packSize = fs::file_size(store / "latecup.bundle");
        // The store lives as long as the process, so what an earlier test left in it is cleared
        // before it is given this test's folders.
        PackStore::ResetProcessState();
        PackStore::Instance().SetFolders(store, installed);
        // About a tenth of the pack a frame of 0.1 s.
        Settings::SetCurrent(Settings(nlohmann::json{{"packs", {{"bytesPerSecond", double(packSize)}}}}));
        engine.AddModule<PackStoreModule>();
        client = &GameObject::Create("Packs").AddComponent<CloudAssetBundleClientAndroid>();
    }
    void TearDown() override {
        PackStore::ResetProcessState();
        Settings::SetCurrent(Settings());
        fs::remove_all(root);
    }
    void Frame() { engine.Frame(0.1); }
    bool AnyFileNamed(const std::string& suffix) const {
        // The folder doesn't exist until something is installed, and iterating over a missing
        // folder would throw.
        if (!fs::exists(installed)) return false;
        for (const auto& e : fs::directory_iterator(installed)) {
            if (e.path().filename().string().ends_with(suffix)) return true;
        }
        return false;
    }

    fs::path root = test::TempPath("packs-test");
    fs::path store = root / "store";
    fs::path installed = root / "data" / "packs";
    std::uintmax_t packSize = 0;
    Engine engine;
    CloudAssetBundleClientAndroid* client = nullptr;
};

TEST_F(PacksTest, ADownloadCopiesOverSeveralFramesAndAppearsOnlyWhenWhole) {
    EXPECT_FALSE(client->IsAssetBundleDownloaded("latecup"));
    auto request = client->DownloadAssetBundle("latecup");
    std::vector<float> progress;
    // At about a tenth of the pack a frame the copy needs some ten frames; forty leave room to
    // spare and still end the loop if it stalls.
    for (int i = 0; i < 40 && !request->isDone && !request->isError; ++i) {
        Frame();
        progress.push_back(request->progress);
        // Checked in each frame, because a copy written straight to its final name would show up
        // here with a partial size. Unfinished data is kept under a ".part" name instead.
        if (fs::exists(installed / "latecup.bundle")) {
            EXPECT_EQ(fs::file_size(installed / "latecup.bundle"), packSize) << "the pack appears only when whole";
        }
    }
    ASSERT_TRUE(request->isDone) << request->error;
    EXPECT_GE(progress.size(), 5u) << "the copy takes several frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(request->progress, 1.0f);
    EXPECT_TRUE(client->IsAssetBundleDownloaded("latecup"));
    EXPECT_EQ(fs::file_size(installed / "latecup.bundle"), packSize);
    EXPECT_FALSE(AnyFileNamed(".part"));
    // Nobody asked for the pack to be loaded: a finished download also opens it.
    ASSERT_TRUE(client->IsAssetBundleLoaded("latecup"));
    EXPECT_FALSE(client->GetAssetBundle("latecup")->AssetNames().empty());

    // Again, now that it is on the device: at once, and cancelling the finished record changes nothing.
    auto again = client->DownloadAssetBundle("latecup");
    EXPECT_TRUE(again->isDone);
    client->CancelDownload(again);
    EXPECT_TRUE(again->isDone);
    EXPECT_FALSE(again->isError);
}

TEST_F(PacksTest, CancellingOrAKilledCopyLeavesNothingInstalled) {
    auto request = client->DownloadAssetBundle("latecup");
    Frame();
    Frame();
    float reached = request->progress;
    ASSERT_GT(reached, 0.0f);
    ASSERT_TRUE(AnyFileNamed(".part"));
    client->CancelDownload(request);
    EXPECT_TRUE(request->isError);
    // A cancelled request ends as an error and never as done, and its progress stays where the
    // copy stopped.
    EXPECT_FALSE(request->isDone);
    EXPECT_EQ(request->error, LocalizationUtil::Get("DownloadCancelled"));
    EXPECT_FLOAT_EQ(request->progress, reached);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(AnyFileNamed(".part"));
    EXPECT_FALSE(client->IsAssetBundleDownloaded("latecup"));
    EXPECT_FALSE(client->IsAssetBundleLoaded("latecup"));

    // A process killed mid-copy leaves its part behind; the next start clears it and has no pack.
    client->DownloadAssetBundle("latecup");
    Frame();
    ASSERT_TRUE(AnyFileNamed(".part"));
    // Stands in for a killed process: the store forgets its copy without tidying up, so the part
    // file is still on disk when the folders are set again.
    PackStore::ResetProcessState();
    PackStore::Instance().SetFolders(store, installed);
    EXPECT_FALSE(PackStore::Instance().IsInstalled("latecup"));
    // The fetched name has no file in the store; the call is made for its side effect, as the
    // leftover part is expected to be gone after the first fetch.
    PackStore::Instance().Fetch("other");
    EXPECT_FALSE(AnyFileNamed(".part"));
}

TEST_F(PacksTest, SizesAreInMegabytesAndUnknownOrEscapingNamesAreRefused) {
    fs::path big = store / "bigskin.bundle";
    std::ofstream(big).close();
    // Gives the file its length without writing any content, which is enough because only the size
    // is asked for.
    fs::resize_file(big, 12345678);
    auto info = client->RequestAssetBundleInfo("bigskin");
    ASSERT_TRUE(info->isDone);
    // A megabyte is a million bytes here: 12345678 / 1000000 = 12.35. Counting 1048576 bytes to
    // the megabyte would give 11.77, well outside the tolerance.
    EXPECT_NEAR(info->size, 12.35f, 0.01f);

    // The first name is well formed but not in the store. The others climb out of the folder, name
    // a subfolder with either kind of slash, or are empty.
    for (const char* name : {"missing", "../store/latecup", "packs/latecup", "a\\b", "..", ""}) {
        SCOPED_TRACE(name);
        auto size = client->RequestAssetBundleInfo(name);
        EXPECT_TRUE(size->isError);
        EXPECT_FALSE(size->isDone);
        EXPECT_NE(size->error.find("Error getting download size for"), std::string::npos);
        auto download = client->DownloadAssetBundle(name);
        EXPECT_TRUE(download->isError);
        EXPECT_NE(download->error.find("Error downloading"), std::string::npos);
        // A refused download reports full progress along with its error, unlike a cancelled one,
        // so progress alone doesn't tell success.
        EXPECT_FLOAT_EQ(download->progress, 1.0f);
    }
    EXPECT_FALSE(PackStore::IsValidPackName("../latecup"));
    // Dots, underscores and hyphens are fine within a name.
    EXPECT_TRUE(PackStore::IsValidPackName("skin_veltra.gold-2"));
    EXPECT_FALSE(fs::exists(root / "latecup.bundle"));
}

TEST_F(PacksTest, LoadingAPackNotOnTheDeviceAnswersNullAtOnceAndAnInstalledOneOpens) {
    bool answered = false;
    client->LoadAssetBundleAsync("latecup", [&](std::shared_ptr<AssetBundle> bundle) {
        answered = true;
        EXPECT_EQ(bundle, nullptr);
    });
    // No frame has run yet, so the callback was made inside the call itself.
    EXPECT_TRUE(answered);
    Frame();
    EXPECT_FALSE(AnyFileNamed(".part")) << "no download was started";

    fs::create_directories(installed);
    // The file is put in place by hand, without a fetch, so being installed depends on what is in
    // the folder and not on a record of past downloads.
    fs::copy_file(store / "latecup.bundle", installed / "latecup.bundle");
    std::shared_ptr<AssetBundle> opened;
    client->LoadAssetBundleAsync("latecup", [&](std::shared_ptr<AssetBundle> bundle) { opened = bundle; });
    // Opening an installed pack may take a few frames, unlike the immediate null above.
    for (int i = 0; i < 3 && !opened; ++i) Frame();
    EXPECT_NE(opened, nullptr);
    EXPECT_TRUE(client->IsAssetBundleLoaded("latecup"));
}

}  // namespace
}  // namespace sv
