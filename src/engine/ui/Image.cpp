/*
 * Turns sprites and textures into canvas geometry. PopulateMesh takes the drawn rectangle and the
 * sprite's UV corners and hands them to one of three builders chosen by the image type; Sliced and
 * Filled fall back on Simple where one quad is enough. SliceLines serves both Sliced and
 * OpaqueRect, so the area reported as opaque follows the slices that are drawn. Rectangles have y
 * going up from the bottom edge, and a UV vector holds the low corner in x, y and the high corner
 * in z, w. The setters mark the vertices dirty; writing a public field directly does not.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"

namespace sv {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kMostUndrawn = 0.99f;  ///< Of a raw image's height.

UIVertex V(float x, float y, float u, float v, glm::vec4 c) {
    return {{x, y, 0.0f}, c, {u, v}, {0, 0}};
}
}  // namespace

std::shared_ptr<Texture> Image::MainTexture() const {
    return sprite ? sprite->texture : nullptr;
}

void Image::SetFillAmount(float amount) {
    // Clamped before the comparison, so that asking for 1.5 on an image already at 1 counts as no
    // change and rebuilds nothing.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount) return;
    fillAmount = amount;
    SetVerticesDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    sprite = std::move(s);
    SetVerticesDirty();
}

glm::vec2 Image::PreferredSize() const {
    if (!sprite) return {0, 0};
    // Texels over texels per unit: a 64 x 32 sprite at 2 pixels per unit prefers 32 x 16. The
    // floor keeps a zero density from dividing by zero.
    return sprite->pixels.Size() / std::max(sprite->pixelsPerUnit, 1e-6f);
}

sv::Rect Image::DrawnRect() const {
    sv::Rect r = Rect().LocalRect();
    // The height tests keep both aspect divisions below from dividing by zero; such a rectangle is
    // returned as it is.
    if (preserveAspect && sprite && sprite->pixels.height > 0 && r.height > 0) {
        float spriteAspect = sprite->pixels.width / sprite->pixels.height;
        float rectAspect = r.width / r.height;
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            // The height given up is shared out by the pivot: with 100 units to spare, a pivot of
            // 0.5 moves the bottom up 50, and a pivot of 0 leaves it in place. The y shift has to
            // come first, as it needs the old height.
            r.y += (r.height - h) * Rect().Pivot().y;
            r.height = h;
        } else {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * Rect().Pivot().x;
            r.width = w;
        }
    }
    return r;
}

void Image::PopulateMesh(UIMesh& mesh) {
    const sv::Rect r = DrawnRect();
    const glm::vec4 uv = sprite ? sprite->UvRect() : glm::vec4(0, 0, 1, 1);
    switch (type) {
        case ImageType::Simple: Simple(mesh, r, uv); break;
        case ImageType::Sliced: Sliced(mesh, r, uv); break;
        case ImageType::Filled: Filled(mesh, r, uv); break;
    }
}

void Image::Simple(UIMesh& mesh, sv::Rect r, glm::vec4 uv) const {
    // Corners run bottom left, top left, top right, bottom right, which is clockwise with y up.
    // The other builders keep the same winding.
    mesh.AddQuad(V(r.x, r.y, uv.x, uv.y, color), V(r.x, r.y + r.height, uv.x, uv.w, color),
                 V(r.x + r.width, r.y + r.height, uv.z, uv.w, color), V(r.x + r.width, r.y, uv.z, uv.y, color));
}

// Needs a sprite: it is read without a test, so callers handle the null case first. Borders are
// left, bottom, right, top in texels and become canvas units here.
void Image::SliceLines(sv::Rect r, float xs[4], float ys[4]) const {
    glm::vec4 b = sprite->border / std::max(sprite->pixelsPerUnit * pixelsPerUnitMultiplier, 1e-6f);
    // Borders never overlap: a rectangle smaller than both borders shrinks them in proportion.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    // For example, borders of 30 and 30 along a length of 40 are scaled by 40 / 60 to 20 each, so
    // the two middle lines meet and the middle slice is empty. The test for a positive sum keeps
    // the division away from zero when there are no borders.
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    xs[0] = r.x;
    xs[1] = r.x + b.x;
    xs[2] = r.x + r.width - b.z;
    xs[3] = r.x + r.width;
    ys[0] = r.y;
    ys[1] = r.y + b.y;
    ys[2] = r.y + r.height - b.w;
    ys[3] = r.y + r.height;
}

bool Image::OpaqueRect(sv::Rect& local, float& texelsPerUnit) const {
    // A partly filled image leaves some of its rectangle undrawn, so this type reports no opaque
    // area at all, even at a full amount.
    if (type == ImageType::Filled) return false;
    const sv::Rect r = DrawnRect();
    if (!sprite) {
        local = r;
        // Without a sprite there are no texels to count, hence a density of zero.
        texelsPerUnit = 0.0f;
        return true;
    }
    if (!sprite->HasOpaqueInset()) return false;
    const glm::vec4 inset = sprite->opaqueInset;
    const glm::vec2 size = sprite->pixels.Size();
    if (type == ImageType::Simple || sprite->border == glm::vec4(0.0f)) {
        // Canvas units per texel on each axis. A 100 x 100 sprite with insets of 10, drawn at 200
        // x 50, has scales of 2 and 0.5, so its opaque part starts 20 across and 5 up and measures
        // 160 x 40.
        const glm::vec2 scale = r.Size() / glm::max(size, glm::vec2(1e-6f));
        local = {r.x + inset.x * scale.x, r.y + inset.y * scale.y, (size.x - inset.x - inset.z) * scale.x,
                 (size.y - inset.y - inset.w) * scale.y};
        // The axis with the smaller scale packs its texels closest and sets the density: a scale
        // of 0.5 gives 2 texels per unit.
        texelsPerUnit = 1.0f / std::max(std::min(scale.x, scale.y), 1e-6f);
        return true;
    }
    // A texel's place along one axis, in the slice it falls in: the ends keep their size, the middle stretches.
    auto along = [](float texel, float extent, float lowBorder, float highBorder, const float lines[4]) {
        // Take 100 texels with borders of 20, and lines at 0, 10, 190 and 200. Texel 10 is halfway
        // through the low border and lands at 5; texel 50 is halfway through the middle and lands
        // at 100; texel 90 is halfway through the high border and lands at 195. Each division is
        // guarded against a slice with no texels.
        if (texel <= lowBorder) return lines[0] + (lowBorder > 0.0f ? texel / lowBorder : 0.0f) * (lines[1] - lines[0]);
        const float middle = extent - lowBorder - highBorder;
        if (texel < extent - highBorder) {
            return lines[1] + (middle > 0.0f ? (texel - lowBorder) / middle : 0.0f) * (lines[2] - lines[1]);
        }
        const float beyond = texel - (extent - highBorder);
        return lines[2] + (highBorder > 0.0f ? beyond / highBorder : 0.0f) * (lines[3] - lines[2]);
    };
    float xs[4];
    float ys[4];
    SliceLines(r, xs, ys);
    const glm::vec4 b = sprite->border;
    const float x0 = along(inset.x, size.x, b.x, b.z, xs);
    // The high inset is measured from the far edge, so it is turned into a texel position counted
    // from the low edge first.
    const float x1 = along(size.x - inset.z, size.x, b.x, b.z, xs);
    const float y0 = along(inset.y, size.y, b.y, b.w, ys);
    const float y1 = along(size.y - inset.w, size.y, b.y, b.w, ys);
    local = {x0, y0, x1 - x0, y1 - y0};
    // Each slice spans its texels over its own length: the ends at the border's scale, the middle stretched.
    auto densest = [](const float lines[4], float lowBorder, float extent, float highBorder) {
        const float texels[3] = {lowBorder, extent - lowBorder - highBorder, highBorder};
        float most = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // With 20 border texels over 10 units and 60 middle texels over 180, the densities are
            // 2 and a third, and 2 is kept. Slices without texels are passed over.
            if (texels[i] > 0.0f) most = std::max(most, texels[i] / std::max(lines[i + 1] - lines[i], 1e-6f));
        }
        return most;
    };
    texelsPerUnit = std::max(densest(xs, b.x, size.x, b.z), densest(ys, b.y, size.y, b.w));
    // Insets that meet or cross leave nothing opaque. The outputs have been written by then, so
    // callers must go by the result and not by the values.
    return local.width > 0.0f && local.height > 0.0f;
}

void Image::Sliced(UIMesh& mesh, sv::Rect r, glm::vec4 uv) const {
    // Without borders the nine slices would come down to the middle one, so a single quad does.
    // This also keeps SliceLines from being called without a sprite.
    if (!sprite || sprite->border == glm::vec4(0.0f)) {
        Simple(mesh, r, uv);
        return;
    }
    glm::vec2 texSize(std::max(sprite->textureSize.x, 1), std::max(sprite->textureSize.y, 1));
    // Borders are divided by the size of the whole texture, not of the sprite's part of it,
    // because the UVs they are added to run over the whole texture.
    glm::vec4 ub = sprite->border / glm::vec4(texSize, texSize);
    float xs[4];
    float ys[4];
    SliceLines(r, xs, ys);
    // The UV lines keep the full borders even when SliceLines has shrunk them on the canvas, so a
    // squeezed corner shows its whole picture at a smaller size and is not cropped.
    float us[4] = {uv.x, uv.x + ub.x, uv.z - ub.z, uv.z};
    float vs[4] = {uv.y, uv.y + ub.y, uv.w - ub.w, uv.w};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Skips slices without area, such as the left column of a sprite with no left border,
            // or the middle when shrunken borders meet.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            mesh.AddQuad(V(xs[i], ys[j], us[i], vs[j], color), V(xs[i], ys[j + 1], us[i], vs[j + 1], color),
                         V(xs[i + 1], ys[j + 1], us[i + 1], vs[j + 1], color),
                         V(xs[i + 1], ys[j], us[i + 1], vs[j], color));
        }
    }
}

void Image::Filled(UIMesh& mesh, sv::Rect r, glm::vec4 uv) const {
    // Clamped again because fillAmount is public and can be set without going through
    // SetFillAmount.
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        sv::Rect f = r;
        glm::vec4 fu = uv;
        if (fillMethod == FillMethod::Horizontal) {
            // The quad and its UVs are cut by the same share, so the picture is uncovered and not
            // squeezed. At 0.25 of a width of 200 from origin 1, the quad is 50 wide and starts
            // 150 across, and UVs of 0 to 1 become 0.75 to 1. Any origin other than 1 fills from
            // the low side.
            f.width = r.width * amount;
            float du = (uv.z - uv.x) * amount;
            if (fillOrigin == 1) {
                f.x = r.x + r.width - f.width;
                fu.x = uv.z - du;
            } else {
                fu.z = uv.x + du;
            }
        } else {
            f.height = r.height * amount;
            float dv = (uv.w - uv.y) * amount;
            if (fillOrigin == 1) {
                f.y = r.y + r.height - f.height;
                fu.y = uv.w - dv;
            } else {
                fu.w = uv.y + dv;
            }
        }
        Simple(mesh, f, fu);
        return;
    }
    // Radial: a fan around the centre, starting at the origin side and sweeping clockwise or not. Points on the
    // rectangle's edge are found by projecting the ray from the centre onto the rectangle.
    glm::vec2 c = r.Center();
    glm::vec2 half(r.width * 0.5f, r.height * 0.5f);
    // Degrees run counterclockwise from the right with y up, so the bottom is -90 and a clockwise
    // sweep is negative. Any origin outside 0 to 2 starts at the left.
    float startAngle = (fillOrigin == 0 ? -90.0f : fillOrigin == 1 ? 0.0f : fillOrigin == 2 ? 90.0f : 180.0f);
    float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
    constexpr int kSegments = 48;
    // A full turn has 48 steps of 7.5 degrees and a quarter has 12. Rounding up keeps a step from
    // growing wider than that.
    int segments = std::max(1, static_cast<int>(std::ceil(kSegments * amount)));
    auto edge = [&](float degrees) {
        float a = degrees * kPi / 180.0f;
        glm::vec2 d(std::cos(a), std::sin(a));
        // Distances along the ray to the upright and the level sides; the nearer one is where it
        // leaves the rectangle. With half sizes of 50 and 20 at 45 degrees they are about 70.7 and
        // 28.3, so the point is (20, 20) from the centre. A ray parallel to a pair of sides gets a
        // huge distance, so the other pair decides.
        float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
        float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
        return c + d * std::min(tx, ty);
    };
    auto uvOf = [&](glm::vec2 p) {
        // A rectangle without area has no relative position to work out, so its points take the
        // middle of the UVs.
        glm::vec2 t = r.width > 0 && r.height > 0 ? (p - r.Min()) / r.Size() : glm::vec2(0.5f);
        return glm::vec2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    };
    // Indices count from the start of the mesh, so the fan has to be offset by the vertices
    // already there. It is read before the centre is added, which makes it the centre's own index.
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    glm::vec2 cu = uvOf(c);
    mesh.vertices.push_back(V(c.x, c.y, cu.x, cu.y, color));
    // One more point than segments, as neighbours share an edge point. At a full amount the last
    // point falls on the first and closes the fan.
    for (int i = 0; i <= segments; ++i) {
        glm::vec2 p = edge(startAngle + sweep * float(i) / float(segments));
        glm::vec2 pu = uvOf(p);
        mesh.vertices.push_back(V(p.x, p.y, pu.x, pu.y, color));
    }
    for (int i = 0; i < segments; ++i) {
        auto a = base + 1 + static_cast<std::uint32_t>(i);
        // Keep clockwise winding whichever way the sweep goes.
        if (fillClockwise) {
            mesh.AddTriangle(base, a, a + 1);
        } else {
            mesh.AddTriangle(base, a + 1, a);
        }
    }
}

void RawImage::SetUndrawnBelow(float share) {
    // A whole picture left out would no longer be a quad that shows where it covers.
    share = std::clamp(share, 0.0f, kMostUndrawn);
    if (share == _undrawnBelow) return;
    _undrawnBelow = share;
    SetVerticesDirty();
}

void RawImage::PopulateMesh(UIMesh& mesh) {
    sv::Rect r = Rect().LocalRect();
    // Turns the position and size of uvRect into the low and high corners that the quad uses.
    glm::vec4 uv(uvRect.x, uvRect.y, uvRect.x + uvRect.width, uvRect.y + uvRect.height);
    // The rows left out take their share of the texture with them, so that the rest samples as before.
    r.y += r.height * _undrawnBelow;
    // The bottom was raised by a share of the full height, so the height may shrink only after
    // that. With a height of 100 and a share of 0.25, the quad starts 25 up, is 75 high and keeps
    // its top edge; the other order would raise it by just 18.75.
    r.height -= r.height * _undrawnBelow;
    uv.y += uvRect.height * _undrawnBelow;
    mesh.AddQuad(V(r.x, r.y, uv.x, uv.y, color), V(r.x, r.y + r.height, uv.x, uv.w, color),
                 V(r.x + r.width, r.y + r.height, uv.z, uv.w, color), V(r.x + r.width, r.y, uv.z, uv.y, color));
}

}  // namespace sv
