/*
 * Turns sample data into clips and back, in memory and as RIFF WAVE files. LoadWav walks a file's
 * chunks, has DecodeSamples convert the data chunk to floats and passes them to Create, which
 * checks the channel count and frequency. CreateCompact goes through the same check, then stores
 * 16-bit levels instead of floats, in one array for short sounds and block by block in a PackedPcm
 * for long ones. Data gives floats again for either kind, and WriteWav writes a float array out as
 * a file. Samples of a stereo clip are interleaved, and one 16-bit step is 1/32768 throughout.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/platform/Log.h"

namespace sv {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr float kFullScale16 = 32768.0f;  ///< 16-bit steps per unit: -1 is the lowest value, +1 clamps to 32767.

// Builds the value byte by byte, so the result depends on neither the host's byte order nor the
// alignment of `p`. Each byte is widened before its shift, because a top byte of 128 or more
// shifted by 24 as an int would reach the sign bit. The caller must have checked that four bytes
// are there.
std::uint32_t ReadU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t ReadU16(const unsigned char* p) {
    return std::uint16_t(p[0] | (p[1] << 8));
}

// Appends the lowest byte first, as RIFF wants: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

/// Decodes the data chunk of a WAVE file; false for an unsupported sample format.
bool DecodeSamples(const unsigned char* data, std::size_t bytes, std::uint16_t format, int bits,
                   std::vector<float>& out) {
    // `bits` must be a non-zero multiple of 8, which LoadWav checks first; anything below 8 would
    // make the width 0 and the next line divide by it. A trailing partial sample is dropped: 7
    // bytes at 16 bits give 3 samples.
    int width = bits / 8;
    std::size_t count = bytes / static_cast<std::size_t>(width);
    out.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* p = data + i * static_cast<std::size_t>(width);
        if (format == kFormatFloat && bits == 32) {
            std::uint32_t raw = ReadU32(p);
            float f;
            std::memcpy(&f, &raw, sizeof f);
            out[i] = f;
        } else if (format == kFormatPcm && bits == 8) {
            // 8-bit WAVE samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
            // about 0.992.
            out[i] = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        } else if (format == kFormatPcm && bits == 16) {
            out[i] = static_cast<float>(static_cast<std::int16_t>(ReadU16(p))) / 32768.0f;
        } else if (format == kFormatPcm && bits == 24) {
            std::int32_t v = std::int32_t(p[0]) | (std::int32_t(p[1]) << 8) | (std::int32_t(p[2]) << 16);
            // Extends the sign of a 24-bit value by hand: bytes FF FF FF read as 0xFFFFFF, and
            // taking away 0x1000000 leaves -1.
            if (v & 0x800000) v -= 0x1000000;
            out[i] = static_cast<float>(v) / 8388608.0f;
        } else if (format == kFormatPcm && bits == 32) {
            out[i] = static_cast<float>(static_cast<std::int32_t>(ReadU32(p))) / 2147483648.0f;
        } else {
            return false;
        }
    }
    return true;
}

/// A sample as 16 bits: rounded half away from zero, as std::lround rounds, and clamped to full scale. In double, the
/// half added to a float is exact, and the rounding needs no call (a third of the time of packing minutes of music).
std::int16_t ToPcm16(float sample) {
    const float scaled = sample * kFullScale16;
    const double rounded = static_cast<double>(scaled) + (scaled < 0.0f ? -0.5 : 0.5);
    // Both limits are tested before the cast, since converting a double outside the range of
    // int16_t is undefined.
    if (!(rounded > -32768.0)) return -32768;  // and NaN, which std::lround made the lowest level
    if (rounded >= 32767.0) return 32767;
    return static_cast<std::int16_t>(rounded);  // truncates towards zero
}

}  // namespace

// Returns null for a channel count or frequency that cannot be played, so callers must test the
// result. Empty `samples` are accepted, which CreateCompact relies on.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
    if ((channels != 1 && channels != 2) || frequency <= 0) {
        Log::Error("[Audio] clip \"{}\": {} channels at {} Hz is not playable", name, channels, frequency);
        return nullptr;
    }
    // Only stereo can leave a remainder, and then of exactly one sample, so dropping the last
    // keeps whole frames: 5 samples become 4.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) samples.resize(samples.size() - 1);
    auto data = std::make_shared<AudioClipData>();
    data->samples = std::move(samples);
    data->channels = channels;
    data->frequency = frequency;
    auto clip = std::make_shared<AudioClip>(std::move(data));
    clip->name = std::move(name);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateCompact(std::string name, const std::vector<float>& samples, int channels,
                                                    int frequency) {
    // An empty clip is made first to reuse Create's checks and naming; its data is then copied,
    // filled with 16-bit samples and swapped in.
    std::shared_ptr<AudioClip> made = Create(std::move(name), {}, channels, frequency);
    if (!made) return nullptr;
    auto data = std::make_shared<AudioClipData>(*made->_data);
    const auto width = static_cast<std::size_t>(channels);
    // Cuts off an incomplete last frame, as Create does. With 100001 stereo samples, `count` is
    // 100000, which the next line compares as 50000 frames.
    const std::size_t count = samples.size() - samples.size() % width;
    if (count / width > static_cast<std::size_t>(kStreamedCompactSeconds) * static_cast<std::size_t>(frequency)) {
        data->packed = PackedPcm(channels);
        // Music packs to a third to seven tenths of its 16-bit size.
        data->packed.Reserve(count * sizeof(std::int16_t) * 3 / 4);
        std::vector<std::int16_t> block(PackedPcm::kBlockFrames * width);
        for (std::size_t at = 0; at < count; at += block.size()) {
            const std::size_t n = std::min(block.size(), count - at);
            for (std::size_t i = 0; i < n; ++i) block[i] = ToPcm16(samples[at + i]);
            // Only the first `n` entries are passed on, because a shorter last block leaves
            // samples of the previous one behind them.
            data->packed.Append(std::span(block).first(n));
        }
        data->packed.Shrink();
    } else {
        data->compact.resize(count);
        for (std::size_t i = 0; i < count; ++i) data->compact[i] = ToPcm16(samples[i]);
    }
    made->_data = std::move(data);
    return made;
}

// Returns a copy in both cases. Floats given to CreateCompact do not come back exactly, as ToPcm16
// has rounded and clamped them.
std::vector<float> AudioClip::Data() const {
    if (!_data->IsCompact()) return _data->samples;
    const std::vector<std::int16_t> pcm = _data->Pcm16();
    std::vector<float> out(pcm.size());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = FromPcm16(pcm[i]);
    return out;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Log::Error("[Audio] cannot read \"{}\": {}", path.string(), why);
        return nullptr;
    };
    // Catches a file that could not be opened; one that opens but is empty fails the header check
    // below instead.
    if (!in && bytes.empty()) return fail("no such file");
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        return fail("not a RIFF WAVE file");
    }
    std::uint16_t format = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        std::uint32_t size = ReadU32(p + pos + 4);
        const unsigned char* body = p + pos + 8;
        // A chunk may claim more bytes than the file holds, so a cut-off recording still loads as
        // far as it goes.
        std::size_t available = std::min<std::size_t>(size, bytes.size() - pos - 8);
        if (std::memcmp(p + pos, "fmt ", 4) == 0 && available >= 16) {
            format = ReadU16(body);
            channels = ReadU16(body + 2);
            frequency = static_cast<int>(ReadU32(body + 4));
            bits = ReadU16(body + 14);
            // The extensible header carries the real format in the first two bytes of its sub-format GUID.
            if (format == kFormatExtensible && available >= 26) format = ReadU16(body + 24);
        } else if (std::memcmp(p + pos, "data", 4) == 0) {
            // `channels` is still 0 when no usable format chunk came before the data, so such a
            // file is turned down here too.
            if (channels != 1 && channels != 2) return fail("only mono and stereo are supported");
            std::vector<float> samples;
            // The bit checks must stay ahead of the call, which divides by the sample width. A
            // depth such as 12 stops here, while 24-bit float passes them and is refused by
            // DecodeSamples.
            if (bits % 8 != 0 || bits == 0 || !DecodeSamples(body, available, format, bits, samples)) {
                return fail("unsupported sample format");
            }
            // The first data chunk ends the search. A frequency field too large for an int has
            // turned negative by now, and Create rejects it with null.
            return Create(path.stem().string(), std::move(samples), channels, frequency);
        }
        pos += 8 + size + (size & 1);
    }
    return fail("no data chunk");
}

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples, int channels, int frequency,
              bool asFloat) {
    const std::uint16_t bits = asFloat ? 32 : 16;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * (bits / 8));
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36. For 100 samples at 16 bits that is 236.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, asFloat ? kFormatFloat : kFormatPcm);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(frequency));
    // Bytes per second, then bytes per frame: 48000 Hz stereo at 16 bits gives 192000 and 4.
    PutU32(out, static_cast<std::uint32_t>(frequency * channels * (bits / 8)));
    PutU16(out, static_cast<std::uint16_t>(channels * (bits / 8)));
    PutU16(out, bits);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : samples) {
        if (asFloat) {
            std::uint32_t raw;
            // Copies the float's bit pattern unchanged, so values beyond ±1 are kept, unlike in
            // the 16-bit branch.
            std::memcpy(&raw, &s, sizeof raw);
            PutU32(out, raw);
        } else {
            // The same scale as reading (1/32768 a step), so values survive a round trip; +1.0 clamps to 32767.
            const long level = std::clamp(std::lround(static_cast<double>(s) * 32768.0), -32768L, 32767L);
            PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(level)));
        }
    }
    std::error_code ec;
    // An error here is not reported by itself; if the folder is still missing, opening the file
    // fails and the check below logs it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        Log::Error("[Audio] cannot write \"{}\"", path.string());
        return false;
    }
    return true;
}

}  // namespace sv
