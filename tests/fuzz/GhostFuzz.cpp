// libFuzzer entry: any bytes through the ghost reader, as gzip and as a bare stream. Whatever reads must write and
// read back the same.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "race/ghosts/GhostStreamReader.h"
#include "race/ghosts/GhostStreamWriter.h"
#include "race/ghosts/Gzip.h"

namespace {
constexpr std::size_t kMaxInflatedBytes = 8u * 1024u * 1024u;

void Check(std::span<const std::uint8_t> stream) {
    std::string error;
    std::optional<sv::RaceRecord> record = sv::GhostStreamReader::Read(stream, error);
    if (!record) {
        if (error.empty()) std::abort();
        return;
    }
    std::optional<sv::RaceRecord> again = sv::GhostStreamReader::Read(sv::GhostStreamWriter::Write(*record), error);
    if (!again || !(*again == *record)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    Check(bytes);
    std::string error;
    if (auto inflated = sv::Gzip::Decompress(bytes, kMaxInflatedBytes, error)) Check(*inflated);
    return 0;
}
