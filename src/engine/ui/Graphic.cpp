/*
 * Supplies the geometry that a canvas draws: quads and triangles for meshes, texture coordinates
 * and opaque areas for sprites, and the cached mesh of a graphic. Setters and size or colour
 * changes only make the cache stale; the next call of Mesh rebuilds it through the subclass and
 * raises the version by which others notice the change.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace sv {

void UIMesh::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
    // Indices count from the vertices already present, so a second quad in the same mesh uses 4,
    // 5, 6 and 6, 7, 4.
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(bl);
    vertices.push_back(tl);
    vertices.push_back(tr);
    vertices.push_back(br);
    // Clockwise front faces seen from the camera (looking along +z).
    indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void UIMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

glm::vec4 Sprite::UvRect() const {
    // At least 1 each way, so that an empty texture size does not divide by zero. A region at (64,
    // 32) of 128 x 64 pixels in a 256 x 128 texture gives 0.25, 0.25, 0.75, 0.75.
    glm::vec2 size(std::max(textureSize.x, 1), std::max(textureSize.y, 1));
    return {pixels.x / size.x, pixels.y / size.y, (pixels.x + pixels.width) / size.x,
            (pixels.y + pixels.height) / size.y};
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture2D> texture) {
    auto sprite = std::make_shared<Sprite>();
    if (texture) {
        sprite->textureSize = {texture->Width(), texture->Height()};
        sprite->pixels = {0.0f, 0.0f, float(texture->Width()), float(texture->Height())};
    }
    // Moved last, since the size is read through the pointer above.
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Region(std::shared_ptr<Texture2D> texture, sv::Rect pixels, glm::vec4 border) {
    auto sprite = Whole(std::move(texture));
    sprite->pixels = pixels;
    sprite->border = border;
    return sprite;
}

glm::vec4 Sprite::OpaqueInsetOf(const Bitmap& picture, sv::Rect pixels, glm::vec4 border) {
    // Texels this far inside the opaque rectangle sample nothing beyond it, bilinear from the picture's two largest
    // levels below (a quarter of its size), where the picture is drawn at up to kOpaqueInsetTexelsPerPixel.
    constexpr int kFilterMargin = 8;
    constexpr glm::vec4 kNone(-1.0f);
    const int x0 = int(pixels.x);
    const int y0 = int(pixels.y);
    const int width = int(pixels.width);
    const int height = int(pixels.height);
    // The region must lie within the picture, because the scan below reads its texels without
    // further checks.
    if (width <= 0 || height <= 0 || x0 < 0 || y0 < 0 || x0 + width > picture.width || y0 + height > picture.height)
        return kNone;
    // The opaque rectangle in the region's texels: [left, right) x [bottom, top).
    int left = std::clamp(int(std::ceil(border.x)), 0, width);
    // Borders are rounded up, so a partly covered texel counts as border: 10.5 starts the middle
    // at 11.
    int bottom = std::clamp(int(std::ceil(border.y)), 0, height);
    int right = std::clamp(width - int(std::ceil(border.z)), 0, width);
    int top = std::clamp(height - int(std::ceil(border.w)), 0, height);
    if (left >= right || bottom >= top) return kNone;
    auto opaque = [&](int xa, int xb, int ya, int yb) {
        for (int y = ya; y < yb; ++y) {
            for (int x = xa; x < xb; ++x) {
                if (picture.At(x0 + x, y0 + y).w != 255) return false;
            }
        }
        return true;
    };
    if (!opaque(left, right, bottom, top)) return kNone;
    // Only the added row or column is tested, as the rest is known to be opaque. The loop ends
    // when a full round moves no side, at the latest at the region's edges.
    for (bool grew = true; grew;) {
        grew = false;
        if (left > 0 && opaque(left - 1, left, bottom, top)) {
            --left;
            grew = true;
        }
        if (right < width && opaque(right, right + 1, bottom, top)) {
            ++right;
            grew = true;
        }
        if (bottom > 0 && opaque(left, right, bottom - 1, bottom)) {
            --bottom;
            grew = true;
        }
        if (top < height && opaque(left, right, top, top + 1)) {
            ++top;
            grew = true;
        }
    }
    // The margin is taken off even at the region's own edge. A fully opaque region 64 texels wide
    // keeps 8 to 56 and returns insets of 8 and 8; one 16 wide has nothing left and returns none.
    left += kFilterMargin;
    bottom += kFilterMargin;
    right -= kFilterMargin;
    top -= kFilterMargin;
    if (left >= right || bottom >= top) return kNone;
    return {float(left), float(bottom), float(width - right), float(height - top)};
}

RectTransform& Graphic::Rect() const {
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    if (!rt) throw MissingReferenceError("a graphic needs a RectTransform");
    return *rt;
}

Canvas* Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::SetColor(glm::vec4 c) {
    // Setting the same colour again, as an animation at rest may do, keeps the mesh.
    if (c == color) return;
    color = c;
    _dirty = true;
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    // Does not mark the vertices dirty, so a change of material alone leaves the mesh and its
    // version as they are.
    material = std::move(m);
}

const UIMesh& Graphic::Mesh() {
    sv::Rect r = Rect().LocalRect();
    // The colour is compared as well because it is a public field and can be written without
    // SetColor.
    if (_dirty || r != _builtRect || color != _builtColor) {
        _mesh.Clear();
        _parts.clear();
        // Cleared first: a graphic may read its own rectangle or colour while it builds.
        _builtRect = r;
        _builtColor = color;
        // Reset before populating, so that a graphic marking itself dirty while it builds is
        // rebuilt on the next call.
        _dirty = false;
        PopulateMesh(_mesh);
        PopulateExtraParts(_parts);
        ++_meshVersion;
    }
    return _mesh;
}

bool Graphic::Raycast(glm::vec2 localPoint) const {
    return Rect().LocalRect().Contains(localPoint);
}

}  // namespace sv
