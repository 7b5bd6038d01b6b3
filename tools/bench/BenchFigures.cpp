#include "BenchFigures.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace sv {
namespace {

constexpr int kReferencePasses = 200;  ///< Full-screen passes timed for the unit.

constexpr double kKilobytesPerMegabyte = 1024.0;

volatile std::sig_atomic_t gStopAsked = 0;

extern "C" void AskToStop(int) {
    gStopAsked = 1;
}

/// The value of one "Key:" line of /proc/self/status, in megabytes (the kernel gives kilobytes).
double StatusMegabytes(const std::string& wanted) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / kKilobytesPerMegabyte;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

}  // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT}) sigaction(signal, &action, nullptr);
}

void StopIfAsked() {
    if (gStopAsked) throw BenchStopped();
}

TempFolder::TempFolder(const std::string& name)
    : _path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    std::size_t index = std::min(values.size() - 1, std::size_t(share * double(values.size() - 1) + 0.5));
    return values[index];
}

double PeakMemoryMegabytes() {
    return StatusMegabytes("VmHWM:");
}

ResidentMemory ResidentMegabytes() {
    return {StatusMegabytes("VmRSS:"), StatusMegabytes("RssAnon:"), StatusMegabytes("RssFile:")};
}

void ResetPeakMemory() {
    // Memory the race freed but the allocator still holds would count as resident in the menu's figure: it goes
    // back to the system first, as it would in a process that never ran the race.
    malloc_trim(0);
    // "5" clears the high-water mark of the resident set (Linux 4.0 and later).
    std::ofstream("/proc/self/clear_refs") << "5";
}

double TimeReferencePass(glm::ivec2 screen) {
    Bitmap picture(screen.x, screen.y);
    for (int y = 0; y < screen.y; ++y) {
        for (int x = 0; x < screen.x; ++x) picture.Set(x, y, glm::u8vec4(x * 7, y * 5, (x ^ y) & 255, 255));
    }
    auto texture = Texture2D::FromBitmap(std::move(picture), false);
    // Uploaded now and kept only on the GPU: the memory figures taken after it are the game's, not the unit's.
    texture->Apply(true);
    texture->SetFilterMode(FilterMode::Bilinear);
    RenderTextureDescriptor d;
    d.width = screen.x;
    d.height = screen.y;
    auto target = std::make_shared<RenderTexture>(d);
    Graphics::Blit(texture.get(), target.get());  // uploads and compiles outside the timing
    Graphics::WaitForGpu();
    std::vector<double> times;
    for (int i = 0; i < kReferencePasses; ++i) {
        auto start = BenchClock::now();
        Graphics::Blit(texture.get(), target.get());
        Graphics::WaitForGpu();
        times.push_back(Milliseconds(BenchClock::now() - start));
    }
    return Percentile(times, 0.5);
}

}  // namespace sv
