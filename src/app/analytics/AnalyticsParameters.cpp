/*
 * Keeps parameters in a plain list searched from the front, which preserves their order.
 */
#include "app/analytics/AnalyticsParameters.h"

namespace sv {

AnalyticsParameters& AnalyticsParameters::Append(std::string_view name, Value value) {
    if (!Find(name)) _items.emplace_back(std::string(name), std::move(value));
    return *this;
}

// The pointer stays valid only until an Append adds another pair, since the list may then move.
const AnalyticsParameters::Value* AnalyticsParameters::Find(std::string_view name) const {
    for (const auto& [n, v] : _items) {
        if (n == name) return &v;
    }
    return nullptr;
}

}  // namespace sv
