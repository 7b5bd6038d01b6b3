/*
 * Checks the ghost recording format against fixture pairs: a compressed recording and a text
 * listing of the values it holds. One test reads the recording and compares it with the listing,
 * the other writes the record back and compares the streams, so reader and writer are each held to
 * data outside themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "GhostTestSupport.h"
#include "race/ghosts/GhostStreamWriter.h"
#include "race/ghosts/Gzip.h"
#include "race/ghosts/RaceRecordLoader.h"

namespace sv {
namespace {

using test::GhostFixturePath;
using test::ReadFileBytes;

// A failed inflate is recorded as a test failure and gives an empty vector, so two failures cannot
// pass as equal streams.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& bytes) {
    std::string error;
    auto stream = Gzip::Decompress(bytes, RaceRecordLoader::kMaxInflatedBytes, error);
    EXPECT_TRUE(stream) << error;
    return stream ? *stream : std::vector<std::uint8_t>{};
}

class GhostFixtureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GhostFixtureTest, ReadsToExactlyItsListedValues) {
    std::string name = GetParam();
    std::string error;
    auto record = RaceRecordLoader::FromBytes(ReadFileBytes(GhostFixturePath(name + ".bytes")), &error);
    ASSERT_TRUE(record) << error;
    RaceRecord listed = test::ParseGhostListing(GhostFixturePath(name + ".txt"));
    EXPECT_EQ(record->raceStateResult, listed.raceStateResult);
    EXPECT_EQ(record->raceTime, listed.raceTime);
    EXPECT_EQ(record->lastTimeStamp(), listed.lastTimeStamp());
    EXPECT_EQ(record->ghostIndex(), listed.ghostIndex());
    // Must stop the test on a mismatch, since the loop indexes both lists by the listing's size.
    ASSERT_EQ(record->ticks.size(), listed.ticks.size());
    for (std::size_t i = 0; i < listed.ticks.size(); ++i) {
        EXPECT_TRUE(record->ticks[i] == listed.ticks[i]) << "tick " << i;
    }
}

TEST_P(GhostFixtureTest, WritingItAgainGivesTheSameStream) {
    // The fixtures come from an independent serialiser; writing what we read must give its records byte for byte.
    std::string name = GetParam();
    std::vector<std::uint8_t> bytes = ReadFileBytes(GhostFixturePath(name + ".bytes"));
    auto record = RaceRecordLoader::FromBytes(bytes);
    ASSERT_TRUE(record);
    // Compared after inflating, because equal content can be compressed to different gzip bytes.
    std::vector<std::uint8_t> ours = Inflate(RaceRecordLoader::ToBytes(*record));
    std::vector<std::uint8_t> theirs = Inflate(bytes);
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << "byte " << i;
}

// Base names only: the tests append ".bytes" for the recording and ".txt" for its listing.
INSTANTIATE_TEST_SUITE_P(Fixtures, GhostFixtureTest, ::testing::Values("ghost-short", "ghost-long"));

}  // namespace
}  // namespace sv
