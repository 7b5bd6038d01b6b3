#pragma once

namespace sv {

/// While one lives, each thread's heap hands the free memory at its top back to the system as soon as the thread
/// frees a large enough run of blocks, rather than keeping up to the few megabytes the main thread's heap keeps for
/// its next frame (see `Engine.cpp`). Trimming (`malloc_trim`) never hands back that top in any heap but the main
/// thread's, so a helper thread that ends holding some megabytes free there (the driver's code generation on a first
/// start) would leave them resident for the rest of the process. Hold one while such helpers end and the main thread
/// waits for them: the main thread's own heap trims likewise meanwhile. Only what a helper grew its heap by lies at
/// that top: a heap that an ended thread left behind goes to the next thread that starts with the holes its blocks
/// left, which the helper fills first and which trimming after the helpers hands back.
class HeapGiveBack {
public:
    HeapGiveBack();
    ~HeapGiveBack();
    HeapGiveBack(const HeapGiveBack&) = delete;
    HeapGiveBack& operator=(const HeapGiveBack&) = delete;
};

}  // namespace sv
