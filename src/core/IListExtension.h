#pragma once

#include <utility>

#include "engine/math/Random.h"

namespace sv {

/// Shuffles a list in place with the game's random source.
class IListExtension {
public:
    /// For each position but the last, swaps its item with a random one from that position to the end.
    template <class List>
    static void Shuffle(List& list) {
        int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = Random::Range(i, count);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
};

}  // namespace sv
