/*
 * Finds the strongest frequency in a recording for the audio tests. DominantFrequency cuts the
 * samples to a power-of-two length, fades them with a Hann window and hands them to Fft, which
 * transforms them in place and works only for such lengths.
 */
#include "AudioTestSupport.h"

#include <complex>

namespace sv::test {

namespace {
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        // Reorders the input by bit-reversed index, which lets the passes below run in place; with
        // n = 8, element 1 swaps with 4 and 3 with 6.
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * 3.141592653589793 / double(len);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (std::size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k];
                auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}
}  // namespace

float DominantFrequency(const std::vector<float>& mono, int rate, float lowHz, float highHz) {
    std::size_t n = 1;
    while (n * 2 <= mono.size()) n *= 2;
    std::vector<std::complex<double>> a(n);
    for (std::size_t i = 0; i < n; ++i) {
        double w = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * double(i) / double(n - 1));
        a[i] = mono[i] * w;
    }
    Fft(a);
    double best = -1.0;
    std::size_t bestBin = 0;
    // Bin 0, the constant offset, is skipped; if no bin falls inside the limits, the result is 0.
    for (std::size_t k = 1; k < n / 2; ++k) {
        double hz = double(k) * rate / double(n);
        if (hz < lowHz || hz > highHz) continue;
        if (std::abs(a[k]) > best) {
            best = std::abs(a[k]);
            bestBin = k;
        }
    }
    return static_cast<float>(double(bestBin) * rate / double(n));
}

}  // namespace sv::test
