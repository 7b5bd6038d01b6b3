// sorvanta-ghost-copy IN OUT: reads a ghost recording and writes it again in our own form. A file that is not a
// recording gets one line on the standard error and exit status 1; nothing is written then.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "race/ghosts/RaceRecord.h"
#include "race/ghosts/RaceRecordLoader.h"

namespace {

int Fail(const std::string& line) {
    std::fprintf(stderr, "sorvanta-ghost-copy: %s\n", line.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: sorvanta-ghost-copy IN OUT");
    const std::string in = argv[1];
    const std::string out = argv[2];

    std::ifstream input(in, std::ios::binary);
    if (!input) return Fail(in + ": cannot be opened");
    std::string error;
    std::shared_ptr<sv::RaceRecord> record = sv::RaceRecordLoader::LoadFromStream(input, &error);
    if (!record) return Fail(in + ": not a ghost recording: " + error);

    std::vector<std::uint8_t> bytes = sv::RaceRecordLoader::ToBytes(*record);
    if (bytes.empty()) return Fail(in + ": the recording cannot be written");
    std::ofstream output(out, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    output.close();
    if (!output) return Fail(out + ": cannot be written");
    return 0;
}
