#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace sv {

struct Bitmap;
class Canvas;
class Material;
class Texture;
class Texture2D;

struct UIVertex {
    glm::vec3 position{0.0f};  ///< In the graphic's local space.
    glm::vec4 color{1.0f};
    glm::vec2 uv{0.0f};
    glm::vec2 uv1{0.0f};  ///< Free for effects (fill progress, gradients).
};

/// The triangles a graphic hands to its canvas.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    void AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

/// A picture region of a texture with optional nine-slice borders.
struct Sprite {
    std::shared_ptr<Texture2D> texture;
    Rect pixels;             ///< The region in texture pixels, origin bottom left.
    glm::vec4 border{0.0f};  ///< Nine-slice insets: left, bottom, right, top, pixels.
    float pixelsPerUnit = 1.0f;
    glm::ivec2 textureSize{1};  ///< For UVs when no texture is loaded (tests).
    /// Insets from the region's edges (as `border`) of a rectangle whose every texel is opaque, with a margin for
    /// filtering; negative where the sprite has none. The canvas leaves out what such a part hides (OpaqueInset).
    glm::vec4 opaqueInset{-1.0f};
    /// The most texels a pixel at which the opaque inset's margin keeps filtering within it (two levels down).
    static constexpr float kOpaqueInsetTexelsPerPixel = 4.0f;

    glm::vec4 UvRect() const;  ///< u0, v0, u1, v1.
    bool HasOpaqueInset() const { return opaqueInset.x >= 0.0f; }
    /// The `opaqueInset` of the region `pixels` of `picture` (rows bottom up, as the texture's): the middle between
    /// the nine-slice insets `border`, when wholly opaque, grown side by side while each further column or row is too.
    static glm::vec4 OpaqueInsetOf(const Bitmap& picture, sv::Rect pixels, glm::vec4 border);
    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture2D> texture);
    /// A region of a texture (pixels from the bottom left) with nine-slice insets.
    static std::shared_ptr<Sprite> Region(std::shared_ptr<Texture2D> texture, Rect pixels, glm::vec4 border = {});
};

/// A further mesh of a graphic drawn with its own texture and material (a text's inline sprites).
struct UIMeshPart {
    UIMesh mesh;
    std::shared_ptr<Texture> texture;    ///< nullptr is plain white.
    std::shared_ptr<Material> material;  ///< nullptr uses the default UI material.
};

/// Something drawn on a canvas. It rebuilds its mesh only when marked dirty; unchanged graphics cost nothing.
class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;           ///< Catches pointers over its rectangle.
    std::shared_ptr<Material> material;  ///< nullptr uses the canvas' default UI material.
    /// Every pixel of its texture is opaque (a camera's picture), and its material, if any, keeps it so: drawn at
    /// full alpha over its whole canvas, it hides the canvases sorted below, which are then not drawn.
    bool opaque = false;

    RectTransform& Rect() const;
    Canvas* GetCanvas() const;
    /// The texture the mesh samples; nullptr is plain white.
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }
    /// The material the canvas draws the main mesh with; nullptr is the default UI material. Masked or customised
    /// graphics return their own variant here.
    virtual std::shared_ptr<Material> MaterialForRendering() { return material; }
    /// The share of its rectangle's height, from the bottom, that its mesh leaves out because opaque interface drawn
    /// after it hides those rows; as an opaque picture it still counts as covering them.
    virtual float UndrawnBelow() const { return 0.0f; }
    /// Sets `local` to the part of its rectangle that its main mesh draws wholly opaque when its colour is, with no
    /// material of its own, and `texelsPerUnit` to the most texels of its picture a local unit there spans (0 for a
    /// plain colour); false where it has none. The canvas leaves out what such a part hides.
    virtual bool OpaqueRect(sv::Rect& /*local*/, float& /*texelsPerUnit*/) const { return false; }

    void SetColor(glm::vec4 c);
    void SetAlpha(float a) { SetColor({color.x, color.y, color.z, a}); }
    void SetMaterial(std::shared_ptr<Material> m);
    void SetVerticesDirty() { _dirty = true; }
    bool IsDirty() const { return _dirty; }

    /// The mesh in local space, rebuilt when dirty or when the rectangle changed size.
    const UIMesh& Mesh();
    /// Further meshes with their own textures, rebuilt with the main one.
    const std::vector<UIMeshPart>& ExtraParts() {
        Mesh();
        return _parts;
    }
    /// Counts rebuilds of the mesh; the canvas reuses its vertex stream while no graphic's count moves.
    std::uint64_t MeshVersion() const { return _meshVersion; }
    /// Whether the screen point lies on this graphic (its rectangle by default).
    virtual bool Raycast(glm::vec2 localPoint) const;
    /// Called by the canvas before it reads the mesh, so that a graphic can notice outside changes (a font atlas
    /// that grew) and mark itself dirty.
    virtual void Refresh() {}

protected:
    virtual void PopulateMesh(UIMesh& mesh) = 0;
    virtual void PopulateExtraParts(std::vector<UIMeshPart>& /*parts*/) {}
    void OnEnable() override { _dirty = true; }

private:
    UIMesh _mesh;
    std::vector<UIMeshPart> _parts;
    sv::Rect _builtRect;
    glm::vec4 _builtColor{-1.0f};
    std::uint64_t _meshVersion = 0;
    bool _dirty = true;
};

}  // namespace sv
