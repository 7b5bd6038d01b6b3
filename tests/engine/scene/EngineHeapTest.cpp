#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/HeapGiveBack.h"

namespace sv {
namespace {

// A frame allocates and frees some megabytes of small blocks (the software rasteriser bins each frame's triangles
// into 64 KB blocks): the heap keeps them for the next frame rather than handing them back to the system.
TEST(EngineHeapTest, AFramesWorthOfSmallBlocksStaysInTheHeap) {
#ifdef SORVANTA_SANITIZED
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap";
#endif
    Engine engine;
    constexpr std::size_t kBlock = 64 * 1024;
    constexpr std::ptrdiff_t kFrame = 4 * 1024 * 1024;
    constexpr int kMostBlocks = 8192;
    // Blocks come from the heap's holes first: as many as it takes to grow its top by a frame's worth.
    malloc_trim(0);
    auto top = [] { return static_cast<char*>(sbrk(0)); };
    char* const start = top();
    std::vector<void*> blocks;
    while (top() - start < kFrame && int(blocks.size()) < kMostBlocks) {
        blocks.push_back(std::malloc(kBlock));
        std::memset(blocks.back(), 1, kBlock);
    }
    ASSERT_GE(top() - start, kFrame);
    char* const grown = top();
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    EXPECT_EQ(top(), grown) << "the heap gave back " << (grown - top()) / 1024
                            << " KB that the next frame would fault in again";
}

/// Bytes of this process resident in memory.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

// A scene's build works with memory it frees before the next scene of the load is built (models read, meshes made,
// pictures decoded), in blocks too small for mappings of their own and below what the build keeps: the load hands
// those pages back, so that the next scene and the first frame are not counted on top of them.
TEST(EngineHeapTest, WhatABuildWorkedWithGoesBackOnceTheSceneIsBuilt) {
#ifdef SORVANTA_SANITIZED
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap";
#endif
    Engine engine;
    constexpr std::size_t kBlock = 4 * 1024;
    constexpr std::size_t kWorking = 32 * 1024 * 1024;
    std::unique_ptr<char[]> kept;
    engine.Scenes().Register("Built", [&kept](Scene&) {
        std::vector<void*> working;
        for (std::size_t made = 0; made < kWorking; made += kBlock) {
            working.push_back(std::malloc(kBlock));
            std::memset(working.back(), 1, kBlock);
        }
        // What the scene keeps lies above the working memory, so that freeing it leaves a hole in the heap.
        kept = std::make_unique<char[]>(kBlock);
        GameObject::Create("Root");
        for (void* block : working) std::free(block);
    });
    malloc_trim(0);
    const std::size_t before = ResidentBytes();
    engine.Scenes().LoadSceneAsync("Built");
    engine.Frame(0.016);
    ASSERT_NE(GameObject::Find("Root"), nullptr);
    const std::size_t after = ResidentBytes();
    EXPECT_LT(after, before + kWorking / 4)
        << "the build's " << kWorking / (1024 * 1024) << " MB stayed resident: " << (after - before) / (1024 * 1024)
        << " MB more than before the load";
}

/// The size of each heap of the process in bytes (the system memory of each of `malloc_info`'s heaps): the main
/// thread's first, then the others from the newest on. Heaps are never destroyed, and a new one comes second.
std::vector<std::size_t> HeapSizes() {
    char* text = nullptr;
    std::size_t length = 0;
    FILE* out = open_memstream(&text, &length);
    malloc_info(0, out);
    std::fclose(out);
    const std::string info(text, length);
    std::free(text);
    std::vector<std::size_t> sizes;
    const std::string current = "<system type=\"current\" size=\"";
    for (std::size_t heap = info.find("<heap nr="); heap != std::string::npos;
         heap = info.find("<heap nr=", heap + 1)) {
        const std::size_t figure = info.find(current, heap);
        if (figure == std::string::npos) break;
        sizes.push_back(std::strtoull(info.c_str() + figure + current.size(), nullptr, 10));
    }
    return sizes;
}

/// The size in `sizes` of the heap at `index` in `at` (both from `HeapSizes`), or 0 if `sizes`, taken earlier, did
/// not have it yet.
std::size_t SizeOfHeap(const std::vector<std::size_t>& at, std::size_t index, const std::vector<std::size_t>& sizes) {
    if (index == 0) return sizes[0];
    const std::ptrdiff_t there = std::ptrdiff_t(index + sizes.size()) - std::ptrdiff_t(at.size());
    return there < 1 ? 0 : sizes[std::size_t(there)];
}

/// Bytes that a helper thread, growing its own heap by `working` bytes of small blocks and freeing them, leaves held
/// by that heap once it has ended: the heap's size then less its size at the helper's peak. A heap that an ended
/// thread left behind is handed to the next thread that starts, with the holes its blocks left (an earlier test's
/// rasteriser or worker threads leave some megabytes): the helper fills those first, and only what it grows the heap
/// by lies at the top that it may hand back. Other threads' heaps are left out of the figure.
std::ptrdiff_t HeldAfterAHelper(std::size_t working, bool givingBack) {
    constexpr std::size_t kBlock = 4 * 1024;
    constexpr std::size_t kMostBlocks = 16384;
    std::binary_semaphore atPeak{0};
    std::binary_semaphore measured{0};
    const std::vector<std::size_t> before = HeapSizes();
    std::vector<std::size_t> peak;
    {
        std::optional<HeapGiveBack> giveBack;
        if (givingBack) giveBack.emplace();
        std::thread helper([&] {
            const std::size_t start = mallinfo2().arena;
            std::vector<void*> blocks;
            blocks.reserve(kMostBlocks);
            while (mallinfo2().arena < start + working && blocks.size() < kMostBlocks) {
                blocks.push_back(std::malloc(kBlock));
                std::memset(blocks.back(), 1, kBlock);
            }
            atPeak.release();
            measured.acquire();
            for (void* block : blocks) std::free(block);
        });
        atPeak.acquire();
        peak = HeapSizes();
        measured.release();
        helper.join();
    }
    const std::vector<std::size_t> after = HeapSizes();
    // The helper's heap is the one that grew the most from before it started to its peak.
    std::size_t helpersHeap = 0;
    std::ptrdiff_t grown = 0;
    for (std::size_t index = 0; index < peak.size(); ++index) {
        const std::ptrdiff_t growth = std::ptrdiff_t(peak[index]) - std::ptrdiff_t(SizeOfHeap(peak, index, before));
        if (growth > grown) {
            grown = growth;
            helpersHeap = index;
        }
    }
    EXPECT_GE(grown, std::ptrdiff_t(working)) << "the helper's heap grew by " << grown / 1024 << " KB";
    return std::ptrdiff_t(SizeOfHeap(peak, helpersHeap, after)) - std::ptrdiff_t(peak[helpersHeap]);
}

// A helper thread's heap keeps the free memory at its top after the thread has ended, where trimming never reaches
// it (the driver's code generation on a first start left up to 8 MB a thread resident through the rest of a career);
// a helper that ends while the heap gives back hands it back.
TEST(EngineHeapTest, AHelperEndingWhileTheHeapGivesBackLeavesItsWorkingMemoryFree) {
#ifdef SORVANTA_SANITIZED
    GTEST_SKIP() << "the sanitizer's allocator keeps no heap";
#endif
    Engine engine;
    constexpr std::ptrdiff_t kWorking = 4 * 1024 * 1024;
    malloc_trim(0);
    // The helper that gives back comes first: the top that the other keeps would go to the next helper, whose heap
    // would then grow to the size from which a heap hands its top back without being asked.
    ASSERT_LT(HeldAfterAHelper(kWorking, true), -kWorking / 2)
        << "the helper's working memory stayed with its heap after it ended";
    EXPECT_GT(HeldAfterAHelper(kWorking, false), -kWorking / 8) << "a thread's heap keeps its free top once it ends";
}

}  // namespace
}  // namespace sv
