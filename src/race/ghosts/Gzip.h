#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sv {

/// Gzip (RFC 1952) streams in memory.
class Gzip {
public:
    /// One gzip member holding `data`.
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);
    /// The content of exactly one gzip member, checked against its CRC and length. Nothing when the bytes are not
    /// that, when anything follows the member, or when the content would exceed `maxBytes`; `error` then says why.
    static std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> data, std::size_t maxBytes,
                                                               std::string& error);
};

}  // namespace sv
