#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sv {

using BenchClock = std::chrono::steady_clock;

inline double Milliseconds(BenchClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

/// Has the terminate and interrupt signals stop the run at its next frame by a `BenchStopped`, so that it leaves
/// through its destructors and removes its temporary folders. Called before the windowing library starts, which
/// keeps a handler it finds.
void CatchStopSignals();
/// Why the run ended early: one of those signals came.
struct BenchStopped : std::runtime_error {
    BenchStopped() : std::runtime_error("stopped by a signal") {}
};
/// Throws `BenchStopped` once a stop signal has come; each frame of the run asks.
void StopIfAsked();

/// A folder of this run's under the system's temporary folder, `name` and the process's id, empty when made and
/// removed with all it holds when it goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& name);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    operator const std::filesystem::path&() const { return _path; }

private:
    std::filesystem::path _path;
};

/// The value below which `share` of the values lie (0.5 the median).
double Percentile(std::vector<double> values, double share);

/// One full-screen bilinear textured pass into a target of `screen`, in milliseconds (the median of many), on the
/// current drawing context: the unit that every figure is given in.
double TimeReferencePass(glm::ivec2 screen);

/// The process's peak resident memory since it started or since the last reset, in megabytes.
double PeakMemoryMegabytes();
/// Resident memory now, in megabytes: all of it, what the process allocated and what is mapped from files (the
/// driver's and the libraries' code among it, which no change in the game can shrink).
struct ResidentMemory {
    double total = 0.0;
    double anonymous = 0.0;
    double files = 0.0;
};
ResidentMemory ResidentMegabytes();
/// Starts the peak over from the memory in use now, so that the menu is measured apart from the race.
void ResetPeakMemory();

/// Median and 99th-percentile frame times of the game's menu at home, each frame waited for until the GPU has
/// finished it, in milliseconds; the reference pass timed on the menu's own context.
struct MenuFigures {
    double pass = 0.0;
    double median = 0.0;
    double p99 = 0.0;
    std::uint64_t compiled = 0;  ///< Shader programs compiled in the timed frames.
};
/// With `census`, prints what the menu keeps alive and draws once the frames are timed.
MenuFigures BenchMenu(glm::ivec2 screen, int frames, bool census = false);
/// The textures, render targets and cameras alive now and the last frame's draw counts.
void PrintMenuCensus();
/// What one probe's frames of the menu cost: full-screen passes of wall time, and milliseconds of processor time a
/// frame of the software rasteriser's threads and of the main thread.
struct LayerCost {
    double passes = 0.0;
    double rasteriser = 0.0;
    double main = 0.0;
};
/// The processor time the software rasteriser's threads have used so far, in milliseconds (0 under another driver);
/// up to date once the GPU has been waited for.
double RasteriserMilliseconds();
/// The calling thread's processor time so far, in milliseconds.
double ThisThreadMilliseconds();
/// What each camera and root canvas costs: what the frames of a probe, from `probeFrames`, save while it is left out.
void PrintMenuLayerCosts(const std::function<LayerCost()>& probeFrames);

}  // namespace sv
