#include "engine/ui/CanvasBatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace sv {
namespace {

constexpr float kInvisibleAlpha = 1e-4f;
constexpr float kOpaqueAlpha = 1.0f - 1e-4f;
constexpr float kCornerSlack = 1e-3f;  ///< Canvas units a cover's corner may miss the canvas' edge by.
constexpr float kFlatDepth = 1e-3f;    ///< Canvas units off the canvas' plane that still count as in it.

struct Item {
    Graphic* graphic = nullptr;
    const UIMesh* mesh = nullptr;
    glm::mat4 matrix{1.0f};
    float alpha = 1.0f;
    glm::vec4 clip{-CanvasBatcher::kNoClip, -CanvasBatcher::kNoClip, CanvasBatcher::kNoClip, CanvasBatcher::kNoClip};
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> look;  ///< A text's own material, its values drawn from the batch's table.
    std::shared_ptr<Texture> texture;
    UIStencil stencil = UIStencil::None;
    int stencilRef = 0;
    bool colorWrite = true;
    bool covers = false;  ///< An opaque picture over the whole canvas (see CoversArea).
    bool extra = false;   ///< One of the graphic's further meshes (`Graphic::ExtraParts`), not its main one.
};

struct WalkState {
    float alpha = 1.0f;
    bool clipped = false;
    Rect clip;
    int stencilDepth = 0;
};

/// Order-sensitive hash of the inputs of a list, taken eight bytes at a step. Each step is a bijection of the state
/// for a given word, so inputs that differ in one word alone never share a signature.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (; n >= sizeof(std::uint64_t); n -= sizeof(std::uint64_t), p += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof(word));
            Word(word);
        }
        if (n > 0) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, n);
            Word(word);
        }
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof(v));
    }

private:
    void Word(std::uint64_t word) { h = ((h << 5 | h >> 59) ^ word) * 0x9E3779B97F4A7C15ull; }
};

/// The walk's buffers, kept from one build to the next so that a frame's walks allocate nothing once they have
/// grown. A build takes them and gives them back empty (holding no material or texture); one that found them taken
/// starts its own.
struct WalkBuffers {
    std::vector<Item> items;
    std::vector<Graphic*> graphics;
};
WalkBuffers& ReusedBuffers() {
    static WalkBuffers buffers;
    return buffers;
}

class Walker {
public:
    Walker(Canvas& root, std::vector<Canvas*>* nested, WalkBuffers& buffers)
        : items(buffers.items),
          _root(root),
          _rootInverse(root.transform().WorldToLocal()),
          _nested(nested),
          _graphics(buffers.graphics) {}

    std::vector<Item>& items;
    int culled = 0;

    /// Walks `t`'s object and those below it. Below the root an object is reached only from an active parent, so
    /// its own flag decides whether it is active in the hierarchy.
    void Walk(Transform& t, WalkState state, bool isRoot) {
        GameObject& go = t.gameObject();
        if (!(isRoot ? go.ActiveInHierarchy() : go.ActiveSelf()) || go.IsBeingDestroyed()) return;
        // One pass over the components finds what the walk reads of them: the first canvas, rectangular mask and
        // stencil mask, every canvas group (in order) and every graphic (in order).
        Canvas* canvas = nullptr;
        RectMask2D* rectMask = nullptr;
        Mask* stencilMask = nullptr;
        float groupAlpha = state.alpha;
        _graphics.clear();
        for (const std::unique_ptr<Component>& owned : go.Components()) {
            Component* c = owned.get();
            if (c->IsBeingDestroyed()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                _graphics.push_back(g);
            } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (group->IsEnabled())
                    groupAlpha = group->ignoreParentGroups ? group->alpha : groupAlpha * group->alpha;
            } else if (auto* r = dynamic_cast<RectMask2D*>(c)) {
                if (!rectMask) rectMask = r;
            } else if (auto* m = dynamic_cast<Mask*>(c)) {
                if (!stencilMask) stencilMask = m;
            } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
                if (!canvas) canvas = cv;
            }
        }
        if (!isRoot && canvas && canvas->IsActiveAndEnabled() && canvas->overrideSorting) {
            if (_nested) _nested->push_back(canvas);
            return;
        }
        state.alpha = groupAlpha;
        if (rectMask && rectMask->IsEnabled()) {
            Rect r = rectMask->ClipRectIn(&_root.transform());
            state.clip = state.clipped ? state.clip.Intersect(r) : r;
            state.clipped = true;
            // Nothing below can show through an empty clip.
            if (state.clip.width <= 0.0f || state.clip.height <= 0.0f) {
                ++culled;
                return;
            }
        }
        if (stencilMask && !stencilMask->IsEnabled()) stencilMask = nullptr;
        Graphic* maskGraphic = stencilMask && !_graphics.empty() ? _graphics.front() : nullptr;
        if (maskGraphic && !maskGraphic->IsEnabled()) maskGraphic = nullptr;

        for (Graphic* g : _graphics) {
            if (!g->IsEnabled()) continue;
            if (g == maskGraphic) {
                Emit(*g, state, UIStencil::Push, state.stencilDepth + 1, stencilMask->showMaskGraphic, true);
            } else {
                Emit(*g, state, state.stencilDepth > 0 ? UIStencil::Test : UIStencil::None, state.stencilDepth, true,
                     false);
            }
        }
        WalkState inner = state;
        if (maskGraphic) inner.stencilDepth = state.stencilDepth + 1;
        for (Transform* child : t.Children()) Walk(*child, inner, false);
        if (maskGraphic) Emit(*maskGraphic, state, UIStencil::Pop, state.stencilDepth + 1, false, true);
    }

private:
    void Emit(Graphic& g, const WalkState& state, UIStencil stencil, int ref, bool colorWrite, bool keepInvisible) {
        float alpha = state.alpha;
        if (!keepInvisible && alpha * g.color.w <= kInvisibleAlpha) return;
        g.Refresh();
        const UIMesh& mesh = g.Mesh();
        glm::mat4 m = _rootInverse * g.transform().LocalToWorld();
        if (state.clipped && !keepInvisible && Outside(mesh, g.ExtraParts(), m, state.clip)) {
            ++culled;
            return;
        }
        Item item;
        item.graphic = &g;
        item.matrix = m;
        item.alpha = alpha;
        if (state.clipped)
            item.clip = {state.clip.x, state.clip.y, state.clip.x + state.clip.width, state.clip.y + state.clip.height};
        item.stencil = stencil;
        item.stencilRef = ref;
        item.colorWrite = colorWrite;
        if (!mesh.indices.empty()) {
            item.mesh = &mesh;
            item.material = g.MaterialForRendering();
            item.texture = g.MainTexture();
            TakeLook(item);
            items.push_back(item);
        }
        for (const UIMeshPart& part : g.ExtraParts()) {
            if (part.mesh.indices.empty()) continue;
            Item& extra = items.emplace_back(item);
            extra.extra = true;
            extra.mesh = &part.mesh;
            extra.material = part.material;
            extra.texture = part.texture;
            TakeLook(extra);
        }
    }

    /// A text's material is its look, and one that differs from the plain one only in its values draws as that.
    static void TakeLook(Item& item) {
        item.look = item.material && Text::HasLook(*item.material) ? item.material : nullptr;
        if (item.look && Text::DrawsAsLook(*item.look)) item.material = Text::DefaultMaterial();
    }

    static bool Outside(const UIMesh& mesh, const std::vector<UIMeshPart>& parts, const glm::mat4& m,
                        const Rect& clip) {
        glm::vec2 mn(std::numeric_limits<float>::max());
        glm::vec2 mx(std::numeric_limits<float>::lowest());
        auto add = [&](const UIMesh& mm) {
            for (const UIVertex& v : mm.vertices) {
                glm::vec2 p(m * glm::vec4(v.position, 1.0f));
                mn = glm::min(mn, p);
                mx = glm::max(mx, p);
            }
        };
        add(mesh);
        for (const UIMeshPart& p : parts) add(p.mesh);
        if (mn.x > mx.x) return true;  // Nothing to draw at all.
        return !(mn.x < clip.x + clip.width && mx.x > clip.x && mn.y < clip.y + clip.height && mx.y > clip.y);
    }

    Canvas& _root;
    glm::mat4 _rootInverse;
    std::vector<Canvas*>* _nested;
    /// The graphics of the object being walked, in order; read before its children are walked.
    std::vector<Graphic*>& _graphics;
};

/// Whether the item is an opaque picture that hides the whole of `area` (the canvas' rectangle): one unrotated
/// quad at full alpha, unclipped and unmasked over the area. A material of its own (a camera's post-processing) is
/// part of the graphic's promise to be opaque.
bool CoversArea(const Item& item, const Rect& area) {
    const Graphic& g = *item.graphic;
    if (!g.opaque || !item.texture || item.stencil != UIStencil::None || !item.colorWrite) return false;
    const UIMesh& mesh = *item.mesh;
    if (mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
    const glm::mat4& m = item.matrix;
    if (std::abs(m[0][1]) > kCornerSlack || std::abs(m[1][0]) > kCornerSlack) return false;
    if (item.clip.x > area.x + kCornerSlack || item.clip.y > area.y + kCornerSlack ||
        item.clip.z < area.x + area.width - kCornerSlack || item.clip.w < area.y + area.height - kCornerSlack) {
        return false;
    }
    glm::vec2 mn(std::numeric_limits<float>::max());
    glm::vec2 mx(std::numeric_limits<float>::lowest());
    std::array<glm::vec2, 4> corners{};
    for (std::size_t i = 0; i < 4; ++i) {
        const UIVertex& v = mesh.vertices[i];
        if (v.color.w * item.alpha < kOpaqueAlpha) return false;
        corners[i] = glm::vec2(m * glm::vec4(v.position, 1.0f));
        mn = glm::min(mn, corners[i]);
        mx = glm::max(mx, corners[i]);
    }
    // The four corners of the box around them: a rectangle, not some other quad.
    for (const glm::vec2& c : corners) {
        const bool onX = std::abs(c.x - mn.x) <= kCornerSlack || std::abs(c.x - mx.x) <= kCornerSlack;
        const bool onY = std::abs(c.y - mn.y) <= kCornerSlack || std::abs(c.y - mx.y) <= kCornerSlack;
        if (!onX || !onY) return false;
    }
    // Rows the graphic leaves out for interface drawn over them still count, where they lie below it on the canvas.
    if (const float undrawn = g.UndrawnBelow(); undrawn > 0.0f && m[1][1] > 0.0f) {
        mn.y = mx.y - (mx.y - mn.y) / (1.0f - undrawn);
    }
    return mn.x <= area.x + kCornerSlack && mn.y <= area.y + kCornerSlack &&
           mx.x >= area.x + area.width - kCornerSlack && mx.y >= area.y + area.height - kCornerSlack;
}

/// Whether the item draws its graphic's opaque part (`Graphic::OpaqueRect`) wholly opaque, and where on the canvas:
/// its main mesh with the default material, at full alpha, unrotated in the canvas' plane and unmasked, within its
/// clip, its picture drawn at no more than `maxTexelsPerUnit` texels a canvas unit (the opaque inset's margin holds
/// for the levels sampled up to there). What is drawn before it there cannot show.
bool OpaqueArea(const Item& item, float maxTexelsPerUnit, Rect& area) {
    const Graphic& g = *item.graphic;
    if (item.extra || item.material || item.stencil != UIStencil::None || !item.colorWrite) return false;
    for (const UIVertex& v : item.mesh->vertices) {
        if (v.color.w * item.alpha < kOpaqueAlpha) return false;
    }
    const glm::mat4& m = item.matrix;
    if (std::abs(m[0][1]) > kCornerSlack || std::abs(m[1][0]) > kCornerSlack || m[0][0] <= 0.0f || m[1][1] <= 0.0f)
        return false;
    Rect local;
    float texelsPerUnit = 0.0f;
    if (!g.OpaqueRect(local, texelsPerUnit)) return false;
    if (texelsPerUnit > maxTexelsPerUnit * std::min(m[0][0], m[1][1])) return false;
    const glm::vec3 low(m * glm::vec4(local.x, local.y, 0.0f, 1.0f));
    const glm::vec3 high(m * glm::vec4(local.x + local.width, local.y + local.height, 0.0f, 1.0f));
    if (std::abs(low.z) > kFlatDepth || std::abs(high.z) > kFlatDepth) return false;
    const Rect drawn{low.x, low.y, high.x - low.x, high.y - low.y};
    area = drawn.Intersect({item.clip.x, item.clip.y, item.clip.z - item.clip.x, item.clip.w - item.clip.y});
    return area.width > 0.0f && area.height > 0.0f;
}

bool Holds(const Rect& r, glm::vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

/// The most texels that one canvas unit spans along x or along y of the canvas over a triangle of `list` (its three
/// indices at `corner`), as a sampler measures it to choose a picture's level; 0 for a triangle without area.
float TexelsPerUnit(const UIDrawList& list, const std::uint32_t* corner, glm::vec2 texels) {
    const glm::vec2 p0(list.positions[corner[0]]);
    const glm::vec2 e1 = glm::vec2(list.positions[corner[1]]) - p0;
    const glm::vec2 e2 = glm::vec2(list.positions[corner[2]]) - p0;
    const float det = e1.x * e2.y - e2.x * e1.y;
    if (std::abs(det) < 1e-8f) return 0.0f;
    const glm::vec2 t0 = list.uv0[corner[0]] * texels;
    const glm::vec2 f1 = list.uv0[corner[1]] * texels - t0;
    const glm::vec2 f2 = list.uv0[corner[2]] * texels - t0;
    // The texel coordinates' derivatives along canvas x and y: the texel edges times the inverse of the unit edges.
    const glm::vec2 alongX = (f1 * e2.y - f2 * e1.y) / det;
    const glm::vec2 alongY = (f2 * e1.x - f1 * e2.x) / det;
    return std::max(glm::length(alongX), glm::length(alongY));
}

/// Whether two items draw with the same material, texture and stencil use, and so can share a batch.
bool SameBatch(const Item& a, const Item& b) {
    return !a.covers && !b.covers && a.material == b.material && a.texture == b.texture && a.stencil == b.stencil &&
           a.stencilRef == b.stencilRef && a.colorWrite == b.colorWrite;
}

/// The order to draw the items in, so that as few batches as possible alternate between materials and textures
/// (text and pictures, say). Blending makes only the order of items that overlap matter, so each item is given a
/// layer: the lowest one above every earlier item it overlaps, or level with an earlier one it can share a batch
/// with. Layers then draw in turn, each grouped by batch, earlier items first within a group. Stencil masks and
/// covering pictures keep their place among all the others, as do graphics out of the canvas' plane. The items'
/// rectangles are widened by a slack, so that neighbours that only touch keep their order too.
std::vector<std::size_t> DrawingOrder(std::vector<Item>& items, const Rect& area) {
    constexpr float kOverlapSlack = 2.0f;  ///< Canvas units.
    struct Placed {
        glm::vec2 min;
        glm::vec2 max;
        int layer = 0;
        int group = 0;
        bool barrier = false;
    };
    std::vector<Placed> placed(items.size());
    std::vector<std::size_t> groupFirst;  // An item of each distinct batch kind, in order of appearance.
    int lastBarrier = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Item& item = items[i];
        item.covers = CoversArea(item, area);
        Placed& p = placed[i];
        p.min = glm::vec2(std::numeric_limits<float>::max());
        p.max = glm::vec2(std::numeric_limits<float>::lowest());
        bool flat = true;
        for (const UIVertex& v : item.mesh->vertices) {
            const glm::vec3 at(item.matrix * glm::vec4(v.position, 1.0f));
            p.min = glm::min(p.min, glm::vec2(at));
            p.max = glm::max(p.max, glm::vec2(at));
            flat = flat && std::abs(at.z) <= kFlatDepth;
        }
        p.min = glm::max(p.min, glm::vec2(item.clip.x, item.clip.y)) - kOverlapSlack;
        p.max = glm::min(p.max, glm::vec2(item.clip.z, item.clip.w)) + kOverlapSlack;
        // A graphic out of the canvas' plane may overlap others on screen where their rectangles do not (a world
        // canvas seen in perspective), so it keeps its place too.
        p.barrier = item.covers || item.stencil == UIStencil::Push || item.stencil == UIStencil::Pop ||
                    !item.colorWrite || !flat;
        p.group = -1;
        for (std::size_t g = 0; g < groupFirst.size() && p.group < 0; ++g) {
            if (SameBatch(items[groupFirst[g]], item)) p.group = int(g);
        }
        if (p.group < 0) {
            p.group = int(groupFirst.size());
            groupFirst.push_back(i);
        }
        // Nothing moves across a barrier, so the search stops at the last one.
        const int from = std::max(lastBarrier, 0);
        for (int j = int(i) - 1; j >= from; --j) {
            const Placed& q = placed[std::size_t(j)];
            const bool overlaps = p.barrier || q.barrier ||
                                  (p.min.x < q.max.x && q.min.x < p.max.x && p.min.y < q.max.y && q.min.y < p.max.y);
            if (!overlaps) continue;
            const bool share = !p.barrier && !q.barrier && q.group == p.group;
            p.layer = std::max(p.layer, share ? q.layer : q.layer + 1);
        }
        if (p.barrier) lastBarrier = int(i);
    }
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Placed& pa = placed[a];
        const Placed& pb = placed[b];
        return pa.layer != pb.layer ? pa.layer < pb.layer : pa.group < pb.group;
    });
    return order;
}

/// An item's triangles as the list takes them: positions in canvas units, the rest as its mesh has them.
struct Triangles {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
};

void Visible(const Item& item, const std::vector<Rect>& hiding, Triangles& out);

/// The covering picture's quad less the holes that opaque graphics drawn after it leave: the rest of its rectangle
/// as a row of quads within each band between the holes' edges, its attributes interpolated across the rectangle.
/// `hiddenUv` receives each hole in the picture's texture coordinates.
Triangles CoverAround(const Item& item, const std::vector<Rect>& hiding, std::vector<Rect>& hiddenUv) {
    Triangles out;
    std::array<UIVertex, 4> corner{};
    for (std::size_t i = 0; i < 4; ++i) {
        corner[i] = item.mesh->vertices[i];
        corner[i].position = glm::vec3(item.matrix * glm::vec4(corner[i].position, 1.0f));
    }
    glm::vec2 low(corner[0].position);
    glm::vec2 high(corner[0].position);
    for (const UIVertex& v : corner) {
        low = glm::min(low, glm::vec2(v.position));
        high = glm::max(high, glm::vec2(v.position));
    }
    std::vector<Rect> holes;
    for (const Rect& h : hiding) {
        if (const Rect hole = h.Intersect({low.x, low.y, high.x - low.x, high.y - low.y});
            hole.width > 0.0f && hole.height > 0.0f) {
            holes.push_back(hole);
        }
    }
    if (holes.empty()) {
        Visible(item, {}, out);
        return out;
    }
    // The corners by place: [right][top].
    const glm::vec2 centre = 0.5f * (low + high);
    const UIVertex* at[2][2] = {};
    for (const UIVertex& v : corner) at[v.position.x > centre.x][v.position.y > centre.y] = &v;
    auto attributes = [&](float x, float y) {
        const float s = (x - low.x) / (high.x - low.x);
        const float t = (y - low.y) / (high.y - low.y);
        auto mix = [&](auto member) {
            const auto bottom = (*at[0][0]).*member * (1.0f - s) + (*at[1][0]).*member * s;
            const auto top = (*at[0][1]).*member * (1.0f - s) + (*at[1][1]).*member * s;
            return bottom * (1.0f - t) + top * t;
        };
        UIVertex v = *at[0][0];
        v.position = {x, y, at[0][0]->position.z};
        v.color = mix(&UIVertex::color);
        v.uv = mix(&UIVertex::uv);
        v.uv1 = mix(&UIVertex::uv1);
        return v;
    };
    for (const Rect& h : holes) {
        const glm::vec2 a = attributes(h.x, h.y).uv;
        const glm::vec2 b = attributes(h.x + h.width, h.y + h.height).uv;
        const glm::vec2 from = glm::min(a, b);
        const glm::vec2 to = glm::max(a, b);
        hiddenUv.push_back({from.x, from.y, to.x - from.x, to.y - from.y});
    }
    std::vector<float> xs{low.x, high.x};
    std::vector<float> ys{low.y, high.y};
    for (const Rect& h : holes) {
        xs.insert(xs.end(), {h.x, h.x + h.width});
        ys.insert(ys.end(), {h.y, h.y + h.height});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    auto quad = [&](float x0, float y0, float x1, float y1) {
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(),
                            {attributes(x0, y0), attributes(x0, y1), attributes(x1, y1), attributes(x1, y0)});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    };
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        const float middleY = 0.5f * (ys[j] + ys[j + 1]);
        std::size_t runFrom = 0;
        bool running = false;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const glm::vec2 middle(0.5f * (xs[i] + xs[i + 1]), middleY);
            const bool hidden =
                std::any_of(holes.begin(), holes.end(), [&](const Rect& h) { return Holds(h, middle); });
            if (!hidden && !running) runFrom = i;
            if (hidden && running) quad(xs[runFrom], ys[j], xs[i], ys[j + 1]);
            running = !hidden;
        }
        if (running) quad(xs[runFrom], ys[j], xs.back(), ys[j + 1]);
    }
    return out;
}

/// Sets `out` to the item's triangles, less those wholly within an area that opaque graphics drawn after it fill.
void Visible(const Item& item, const std::vector<Rect>& hiding, Triangles& out) {
    out.vertices.assign(item.mesh->vertices.begin(), item.mesh->vertices.end());
    out.indices.clear();
    bool flat = true;
    for (UIVertex& v : out.vertices) {
        v.position = glm::vec3(item.matrix * glm::vec4(v.position, 1.0f));
        flat = flat && std::abs(v.position.z) <= kFlatDepth;
    }
    // A mask's shape writes the stencil, and a graphic out of the canvas' plane shows elsewhere on the screen.
    const bool hideable =
        flat && item.colorWrite && (item.stencil == UIStencil::None || item.stencil == UIStencil::Test);
    const std::vector<std::uint32_t>& indices = item.mesh->indices;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec2 a(out.vertices[indices[i]].position);
        const glm::vec2 b(out.vertices[indices[i + 1]].position);
        const glm::vec2 c(out.vertices[indices[i + 2]].position);
        const bool hidden = hideable && std::any_of(hiding.begin(), hiding.end(), [&](const Rect& r) {
                                return Holds(r, a) && Holds(r, b) && Holds(r, c);
                            });
        if (!hidden) out.indices.insert(out.indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
}

/// What the list records of an item as it takes it; where its vertices went is filled in as they go in.
UIDrawList::Source SourceOf(const Item& item) {
    UIDrawList::Source s;
    s.graphic = item.graphic->Id().Key();
    s.mesh = item.mesh;
    s.extra = item.extra;
    s.opaqueFlag = item.graphic->opaque;
    s.material = item.material.get();
    s.look = item.look.get();
    s.texture = item.texture.get();
    s.stencil = item.stencil;
    s.stencilRef = item.stencilRef;
    s.colorWrite = item.colorWrite;
    s.matrix = item.matrix;
    s.alpha = item.alpha;
    s.meshVersion = item.graphic->MeshVersion();
    s.clip = item.clip;
    return s;
}

/// Whether the item is the one `source` was made from, whatever its place, alpha, clip or vertices' values.
bool SameGraphic(const UIDrawList::Source& source, const Item& item) {
    return source.graphic == item.graphic->Id().Key() && source.mesh == item.mesh && source.extra == item.extra &&
           source.opaqueFlag == item.graphic->opaque && source.material == item.material.get() &&
           source.look == item.look.get() && source.texture == item.texture.get() && source.stencil == item.stencil &&
           source.stencilRef == item.stencilRef && source.colorWrite == item.colorWrite;
}

/// Rewrites in place the vertices of the items that moved, faded or changed their vertices since `list` was made,
/// when the list a full build would make differs from it in those vertices alone: the same items in the same
/// drawing order, each changed one with as many vertices and the same triangles, all of them shown, neither hiding
/// anything (an opaque graphic's area leaves triangles out of what is drawn before it) nor covering the canvas.
/// Leaves the list as it was and returns false otherwise.
bool RewriteInPlace(std::vector<Item>& items, const Rect& area, float scaleFactor, float maxTexelsPerUnit,
                    UIDrawList& list) {
    if (list.sources.size() != items.size() || list.scaleFactor != scaleFactor || list.area.x != area.x ||
        list.area.y != area.y || list.area.width != area.width || list.area.height != area.height) {
        return false;
    }
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UIDrawList::Source& source = list.sources[i];
        const Item& item = items[i];
        if (!SameGraphic(source, item)) return false;
        if (source.matrix == item.matrix && source.alpha == item.alpha &&
            source.meshVersion == item.graphic->MeshVersion() && source.clip == item.clip) {
            continue;
        }
        if (!source.inPlace || item.mesh->vertices.size() != source.vertexCount ||
            item.mesh->indices.size() != source.indexCount) {
            return false;
        }
        for (std::uint32_t k = 0; k < source.indexCount; ++k) {
            if (list.indices[source.firstIndex + k] != source.firstVertex + item.mesh->indices[k]) return false;
        }
        changed.push_back(i);
    }
    if (changed.empty()) return false;
    // Moved graphics may overlap others that they did not, or no longer: the order must be the one the list has.
    if (DrawingOrder(items, area) != list.order) return false;
    std::vector<Triangles> shown(changed.size());
    std::vector<Rect> hiding;
    for (std::size_t c = 0; c < changed.size(); ++c) {
        const Item& item = items[changed[c]];
        const UIDrawList::Source& source = list.sources[changed[c]];
        if (Rect filled; item.covers || OpaqueArea(item, maxTexelsPerUnit, filled)) return false;
        hiding.clear();
        for (const auto& [at, filled] : list.filled) {
            if (at > source.place) hiding.push_back(filled);
        }
        Visible(item, hiding, shown[c]);
        if (shown[c].indices.size() != source.indexCount) return false;
    }
    std::vector<std::uint32_t> batches;
    for (std::size_t c = 0; c < changed.size(); ++c) {
        const Item& item = items[changed[c]];
        UIDrawList::Source& source = list.sources[changed[c]];
        for (std::uint32_t v = 0; v < source.vertexCount; ++v) {
            const UIVertex& vertex = shown[c].vertices[v];
            const std::uint32_t at = source.firstVertex + v;
            list.positions[at] = vertex.position;
            list.colors[at] = {vertex.color.x, vertex.color.y, vertex.color.z, vertex.color.w * item.alpha};
            list.uv0[at] = vertex.uv;
            list.uv1[at] = item.look ? glm::vec2(source.lookIndex, vertex.uv1.y) : vertex.uv1;
            list.clips[at] = item.clip;
        }
        source.matrix = item.matrix;
        source.alpha = item.alpha;
        source.meshVersion = item.graphic->MeshVersion();
        source.clip = item.clip;
        if (item.texture && std::find(batches.begin(), batches.end(), source.batch) == batches.end()) {
            batches.push_back(source.batch);
        }
    }
    // How far a batch's picture is shrunk follows every one of its triangles.
    for (std::uint32_t b : batches) {
        UIBatch& batch = list.batches[b];
        const glm::vec2 texels(float(batch.texture->Width()), float(batch.texture->Height()));
        batch.texelsPerUnit = 0.0f;
        for (std::uint32_t i = batch.firstIndex; i + 2 < batch.firstIndex + batch.indexCount; i += 3) {
            batch.texelsPerUnit = std::max(batch.texelsPerUnit, TexelsPerUnit(list, &list.indices[i], texels));
        }
    }
    return true;
}

}  // namespace

void UIDrawList::Clear() {
    positions.clear();
    colors.clear();
    uv0.clear();
    uv1.clear();
    clips.clear();
    indices.clear();
    batches.clear();
    graphicsDrawn = 0;
    graphicsCulled = 0;
    coversCanvas = false;
    hiddenTexels.clear();
    sources.clear();
    order.clear();
    filled.clear();
}

bool CanvasBatcher::Build(Canvas& canvas, UIDrawList& list, std::vector<Canvas*>* nested) {
    WalkBuffers buffers = std::move(ReusedBuffers());
    struct GiveBack {
        WalkBuffers& buffers;
        ~GiveBack() {
            buffers.items.clear();
            buffers.graphics.clear();
            ReusedBuffers() = std::move(buffers);
        }
    } giveBack{buffers};
    Walker walker(canvas, nested, buffers);
    walker.Walk(canvas.transform(), WalkState{}, true);

    const Rect area = canvas.Rect().LocalRect();
    Hasher hash;
    hash.Value(area);
    hash.Value(canvas.ScaleFactor());
    for (const Item& item : walker.items) {
        hash.Value(item.graphic->Id().Key());
        hash.Value(item.graphic->opaque);
        hash.Value(item.graphic->MeshVersion());
        hash.Value(item.mesh);
        hash.Value(item.matrix);
        hash.Value(item.alpha);
        hash.Value(item.clip);
        hash.Value(item.material.get());
        hash.Value(item.look.get());
        hash.Value(item.texture.get());
        hash.Value(item.stencil);
        hash.Value(item.stencilRef);
        hash.Value(item.colorWrite);
    }
    hash.Value(walker.items.size());
    if (hash.h == list.signature) return false;

    // A world-space canvas' pixels per unit vary with the view, so it keeps everything.
    const float maxTexelsPerUnit = canvas.renderMode == CanvasRenderMode::WorldSpace
                                       ? 0.0f
                                       : Sprite::kOpaqueInsetTexelsPerPixel * canvas.ScaleFactor();
    if (RewriteInPlace(walker.items, area, canvas.ScaleFactor(), maxTexelsPerUnit, list)) {
        list.signature = hash.h;
        list.graphicsCulled = walker.culled;
        ++list.rewrites;
        return true;
    }

    list.Clear();
    list.signature = hash.h;
    list.graphicsCulled = walker.culled;
    list.area = area;
    list.scaleFactor = canvas.ScaleFactor();
    Graphic* last = nullptr;
    for (const Item& item : walker.items) {
        if (item.graphic != last) ++list.graphicsDrawn;
        last = item.graphic;
    }
    list.order = DrawingOrder(walker.items, area);
    const std::vector<std::size_t>& order = list.order;
    // What each opaque graphic fills, by its place in the order: nothing drawn before it there shows.
    std::vector<std::pair<std::size_t, Rect>>& opaque = list.filled;
    list.sources.resize(walker.items.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (Rect filled;
            !walker.items[order[k]].covers && OpaqueArea(walker.items[order[k]], maxTexelsPerUnit, filled)) {
            opaque.emplace_back(k, filled);
        }
    }
    std::vector<Rect> hiding;
    Triangles shown;  // Reused from item to item.
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Item& item = walker.items[order[k]];
        UIDrawList::Source& source = list.sources[order[k]];
        source = SourceOf(item);
        source.place = std::uint32_t(k);
        const bool covers = item.covers;
        if (covers) list.coversCanvas = true;
        hiding.clear();
        for (const auto& [at, filled] : opaque) {
            if (at > k) hiding.push_back(filled);
        }
        if (covers) {
            list.hiddenTexels.push_back({item.texture, {}});
            shown = CoverAround(item, hiding, list.hiddenTexels.back().uv);
        } else {
            Visible(item, hiding, shown);
        }
        if (shown.indices.empty()) continue;
        auto first = static_cast<std::uint32_t>(list.indices.size());
        source.inPlace =
            !covers && shown.indices.size() == item.mesh->indices.size() &&
            std::none_of(opaque.begin(), opaque.end(), [k](const auto& entry) { return entry.first == k; });
        source.vertexCount = std::uint32_t(shown.vertices.size());
        source.indexCount = std::uint32_t(shown.indices.size());
        source.firstVertex = std::uint32_t(list.positions.size());
        source.firstIndex = first;
        auto count = static_cast<std::uint32_t>(shown.indices.size());
        bool merge = false;
        if (!list.batches.empty() && !covers) {
            const UIBatch& b = list.batches.back();
            merge = !b.opaque && b.material == item.material && b.texture == item.texture &&
                    b.stencil == item.stencil && b.stencilRef == item.stencilRef && b.colorWrite == item.colorWrite;
            // A full table of looks takes no other.
            merge = merge && (!item.look || std::find(b.looks.begin(), b.looks.end(), item.look) != b.looks.end() ||
                              b.looks.size() < std::size_t(Text::kLooksPerDraw));
        }
        if (merge) {
            list.batches.back().indexCount += count;
        } else {
            list.batches.push_back({item.material, item.texture, first, count, item.stencil, item.stencilRef,
                                    item.colorWrite, covers, /*texelsPerUnit=*/0.0f, /*looks=*/{}});
        }
        std::vector<std::shared_ptr<Material>>& looks = list.batches.back().looks;
        float look = 0.0f;
        if (item.look) {
            auto at = std::find(looks.begin(), looks.end(), item.look);
            if (at == looks.end()) at = looks.insert(looks.end(), item.look);
            look = float(at - looks.begin());
        }
        source.batch = std::uint32_t(list.batches.size() - 1);
        source.lookIndex = look;
        auto base = static_cast<std::uint32_t>(list.positions.size());
        for (const UIVertex& v : shown.vertices) {
            list.positions.push_back(v.position);
            list.colors.push_back({v.color.x, v.color.y, v.color.z, v.color.w * item.alpha});
            list.uv0.push_back(v.uv);
            list.uv1.push_back(item.look ? glm::vec2(look, v.uv1.y) : v.uv1);
            list.clips.push_back(item.clip);
        }
        for (std::uint32_t i : shown.indices) list.indices.push_back(base + i);
        if (item.texture) {
            UIBatch& batch = list.batches.back();
            const glm::vec2 texels(float(item.texture->Width()), float(item.texture->Height()));
            for (std::size_t i = first; i + 2 < list.indices.size(); i += 3) {
                batch.texelsPerUnit = std::max(batch.texelsPerUnit, TexelsPerUnit(list, &list.indices[i], texels));
            }
        }
    }
    return true;
}

}  // namespace sv
