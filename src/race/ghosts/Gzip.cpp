/*
 * Packs and unpacks a gzip stream held in memory through zlib, one 64 KiB chunk of output at a
 * time. Both directions set up a z_stream, feed it the whole input at once, loop until zlib
 * reports the end of the stream, and release the z_stream before returning. Compress reports
 * failure as an empty vector, Decompress as no value plus an error line.
 */
#include "race/ghosts/Gzip.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <zlib.h>

namespace sv {

namespace {
constexpr int kGzipWindowBits = 16 + MAX_WBITS;  ///< zlib's way of asking for the gzip wrapper and nothing else.
constexpr int kMemoryLevel = 8;
constexpr std::size_t kChunkBytes = 64 * 1024;
/// zlib counts in 32-bit sizes; larger spans are refused.
constexpr std::size_t kMaxFeed = std::numeric_limits<uInt>::max();
}  // namespace

std::vector<std::uint8_t> Gzip::Compress(std::span<const std::uint8_t> data) {
    // An empty result can only mean failure, since even empty data gives a member with a header
    // and trailer.
    if (data.size() > kMaxFeed) return {};
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        return {};
    }
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[kChunkBytes];
    int status = Z_OK;
    // Z_FINISH returns Z_OK while output is still waiting, so 150000 compressed bytes take three
    // passes: 65536, 65536 and 18928.
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = deflate(&stream, Z_FINISH);
        out.insert(out.end(), chunk, chunk + (sizeof(chunk) - stream.avail_out));
    }
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return {};
    return out;
}

std::optional<std::vector<std::uint8_t>> Gzip::Decompress(std::span<const std::uint8_t> data, std::size_t maxBytes,
                                                          std::string& error) {
    if (data.size() > kMaxFeed) {
        error = "recording too large";
        return std::nullopt;
    }
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        error = "cannot start the gzip reader";
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    std::vector<std::uint8_t> out;
    int status = Z_OK;
    std::uint8_t chunk[kChunkBytes];
    while (status != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        status = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR is not in this group: it means no progress was possible and is reported as
        // truncation below. A wrong CRC or length arrives as Z_DATA_ERROR.
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
            error = fmt::format("damaged gzip stream ({})", stream.msg ? stream.msg : "invalid data");
            inflateEnd(&stream);
            return std::nullopt;
        }
        std::size_t produced = sizeof(chunk) - stream.avail_out;
        // The size of out never exceeds maxBytes, so the subtraction can't wrap. With a limit of
        // 100000, a full first chunk leaves 34464, and a larger second one is refused before it is
        // stored.
        if (produced > maxBytes - out.size()) {
            error = fmt::format("inflates to more than {} bytes", maxBytes);
            inflateEnd(&stream);
            return std::nullopt;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_STREAM_END) break;
        // All input used and room left for output, yet no end: the stream stops early.
        if (status == Z_BUF_ERROR || (stream.avail_in == 0 && stream.avail_out != 0)) {
            error = "truncated gzip stream";
            inflateEnd(&stream);
            return std::nullopt;
        }
    }
    // inflate stops at the end of the member, so bytes still unread, a second member included,
    // count as trailing data.
    bool trailing = stream.avail_in != 0;
    inflateEnd(&stream);
    if (trailing) {
        error = "data after the end of the gzip stream";
        return std::nullopt;
    }
    return out;
}

}  // namespace sv
