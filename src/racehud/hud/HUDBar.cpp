/*
 * Turns a share of 0 to 1 into a cut position and two colours, and writes them to a glow layer and
 * a fill layer. SetPercentage stores the share and ParametersUpdated pushes it along with the
 * public settings, so a changed field shows only after one of the two runs again. Start gives the
 * layers their own materials before the first push it makes.
 */
#include "racehud/hud/HUDBar.h"

#include <algorithm>
#include <memory>

#include "engine/math/Maths.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace sv {

namespace {

// Colour stops at 0, 0.3, 0.7 and 1 of the bar.
constexpr float kSecondStop = 0.3f;
constexpr float kThirdStop = 0.7f;

// Linear between neighbouring stops: 0.5 lies (0.5 - 0.3) / 0.4 = 0.5 of the way from `b` to `c`.
// Both sides of a stop meet in the same colour, so nothing jumps there.
glm::vec4 Stops(float p, glm::vec4 a, glm::vec4 b, glm::vec4 c, glm::vec4 d) {
    if (p < kSecondStop) return Lerp(a, b, Clamp01(p / kSecondStop));
    if (p < kThirdStop) return Lerp(b, c, Clamp01((p - kSecondStop) / (kThirdStop - kSecondStop)));
    return Lerp(c, d, Clamp01((p - kThirdStop) / (1.0f - kThirdStop)));
}

}  // namespace

void HUDBar::Start() {
    // Each image gets a material of its own, so that each bar carries its own values.
    for (Image* image : {glow.Get(), filledBars.Get()}) {
        if (!image) continue;
        std::shared_ptr<Material> base = image->MaterialForRendering();
        if (base) image->SetMaterial(std::make_shared<Material>(*base));
    }
    ParametersUpdated();
}

void HUDBar::SetPercentage(float value) {
    _percentage = Clamp01(value);
    ParametersUpdated();
}

// With `fillStart` 0.1 and `fillEnd` 0.9, a share of 0.25 maps to 0.3. The two ends bypass the
// mapping: an empty bar is cut at 0, not at 0.1.
float HUDBar::GetMappedPercentage() const {
    if (_percentage <= 0.0f) return 0.0f;
    if (_percentage >= 1.0f) return 1.0f;
    return fillStart + _percentage * (fillEnd - fillStart);
}

glm::vec4 HUDBar::CurrentFillColor() const {
    if (overrideBarColor) return filledBarsColor;
    return Stops(_percentage, barsFirstColor, barsSecondColor, barsThirdColor, barsFourthColor);
}

glm::vec4 HUDBar::CurrentGlowColor() const {
    if (overrideBarColor) return glowColor;
    return Stops(_percentage, glowFirstColor, glowSecondColor, glowThirdColor, glowFourthColor);
}

void HUDBar::Push(Image& image, glm::vec4 color) const {
    float cut = GetMappedPercentage();
    if (Material* m = image.material.get()) {
        glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
        if (image.sprite) rect = image.sprite->UvRect();
        m->SetVector("_Rect", rect);
        m->SetFloat("_CutRight", cut);
        m->SetFloat("_TopRightOffset", topRightOffset);
        // Zeros are written while the adder is off, since the material would otherwise keep the
        // last values.
        m->SetFloat("_RedAdder", enableColorAdder ? redAdder : 0.0f);
        m->SetFloat("_GreenAdder", enableColorAdder ? greenAdder : 0.0f);
        m->SetFloat("_BlueAdder", enableColorAdder ? blueAdder : 0.0f);
        m->SetFloat("_AlphaAdder", enableColorAdder ? alphaAdder : 0.0f);
        // The keyword stays set on the material between pushes, so it is cleared as explicitly as
        // it is set.
        if (enableWhiteEnd) {
            m->EnableKeyword("WHITE_END_ON");
        } else {
            m->DisableKeyword("WHITE_END_ON");
        }
        m->SetFloat("_WhiteThreshold", whiteThreshold);
        m->SetFloat("_PureWhiteThreshold", pureWhiteThreshold);
    }
    glm::vec4 shown = color;
    if (enableColorAdder)
        shown = glm::clamp(shown + glm::vec4(redAdder, greenAdder, blueAdder, alphaAdder), 0.0f, 1.0f);
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.SetFillAmount(cut);
    image.SetColor(shown);
}

void HUDBar::ParametersUpdated() {
    if (Image* g = glow.Get()) Push(*g, CurrentGlowColor());
    if (Image* f = filledBars.Get()) Push(*f, CurrentFillColor());
}

glm::vec3 HUDBar::GetBarPositionForCurrentPercentage() const {
    const Image* f = filledBars.Get();
    if (!f) return transform().Position();
    const RectTransform& rect = f->Rect();
    float width = rect.Size().x;
    // The local origin counts as the middle of the width: a cut of 0.75 on a width of 200 gives x
    // = 50. A slant of -0.1 pulls that back to 30, while a positive slant adds nothing.
    float c = GetMappedPercentage() - 0.5f;
    return rect.TransformPoint({(std::min(topRightOffset, 0.0f) + c) * width, 0.0f, 0.0f});
}

}  // namespace sv
