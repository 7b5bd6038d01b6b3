#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace sv {

class Material;
class Text;

/// Case styles a label applies to its text.
enum class FontStyle : int { Normal = 0, UpperCase = 1 };

/// The text widget of the game: one set of properties driving two texts, the main text and a glow text drawn
/// behind it with its own material. Setting any property stores it and pushes every property to both texts
/// (ParametersUpdated); a label built from a template pushes nothing until a property is set.
class Label : public Component {
public:
    Ref<RectTransform> rectTransform;
    /// The two texts, set by the template; the glow text's object is shown only while the glow is on.
    Ref<Text> textMesh;
    Ref<Text> glowMesh;

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text);
    /// For a gauge written every frame, whose texts nothing else restyles: sets the text only once the label has
    /// pushed its properties and when the text differs, sparing the push of every property again.
    void SetTextIfChanged(std::string_view text);
    float GetFontSize() const { return _fontSize; }
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    bool GetCharacterFixedWidth() const { return _characterFixedWidth; }
    void SetCharacterFixedWidth(bool fixed);
    float GetCharacterFixedWidthPx() const { return _characterFixedWidthPx; }
    void SetCharacterFixedWidthPx(float px);
    bool GetAutoSize() const { return _autoSize; }
    void SetAutoSize(bool autoSize);
    float GetMinFontSizePercentage() const { return _minFontSizePercentage; }
    void SetMinFontSizePercentage(float fraction);
    float GetLineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool GetWrapping() const { return _wrapping; }
    void SetWrapping(bool wrapping);
    HorizontalAlignment GetHorizontalAlignment() const { return _horizontalAlignment; }
    void SetHorizontalAlignment(HorizontalAlignment alignment);
    VerticalAlignment GetVerticalAlignment() const { return _verticalAlignment; }
    void SetVerticalAlignment(VerticalAlignment alignment);
    glm::vec4 GetColor() const { return _color; }
    void SetColor(glm::vec4 color);
    bool GetGlowEnabled() const { return _glowEnabled; }
    void SetGlowEnabled(bool enabled);

    /// The font materials of the two texts (not stored in the label); setting one pushes the properties again.
    std::shared_ptr<Material> GetTextMaterial() const;
    void SetTextMaterial(std::shared_ptr<Material> material);
    std::shared_ptr<Material> GetGlowMaterial() const;
    void SetGlowMaterial(std::shared_ptr<Material> material);

    /// Pushes every property to both texts.
    void ParametersUpdated();
    /// The text sent to both texts: the text, wrapped in a monospace tag when the width is fixed.
    std::string RenderedText() const;

    Text* GetTextMesh() const;
    Text* GetGlowMesh() const;
    /// The laid-out text's bounds in the measured text's local space: the glow text's when the glow is on.
    sv::Rect GetTextBounds();

private:
    void Apply(Text& text, const std::string& rendered) const;

    std::string _text = "Label";
    float _fontSize = 80.0f;
    FontStyle _fontStyle = FontStyle::UpperCase;
    bool _characterFixedWidth = false;
    float _characterFixedWidthPx = 0.0f;
    bool _autoSize = false;
    float _minFontSizePercentage = 0.0f;
    float _lineSpacing = 0.0f;
    bool _wrapping = true;
    HorizontalAlignment _horizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment _verticalAlignment = VerticalAlignment::Middle;
    glm::vec4 _color{1.0f};
    bool _glowEnabled = false;
    bool _pushed = false;  ///< The texts hold this label's properties.
};

/// Shows one, two and three dots in turn on a label, every half second of real time, while enabled.
class LabelLoadingDots : public Component {
public:
    Ref<Label> label;
    static constexpr float kStepSeconds = 0.5f;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Dots();
    RoutineHandle _routine;
};

}  // namespace sv
