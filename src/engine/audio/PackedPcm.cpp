#include "engine/audio/PackedPcm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

namespace sv {

namespace {

constexpr int kMaxOrder = 3;
constexpr int kOrderBits = 2;
constexpr int kParameterBits = 5;
constexpr std::uint32_t kMaxParameter = 20;
constexpr std::uint32_t kEscape = 24;  ///< A quotient this long is written as the value itself, in kRawBits.
constexpr int kRawBits = 24;           ///< Holds any residual of a 17-bit difference channel.

/// Prediction of the next sample from the three before it (the newest first), by a polynomial of `order`.
std::int32_t Predict(int order, std::int32_t a, std::int32_t b, std::int32_t c) {
    switch (order) {
        case 1: return a;
        case 2: return 2 * a - b;
        case 3: return 3 * a - 3 * b + c;
        default: return 0;
    }
}

std::uint32_t ZigZag(std::int32_t r) {
    return (static_cast<std::uint32_t>(r) << 1) ^ static_cast<std::uint32_t>(r >> 31);
}
std::int32_t UnZigZag(std::uint32_t u) {
    return (u & 1u) ? -static_cast<std::int32_t>(u >> 1) - 1 : static_cast<std::int32_t>(u >> 1);
}

/// Writes bits, the highest first, into room made beforehand.
class BitWriter {
public:
    explicit BitWriter(std::uint8_t* out) : _out(out) {}
    /// Writes the low `bits` (1 to 32) of `value`.
    void Put(std::uint64_t value, int bits) {
        _acc = (_acc << bits) | (value & ((std::uint64_t{1} << bits) - 1));
        _count += bits;
        if (_count >= 32) {
            _count -= 32;
            const auto word = static_cast<std::uint32_t>(_acc >> _count);
            _out[0] = static_cast<std::uint8_t>(word >> 24);
            _out[1] = static_cast<std::uint8_t>(word >> 16);
            _out[2] = static_cast<std::uint8_t>(word >> 8);
            _out[3] = static_cast<std::uint8_t>(word);
            _out += 4;
        }
    }
    /// Writes out what is left, padded to a whole byte; where the writing ended.
    std::uint8_t* Finish() {
        while (_count > 0) {
            const int bits = std::min(_count, 8);
            *_out++ = static_cast<std::uint8_t>((_acc >> (_count - bits)) << (8 - bits));
            _count -= bits;
        }
        return _out;
    }

private:
    std::uint8_t* _out;
    std::uint64_t _acc = 0;
    int _count = 0;
};

class BitReader {
public:
    BitReader(const std::uint8_t* data, const std::uint8_t* end) : _data(data), _end(end) {}
    std::uint32_t Get(int bits) {
        Fill();
        _count -= bits;
        return static_cast<std::uint32_t>((_acc >> _count) & ((std::uint64_t{1} << bits) - 1));
    }
    /// Reads a run of ones and its closing zero, up to `limit` ones (then without the zero); the run's length.
    std::uint32_t Ones(std::uint32_t limit) {
        Fill();
        const auto window = static_cast<std::uint32_t>(_acc << (64 - _count) >> 32);  // The next 32 bits.
        const auto run = std::min(static_cast<std::uint32_t>(std::countl_one(window)), limit);
        _count -= static_cast<int>(run + (run < limit ? 1 : 0));
        return run;
    }

private:
    /// Keeps at least 56 bits at hand; past the end, zeros.
    void Fill() {
        while (_count <= 56) {
            _acc = (_acc << 8) | (_data < _end ? *_data++ : 0u);
            _count += 8;
        }
    }
    const std::uint8_t* _data;
    const std::uint8_t* _end;
    std::uint64_t _acc = 0;
    int _count = 0;
};

template <int Order>
void PutResiduals(const std::int32_t* x, std::size_t n, std::uint32_t k, BitWriter& bits) {
    for (std::size_t i = kMaxOrder; i < n + kMaxOrder; ++i) {
        const std::uint32_t u = ZigZag(x[i] - Predict(Order, x[i - 1], x[i - 2], x[i - 3]));
        const std::uint32_t q = u >> k;
        if (q < kEscape && q + 1 + k <= 32) {
            // q ones, a zero and the low k bits, at once.
            const std::uint64_t ones = (std::uint64_t{1} << (q + 1)) - 2;
            bits.Put((ones << k) | (u & ((std::uint64_t{1} << k) - 1)), static_cast<int>(q + 1 + k));
        } else if (q < kEscape) {
            bits.Put((std::uint64_t{1} << (q + 1)) - 2, static_cast<int>(q + 1));
            bits.Put(u, static_cast<int>(k));
        } else {
            bits.Put((std::uint64_t{1} << kEscape) - 1, static_cast<int>(kEscape));
            bits.Put(u, kRawBits);
        }
    }
}

/// Codes `n` samples, which `x` holds after kMaxOrder zeros (the samples before the block, as the prediction sees
/// them).
void PackChannel(const std::int32_t* x, std::size_t n, BitWriter& bits) {
    // The order whose residuals are smallest (each order's residual is the difference of the one below), and the
    // Rice parameter for their mean.
    std::array<std::uint64_t, kMaxOrder + 1> sums{};
    for (std::size_t i = kMaxOrder; i < n + kMaxOrder; ++i) {
        const std::int32_t e0 = x[i], e1 = e0 - x[i - 1], e2 = e1 - (x[i - 1] - x[i - 2]),
                           e3 = e2 - (x[i - 1] - 2 * x[i - 2] + x[i - 3]);
        sums[0] += static_cast<std::uint32_t>(std::abs(e0));
        sums[1] += static_cast<std::uint32_t>(std::abs(e1));
        sums[2] += static_cast<std::uint32_t>(std::abs(e2));
        sums[3] += static_cast<std::uint32_t>(std::abs(e3));
    }
    const int order = static_cast<int>(std::min_element(sums.begin(), sums.end()) - sums.begin());
    std::uint32_t k = 0;
    while (k < kMaxParameter && (static_cast<std::uint64_t>(n) << k) < sums[order]) ++k;
    bits.Put(static_cast<std::uint64_t>(order), kOrderBits);
    bits.Put(k, kParameterBits);
    switch (order) {
        case 0: PutResiduals<0>(x, n, k, bits); break;
        case 1: PutResiduals<1>(x, n, k, bits); break;
        case 2: PutResiduals<2>(x, n, k, bits); break;
        default: PutResiduals<3>(x, n, k, bits); break;
    }
}

void UnpackChannel(BitReader& bits, std::int32_t* x, std::size_t n) {
    const auto order = static_cast<int>(bits.Get(kOrderBits));
    const std::uint32_t k = bits.Get(kParameterBits);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t q = bits.Ones(kEscape);
        const std::uint32_t u =
            q < kEscape ? (q << k) | (k > 0 ? bits.Get(static_cast<int>(k)) : 0u) : bits.Get(kRawBits);
        const std::int32_t a = i >= 1 ? x[i - 1] : 0, b = i >= 2 ? x[i - 2] : 0, c = i >= 3 ? x[i - 3] : 0;
        x[i] = Predict(order, a, b, c) + UnZigZag(u);
    }
}

}  // namespace

void PackedPcm::Append(std::span<const std::int16_t> samples) {
    const auto channels = static_cast<std::size_t>(_channels);
    const std::size_t n = samples.size() / channels;
    // Whole frames, and only the last block short.
    if (n == 0 || n > kBlockFrames || samples.size() % channels != 0 || _frames % kBlockFrames != 0) return;
    std::array<std::array<std::int32_t, kBlockFrames + kMaxOrder>, 2> lanes;
    for (auto& lane : lanes) std::fill_n(lane.begin(), kMaxOrder, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (channels == 2) {
            const std::int32_t left = samples[2 * i], right = samples[2 * i + 1];
            lanes[0][kMaxOrder + i] = (left + right) >> 1;
            lanes[1][kMaxOrder + i] = left - right;
        } else {
            lanes[0][kMaxOrder + i] = samples[i];
        }
    }
    // Coded into room for the longest code of every sample (an escape) and each channel's header.
    std::array<std::uint8_t, 2 * (kBlockFrames * (kEscape + kRawBits) + kOrderBits + kParameterBits) / 8 + 8> coded;
    BitWriter bits(coded.data());
    for (std::size_t c = 0; c < channels; ++c) PackChannel(lanes[c].data(), n, bits);
    _offsets.push_back(static_cast<std::uint32_t>(_bytes.size()));
    _bytes.insert(_bytes.end(), coded.data(), bits.Finish());
    _frames += n;
}

void PackedPcm::Shrink() {
    _bytes.shrink_to_fit();
    _offsets.shrink_to_fit();
}

std::size_t PackedPcm::BlockFrames(std::size_t block) const {
    return std::min(kBlockFrames, _frames - std::min(_frames, block * kBlockFrames));
}

void PackedPcm::Unpack(std::size_t block, std::span<std::int16_t> out) const {
    const auto channels = static_cast<std::size_t>(_channels);
    const std::size_t n = BlockFrames(block);
    if (block >= _offsets.size() || out.size() < n * channels) return;
    const std::size_t end = block + 1 < _offsets.size() ? _offsets[block + 1] : _bytes.size();
    BitReader bits(_bytes.data() + _offsets[block], _bytes.data() + end);
    std::array<std::array<std::int32_t, kBlockFrames>, 2> lanes;
    for (std::size_t c = 0; c < channels; ++c) UnpackChannel(bits, lanes[c].data(), n);
    for (std::size_t i = 0; i < n; ++i) {
        if (channels == 2) {
            const std::int32_t side = lanes[1][i];
            const std::int32_t sum = 2 * lanes[0][i] + (side & 1);  // left + right
            out[2 * i] = static_cast<std::int16_t>((sum + side) >> 1);
            out[2 * i + 1] = static_cast<std::int16_t>((sum - side) >> 1);
        } else {
            out[i] = static_cast<std::int16_t>(lanes[0][i]);
        }
    }
}

std::vector<std::int16_t> PackedPcm::UnpackAll() const {
    std::vector<std::int16_t> out(_frames * static_cast<std::size_t>(_channels));
    for (std::size_t b = 0; b < _offsets.size(); ++b)
        Unpack(b, std::span(out).subspan(b * kBlockFrames * static_cast<std::size_t>(_channels)));
    return out;
}

}  // namespace sv
