/*
 * Runs saves through the whole pipeline, from a player record's JSON through encryption to files
 * on disk, and back through loading. The fixture reads and writes those files directly, so a test
 * can compare what is stored with what was saved, or plant a damaged or foreign copy before a
 * load. Saving and loading finish over several frames, so tests run frames until the manager has
 * no pending save or a callback has fired. A second fixture adds a cloud folder to check which of
 * two copies wins.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "DataTestSupport.h"
#include "app/services/platform/PlatformServices.h"
#include "data/save/PlayerPrefsHelper.h"
#include "data/save/StringCipher.h"
#include "engine/render/QualitySettings.h"
#include "engine/services/NotificationRecorder.h"
#include "visuals/RenderPreferences.h"

namespace sv {
namespace {

using SaveGame::StorageUtils;
using SaveGame::StorageUtilsImplEditor;

class SavePipelineTest : public test::DataTest {
protected:
    // Returns the raw bytes. A missing file also gives an empty text, so tests that care about
    // absence ask the file system instead.
    std::string Stored(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string StoredClear() { return StringCipher::FromSettings().Decrypt(Stored(folder / "sd.dat")); }
    void WriteStored(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Cipher(const std::string& clear) { return StringCipher::FromSettings().Encrypt(clear); }

    /// Loads through the pipeline and returns what the callback received.
    std::string LoadText() {
        // An empty text is a valid answer meaning that there is no save, so the marker must be
        // something the callback does not deliver.
        std::string received = "<none>";
        manager->Load([&](const std::string& text) { received = text; });
        EXPECT_TRUE(RunUntil([&] { return received != "<none>"; }));
        return received;
    }
    // Parsing is told not to throw: bad JSON, a text that is no object and a missing field give
    // -1, which no test uses as an amount.
    static int Soft(const std::string& text) {
        auto j = nlohmann::json::parse(text, nullptr, false);
        return j.is_object() ? j.value("currencySoft", -1) : -1;
    }
    /// The JSON of a record with `soft` soft currency.
    std::string Record(int soft) {
        PlayerStats p;
        p.OnLoad("");
        p.currencySoft = soft;
        return p.ToJson();
    }
};

TEST_F(SavePipelineTest, SavesAreEncipheredAndLoadBack) {
    PlayerStats& p = FirstStart();
    p.currencySoft = 1234;
    p.Save(false);
    ASSERT_TRUE(RunUntil([&] { return !manager->HasPendingSave(); }));
    EXPECT_EQ(StoredClear(), p.ToJson());
    PlayerStats::SetInstance(nullptr);
    PlayerStats::instance().Load();
    ASSERT_TRUE(RunUntil([] { return PlayerStats::instance().isInitialized(); }));
    EXPECT_EQ(PlayerStats::instance().currencySoft, 1234);
}

TEST_F(SavePipelineTest, NoSaveGivesAnEmptyTextAndAZeroLengthFileCountsAsNone) {
    EXPECT_EQ(LoadText(), "");
    EXPECT_FALSE(PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::SaveCloudBefore));
    WriteStored(folder / "sd.dat", "");
    EXPECT_EQ(LoadText(), "");
}

TEST_F(SavePipelineTest, TheLatestOfTwoSavesInOneFrameIsWritten) {
    manager->Save(Record(1), true, false);
    // The two flags ask for a local and a remote write. This call replaces the first while it
    // waits, and the next one, with both flags off, does not displace it.
    manager->Save(Record(2), true, false);
    manager->Save(Record(3), false, false);  // asks nothing: ignored
    RunUntil([&] { return !manager->HasPendingSave(); });
    RunFrames(3);
    EXPECT_EQ(Soft(StoredClear()), 2);
}

TEST_F(SavePipelineTest, QuittingOrPausingWritesAWaitingSaveAtOnce) {
    PlayerStats& p = FirstStart();
    p.currencyHard = 77;  // straight after a purchase
    p.Save(false);
    engine->ApplicationQuit();
    EXPECT_EQ(StoredClear(), p.ToJson()) << "no frame ran, yet the save is on the disk";
    p.currencyHard = 78;
    p.Save(false);
    engine->ApplicationPause(true);
    EXPECT_EQ(StoredClear(), p.ToJson());
    // The write on pausing overtakes an encryption already under way; these frames give that older
    // result time to arrive, were it not discarded.
    RunFrames(5);
    EXPECT_EQ(StoredClear(), p.ToJson()) << "the superseded encryption is never written afterwards";
}

TEST_F(SavePipelineTest, PausingBeforeTheProgressIsLoadedLeavesTheNotificationsAlone) {
    NotificationRecorder& recorder = NotificationRecorder::Instance();
    recorder.Reset();
    NotificationManager::instance().Initialize();
    ASSERT_TRUE(
        recorder.Send({NotificationManagerAndroid::ANDROID_CHANNEL_ID, "Sorvanta", "earlier", WallClock::Now()}));
    engine->ApplicationPause(true);
    EXPECT_EQ(recorder.Scheduled().size(), 1u) << "not even the cancellation runs";
    FirstStart();
    engine->ApplicationPause(true);
    EXPECT_TRUE(recorder.Scheduled().empty()) << "once loaded, a pause cancels what was scheduled";
    recorder.Reset();
}

TEST_F(SavePipelineTest, TheManagerAppliesTheStoredGraphicsQuality) {
    GameObject::DestroyImmediate(manager->gameObject());
    // The preference says 0 and the live level is set to 2, so the 0 found later must come from
    // the new manager. The fixture's pointer has to follow, since the old object is destroyed.
    PlayerPrefs::SetInt(RenderPreferences::kGraphicsKey, 0);
    QualitySettings::SetLevel(2);
    manager = &GameObject::Create("SaveGameManager").AddComponent<SaveGameManager>();
    EXPECT_EQ(QualitySettings::Level(), 0) << "the player's choice of Low holds after a restart";
}

TEST_F(SavePipelineTest, DeleteCancelsWaitingSaves) {
    manager->Save(Record(10), true, false);
    RunUntil([&] { return !manager->HasPendingSave(); });
    manager->Save(Record(11), true, false);
    manager->Delete();
    RunFrames(10);
    EXPECT_FALSE(std::filesystem::exists(folder / "sd.dat"));
}

TEST_F(SavePipelineTest, AnUnreadableSaveIsMovedAsideNeverOverwritten) {
    test::ExpectLoggedErrors errors;
    WriteStored(folder / "sd.dat", "not a save at all");
    EXPECT_EQ(LoadText(), "");
    EXPECT_EQ(Stored(folder / "sd.dat.bad"), "not a save at all");
    EXPECT_FALSE(std::filesystem::exists(folder / "sd.dat"));
    WriteStored(folder / "sd.dat", Cipher("[1, 2, 3]"));  // deciphers, but is no record
    EXPECT_EQ(LoadText(), "");
    EXPECT_TRUE(std::filesystem::exists(folder / "sd.dat.bad.1")) << "a second bad file takes the next free name";
    EXPECT_FALSE(errors.lines.empty());

    // With every name taken the file cannot be moved: it is kept, and no save replaces it.
    WriteStored(folder / "sd.dat", "damaged again");
    for (int n = 2; n < 1000; ++n) WriteStored(folder / ("sd.dat.bad." + std::to_string(n)), "");
    EXPECT_EQ(LoadText(), "");
    EXPECT_TRUE(manager->IsLocalSaveBlocked());
    manager->Save(Record(5), true, false);
    RunUntil([&] { return !manager->HasPendingSave(); });
    EXPECT_EQ(Stored(folder / "sd.dat"), "damaged again");
}

TEST_F(SavePipelineTest, AFullDiskKeepsThePreviousSave) {
    manager->Save(Record(100), true, false);
    RunUntil([&] { return !manager->HasPendingSave(); });
    std::string before = Stored(folder / "sd.dat");
    // The kernel refuses files above this size, as a full disk would refuse the bytes.
    struct sigaction ignore {};
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the storage can report.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Just the soft limit is lowered: it can be raised again up to the hard limit, which an
    // ordinary process could not restore.
    small.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &small);
    {
        test::ExpectLoggedErrors errors;
        manager->Save(Record(200), true, false);
        RunUntil([&] { return !manager->HasPendingSave(); });
        EXPECT_FALSE(errors.lines.empty()) << "the failure is reported, not logged as saved";
    }
    // The limit holds for the whole process, so it and the signal handling are restored before
    // anything else writes a file.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(Stored(folder / "sd.dat"), before);
    EXPECT_EQ(Soft(StoredClear()), 100);
}

TEST_F(SavePipelineTest, AKillAtAnyMomentOfASaveLeavesAWholeSave) {
    std::string a = Cipher(Record(1));
    std::string b = Cipher(Record(2) + std::string(20000, ' '));  // long enough to be caught half-way
    // A whole file exists before the first child starts, so even a child killed before its first
    // write leaves a or b behind.
    StorageUtils::WriteAllTextLocal("sd.dat", a);
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop. Even i writes b and odd i writes a, so the content
            // changes with each pass.
            for (int i = 0;; ++i) StorageUtils::LocalStorage().WriteAllText("sd.dat", i % 2 ? a : b);
        }
        // Waits between 0.5 and about 20.5 ms, so the kill can hit different stages of a write;
        // the fixed seed repeats the same delays on each run. SIGKILL cannot be caught, so no
        // cleanup runs, and waitpid makes sure the child is gone before the file is read.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 20000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::string stored = Stored(folder / "sd.dat");
        EXPECT_TRUE(stored == a || stored == b) << "round " << round << ": " << stored.size() << " bytes";
    }
}

TEST_F(SavePipelineTest, AFailedWriteGivesUpPartOfTheReserveAndRetriesOnce) {
    struct FailingOnce : SaveGame::StorageUtilsImplLocal {
        int failures = 1;
        int attempts = 0;
        bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) override {
            ++attempts;
            // With failures at 1 the first attempt fails and the second goes through to the real
            // write; with 2, both attempts of one call fail.
            if (failures-- > 0) {
                error = "no space";
                return false;
            }
            return StorageUtilsImplLocal::WriteFile(path, bytes, error);
        }
    };
    auto storage = std::make_unique<FailingOnce>();
    FailingOnce& failing = *storage;
    StorageUtils::SetLocalStorage(std::move(storage));
    EXPECT_EQ(std::filesystem::file_size(folder / "mem0"), StorageUtils::EXTRAMEMO_SIZE);
    WriteStored(folder / "sd.dat", "old");
    EXPECT_EQ(StorageUtils::WriteAllTextLocal("sd.dat", std::string(1000, 'x')), 0);
    EXPECT_EQ(failing.attempts, 2);
    // The failed write of 1000 bytes takes twice its size, 2000, off the reserve file before the
    // retry.
    EXPECT_EQ(std::filesystem::file_size(folder / "mem0"), StorageUtils::EXTRAMEMO_SIZE - 2000);
    failing.failures = 2;
    test::ExpectLoggedErrors errors;
    // Twice 2000000 bytes is more than the reserve has left, so it shrinks to 1 byte. The retry
    // fails as well, and the caller gets a negative result.
    EXPECT_LT(StorageUtils::WriteAllTextLocal("sd.dat", std::string(2'000'000, 'y')), 0) << "the result is returned";
    EXPECT_EQ(std::filesystem::file_size(folder / "mem0"), 1u);
    EXPECT_EQ(Stored(folder / "sd.dat"), std::string(1000, 'x')) << "the old file is never deleted";
    StorageUtils::SetLocalStorage(nullptr);
}

// The rules for a local and a remote copy, with the stand-in cloud attached.
class RemoteSaveTest : public SavePipelineTest {
protected:
    // The remote storage has to be in place before the manager is enabled again, or the manager
    // would have no cloud to register with.
    void SetUp() override {
        SavePipelineTest::SetUp();
        cloud = folder / "cloud";
        StorageUtils::SetRemoteStorage(std::make_unique<StorageUtilsImplEditor>(cloud));
        StorageUtils::RemoteStorage()->Init();
        // The manager registers for the cloud's write notices when enabled.
        manager->gameObject().SetActive(false);
        manager->gameObject().SetActive(true);
    }
    // Sets the age of a file without waiting. Writing a file renews its date, so this has to come
    // after WriteStored.
    void SetDate(const std::filesystem::path& file, int secondsAgo) {
        std::filesystem::last_write_time(
            file, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    }
    std::filesystem::path cloud;
};

TEST_F(RemoteSaveTest, OnlyTheRemoteCopyIsCopiedToTheDevice) {
    WriteStored(cloud / "sd.dat", Cipher(Record(40)));
    EXPECT_EQ(Soft(LoadText()), 40);
    EXPECT_EQ(Soft(StoredClear()), 40) << "the local file now holds the remote save";
}

TEST_F(RemoteSaveTest, TheNewerCopyWinsWhenBothBelongToThisInstall) {
    PlayerPrefsHelper::SetBool(PlayerPrefsHelper::PrefType::SaveCloudBefore, true);
    WriteStored(folder / "sd.dat", Cipher(Record(1)));
    WriteStored(cloud / "sd.dat", Cipher(Record(2)));
    // The remote copy is 10 seconds old against 100 for the local one, so it wins and is copied
    // over the local file. That is why making the remote copy 500 seconds old still gives 2.
    SetDate(folder / "sd.dat", 100);
    SetDate(cloud / "sd.dat", 10);
    EXPECT_EQ(Soft(LoadText()), 2);
    SetDate(cloud / "sd.dat", 500);
    EXPECT_EQ(Soft(LoadText()), 2) << "the local file took the remote save";
    WriteStored(folder / "sd.dat", Cipher(Record(3)));
    SetDate(cloud / "sd.dat", 500);
    EXPECT_EQ(Soft(LoadText()), 3);
    RunFrames(5);
    EXPECT_EQ(Soft(StringCipher::FromSettings().Decrypt(Stored(cloud / "sd.dat"))), 3) << "synced local -> remote";
}

TEST_F(RemoteSaveTest, AConflictKeepsTheCopyOnThisDevice) {
    WriteStored(folder / "sd.dat", Cipher(Record(7)));
    WriteStored(cloud / "sd.dat", Cipher(Record(8)));
    EXPECT_EQ(Soft(LoadText()), 7) << "no copy was saved remotely before: a conflict";
    RunFrames(3);
    EXPECT_EQ(Soft(StringCipher::FromSettings().Decrypt(Stored(cloud / "sd.dat"))), 7)
        << "and it goes to the cloud too";
    // The earlier load has synced the two copies, so the conflict is set up again: a differing
    // remote copy, and the mark for an earlier remote save cleared.
    WriteStored(cloud / "sd.dat", Cipher(Record(8)));
    PlayerPrefsHelper::SetBool(PlayerPrefsHelper::PrefType::SaveCloudBefore, false);
    manager->UserSelectedLoadFromRemote();
    EXPECT_EQ(Soft(LoadText()), 8) << "the player's answer picks the copy";
}

TEST_F(RemoteSaveTest, ARemoteCopyFromANewerGameIsIgnored) {
    PlayerStats future;
    future.OnLoad("");
    // One listed version is far above the running game's, which is what marks the copy as written
    // by a newer game.
    future.installedVersions = {"0.1.0", "99.0.0"};
    WriteStored(cloud / "sd.dat", Cipher(future.ToJson()));
    WriteStored(folder / "sd.dat", Cipher(Record(5)));
    EXPECT_EQ(Soft(LoadText()), 5);
    EXPECT_FALSE(StorageUtils::IsRemoteStorageAvailable()) << "the remote storage is off for the process";
}

TEST_F(RemoteSaveTest, ARemoteSaveMarksThatACopyExists) {
    manager->Save(Record(9), true, true);
    // Waits for the mark rather than for the pending save: once it is set, the remote file is
    // expected to hold the save already.
    RunUntil([&] { return PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::SaveCloudBefore); });
    EXPECT_EQ(Soft(StringCipher::FromSettings().Decrypt(Stored(cloud / "sd.dat"))), 9);
    EXPECT_EQ(Soft(StoredClear()), 9);
}

}  // namespace
}  // namespace sv
