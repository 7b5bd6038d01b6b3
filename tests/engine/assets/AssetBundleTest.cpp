/*
 * Builds small zip bundles in the temporary folder and checks how AssetBundle opens, lists, finds
 * and reads their entries. The tests hold the bundle to three promises: what it opened stays
 * readable after the file is replaced, a damaged entry makes opening fail with one error that
 * names it, and an asynchronous open delivers its result from within Engine::Frame. The helpers
 * write the archives through libzip, which reads the source buffers only at zip_close, so those
 * buffers have to live until then.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

// Writes two entries, the one under data before the one under art, so a listing sorted by name
// would differ from the archive's order. The contents are static because libzip keeps the pointer
// without copying. The "- 1" leaves out the terminating zero, giving 8 and 3 bytes.
std::filesystem::path MakeBundle() {
    auto path = test::TempPath("sorvanta-test.bundle");
    std::filesystem::remove(path);
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const char kFirst[] = "{\"a\": 1}";
    static const char kSecond[] = "PNG";
    zip_file_add(zip, "data/cars/CarStarter.json", zip_source_buffer(zip, kFirst, sizeof(kFirst) - 1, 0), 0);
    zip_file_add(zip, "art/ui/Panel.png", zip_source_buffer(zip, kSecond, sizeof(kSecond) - 1, 0), 0);
    zip_close(zip);
    return path;
}

/// A bundle of `count` entries of `bytes` random bytes each, deflated: large enough that opening it shares the
/// check of its entries out to several threads. Random bytes deflate to themselves, so each entry's own bytes stand
/// in the file as they are and can be damaged there.
std::filesystem::path MakeLargeBundle(int count, std::size_t bytes, std::vector<std::vector<std::uint8_t>>& contents) {
    auto path = test::TempPath("sorvanta-test-large.bundle");
    std::filesystem::remove(path);
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    // All buffers get their full size before the first is handed to libzip. Resizing one later
    // would move bytes that the archive still points to until zip_close. The caller keeps them to
    // compare and to find the place to damage.
    contents.assign(std::size_t(count), std::vector<std::uint8_t>(bytes));
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (int i = 0; i < count; ++i) {
        for (std::uint8_t& b : contents[std::size_t(i)]) b = std::uint8_t(random());
        zip_source_t* source = zip_source_buffer(zip, contents[std::size_t(i)].data(), bytes, 0);
        const zip_int64_t index = zip_file_add(zip, fmt::format("models/part{}.bin", i).c_str(), source, 0);
        zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    zip_close(zip);
    return path;
}

/// Flips one byte in the middle of an entry's bytes where they stand in the file.
void DamageInFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& entry) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::size_t middle = entry.size() / 2;
    // Looks for 32 bytes from the entry's middle, enough random bytes not to turn up elsewhere by
    // chance. If they do not stand in the file in one piece, the assertion below ends this helper
    // before anything is written.
    const auto at = std::search(file.begin(), file.end(), entry.begin() + std::ptrdiff_t(middle),
                                entry.begin() + std::ptrdiff_t(middle + 32),
                                [](char a, std::uint8_t b) { return std::uint8_t(a) == b; });
    ASSERT_NE(at, file.end());
    *at = char(~std::uint8_t(*at));
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the caller opens it. Its size stays the same, so the damage shows only in the contents.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), std::streamsize(file.size()));
}

TEST(AssetBundleTest, ListsInOrderAndFindsByBareNameInAnyCase) {
    auto bundle = AssetBundle::Open(MakeBundle());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"data/cars/CarStarter.json", "art/ui/Panel.png"}));
    // A bare name leaves out folder and extension, and case does not matter. Resolve also takes a
    // full path in another case and gives back the spelling stored in the archive.
    EXPECT_EQ(bundle->ReadText("carstarter").value_or(""), "{\"a\": 1}");
    EXPECT_EQ(bundle->Resolve("ART/UI/PANEL.PNG").value_or(""), "art/ui/Panel.png");
    EXPECT_FALSE(bundle->Contains("Missing"));
    // The bytes are read before the bundle is released and checked afterwards, so a result that
    // pointed into the bundle's own memory would dangle here.
    auto bytes = bundle->ReadBytes("Panel");
    bundle.reset();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 3u) << "what was read outlives the bundle";
}

TEST(AssetBundleTest, ReadsTheFileItOpenedAfterANewerOneReplacesIt) {
    const auto path = MakeBundle();
    auto bundle = AssetBundle::Open(path);
    ASSERT_TRUE(bundle);
    // An update writes a new file and renames it over the old one, as pack downloads do.
    const auto newer = test::TempPath("sorvanta-test-newer.bundle");
    std::filesystem::remove(newer);
    int error = 0;
    zip_t* zip = zip_open(newer.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    static const char kOther[] = "{\"b\": 2}";
    zip_file_add(zip, "data/cars/CarStarter.json", zip_source_buffer(zip, kOther, sizeof(kOther) - 1, 0), 0);
    zip_close(zip);
    std::filesystem::rename(newer, path);
    // The new file holds {"b": 2} under the same name and has no Panel at all. Both old values can
    // therefore come only from the file that was opened first, not from opening the path again.
    EXPECT_EQ(bundle->ReadText("CarStarter").value_or(""), "{\"a\": 1}");
    EXPECT_EQ(bundle->ReadBytes("Panel").value_or(std::vector<std::uint8_t>{}).size(), 3u);
}

TEST(AssetBundleTest, ALargeBundleOpensWholeAndIsRefusedWhereverAnEntryIsDamaged) {
    constexpr int kEntries = 10;
    // Ten entries of 716800 bytes make about 7 MB in all.
    constexpr std::size_t kBytes = 700 * 1024;
    std::vector<std::vector<std::uint8_t>> contents;
    const auto path = MakeLargeBundle(kEntries, kBytes, contents);
    {
        auto bundle = AssetBundle::Open(path);
        ASSERT_TRUE(bundle);
        ASSERT_EQ(bundle->AssetNames().size(), std::size_t(kEntries));
        for (int i = 0; i < kEntries; ++i) {
            EXPECT_EQ(bundle->AssetNames()[std::size_t(i)], fmt::format("models/part{}.bin", i));
            EXPECT_EQ(bundle->ReadBytes(fmt::format("part{}", i)), contents[std::size_t(i)]) << i;
        }
    }
    // Each entry in turn, whichever share and thread checks it.
    const auto copy = test::TempPath("sorvanta-test-damaged.bundle");
    for (int damaged = 0; damaged < kEntries; ++damaged) {
        // Copying the intact file over the last damaged one leaves exactly one bad entry per
        // round, so the name in the error can be checked.
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        DamageInFile(copy, contents[std::size_t(damaged)]);
        test::ExpectLoggedErrors errors;
        EXPECT_FALSE(AssetBundle::Open(copy)) << damaged;
        // One line is expected even though several threads may share the check: the failure is
        // reported once for the bundle, not once per thread.
        ASSERT_EQ(errors.lines.size(), 1u) << damaged;
        EXPECT_NE(errors.lines[0].find(fmt::format("is damaged at models/part{}.bin", damaged)), std::string::npos)
            << errors.lines[0];
    }
    std::filesystem::remove(copy);
    std::filesystem::remove(path);
}

TEST(AssetBundleTest, MissingFileIsAnErrorAndAsyncOpenHandsBackOnTheMainThread) {
    {
        test::ExpectLoggedErrors errors;
        EXPECT_FALSE(AssetBundle::Open("/nonexistent/none.bundle"));
        EXPECT_EQ(errors.lines.size(), 1u);
    }
    Engine engine;
    engine.Scenes().CreateScene("Test");
    GameObject& owner = GameObject::Create("Loader");
    std::shared_ptr<AssetBundle> loaded;
    std::thread::id calledOn;
    // The callback writes to local variables by reference, so the test waits for it below before
    // they go out of scope.
    AssetBundle::OpenAsync(MakeBundle(), owner, [&](std::shared_ptr<AssetBundle> b) {
        loaded = std::move(b);
        calledOn = std::this_thread::get_id();
    });
    // Waits for at most 500 rounds of at least 2 ms. The callback runs inside Frame on this
    // thread, so reading `loaded` in the condition needs no lock.
    for (int i = 0; i < 500 && !loaded; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.Frame(0.016);
    }
    ASSERT_TRUE(loaded);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace sv
