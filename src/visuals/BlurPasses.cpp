#include "visuals/BlurPasses.h"

#include <cmath>

#include "engine/render/Material.h"

namespace sv {

namespace {

constexpr const char* kNineTapsKeyword = "BLUR_NINE_TAPS";
constexpr const char* kWideKeyword = "BLUR_WIDE";

}  // namespace

glm::vec4 BlurTapWeights(float pairs) {
    // The nine-tap blur's shape (its spread is 0.45 of its reach) over `pairs` taps each side: tap i weighs
    // exp(-0.5 (i / spread)^2), the tap before's times exp(-(2i - 1) / (2 spread^2)), a factor that falls by
    // exp(-1 / spread^2) from one tap to the next.
    const int count = int(pairs);
    const float spread = 0.45f * float(count);
    const float first = std::exp(-0.5f / (spread * spread));
    const float ratio = first * first;
    float sum = 1.0f;
    float w = first;
    float factor = first;
    for (int i = 1; i <= count; ++i) {
        sum += 2.0f * w;
        factor *= ratio;
        w *= factor;
    }
    return {first, ratio, 1.0f / sum, 0.0f};
}

void SetBlurTapPairs(Material& pass, float pairs) {
    const bool wide = pairs > kBlurNineTapPairs;
    pass.DisableKeyword(wide ? kNineTapsKeyword : kWideKeyword);
    pass.EnableKeyword(wide ? kWideKeyword : kNineTapsKeyword);
    pass.SetFloat("_TapPairs", pairs);
    // Worked out here rather than by the pass's vertices, so that its vertex stage is every image step's and shares
    // their machine code.
    pass.SetVector("_TapWeights", BlurTapWeights(pairs));
}

void WarmBothBlurs(Material& pass) {
    pass.SetKeywordSetsToWarm({{kNineTapsKeyword}, {kWideKeyword}});
}

}  // namespace sv
