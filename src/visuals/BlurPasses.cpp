#include "visuals/BlurPasses.h"

#include "engine/render/Material.h"

namespace sv {

namespace {

constexpr const char* kNineTapsKeyword = "BLUR_NINE_TAPS";
constexpr const char* kWideKeyword = "BLUR_WIDE";

}  // namespace

void SetBlurTapPairs(Material& pass, float pairs) {
    const bool wide = pairs > kBlurNineTapPairs;
    pass.DisableKeyword(wide ? kNineTapsKeyword : kWideKeyword);
    pass.EnableKeyword(wide ? kWideKeyword : kNineTapsKeyword);
    pass.SetFloat("_TapPairs", pairs);
}

void WarmBothBlurs(Material& pass) {
    pass.SetKeywordSetsToWarm({{kNineTapsKeyword}, {kWideKeyword}});
}

}  // namespace sv
