#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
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

/// Bytes that a helper thread, working in `working` bytes of small blocks from its own heap and freeing them, leaves
/// held by the heaps once it has ended: the heaps' size at the helper's peak less their size afterwards, taken from
/// it. The top that a thread's heap keeps is carved from its working memory and grows back to it, so it stays under
/// what a heap keeps, whatever the heap held before.
std::ptrdiff_t HeldAfterAHelper(std::size_t working, bool givingBack) {
    constexpr std::size_t kBlock = 4 * 1024;
    std::size_t atPeak = 0;
    {
        std::optional<HeapGiveBack> giveBack;
        if (givingBack) giveBack.emplace();
        std::thread([&] {
            std::vector<void*> blocks;
            for (std::size_t made = 0; made < working; made += kBlock) {
                blocks.push_back(std::malloc(kBlock));
                std::memset(blocks.back(), 1, kBlock);
            }
            atPeak = mallinfo2().arena;
            for (void* block : blocks) std::free(block);
        }).join();
    }
    return std::ptrdiff_t(mallinfo2().arena) - std::ptrdiff_t(atPeak);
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
    ASSERT_GT(HeldAfterAHelper(kWorking, false), -kWorking / 8) << "a thread's heap keeps its free top once it ends";
    EXPECT_LT(HeldAfterAHelper(kWorking, true), -kWorking / 2)
        << "the helper's working memory stayed with its heap after it ended";
}

}  // namespace
}  // namespace sv
