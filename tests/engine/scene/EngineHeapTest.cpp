#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "engine/scene/Engine.h"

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

}  // namespace
}  // namespace sv
