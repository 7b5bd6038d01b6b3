#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace sv {

class Canvas;
class Graphic;
class Material;
class Texture;

/// How a run of triangles uses the stencil buffer, for `Mask`.
enum class UIStencil : std::uint8_t {
    None,  ///< Stencil ignored.
    Test,  ///< Drawn where the stencil equals the ref (inside every open mask).
    Push,  ///< Drawn where the stencil equals ref - 1, raising it to ref (a mask's shape).
    Pop,   ///< Drawn where the stencil equals ref, lowering it back (closing a mask); never coloured.
};

/// One draw: a run of indices with one material, texture and stencil use.
struct UIBatch {
    std::shared_ptr<Material> material;  ///< nullptr is the default UI material.
    std::shared_ptr<Texture> texture;    ///< nullptr is white.
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    UIStencil stencil = UIStencil::None;
    int stencilRef = 0;
    bool colorWrite = true;
    /// An opaque picture over the whole canvas (`UIDrawList::coversCanvas`), alone in its batch: drawn without
    /// blending, which the rasteriser fills faster and which gives the same pixels.
    bool opaque = false;
    /// The most texels of its texture that one canvas unit spans along either axis of the canvas, over all its
    /// triangles (0 without a texture): how far the picture is shrunk where it is drawn smallest.
    float texelsPerUnit = 0.0f;
    /// The text looks it draws (materials of the text shader), which its vertices name by uv1.x: texts whose
    /// materials differ only in their values share a batch.
    std::vector<std::shared_ptr<Material>> looks;
};

/// The triangles of one canvas in canvas units (its rectangle's local space), in drawing order, merged into as few
/// batches as order allows. Each vertex carries the clip rectangle that applies to it, so clipping never splits a
/// batch, and a text's vertex its look, so that neither do texts' looks.
struct UIDrawList {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uv0;
    std::vector<glm::vec2> uv1;
    std::vector<glm::vec4> clips;  ///< min x, min y, max x, max y, canvas units.
    std::vector<std::uint32_t> indices;
    std::vector<UIBatch> batches;
    /// Summarises everything the triangles were built from; equal signatures give equal lists.
    std::uint64_t signature = 0;
    /// Graphics drawn (after culling) and graphics skipped because their clip hid them.
    int graphicsDrawn = 0;
    int graphicsCulled = 0;
    /// An opaque graphic (`Graphic::opaque`) fills the canvas' whole rectangle at full alpha, unclipped: nothing
    /// drawn before this canvas shows.
    bool coversCanvas = false;
    /// What opaque graphics drawn over a covering picture hide of it, in its texture's coordinates (x, y, width,
    /// height): the texture's texels there do not show through this canvas.
    struct HiddenTexels {
        std::shared_ptr<Texture> texture;
        std::vector<Rect> uv;
    };
    std::vector<HiddenTexels> hiddenTexels;  ///< One for each covering picture.

    /// What the list was built from, item by item in the walk's order, so that a later build whose graphics only
    /// moved, faded or changed their vertices' values rewrites those vertices in place (see `CanvasBatcher::Build`).
    struct Source {
        std::uint64_t graphic = 0;  ///< Its object's key.
        const void* mesh = nullptr;
        bool extra = false;
        bool opaqueFlag = false;
        const Material* material = nullptr;
        const Material* look = nullptr;
        const Texture* texture = nullptr;
        UIStencil stencil = UIStencil::None;
        int stencilRef = 0;
        bool colorWrite = true;
        glm::mat4 matrix{1.0f};
        float alpha = 1.0f;
        std::uint64_t meshVersion = 0;
        glm::vec4 clip{0.0f};
        /// Its mesh went into the list whole, vertex for vertex and triangle for triangle, and it hides nothing of
        /// what is drawn before it: its vertices may be rewritten where they lie.
        bool inPlace = false;
        std::uint32_t vertexCount = 0;
        std::uint32_t indexCount = 0;
        std::uint32_t firstVertex = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t batch = 0;
        std::uint32_t place = 0;  ///< Its place in the drawing order.
        float lookIndex = 0.0f;
    };
    std::vector<Source> sources;
    std::vector<std::size_t> order;  ///< The items' drawing order.
    /// What each opaque graphic fills, by its place in the drawing order.
    std::vector<std::pair<std::size_t, Rect>> filled;
    Rect area;
    float scaleFactor = 0.0f;
    /// Builds that rewrote vertices in place rather than making the list anew, since it was made.
    std::uint64_t rewrites = 0;

    void Clear();
};

/// Builds the draw list of a canvas tree: graphics in hierarchy order, canvas groups' alpha, nested rectangular
/// clips (intersected; a graphic entirely outside is culled), stencil masks and per-graphic materials. Nested
/// canvases with their own sorting are left out and reported, to be drawn as canvases of their own.
class CanvasBatcher {
public:
    /// Fills `list` for `canvas` unless its signature equals `list.signature`, in which case the list stays as it
    /// is. Returns whether it was rebuilt. Where the graphics and their order are those the list was made from and
    /// only some moved, faded or changed their vertices, those vertices are rewritten in place, which gives the list
    /// a full build would. `nested` receives canvases below with their own sorting order.
    static bool Build(Canvas& canvas, UIDrawList& list, std::vector<Canvas*>* nested = nullptr);

    /// The clip of an unclipped vertex.
    static constexpr float kNoClip = 1.0e9f;
};

}  // namespace sv
