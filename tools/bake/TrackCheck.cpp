// The track check of the baker: reads the track folder and refuses, naming the track and the section, a layout
// that breaks a track rule, so that a broken track never reaches a bundle.
//
//   sorvanta-trackcheck TRACKS_DIR
#include <iostream>
#include <string>

#include "engine/platform/Log.h"
#include "track/tools/TrackContent.h"
#include "track/tools/TrackValidator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sorvanta-trackcheck TRACKS_DIR\n";
        return 2;
    }
    int faults = 0;
    // The faults of the files themselves are logged (to the standard error) as they are read.
    int sink = sv::Log::AddSink([&faults](sv::LogLevel level, std::string_view) {
        if (level == sv::LogLevel::Error) ++faults;
    });
    sv::Log::SetEcho(false);
    std::shared_ptr<sv::TrackContent> content = sv::TrackContent::LoadFolder(argv[1]);
    sv::Log::RemoveSink(sink);
    if (!content) return 1;
    for (const std::string& fault : sv::TrackValidator::CheckAll(*content)) {
        std::cerr << "sorvanta-trackcheck: " << fault << "\n";
        ++faults;
    }
    if (faults > 0) return 1;
    std::cout << "checked " << content->tracks.size() << " tracks\n";
    return 0;
}
