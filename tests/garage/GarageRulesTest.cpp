/*
 * Checks small garage and menu rules by calling their functions directly on plain values, without
 * building a scene: scroll targets, card grids, prize kinds, preview comparison, size texts and
 * snapshot files. The tests hand nothing to each other, so their order does not matter. The
 * snapshot test works on disk, in a temporary folder that it deletes at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "data/car/CarData.h"
#include "menu/download/WindowDownload.h"
#include "menu/garage/CarSelector.h"
#include "menu/garage/GarageCarPreview.h"
#include "menu/garage/RenderToDisk.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "menu/prizes/PendingPrize.h"

namespace sv {
namespace {

TEST(CarSelectorScroll, TargetShowsTheButtonAndAListThatFitsStaysAtTheStart) {
    struct Case {
        float x, width, inset, content, viewport, expected;
    };
    // The first case puts the button's centre first: (520 - 200 / 2 - 20) / (2000 - 800) = 400 /
    // 1200, a third of the scroll range. The last two have a range of -200 and 0, which must give
    // 0 before any division.
    const Case cases[] = {
        {520.0f, 200.0f, 20.0f, 2000.0f, 800.0f, 1.0f / 3.0f},
        {100.0f, 200.0f, 20.0f, 2000.0f, 800.0f, 0.0f},  // Left of the start clamps to 0.
        {1990.0f, 200.0f, 0.0f, 2000.0f, 800.0f, 1.0f},  // Past the end clamps to 1.
        {520.0f, 200.0f, 20.0f, 600.0f, 800.0f, 0.0f},   // Narrower than its viewport: nothing to scroll.
        {520.0f, 200.0f, 20.0f, 800.0f, 800.0f, 0.0f},   // Exactly as wide: no division by zero.
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CarSelector::ScrollTarget(c.x, c.width, c.inset, c.content, c.viewport), c.expected)
            << c.x << " in " << c.content << " / " << c.viewport;
    }
}

// A cell is the area divided by the longer row's count and by the rows in use: five cards give
// 1200 / 3 by 600 / 2, four give 1200 / 4 by the full 600.
TEST(PendingPrizesSummaryLayout, FourInARowElseTwoRowsWithTheOddCardFirst) {
    const glm::vec2 size{1200.0f, 600.0f};
    auto five = PendingPrizesSummary::GetParameters(5, size);
    EXPECT_EQ(five.row01Count, 3);
    EXPECT_EQ(five.row02Count, 2);
    EXPECT_FLOAT_EQ(five.width, 400.0f);
    EXPECT_FLOAT_EQ(five.height, 300.0f);
    auto four = PendingPrizesSummary::GetParameters(4, size);
    EXPECT_EQ(four.row01Count, 4);
    EXPECT_EQ(four.row02Count, 0);
    EXPECT_FLOAT_EQ(four.width, 300.0f);
    EXPECT_FLOAT_EQ(four.height, 600.0f);
    auto none = PendingPrizesSummary::GetParameters(0, size);
    EXPECT_EQ(none.row01Count + none.row02Count, 0);
    // With no cards the width is still the whole area, so the divisor may not fall to 0.
    EXPECT_FLOAT_EQ(none.width, 1200.0f);
}

TEST(PendingPrizeKinds, OneTimeKindsAndBackLines) {
    PrizeValue prize;
    // Walks the kinds by number, so the rule depends on the enum's order: a kind inserted below 8
    // would shift the boundary.
    for (int kind = 0; kind <= 12; ++kind) {
        prize.type = static_cast<PrizeType>(kind);
        EXPECT_EQ(MenuPendingPrizesPanel::IsOneTimeShow(prize), kind >= 8) << kind;
    }
    prize.type = PrizeType::LegendaryBlueprints;
    EXPECT_EQ(PendingPrize::GetEffectsLine(prize), 7);
    prize.type = PrizeType::Skin;
    prize.skin.rarityType = RarityType::Epic;
    EXPECT_EQ(PendingPrize::GetEffectsLine(prize), 5);
    // The epic skin is still set on this prize, so the 0 shows that the type decides before the
    // skin's rarity is looked at.
    prize.type = PrizeType::Chest;
    EXPECT_EQ(PendingPrize::GetEffectsLine(prize), 0);
}

TEST(GarageCarPreviewConfig, ARequestWithoutSkinOrWheelsAlwaysRebuildsAndTheCarIsNotCompared) {
    CarSkin red;
    red.ident = "Red";
    CarSkin blue;
    blue.ident = "Blue";
    CarWheelData sport;
    sport.ident = "Sport";
    CarWheelData street;
    street.ident = "Street";
    const GarageCarPreview::PreviewConfig shown(nullptr, &red, &sport);
    const GarageCarPreview::PreviewConfig same(nullptr, &red, &sport);
    const GarageCarPreview::PreviewConfig skinOnly(nullptr, &red, nullptr);
    const GarageCarPreview::PreviewConfig otherSkin(nullptr, &blue, nullptr);
    const GarageCarPreview::PreviewConfig otherWheels(nullptr, &red, &street);
    const GarageCarPreview::PreviewConfig neither(nullptr, nullptr, nullptr);
    EXPECT_TRUE(shown.IsSameConfig(&same));
    // Wheels missing from the request are not compared as long as the skin matches; with both
    // missing, or no request at all, the answer is false.
    EXPECT_TRUE(shown.IsSameConfig(&skinOnly));
    EXPECT_FALSE(shown.IsSameConfig(&otherSkin));
    EXPECT_FALSE(shown.IsSameConfig(&otherWheels));
    EXPECT_FALSE(shown.IsSameConfig(&neither));
    EXPECT_FALSE(shown.IsSameConfig(nullptr));
}

TEST(WindowDownloadSizes, AtMostOneDecimal) {
    EXPECT_EQ(WindowDownload::FormatMegabytes(12.34f), "12.3");
    EXPECT_EQ(WindowDownload::FormatMegabytes(12.0f), "12");
    // The decimal is rounded, not cut off (11.19 gives 11.2), and a zero decimal is dropped
    // together with its point.
    EXPECT_EQ(WindowDownload::FormatMegabytes(11.19f), "11.2");
    EXPECT_EQ(WindowDownload::FormatMegabytes(0.0f), "0");
}

TEST(RenderToDiskFiles, AMissingOrBrokenPictureCountsAsMissing) {
    // The process id keeps test runs going on at the same time out of each other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sorvanta-snapshots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string missing = (folder / "CarNone.png").string();
    EXPECT_FALSE(RenderToDisk::SnapshotExists(missing));
    EXPECT_EQ(RenderToDisk::GetSnapshotAsSprite(missing), nullptr);
    RenderToDisk::RemoveSnapshot(missing);  // Nothing to delete: no fault.

    const std::string broken = (folder / "CarBroken.png").string();
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // next check.
    std::ofstream(broken) << "not a picture";
    // Existence looks at the file alone; only loading finds that it is no picture and gives null,
    // so a caller must check the loaded result too.
    EXPECT_TRUE(RenderToDisk::SnapshotExists(broken));
    EXPECT_EQ(RenderToDisk::GetSnapshotAsTexture(broken), nullptr);
    RenderToDisk::RemoveSnapshot(broken);
    EXPECT_FALSE(RenderToDisk::SnapshotExists(broken));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sv
