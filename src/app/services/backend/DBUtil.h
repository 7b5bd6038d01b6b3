#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sv {

class Bitmap;
class RaceRecord;
class Texture2D;
struct Sprite;

/// The text forms of what travels to the backend: pictures as Base64 PNG, recordings as Base64 of their byte form.
/// Every reader answers null for text it cannot read (bad Base64, not a PNG, not a recording) and never throws.
class DBUtil {
public:
    static std::string TextureToBase64String(const Bitmap& picture);
    static std::shared_ptr<Texture2D> TextureFromBase64String(std::string_view text);
    /// The whole picture as a sprite pivoted at its centre.
    static std::shared_ptr<Sprite> SpriteFromBase64String(std::string_view text);
    static std::string RaceRecordToBase64String(const RaceRecord& record);
    static std::shared_ptr<RaceRecord> RaceRecordFromBase64String(std::string_view text);
    /// The record's object graph as an MS-NRBF stream inside one gzip member: the object serialiser's form, which
    /// the recordings' byte form also is.
    static std::vector<std::uint8_t> Compress(const RaceRecord& record);
    /// The record in such bytes; null for anything else (not gzip, inflating past 8 MiB, not a recording).
    static std::shared_ptr<RaceRecord> Decompress(std::span<const std::uint8_t> bytes);
    static bool IsValidUUID(const std::string* text);
    static bool IsValidUsername(const std::string* text) { return text && !text->empty(); }

    /// Bytes a Base64 text may decode to: a recording or a photo is far smaller.
    static constexpr std::size_t kMaxDecodedBytes = 8u * 1024u * 1024u;
    /// Pixels a photo may have on each side.
    static constexpr int kMaxPictureSide = 1024;
};

}  // namespace sv
