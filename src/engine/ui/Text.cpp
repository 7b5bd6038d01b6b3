/*
 * Lays out a string through TextLayout and turns its glyphs and inline sprites into canvas quads,
 * with one distance-field texture per glyph atlas. Most setters edit _settings and go through
 * Push, which adds the graphic's colour and marks the vertices dirty only when something differs.
 * PopulateMesh then gives the layout the rectangle's size and emits the glyph quads, while Refresh
 * catches colour and atlas size changes that came by no setter. The static functions make and
 * compare text materials, pack their values for shared draws and upload atlases.
 */
#include "engine/ui/Text.h"

#include <unordered_map>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace sv {
namespace {

struct AtlasUpload {
    // Weak, so that the table does not keep an atlas alive, and so that a reused address can be
    // told from the atlas it was first stored for.
    std::weak_ptr<GlyphAtlas> atlas;
    std::shared_ptr<Texture2D> texture;
    // The atlas version whose pixels the texture holds.
    std::uint64_t version = 0;
};

/// One texture for each atlas, which faces may share.
std::unordered_map<const GlyphAtlas*, AtlasUpload>& Uploads() {
    static std::unordered_map<const GlyphAtlas*, AtlasUpload> uploads;
    return uploads;
}

/// The atlas's distance field in every channel of an RGBA picture. Atlas rows run down from the first row, as
/// texture rows run up, so the first atlas row is texture row 0 and the layout's v runs the same way.
Bitmap AtlasPicture(const GlyphAtlas& atlas) {
    const std::vector<uint8_t>& field = atlas.AtlasPixels();
    Bitmap picture;
    picture.width = atlas.Size().x;
    picture.height = atlas.Size().y;
    picture.rgba.resize(field.size() * 4);
    for (std::size_t i = 0; i < field.size(); ++i) {
        std::uint8_t v = field[i];
        picture.rgba[i * 4 + 0] = v;
        picture.rgba[i * 4 + 1] = v;
        picture.rgba[i * 4 + 2] = v;
        picture.rgba[i * 4 + 3] = v;
    }
    return picture;
}

UIVertex Vertex(glm::vec2 p, glm::vec2 uv, glm::vec4 c) {
    return {{p.x, p.y, 0.0f}, c, uv, {0.0f, 0.0f}};
}

}  // namespace

const SpriteSheet::Entry* SpriteSheet::Find(int index, std::string_view name) const {
    // An index of zero or more decides alone: out of range it gives nullptr, without trying the
    // name. Only a negative index searches by name, where the first match wins.
    if (index >= 0)
        return index < static_cast<int>(entries.size()) ? &entries[static_cast<std::size_t>(index)] : nullptr;
    for (const Entry& e : entries) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

std::optional<SpriteShape> SpriteSheet::ShapeOf(const RichTextSprite& sprite) const {
    const Entry* e = Find(sprite.index, sprite.name);
    // A sprite without height would divide by zero in the aspect below; 64 by 32 pixels give an
    // aspect of 2.
    if (!e || !e->sprite || e->sprite->pixels.height <= 0.0f) return std::nullopt;
    return SpriteShape{e->sprite->pixels.width / e->sprite->pixels.height, e->height, e->bottom};
}

Text::Text() {
    raycastTarget = false;
}

Text::Text(const Text& other)
    : Graphic(other), ILayoutElement(other), _settings(other._settings), _sheet(other._sheet) {
    // The layout is not copied whole: font and text are handed over here, and the sprite callback
    // and settings are set up again below.
    _layout.SetFont(other._layout.GetFont());
    _layout.SetText(other._layout.Text());
    SetSpriteSheet(_sheet);
    Push();
}

void Text::Push() {
    TextSettings s = _settings;
    // The graphic's colour replaces whatever colour the settings carry, so one passed through
    // SetSettings has no effect.
    s.color = color;
    // Labels hand their whole look over again whenever one part of it changes: the same settings again leave the
    // text as it was, so that its canvas is not batched afresh.
    if (s == _layout.Settings()) return;
    _layout.SetSettings(s);
    SetVerticesDirty();
}

void Text::SetText(std::string_view text) {
    if (text == _layout.Text()) return;
    _layout.SetText(text);
    SetVerticesDirty();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == _layout.GetFont()) return;
    _layout.SetFont(std::move(font));
    SetVerticesDirty();
}

void Text::SetSettings(const TextSettings& settings) {
    _settings = settings;
    Push();
}

void Text::SetFontSize(float size) {
    _settings.fontSize = size;
    Push();
}

void Text::SetAutoSize(bool on, float minSize, float maxSize) {
    _settings.autoSize = on;
    _settings.minFontSize = minSize;
    _settings.maxFontSize = maxSize;
    Push();
}

void Text::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
    _settings.horizontalAlignment = horizontal;
    _settings.verticalAlignment = vertical;
    Push();
}

void Text::SetWrapping(bool wrapping) {
    _settings.wrapping = wrapping;
    Push();
}

void Text::SetLineSpacing(float hundredthsOfEm) {
    _settings.lineSpacing = hundredthsOfEm;
    Push();
}

void Text::SetCharacterSpacing(float hundredthsOfEm) {
    _settings.characterSpacing = hundredthsOfEm;
    Push();
}

void Text::SetUpperCase(bool upper) {
    _settings.upperCase = upper;
    Push();
}

void Text::SetRichText(bool rich) {
    _settings.richText = rich;
    Push();
}

void Text::SetGradient(glm::vec4 top, glm::vec4 bottom) {
    _settings.gradientTop = top;
    _settings.gradientBottom = bottom;
    Push();
}

void Text::SetSpriteSheet(std::shared_ptr<SpriteSheet> sheet) {
    _sheet = std::move(sheet);
    if (_sheet) {
        // The callback holds the sheet weakly, leaving ownership to _sheet; once the sheet is gone
        // it reports no shape.
        std::weak_ptr<SpriteSheet> weak = _sheet;
        _layout.SetSpriteShapes([weak](const RichTextSprite& s) -> std::optional<SpriteShape> {
            auto sheet = weak.lock();
            return sheet ? sheet->ShapeOf(s) : std::nullopt;
        });
    } else {
        _layout.SetSpriteShapes(nullptr);
    }
    // There is no equality test here, unlike in SetText and SetFont: the same sheet handed over
    // again also marks the text dirty.
    SetVerticesDirty();
}

sv::Rect Text::TextBounds() {
    const sv::Rect r = Rect().LocalRect();
    Push();
    _layout.SetBoxSize(r.Size());
    TextRect b = _layout.Bounds();
    // The layout measures from the rectangle's lower-left corner. A 200 by 50 rectangle with a
    // centred pivot starts at (-100, -25), so bounds starting at (10, 5) come out at (-90, -20).
    return {r.x + b.min.x, r.y + b.min.y, b.Width(), b.Height()};
}

float Text::FontSizeUsed() {
    // Auto-size depends on the box, so the current size goes in before the question is asked.
    _layout.SetBoxSize(Rect().LocalRect().Size());
    return _layout.FontSizeUsed();
}

std::shared_ptr<Texture> Text::MainTexture() const {
    return AtlasTexture(_layout.GetFont());
}

std::shared_ptr<Material> Text::MaterialForRendering() {
    return material ? material : DefaultMaterial();
}

void Text::Refresh() {
    const std::shared_ptr<Font>& font = _layout.GetFont();
    // Quads already built carry texture coordinates from the earlier atlas size, so they must be
    // made again. Storing the version first makes this happen once per change.
    if (font && font->Atlas().SizeVersion() != _atlasVersion) {
        _atlasVersion = font->Atlas().SizeVersion();
        SetVerticesDirty();
    }
    // The colour is a field that can be written directly, so it is compared here rather than
    // caught by a setter.
    if (_layout.Settings().color != color) Push();
}

glm::vec2 Text::PreferredSize() const {
    // The width is that of the unwrapped text even when wrapping is on; only the height follows
    // the current width. A text 300 wide in a wrapping rectangle of 100 reports 300, with the
    // height it takes when wrapped at 100.
    const float unboundedWidth = _layout.PreferredSize(TextLayout::kUnbounded).x;
    float width = Rect().LocalRect().width;
    float height = _settings.wrapping && width > 0.0f ? _layout.PreferredSize(width).y
                                                      : _layout.PreferredSize(TextLayout::kUnbounded).y;
    return {unboundedWidth, height};
}

void Text::PopulateMesh(UIMesh& mesh) {
    const sv::Rect r = Rect().LocalRect();
    if (_layout.Settings().color != color) Push();
    // Must come before Mesh, which lays the text out in this box.
    _layout.SetBoxSize(r.Size());
    const TextMesh& text = _layout.Mesh();
    // Read after Mesh, so that an atlas size change caused by this very layout is not taken by
    // Refresh for a new one.
    if (const auto& font = _layout.GetFont()) _atlasVersion = font->Atlas().SizeVersion();
    const glm::vec2 origin = r.Min();
    for (const GlyphQuad& q : text.glyphs) {
        // Atlas rows run down: the quad's top edge takes uvMin.y.
        mesh.AddQuad(Vertex(origin + q.min, {q.uvMin.x, q.uvMax.y}, q.bottomColor),
                     Vertex(origin + glm::vec2(q.min.x, q.max.y), q.uvMin, q.topColor),
                     Vertex(origin + q.max, {q.uvMax.x, q.uvMin.y}, q.topColor),
                     Vertex(origin + glm::vec2(q.max.x, q.min.y), q.uvMax, q.bottomColor));
    }
}

void Text::PopulateExtraParts(std::vector<UIMeshPart>& parts) {
    const TextMesh& text = _layout.Mesh();
    if (text.sprites.empty() || !_sheet) return;
    // Sprites sample the sheet's texture instead of the atlas, so they need a part of their own.
    UIMeshPart part;
    part.texture = _sheet->texture;
    const glm::vec2 origin = Rect().LocalRect().Min();
    for (const SpriteQuad& q : text.sprites) {
        const SpriteSheet::Entry* e = _sheet->Find(q.index, q.name);
        if (!e || !e->sprite) continue;
        const glm::vec4 uv = e->sprite->UvRect();
        // The sprite's uv holds the lower-left corner in x, y and the upper-right in z, w. Here v
        // rises with y, so the swap made for glyph quads is not needed.
        part.mesh.AddQuad(Vertex(origin + q.min, {uv.x, uv.y}, q.color),
                          Vertex(origin + glm::vec2(q.min.x, q.max.y), {uv.x, uv.w}, q.color),
                          Vertex(origin + q.max, {uv.z, uv.w}, q.color),
                          Vertex(origin + glm::vec2(q.max.x, q.min.y), {uv.z, uv.y}, q.color));
    }
    if (!part.mesh.vertices.empty()) parts.push_back(std::move(part));
}

void Text::ApplyStyle(Material& m, const SdfStyle& style) {
    // PackLook reads these same property names: a value added here must be added there too, or
    // texts sharing a draw would miss it.
    m.SetColor("_FaceColor", style.faceColor);
    m.SetFloat("_FaceDilate", style.faceDilate);
    m.SetFloat("_FaceSoftness", style.faceSoftness);
    m.SetFloat("_OutlineWidth", style.outlineWidth);
    m.SetColor("_OutlineColor", style.outlineColor);
    m.SetColor("_GlowColor", style.glowColor);
    m.SetVector("_GlowOffset", {style.glowOffset.x, style.glowOffset.y, 0.0f, 0.0f});
    m.SetFloat("_GlowOuter", style.glowOuter);
    m.SetFloat("_GlowSoftness", style.glowSoftness);
}

std::shared_ptr<Material> Text::CreateMaterial(const SdfStyle& style) {
    auto m = std::make_shared<Material>(Shader::Find("UIText"));
    ApplyStyle(*m, style);
    return m;
}

std::shared_ptr<Material> Text::DefaultMaterial() {
    // Made on the first call and shared by the texts without a material, so a change to it shows
    // in all of them.
    static std::shared_ptr<Material> material = CreateMaterial(SdfStyle{});
    return material;
}

bool Text::HasLook(const Material& material) {
    // By name: the plain material may hold a copy of the shader loaded before the library was last released.
    return material.GetShader() && material.GetShader()->name == DefaultMaterial()->GetShader()->name;
}

bool Text::DrawsAsLook(const Material& material) {
    // May be null here: HasLook stands first in the condition below, so the shader is dereferenced
    // only once it is known to exist.
    const Shader* shader = material.GetShader().get();
    return HasLook(material) && material.state == shader->DefaultState() &&
           material.RenderQueue() == shader->RenderQueue() && material.Keywords().empty();
}

std::array<glm::vec4, Text::kLookVectors> Text::PackLook(const Material& m) {
    // The order of the vectors and of the values within them is what readers of the table rely on.
    // Single values are packed together to fit kLookVectors, and the last component is padding.
    const glm::vec4 glowOffset = m.GetVector("_GlowOffset");
    return {
        m.GetColor("_FaceColor"),
        m.GetColor("_OutlineColor"),
        m.GetColor("_GlowColor"),
        {m.GetFloat("_FaceDilate"), m.GetFloat("_FaceSoftness"), m.GetFloat("_OutlineWidth"), m.GetFloat("_GlowOuter")},
        {glowOffset.x, glowOffset.y, m.GetFloat("_GlowSoftness"), 0.0f}};
}

std::shared_ptr<Texture2D> Text::AtlasTexture(const std::shared_ptr<Font>& font) {
    if (!font) return nullptr;
    auto& uploads = Uploads();
    const std::shared_ptr<GlyphAtlas>& shared = font->SharedAtlas();
    // Creates an empty entry when the atlas is new to the table.
    AtlasUpload& u = uploads[shared.get()];
    // The key is a bare address, which a new atlas may get after an old one is freed. The old weak
    // pointer then no longer locks to this atlas, and the entry starts afresh instead of serving
    // the old texture.
    if (u.atlas.lock() != shared) u = AtlasUpload{shared, nullptr, 0};
    const GlyphAtlas& atlas = *shared;
    if (!u.texture || u.version != atlas.Version()) {
        const glm::ivec2 size = atlas.Size();
        // A new version of the same size refills the existing texture, so holders of it see the
        // new glyphs; only a changed size makes a new object, which callers get by asking again.
        if (!u.texture || u.texture->Width() != size.x || u.texture->Height() != size.y) {
            // One channel: the shaders read the field as red, and the driver keeps a quarter of an RGBA picture.
            u.texture = std::make_shared<Texture2D>(size.x, size.y, false, TextureFormat::R8);
            u.texture->SetWrapMode(TextureWrap::Clamp);
            u.texture->SetFilterMode(FilterMode::Bilinear);
        }
        u.texture->SetPixels(std::span<const std::uint8_t>(atlas.AtlasPixels()));
        // The atlas keeps the field: the texture's copy goes once it is on the GPU.
        u.texture->KeepOnlyOnGpu([weak = std::weak_ptr<GlyphAtlas>(shared)] {
            // The texture may outlive its atlas, in which case there is no field left to rebuild
            // from and the picture is empty.
            std::shared_ptr<GlyphAtlas> kept = weak.lock();
            return kept ? AtlasPicture(*kept) : Bitmap();
        });
        u.version = atlas.Version();
        // Forget atlases that are gone (erasing others keeps `u` valid).
        std::erase_if(uploads, [](const auto& entry) { return entry.second.atlas.expired(); });
    }
    return u.texture;
}

}  // namespace sv
