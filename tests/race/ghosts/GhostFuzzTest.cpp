// Random damage to real recordings, a fixed number of cases from a fixed seed: the reader must refuse or read,
// never crash, and whatever it reads must write and read back the same.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "GhostTestSupport.h"
#include "race/ghosts/GhostStreamReader.h"
#include "race/ghosts/GhostStreamWriter.h"
#include "race/ghosts/Gzip.h"
#include "race/ghosts/RaceRecordLoader.h"

namespace sv {
namespace {

constexpr int kMutationsPerFixture = 3000;

std::vector<std::uint8_t> Mutate(std::vector<std::uint8_t> bytes, std::mt19937& rng) {
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        std::size_t at = pick(bytes.size());
        switch (pick(6)) {
            case 0: bytes[at] ^= static_cast<std::uint8_t>(1u << pick(8)); break;
            case 1: bytes[at] = static_cast<std::uint8_t>(pick(256)); break;
            case 2: bytes.resize(at); break;
            case 3:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(pick(256)));
                break;
            case 4: bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at)); break;
            default: {
                // An interesting 32-bit value over whatever is there: lengths and ids are where readers break.
                static const std::uint32_t values[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
                std::uint32_t v = values[pick(std::size(values))];
                for (int i = 0; i < 4 && at + static_cast<std::size_t>(i) < bytes.size(); ++i) {
                    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
                }
            }
        }
    }
    return bytes;
}

class GhostFuzzTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GhostFuzzTest, DamagedStreamsAreReadOrRefusedSafely) {
    std::vector<std::uint8_t> file = test::ReadFileBytes(test::GhostFixturePath(GetParam()));
    std::string error;
    std::optional<std::vector<std::uint8_t>> stream =
        Gzip::Decompress(file, RaceRecordLoader::kMaxInflatedBytes, error);
    ASSERT_TRUE(stream) << error;
    std::mt19937 rng(20240917u);
    int read = 0;
    for (int i = 0; i < kMutationsPerFixture; ++i) {
        std::vector<std::uint8_t> damaged = Mutate(*stream, rng);
        error.clear();
        std::optional<RaceRecord> record = GhostStreamReader::Read(damaged, error);
        if (!record) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ++read;
        std::optional<RaceRecord> again = GhostStreamReader::Read(GhostStreamWriter::Write(*record), error);
        ASSERT_TRUE(again) << "case " << i << ": " << error;
        EXPECT_TRUE(*again == *record) << "case " << i;
    }
    // Flips inside float values leave valid streams: some of them must have been read.
    EXPECT_GT(read, 0);
    // Damage to the compressed bytes goes through the same checks.
    for (int i = 0; i < kMutationsPerFixture / 10; ++i) RaceRecordLoader::FromBytes(Mutate(file, rng));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GhostFuzzTest, ::testing::Values("ghost-short.bytes", "ghost-long.bytes"));

}  // namespace
}  // namespace sv
