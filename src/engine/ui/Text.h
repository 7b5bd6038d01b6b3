#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/SdfStyle.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace sv {

class Font;
class Material;
class Texture2D;

/// Pictures that texts show inline (`<sprite index=0>`, `<sprite name="coin">`): sprites of one texture, found by
/// position or by name.
class SpriteSheet {
public:
    struct Entry {
        std::string name;
        std::shared_ptr<Sprite> sprite;
        float height = 1.0f;    ///< Em.
        float bottom = -0.15f;  ///< Em from the baseline to the lower edge.
    };

    std::shared_ptr<Texture2D> texture;
    std::vector<Entry> entries;

    const Entry* Find(int index, std::string_view name) const;
    /// How a text lays the sprite out: its aspect from its pixels.
    std::optional<SpriteShape> ShapeOf(const RichTextSprite& sprite) const;
};

/// A text on a canvas, drawn from a font's distance-field atlas with the face, outline and glow of its material (the
/// "UI/Text" shader), with inline sprites from its sprite sheet. The layout and the mesh are rebuilt only when the
/// text, a setting or the rectangle changes: an unchanged text costs nothing. Reports its preferred size to layouts.
class Text : public Graphic, public ILayoutElement {
public:
    Text();
    Text(const Text& other);

    void SetText(std::string_view text);
    const std::string& GetText() const { return _layout.Text(); }
    void SetFont(std::shared_ptr<Font> font);
    const std::shared_ptr<Font>& GetFont() const { return _layout.GetFont(); }

    /// Every setting but the colour, which is the graphic's.
    const TextSettings& Settings() const { return _settings; }
    void SetSettings(const TextSettings& settings);
    void SetFontSize(float size);
    /// Picks the largest size in [min, max] at which the text fits its rectangle.
    void SetAutoSize(bool on, float minSize, float maxSize);
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    void SetWrapping(bool wrapping);
    void SetLineSpacing(float hundredthsOfEm);
    void SetCharacterSpacing(float hundredthsOfEm);
    void SetUpperCase(bool upper);
    void SetRichText(bool rich);
    void SetGradient(glm::vec4 top, glm::vec4 bottom);

    void SetSpriteSheet(std::shared_ptr<SpriteSheet> sheet);
    const std::shared_ptr<SpriteSheet>& GetSpriteSheet() const { return _sheet; }

    /// The laid-out text's extent in the rectangle's local space, laid out now when anything changed.
    sv::Rect TextBounds();
    /// The size chosen by auto-size (or the set size).
    float FontSizeUsed();
    /// Layout statistics, for tests of the caches.
    const TextLayout& Layout() const { return _layout; }

    std::shared_ptr<Texture> MainTexture() const override;
    std::shared_ptr<Material> MaterialForRendering() override;
    void Refresh() override;

    glm::vec2 PreferredSize() const override;
    glm::vec2 MinSize() const override { return {0.0f, 0.0f}; }

    /// A material of the "UI/Text" shader with the given look.
    static std::shared_ptr<Material> CreateMaterial(const SdfStyle& style);
    static void ApplyStyle(Material& material, const SdfStyle& style);
    /// The plain white text material used when a text has none.
    static std::shared_ptr<Material> DefaultMaterial();

    /// Vectors a look takes in the shader's table "_Looks", and the looks a table holds: texts in different looks
    /// share one draw, each vertex naming its look by its uv1.x.
    static constexpr int kLookVectors = 5;
    static constexpr int kLooksPerDraw = 16;
    /// Whether the material is of the "UI/Text" shader, which reads its values from the table.
    static bool HasLook(const Material& material);
    /// Whether texts of this material may draw with the plain one, their look in the table: it has the shader's blend
    /// state and queue and no keywords, so that it differs from others in its values alone.
    static bool DrawsAsLook(const Material& material);
    /// The material's look as the table takes it.
    static std::array<glm::vec4, kLookVectors> PackLook(const Material& material);
    /// The texture of a font's atlas, uploaded again whenever the atlas changed.
    static std::shared_ptr<Texture2D> AtlasTexture(const std::shared_ptr<Font>& font);

protected:
    void PopulateMesh(UIMesh& mesh) override;
    void PopulateExtraParts(std::vector<UIMeshPart>& parts) override;

private:
    void Push();

    TextSettings _settings;
    std::shared_ptr<SpriteSheet> _sheet;
    mutable TextLayout _layout;
    std::uint64_t _atlasVersion = 0;
};

}  // namespace sv
