#pragma once

#include <cstddef>
#include <functional>

namespace sv {

class Object;

/// Counts the live objects that `filter` accepts (all of them when it is empty): what a leak check compares
/// between two moments.
std::size_t CountLiveObjects(const std::function<bool(const Object&)>& filter = {});

}  // namespace sv
