#include <gtest/gtest.h>

#include <zip.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "TestSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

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

TEST(AssetBundleTest, ListsInOrderAndFindsByBareNameInAnyCase) {
    auto bundle = AssetBundle::Open(MakeBundle());
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->AssetNames(), (std::vector<std::string>{"data/cars/CarStarter.json", "art/ui/Panel.png"}));
    EXPECT_EQ(bundle->ReadText("carstarter").value_or(""), "{\"a\": 1}");
    EXPECT_EQ(bundle->Resolve("ART/UI/PANEL.PNG").value_or(""), "art/ui/Panel.png");
    EXPECT_FALSE(bundle->Contains("Missing"));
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
    EXPECT_EQ(bundle->ReadText("CarStarter").value_or(""), "{\"a\": 1}");
    EXPECT_EQ(bundle->ReadBytes("Panel").value_or(std::vector<std::uint8_t>{}).size(), 3u);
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
    AssetBundle::OpenAsync(MakeBundle(), owner, [&](std::shared_ptr<AssetBundle> b) {
        loaded = std::move(b);
        calledOn = std::this_thread::get_id();
    });
    for (int i = 0; i < 500 && !loaded; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine.Frame(0.016);
    }
    ASSERT_TRUE(loaded);
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace sv
