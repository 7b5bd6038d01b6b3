/*
 * Converts pictures and race recordings to Base64 text for the backend and back again. Writers
 * encode to bytes first, PNG or the recording loader's form, and then to text. Readers go the
 * other way through the shared Decode, which limits the size and turns decoding faults into a
 * plain false, so that each public reader can answer null.
 */
#include "app/services/backend/DBUtil.h"

#include <regex>
#include <vector>

#include "data/save/StringCipher.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "race/ghosts/RaceRecord.h"
#include "race/ghosts/RaceRecordLoader.h"

namespace sv {

namespace {

/// The decoded bytes, or nothing for text that is not Base64 or would decode too large.
bool Decode(std::string_view text, std::string& bytes) {
    // The size is estimated before decoding, so oversized text costs no memory. Four characters
    // carry three bytes: 11184808 characters give 8388606 and pass, while 11184812 give 8388609,
    // over the limit of 8388608. Dividing first keeps the product from overflowing.
    if (text.empty() || text.size() / 4 * 3 > DBUtil::kMaxDecodedBytes) return false;
    try {
        bytes = StringCipher::Base64Decode(text);
    } catch (const std::exception&) {
        // The decoder reports bad text by throwing; the exception stops here because the callers
        // promise not to throw.
        return false;
    }
    return !bytes.empty();
}

Bitmap DecodePicture(std::string_view text) {
    std::string bytes;
    if (!Decode(text, bytes)) return {};
    Bitmap picture = Bitmap::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // The byte limit does not bound the pixels, as a small PNG can unpack to a huge picture, so
    // each side is checked too: 1024 passes, 1025 gives an empty bitmap.
    if (picture.width > DBUtil::kMaxPictureSide || picture.height > DBUtil::kMaxPictureSide) return {};
    return picture;
}

}  // namespace

std::string DBUtil::TextureToBase64String(const Bitmap& picture) {
    std::vector<std::uint8_t> png = picture.EncodePng();
    // The length is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    return StringCipher::Base64Encode(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

std::shared_ptr<Texture2D> DBUtil::TextureFromBase64String(std::string_view text) {
    Bitmap picture = DecodePicture(text);
    if (picture.IsEmpty()) return nullptr;
    return Texture2D::FromBitmap(std::move(picture), false);
}

std::shared_ptr<Sprite> DBUtil::SpriteFromBase64String(std::string_view text) {
    Bitmap picture = DecodePicture(text);
    if (picture.IsEmpty()) return nullptr;
    // Unlike in TextureFromBase64String, the bitmap is not moved away here, because its width and
    // height are still needed for the sprite below.
    auto texture = Texture2D::FromBitmap(picture, false);
    auto sprite = Sprite::Region(texture, {0.0f, 0.0f, float(picture.width), float(picture.height)});
    sprite->textureSize = {picture.width, picture.height};
    return sprite;
}

std::string DBUtil::RaceRecordToBase64String(const RaceRecord& record) {
    std::vector<std::uint8_t> bytes = RaceRecordLoader::ToBytes(record);
    return StringCipher::Base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::shared_ptr<RaceRecord> DBUtil::RaceRecordFromBase64String(std::string_view text) {
    std::string bytes;
    if (!Decode(text, bytes)) return nullptr;
    return RaceRecordLoader::FromBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// The recordings' byte form is this very form, so both directions are the loader's.
std::vector<std::uint8_t> DBUtil::Compress(const RaceRecord& record) {
    return RaceRecordLoader::ToBytes(record);
}

std::shared_ptr<RaceRecord> DBUtil::Decompress(std::span<const std::uint8_t> bytes) {
    return RaceRecordLoader::FromBytes(bytes);
}

// Accepts null and answers false for it. The pattern wants hex digits of either case in groups of
// 8-4-4-4-12, optionally in braces, and is static so that it is compiled only once.
bool DBUtil::IsValidUUID(const std::string* text) {
    static const std::regex pattern(
        R"(^(\{){0,1}[0-9a-fA-F]{8}\-[0-9a-fA-F]{4}\-[0-9a-fA-F]{4}\-[0-9a-fA-F]{4}\-[0-9a-fA-F]{12}(\}){0,1}$)");
    return text && std::regex_match(*text, pattern);
}

}  // namespace sv
