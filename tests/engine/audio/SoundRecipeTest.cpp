/*
 * Renders sound recipes and judges the samples by measurement: peak level, length, first and last
 * sample, dominant frequency. One test loads the effects recipes from the asset directory, checks
 * each clip and joins them into a single WAV. The other parses recipes from inline JSON, which has
 * to succeed before rendering, and feeds in broken ones that must be refused.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AudioTestSupport.h"
#include "TestSupport.h"
#include "engine/audio/SoundRecipe.h"

namespace sv {
namespace {

using test::kRate;

TEST(SoundRecipe, EffectsRenderShortCleanAndAtTheirLevel) {
    auto clips = LoadSoundRecipes(std::filesystem::path(SORVANTA_ASSET_DIR) / "sound" / "effects.json");
    for (const char* name : {"click", "whoosh", "impact", "coin", "boost", "countdownBeep", "countdownGo"}) {
        ASSERT_TRUE(clips.count(name)) << name;
    }
    std::vector<float> all;
    for (const auto& [name, clip] : clips) {
        const std::vector<float>& pcm = clip->Data();
        // The clips are joined sample by sample and written with one channel, so a stereo clip
        // would spoil the WAV.
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_LT(clip->Length(), 2.0f) << name;
        EXPECT_GT(test::Peak(pcm), 0.5f) << name;
        EXPECT_LT(test::Peak(pcm), 0.76f) << name;
        EXPECT_LT(std::fabs(pcm.front()), 0.01f) << name << " starts without a step";
        EXPECT_EQ(pcm.back(), 0.0f) << name << " fades out";
        all.insert(all.end(), pcm.begin(), pcm.end());
        all.insert(all.end(), kRate / 3, 0.0f);
    }
    EXPECT_TRUE(WriteWav(test::ShotsDir() / "effects.wav", all, 1, kRate));
}

TEST(SoundRecipe, SweepsStepsAndRefusals) {
    SoundRecipe rising;
    ASSERT_TRUE(SoundRecipe::Parse(
        {{"layers", {{{"wave", "sine"}, {"frequency", {400, 1600}}, {"hold", 0.8}, {"decay", 0.2}}}}}, "rise", rising));
    std::vector<float> pcm = rising.Render()->Data();
    // Hold and decay add up to one second, so this first tenth sweeps from 400 to about 459 Hz;
    // its middle sits at 400 x 4^0.05, about 429 Hz.
    std::vector<float> start(pcm.begin(), pcm.begin() + kRate / 10);
    std::vector<float> late(pcm.begin() + kRate * 7 / 10, pcm.begin() + kRate * 8 / 10);
    EXPECT_NEAR(test::DominantFrequency(start, kRate, 100.0f, 4000.0f), 430.0f, 60.0f);
    // Three quarters through an exponential sweep from 400 to 1600 Hz: 400 x 4^0.75.
    EXPECT_NEAR(test::DominantFrequency(late, kRate, 100.0f, 4000.0f), 1131.0f, 40.0f);

    SoundRecipe jingle;
    ASSERT_TRUE(SoundRecipe::Parse({{"layers",
                                     {{{"wave", "sine"},
                                       {"frequency", 440},
                                       {"steps", {0, 12}},
                                       {"stepSeconds", 0.2},
                                       {"hold", 0.4},
                                       {"decay", 0.1}}}}},
                                   "jingle", jingle));
    pcm = jingle.Render()->Data();
    // 0.25 to 0.375 s lies inside the second step, which begins at 0.2 s; 12 semitones up doubles
    // 440 Hz to 880.
    std::vector<float> second(pcm.begin() + kRate / 4, pcm.begin() + kRate * 3 / 8);
    EXPECT_NEAR(test::DominantFrequency(second, kRate, 100.0f, 4000.0f), 880.0f, 20.0f) << "the second step";

    for (const char* broken : {R"({"layers": []})", R"({"layers": [{"wave": "kazoo"}]})",
                               R"({"layers": [{"decay": 0}]})", R"({"layers": [{"frequency": -5}]})"}) {
        // Made anew for each recipe, so the count below holds that recipe's errors only.
        test::ExpectLoggedErrors errors;
        SoundRecipe recipe;
        EXPECT_FALSE(SoundRecipe::Parse(nlohmann::json::parse(broken), "broken", recipe)) << broken;
        EXPECT_EQ(errors.lines.size(), 1u) << broken;
    }
}

}  // namespace
}  // namespace sv
