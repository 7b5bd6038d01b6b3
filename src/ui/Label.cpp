/*
 * Keeps a label's properties and copies them to a main text and a glow text, so that both lay out
 * alike. The setters store their value and end in ParametersUpdated, which renders the string once
 * and applies it with the settings to each text present. A small companion component animates
 * waiting dots through the same SetText path.
 */
#include "ui/Label.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/RichText.h"

namespace sv {

// The generated setters do not compare with the old value, so setting several properties in a row
// pushes everything several times.
#define SV_LABEL_SETTER(Name, field, Type) \
    void Label::Set##Name(Type value) {    \
        field = value;                     \
        ParametersUpdated();               \
    }

void Label::SetText(std::string_view text) {
    _text = std::string(text);
    ParametersUpdated();
}

void Label::SetTextIfChanged(std::string_view text) {
    // Until the first push the texts may still hold other content, so an equal string is not
    // enough to skip the work.
    if (_pushed && text == _text) return;
    SetText(text);
}

SV_LABEL_SETTER(FontSize, _fontSize, float)
SV_LABEL_SETTER(FontStyle, _fontStyle, FontStyle)
SV_LABEL_SETTER(CharacterFixedWidth, _characterFixedWidth, bool)
SV_LABEL_SETTER(CharacterFixedWidthPx, _characterFixedWidthPx, float)
SV_LABEL_SETTER(AutoSize, _autoSize, bool)
SV_LABEL_SETTER(MinFontSizePercentage, _minFontSizePercentage, float)
SV_LABEL_SETTER(LineSpacing, _lineSpacing, float)
SV_LABEL_SETTER(Wrapping, _wrapping, bool)
SV_LABEL_SETTER(HorizontalAlignment, _horizontalAlignment, HorizontalAlignment)
SV_LABEL_SETTER(VerticalAlignment, _verticalAlignment, VerticalAlignment)
SV_LABEL_SETTER(Color, _color, glm::vec4)
SV_LABEL_SETTER(GlowEnabled, _glowEnabled, bool)
#undef SV_LABEL_SETTER

Text* Label::GetTextMesh() const {
    return textMesh.Get();
}

Text* Label::GetGlowMesh() const {
    return glowMesh.Get();
}

std::shared_ptr<Material> Label::GetTextMaterial() const {
    Text* t = textMesh.Get();
    return t ? t->material : nullptr;
}

void Label::SetTextMaterial(std::shared_ptr<Material> material) {
    if (Text* t = textMesh.Get()) t->SetMaterial(std::move(material));
    ParametersUpdated();
}

std::shared_ptr<Material> Label::GetGlowMaterial() const {
    Text* t = glowMesh.Get();
    return t ? t->material : nullptr;
}

void Label::SetGlowMaterial(std::shared_ptr<Material> material) {
    if (Text* t = glowMesh.Get()) t->SetMaterial(std::move(material));
    ParametersUpdated();
}

std::string Label::RenderedText() const {
    if (!_characterFixedWidth) return _text;
    // The tag goes only into the rendered copy; `_text` stays as given, so GetText and the
    // comparison in SetTextIfChanged see the caller's string.
    return "<mspace=" + RichText::Number(_characterFixedWidthPx) + "px>" + _text + "</mspace>";
}

void Label::Apply(Text& t, const std::string& rendered) const {
    // Starts from the text's current settings so that fields the label does not manage survive.
    // The minimum size is replaced only when auto-sizing: size 80 with a fraction of 0.5 gives 40.
    TextSettings s = t.Settings();
    s.fontSize = _fontSize;
    s.upperCase = _fontStyle == FontStyle::UpperCase;
    s.autoSize = _autoSize;
    s.maxFontSize = _fontSize;
    s.minFontSize = _autoSize ? _fontSize * _minFontSizePercentage : s.minFontSize;
    s.lineSpacing = _lineSpacing;
    s.wrapping = _wrapping;
    s.horizontalAlignment = _horizontalAlignment;
    s.verticalAlignment = _verticalAlignment;
    t.SetSettings(s);
    t.SetText(rendered);
    t.SetColor(_color);
}

void Label::ParametersUpdated() {
    Text* glow = glowMesh.Get();
    if (glow) glow->gameObject().SetActive(_glowEnabled);
    const std::string rendered = RenderedText();
    if (Text* main = textMesh.Get()) Apply(*main, rendered);
    // The glow text is updated even while hidden, so it already matches the main text when the
    // glow is switched on.
    if (glow) Apply(*glow, rendered);
    _pushed = true;
}

sv::Rect Label::GetTextBounds() {
    Text* t = _glowEnabled && glowMesh.Get() ? glowMesh.Get() : textMesh.Get();
    return t ? t->TextBounds() : sv::Rect{};
}

void LabelLoadingDots::OnEnable() {
    _routine = StartRoutine(Dots());
}

void LabelLoadingDots::OnDisable() {
    StopRoutine(_routine);
    _routine = {};
}

Routine LabelLoadingDots::Dots() {
    static constexpr const char* kSteps[] = {"..", "...", "."};
    // One dot is shown before the loop, which is why kSteps begins with two: the cycle reads one,
    // two, three, one. The label is fetched again at each step, so a null one only skips that
    // step.
    if (Label* l = label.Get()) l->SetText(".");
    co_await WaitRealSeconds{kStepSeconds};
    for (int i = 0;; i = (i + 1) % 3) {
        if (Label* l = label.Get()) l->SetText(kSteps[i]);
        co_await WaitRealSeconds{kStepSeconds};
    }
}

}  // namespace sv
