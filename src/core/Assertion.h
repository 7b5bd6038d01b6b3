#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace sv {

/// The failure reports that every switch over an enumeration calls in its default branch. They report nothing
/// and never stop the caller, which goes on with its own neutral default (0, null, the empty text, no change).
class Assertion {
public:
    static void Default(bool /*condition*/, std::string_view /*message*/) {}
    static void Fail(std::string_view /*message*/) {}
    static void AssertFail(std::string_view /*message*/) {}

    template <class E>
    requires std::is_enum_v<E>
    static void EnumFail(E value) {
        AssertFail("enumValue not recognized (" + std::to_string(static_cast<long long>(value)) + ") ");
    }
};

}  // namespace sv
