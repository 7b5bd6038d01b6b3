#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sv {

/// The named parameters of one analytics event, in the order they were appended:
///     AnalyticsParameters::Create().Append("cup_id", cup.ident).Append("car_pr", pr)
class AnalyticsParameters {
public:
    using Value = std::variant<std::string, std::int64_t, double, bool>;

    static AnalyticsParameters Create() { return {}; }

    /// Adds one pair; a name already in the bag keeps its first value.
    AnalyticsParameters& Append(std::string_view name, Value value);
    AnalyticsParameters& Append(std::string_view name, const char* text) {
        return Append(name, Value(std::string(text)));
    }
    AnalyticsParameters& Append(std::string_view name, int value) { return Append(name, Value(std::int64_t{value})); }
    AnalyticsParameters& Append(std::string_view name, float value) { return Append(name, Value(double{value})); }

    const std::vector<std::pair<std::string, Value>>& Items() const { return _items; }
    const Value* Find(std::string_view name) const;

private:
    std::vector<std::pair<std::string, Value>> _items;
};

}  // namespace sv
