#include "track/tools/RoadGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/math/Quaternions.h"

namespace sv::roadgeometry {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kPostSpacing = 6.0f;  ///< Units between rail posts.
constexpr float kBeamBottom = 0.55f;  ///< Units above the ground.
constexpr float kBeamTop = 1.05f;
constexpr float kBeamDepth = 0.18f;
constexpr float kPostHeight = 1.15f;
constexpr float kPostSize = 0.22f;
constexpr float kWallHeight = 1.1f;
constexpr float kWallTopWidth = 0.35f;
constexpr float kWallFootWidth = 0.8f;
constexpr float kTyreRadius = 0.55f;
constexpr float kTyreHeight = 0.42f;  ///< Units, each of the two tyres of a stack.
constexpr int kTyreSides = 7;
constexpr float kFarTyreInset = 0.1f;  ///< Units the far tyre wall keeps inside the stacks' reach across the road.
constexpr float kTwoPi = 6.2831855f;
constexpr float kVergeDrop = 0.005f;  ///< The shoulder sits a hair below the road.
/// Units a far rail's chord may stray from its arc: from where the far edges take over, well under a pixel.
constexpr float kFarRailSag = 0.1f;

glm::vec4 Darker(glm::vec4 c, float f) {
    return {c.x * f, c.y * f, c.z * f, c.w};
}

/// The heading in degrees of a local direction, clockwise from +z.
float HeadingOf(glm::vec3 forward) {
    return std::atan2(forward.x, forward.z) * kRadToDeg;
}

/// The frame at `d` units along, blended between the sampled frames around it.
RoadFrame FrameAt(const std::vector<RoadFrame>& frames, float d) {
    auto it =
        std::lower_bound(frames.begin(), frames.end(), d, [](const RoadFrame& f, float v) { return f.distance < v; });
    if (it == frames.begin()) return frames.front();
    if (it == frames.end()) return frames.back();
    const RoadFrame& b = *it;
    const RoadFrame& a = *(it - 1);
    float t = b.distance > a.distance ? (d - a.distance) / (b.distance - a.distance) : 0.0f;
    RoadFrame f;
    f.distance = d;
    f.point = glm::mix(a.point, b.point, t);
    f.forward = glm::normalize(glm::mix(a.forward, b.forward, t));
    f.right = glm::normalize(glm::mix(a.right, b.right, t));
    return f;
}

void AddStrip(MeshBuilder& b, const std::vector<RoadFrame>& frames, float inner, float outer, float height,
              glm::vec4 colorA, glm::vec4 colorB, bool alternate) {
    // A flat band between two signed offsets across the road (negative is left).
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        glm::vec3 up(0.0f, height, 0.0f);
        glm::vec3 a0 = f0.point + f0.right * inner + up, b0 = f0.point + f0.right * outer + up;
        glm::vec3 a1 = f1.point + f1.right * inner + up, b1 = f1.point + f1.right * outer + up;
        glm::vec4 color = alternate && (i % 2 == 1) ? colorB : colorA;
        // Clockwise seen from above: left-most start, left-most end, right-most end, right-most start.
        if (inner < outer) {
            b.AddQuad(a0, a1, b1, b0, color);
        } else {
            b.AddQuad(b0, b1, a1, a0, color);
        }
    }
}

void AddKerb(MeshBuilder& b, const std::vector<RoadFrame>& frames, float edge, float side, const RoadStyle& style) {
    // side: -1 left, +1 right. A raised band with a sloped lip toward the road.
    float lip = 0.4f;
    float inner = side * edge;
    float lipEnd = side * (edge + lip);
    float outer = side * (edge + style.kerbWidth);
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        glm::vec4 color = (i % 2 == 1) ? style.kerbColorB : style.kerbColorA;
        glm::vec3 up(0.0f, style.kerbHeight, 0.0f);
        glm::vec3 i0 = f0.point + f0.right * inner, i1 = f1.point + f1.right * inner;
        glm::vec3 l0 = f0.point + f0.right * lipEnd + up, l1 = f1.point + f1.right * lipEnd + up;
        glm::vec3 o0 = f0.point + f0.right * outer + up, o1 = f1.point + f1.right * outer + up;
        if (side > 0) {
            b.AddQuad(i0, i1, l1, l0, Darker(color, 0.92f));
            b.AddQuad(l0, l1, o1, o0, color);
        } else {
            b.AddQuad(l0, l1, i1, i0, Darker(color, 0.92f));
            b.AddQuad(o0, o1, l1, l0, color);
        }
    }
}

void AddGuardrail(MeshBuilder& b, const std::vector<RoadFrame>& frames, float offset, float side,
                  const RoadStyle& style, float length) {
    // Beam: a box segment between each pair of frames, facing the road.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        glm::vec3 n0 = f0.point + f0.right * (side * offset), n1 = f1.point + f1.right * (side * offset);
        glm::vec3 far0 = n0 + f0.right * (side * kBeamDepth), far1 = n1 + f1.right * (side * kBeamDepth);
        glm::vec3 bottom[4];
        if (side > 0) {
            bottom[0] = n0, bottom[1] = n1, bottom[2] = far1, bottom[3] = far0;
        } else {
            bottom[0] = far0, bottom[1] = far1, bottom[2] = n1, bottom[3] = n0;
        }
        for (glm::vec3& p : bottom) p.y = kBeamBottom;
        b.AddPrism(bottom, kBeamTop - kBeamBottom, style.railColor);
        // A reflector band along the middle of the beam's road face.
        glm::vec3 lift0(0.0f, (kBeamBottom + kBeamTop) * 0.5f, 0.0f);
        glm::vec3 band(0.0f, 0.06f, 0.0f);
        glm::vec3 inward0 = -f0.right * (side * 0.01f), inward1 = -f1.right * (side * 0.01f);
        glm::vec3 p00 = n0 + inward0 + lift0 - band, p01 = n0 + inward0 + lift0 + band;
        glm::vec3 p10 = n1 + inward1 + lift0 - band, p11 = n1 + inward1 + lift0 + band;
        // Wound to face the road, as the beam's face it lies on.
        if (side < 0) {
            b.AddQuad(p00, p01, p11, p10, style.railAccentColor);
        } else {
            b.AddQuad(p10, p11, p01, p00, style.railAccentColor);
        }
    }
    // Posts behind the beam.
    int posts = std::max(1, static_cast<int>(std::floor(length / kPostSpacing)));
    for (int k = 0; k < posts; ++k) {
        float d = (static_cast<float>(k) + 0.5f) * length / static_cast<float>(posts);
        RoadFrame f = FrameAt(frames, d);
        glm::vec3 base = f.point + f.right * (side * (offset + kBeamDepth + kPostSize * 0.5f));
        base.y = kPostHeight * 0.5f;
        b.AddBox(base, glm::vec3(kPostSize, kPostHeight, kPostSize), EulerToQuat({0, HeadingOf(f.forward), 0}),
                 style.postColor, Darker(style.postColor, 0.5f));
    }
}

void AddWall(MeshBuilder& b, const std::vector<RoadFrame>& frames, float offset, float side, const RoadStyle& style) {
    // A concrete barrier with a sloped face and a painted band; segments alternate the band's colour.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        auto at = [&](const RoadFrame& f, float across, float y) {
            glm::vec3 p = f.point + f.right * (side * across);
            p.y = y;
            return p;
        };
        float footIn = offset, footOut = offset + kWallFootWidth;
        float topIn = offset + (kWallFootWidth - kWallTopWidth) * 0.5f, topOut = topIn + kWallTopWidth;
        glm::vec4 body = style.railColor;
        glm::vec4 band = (i % 2 == 0) ? style.railAccentColor : style.kerbColorB;
        glm::vec3 a0 = at(f0, footIn, 0.0f), a1 = at(f1, footIn, 0.0f);
        glm::vec3 m0 = at(f0, topIn, kWallHeight * 0.55f), m1 = at(f1, topIn, kWallHeight * 0.55f);
        glm::vec3 t0 = at(f0, topIn, kWallHeight), t1 = at(f1, topIn, kWallHeight);
        glm::vec3 u0 = at(f0, topOut, kWallHeight), u1 = at(f1, topOut, kWallHeight);
        glm::vec3 o0 = at(f0, footOut, 0.0f), o1 = at(f1, footOut, 0.0f);
        // Each face wound clockwise as seen from its own side: the road face and its band toward the road.
        if (side < 0) {
            b.AddQuad(a0, m0, m1, a1, Darker(body, 0.85f));
            b.AddQuad(m0, t0, t1, m1, band);
            b.AddQuad(t0, u0, u1, t1, body);
            b.AddQuad(u0, o0, o1, u1, Darker(body, 0.7f));
        } else {
            b.AddQuad(a1, m1, m0, a0, Darker(body, 0.85f));
            b.AddQuad(m1, t1, t0, m0, band);
            b.AddQuad(t1, u1, u0, t0, body);
            b.AddQuad(u1, o1, o0, u0, Darker(body, 0.7f));
        }
    }
}

/// A quad given by its corners in order round it, wound so that its front faces along `towards`.
void AddShadedQuad(MeshBuilder& b, const std::array<glm::vec3, 4>& p, const std::array<glm::vec4, 4>& c,
                   glm::vec3 towards) {
    glm::vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    float length = glm::length(n);
    n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    const bool reverse = glm::dot(n, towards) < 0.0f;
    if (reverse) n = -n;
    std::uint32_t first = static_cast<std::uint32_t>(b.mesh.VertexCount());
    for (int k = 0; k < 4; ++k) {
        const std::size_t i = static_cast<std::size_t>(reverse ? (4 - k) % 4 : k);
        b.AddVertex(p[i], n, {0.0f, 0.0f}, c[i]);
    }
    b.AddTriangle(first, first + 1, first + 2);
    b.AddTriangle(first, first + 2, first + 3);
}

void AddFacingQuad(MeshBuilder& b, const std::array<glm::vec3, 4>& p, glm::vec4 color, glm::vec3 towards) {
    AddShadedQuad(b, p, {color, color, color, color}, towards);
}

/// One stack of two tyres as a single round column: its sides share their vertices and normals point away from
/// the axis, so it shades round; the lower tyre's top ring is the upper one's bottom, and the upper one fades into
/// the band's colour, which closes the top.
void AddTyreStack(MeshBuilder& b, glm::vec3 base, glm::vec4 body, glm::vec4 band) {
    constexpr std::uint32_t kSides = kTyreSides;
    const float heights[3] = {0.0f, kTyreHeight, 2.0f * kTyreHeight};
    const glm::vec4 colors[3] = {body, body, band};
    const glm::vec3 axis = base + glm::vec3(0.0f, kTyreHeight, 0.0f);
    const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.VertexCount());
    std::array<glm::vec3, kSides> around;
    for (std::uint32_t i = 0; i < kSides; ++i) {
        float a = kTwoPi * static_cast<float>(i) / static_cast<float>(kSides);
        around[i] = glm::vec3(std::sin(a), 0.0f, std::cos(a));
    }
    for (int ring = 0; ring < 3; ++ring) {
        for (std::uint32_t i = 0; i < kSides; ++i) {
            b.AddVertex(base + around[i] * kTyreRadius + glm::vec3(0.0f, heights[ring], 0.0f), around[i],
                        {static_cast<float>(i) / static_cast<float>(kSides), static_cast<float>(ring) * 0.5f},
                        colors[ring]);
        }
    }
    auto outward = [&](std::uint32_t i0, std::uint32_t i1, std::uint32_t i2, glm::vec3 away) {
        const glm::vec3& a = b.mesh.positions[i0];
        if (glm::dot(glm::cross(b.mesh.positions[i1] - a, b.mesh.positions[i2] - a), away) < 0.0f) std::swap(i1, i2);
        b.AddTriangle(i0, i1, i2);
    };
    for (std::uint32_t ring = 0; ring < 2; ++ring) {
        for (std::uint32_t i = 0; i < kSides; ++i) {
            std::uint32_t j = (i + 1) % kSides;
            std::uint32_t b0 = first + ring * kSides + i, b1 = first + ring * kSides + j;
            std::uint32_t t0 = b0 + kSides, t1 = b1 + kSides;
            glm::vec3 away = (b.mesh.positions[b0] + b.mesh.positions[t1]) * 0.5f - axis;
            away.y = 0.0f;
            outward(b0, t0, t1, away);
            outward(b0, t1, b1, away);
        }
    }
    // The top: its own ring facing up, closed by a fan.
    const std::uint32_t cap = static_cast<std::uint32_t>(b.mesh.VertexCount());
    for (std::uint32_t i = 0; i < kSides; ++i) {
        b.AddVertex(b.mesh.positions[first + 2 * kSides + i], {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}, band);
    }
    for (std::uint32_t i = 1; i + 1 < kSides; ++i) outward(cap, cap + i, cap + i + 1, {0.0f, 1.0f, 0.0f});
}

/// Stacks of two tyres, every tyre's width along the road, with a coloured band on the top one.
int TyreStacks(float length) {
    return std::max(1, static_cast<int>(std::floor(length / (kTyreRadius * 2.1f))));
}

glm::vec4 TyreBand(const RoadStyle& style, int stack) {
    return (stack % 2 == 0) ? style.railAccentColor : style.kerbColorB;
}

void AddTyres(MeshBuilder& b, const std::vector<RoadFrame>& frames, float offset, float side, const RoadStyle& style,
              float length) {
    int stacks = TyreStacks(length);
    for (int k = 0; k < stacks; ++k) {
        float d = (static_cast<float>(k) + 0.5f) * length / static_cast<float>(stacks);
        RoadFrame f = FrameAt(frames, d);
        glm::vec3 base = f.point + f.right * (side * (offset + kTyreRadius));
        base.y = 0.0f;
        AddTyreStack(b, base, style.railColor, TyreBand(style, k));
    }
}

/// The tyre wall from afar: a wall as high as the stacks, as deep as a tyre, whose upper half on the road side
/// fades into each stack's band. That half leans back to the wall's back top edge, so that it also stands for the
/// top, which carries the bands: from the road the top is a tenth of a pixel deep at this build's distances, and one
/// face a stack in place of two covers the same pixels. It keeps the road face's normal, and so its shading.
void AddFarTyres(MeshBuilder& b, const std::vector<RoadFrame>& frames, float offset, float side, const RoadStyle& style,
                 float length) {
    const float in = offset + kFarTyreInset;
    const float out = offset + 2.0f * kTyreRadius - kFarTyreInset;
    const float middle = kTyreHeight;
    const float top = 2.0f * kTyreHeight;
    auto at = [&](float d, float across, float y) {
        RoadFrame f = FrameAt(frames, d);
        glm::vec3 p = f.point + f.right * (side * across);
        p.y = y;
        return p;
    };
    const glm::vec4 body = style.railColor;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const float d0 = frames[i].distance, d1 = frames[i + 1].distance;
        const glm::vec3 toRoad = -frames[i].right * side;
        AddFacingQuad(b, {at(d0, in, 0.0f), at(d0, in, middle), at(d1, in, middle), at(d1, in, 0.0f)}, body, toRoad);
        AddFacingQuad(b, {at(d0, out, 0.0f), at(d0, out, top), at(d1, out, top), at(d1, out, 0.0f)}, body, -toRoad);
    }
    const int stacks = TyreStacks(length);
    for (int k = 0; k < stacks; ++k) {
        const float d0 = static_cast<float>(k) * length / static_cast<float>(stacks);
        const float d1 = static_cast<float>(k + 1) * length / static_cast<float>(stacks);
        const glm::vec4 band = TyreBand(style, k);
        const glm::vec3 toRoad = -FrameAt(frames, (d0 + d1) * 0.5f).right * side;
        // Corners in order round the face, wound so that it faces the road and up.
        const std::array<glm::vec3, 4> corners{at(d0, in, middle), at(d0, out, top), at(d1, out, top),
                                               at(d1, in, middle)};
        const std::array<glm::vec4, 4> colors{body, band, band, body};
        const glm::vec3 n = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
        const bool reverse = glm::dot(n, toRoad + glm::vec3(0.0f, 1.0f, 0.0f)) < 0.0f;
        const std::uint32_t first = static_cast<std::uint32_t>(b.mesh.VertexCount());
        for (int c = 0; c < 4; ++c) {
            const std::size_t i = static_cast<std::size_t>(reverse ? (4 - c) % 4 : c);
            b.AddVertex(corners[i], toRoad, {0.0f, 0.0f}, colors[i]);
        }
        b.AddTriangle(first, first + 1, first + 2);
        b.AddTriangle(first, first + 2, first + 3);
    }
}

/// The guardrail from afar: the beam's road face with its reflector band, its top and its back, and each post as
/// its road and back faces.
void AddFarGuardrail(MeshBuilder& b, const std::vector<RoadFrame>& frames, float offset, float side,
                     const RoadStyle& style, float length) {
    auto at = [&](const RoadFrame& f, float across, float y) {
        glm::vec3 p = f.point + f.right * (side * across);
        p.y = y;
        return p;
    };
    const float bandBottom = (kBeamBottom + kBeamTop) * 0.5f - 0.06f, bandTop = bandBottom + 0.12f;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        const glm::vec3 toRoad = -f0.right * side;
        const float in = offset, out = offset + kBeamDepth;
        AddFacingQuad(b, {at(f0, in, kBeamBottom), at(f0, in, kBeamTop), at(f1, in, kBeamTop), at(f1, in, kBeamBottom)},
                      style.railColor, toRoad);
        AddFacingQuad(b, {at(f0, in, kBeamTop), at(f0, out, kBeamTop), at(f1, out, kBeamTop), at(f1, in, kBeamTop)},
                      style.railColor, {0.0f, 1.0f, 0.0f});
        AddFacingQuad(
            b, {at(f0, out, kBeamBottom), at(f0, out, kBeamTop), at(f1, out, kBeamTop), at(f1, out, kBeamBottom)},
            style.railColor, -toRoad);
        AddFacingQuad(b,
                      {at(f0, in - 0.01f, bandBottom), at(f0, in - 0.01f, bandTop), at(f1, in - 0.01f, bandTop),
                       at(f1, in - 0.01f, bandBottom)},
                      style.railAccentColor, toRoad);
    }
    const glm::vec4 foot = Darker(style.postColor, 0.5f);
    int posts = std::max(1, static_cast<int>(std::floor(length / kPostSpacing)));
    for (int k = 0; k < posts; ++k) {
        float d = (static_cast<float>(k) + 0.5f) * length / static_cast<float>(posts);
        RoadFrame f = FrameAt(frames, d);
        const glm::vec3 toRoad = -f.right * side;
        const glm::vec3 half = f.forward * (kPostSize * 0.5f);
        for (float across : {offset + kBeamDepth, offset + kBeamDepth + kPostSize}) {
            glm::vec3 c = at(f, across, 0.0f);
            glm::vec3 up(0.0f, kPostHeight, 0.0f);
            AddShadedQuad(b, {c - half, c - half + up, c + half + up, c + half},
                          {foot, style.postColor, style.postColor, foot},
                          across == offset + kBeamDepth ? toRoad : -toRoad);
        }
    }
}

/// A rail from further than AddFarGuardrail's, AddWall's or AddFarTyres' reach: its road face from the ground (a
/// beam's from its foot) to its top, shaded from foot to top so that it averages to the colours of the faces it
/// stands for, and its back face in the rail's colour, seen across an infield. The top, posts and bands it leaves
/// out are each a fraction of a pixel from there.
void AddDistantRail(MeshBuilder& b, const std::vector<RoadFrame>& frames, float offset, float side,
                    const RoadStyle& style) {
    float bottom = 0.0f, top = 0.0f, depth = 0.0f;
    glm::vec4 foot = style.railColor, head = style.railColor;
    switch (style.railKind) {
        case RailKind::Guardrail: {
            bottom = kBeamBottom;
            top = kBeamTop;
            depth = kBeamDepth;
            // The reflector band is 0.12 of the beam's 0.5 units.
            const float band = 0.12f / (kBeamTop - kBeamBottom);
            foot = head = glm::mix(style.railColor, style.railAccentColor, band);
            break;
        }
        case RailKind::ConcreteWall: {
            top = kWallHeight;
            depth = kWallFootWidth;
            foot = Darker(style.railColor, 0.85f);
            // The painted band alternates its colour from segment to segment.
            head = glm::mix(style.railAccentColor, style.kerbColorB, 0.5f);
            break;
        }
        case RailKind::TyreWall: {
            top = 2.0f * kTyreHeight;
            depth = 2.0f * kTyreRadius - 2.0f * kFarTyreInset;
            offset += kFarTyreInset;
            // The lower tyre in the rail's colour, the upper one fading into the bands, which alternate.
            head = glm::mix(style.railColor, glm::mix(style.railAccentColor, style.kerbColorB, 0.5f), 0.5f);
            break;
        }
    }
    auto at = [&](const RoadFrame& f, float across, float y) {
        glm::vec3 p = f.point + f.right * (side * across);
        p.y = y;
        return p;
    };
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        const glm::vec3 toRoad = -f0.right * side;
        AddShadedQuad(b, {at(f0, offset, bottom), at(f0, offset, top), at(f1, offset, top), at(f1, offset, bottom)},
                      {foot, head, head, foot}, toRoad);
        const float back = offset + depth;
        AddFacingQuad(b, {at(f0, back, bottom), at(f0, back, top), at(f1, back, top), at(f1, back, bottom)},
                      style.railColor, -toRoad);
    }
}

void AddFarKerb(MeshBuilder& b, const std::vector<RoadFrame>& frames, float edge, float side, const RoadStyle& style) {
    // The kerb's stripes as one flat band at its height: its lip toward the road spans no pixel from afar.
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        glm::vec3 up(0.0f, style.kerbHeight, 0.0f);
        glm::vec4 color = (i % 2 == 1) ? style.kerbColorB : style.kerbColorA;
        float inner = side * edge, outer = side * (edge + style.kerbWidth);
        AddFacingQuad(b,
                      {f0.point + f0.right * inner + up, f1.point + f1.right * inner + up,
                       f1.point + f1.right * outer + up, f0.point + f0.right * outer + up},
                      color, {0.0f, 1.0f, 0.0f});
    }
}

std::vector<LocalBox> RailBoxes(const std::vector<RoadFrame>& frames, float edge, float side,
                                const RailColliderShape& shape) {
    std::vector<LocalBox> boxes;
    float across = edge + shape.gap + shape.thickness * 0.5f;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        glm::vec3 p0 = frames[i].point + frames[i].right * (side * across);
        glm::vec3 p1 = frames[i + 1].point + frames[i + 1].right * (side * across);
        glm::vec3 along = p1 - p0;
        float segment = glm::length(along);
        if (segment <= 0.0f) continue;
        LocalBox box;
        box.center = (p0 + p1) * 0.5f + glm::vec3(0.0f, shape.height * 0.5f, 0.0f);
        // Curves: the outer face of a chord box falls short of the arc between frames; the overlap covers it.
        box.size = {shape.thickness, shape.height, segment + 2.0f * shape.overlap};
        box.rotation = EulerToQuat({0.0f, HeadingOf(along / segment), 0.0f});
        boxes.push_back(box);
    }
    return boxes;
}
}  // namespace

std::vector<RoadFrame> SampleFrames(float length, int angle, float maxStep) {
    int steps = std::max(1, static_cast<int>(std::ceil(length / std::max(0.01f, maxStep))));
    std::vector<RoadFrame> frames;
    frames.reserve(static_cast<std::size_t>(steps + 1));
    float a = static_cast<float>(angle) * kDegToRad;
    float radius = angle == 0 ? 0.0f : length / std::abs(a);
    float pivotX = angle > 0 ? radius : -radius;
    float sigma = angle >= 0 ? 1.0f : -1.0f;
    for (int i = 0; i <= steps; ++i) {
        float s = static_cast<float>(i) / static_cast<float>(steps);
        RoadFrame f;
        f.distance = length * s;
        if (angle == 0) {
            f.point = {0.0f, 0.0f, length * s};
        } else {
            f.point = {pivotX - sigma * radius * std::cos(a * s), 0.0f, sigma * radius * std::sin(a * s)};
            f.forward = {std::sin(a * s), 0.0f, std::cos(a * s)};
            f.right = {std::cos(a * s), 0.0f, -std::sin(a * s)};
        }
        frames.push_back(f);
    }
    return frames;
}

std::vector<RoadFrame> SampleFrames(float length, int angle) {
    return SampleFrames(length, angle, angle == 0 ? kMaxStraightStep : kMaxCurveStep);
}

ChunkGeometry BuildChunk(float length, float width, int angle, float startDistance, const RoadStyle& style,
                         const RailColliderShape& colliders) {
    ChunkGeometry g;
    std::vector<RoadFrame> frames = SampleFrames(length, angle);
    float edge = width * 0.5f;

    // Road: two vertices per frame, one strip. The texture wraps, so each piece starts its coordinate along the
    // road within one repeat and the marks still run on without a seam: far along a long track the plain distance
    // grows into the hundreds of repeats, where a float's steps are too coarse for the filtering of distant pieces
    // (the software rasteriser stalled on one).
    const float startV = std::fmod(startDistance, kTextureRepeatLength) / kTextureRepeatLength;
    MeshBuilder road;
    for (const RoadFrame& f : frames) {
        float v = startV + f.distance / kTextureRepeatLength;
        road.AddVertex(f.point - f.right * edge, {0, 1, 0}, {0.0f, v}, glm::vec4(1.0f));
        road.AddVertex(f.point + f.right * edge, {0, 1, 0}, {1.0f, v}, glm::vec4(1.0f));
    }
    for (std::uint32_t i = 0; i + 1 < frames.size(); ++i) {
        std::uint32_t l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
        road.AddTriangle(l0, l1, r1);
        road.AddTriangle(l0, r1, r0);
    }
    g.road = std::move(road.mesh);
    g.roadCollider.positions = g.road.positions;
    g.roadCollider.indices = g.road.indices;

    // Verge: kerbs on curves, then the shoulder out to the rail on both sides.
    MeshBuilder verge;
    MeshBuilder far;
    MeshBuilder distant;
    float shoulderStart = edge;
    if (angle != 0) {
        for (float side : {-1.0f, 1.0f}) {
            AddKerb(verge, frames, edge, side, style);
            AddFarKerb(far, frames, edge, side, style);
        }
        shoulderStart = edge + style.kerbWidth;
    }
    float railOffset = std::max(edge + style.shoulderWidth, shoulderStart + 0.5f);
    auto addShoulders = [&](MeshBuilder& b, const std::vector<RoadFrame>& along) {
        AddStrip(b, along, -shoulderStart, -railOffset - 1.0f, -kVergeDrop, style.shoulderColor, style.shoulderColor,
                 false);
        AddStrip(b, along, shoulderStart, railOffset + 1.0f, -kVergeDrop, style.shoulderColor, style.shoulderColor,
                 false);
    };
    addShoulders(verge, frames);
    addShoulders(far, frames);
    g.verge = std::move(verge.mesh);

    // From afar a curve's rails follow fewer frames: as many as keep the outer rail's chords, the longest, within
    // kFarRailSag of its arc (a chord c cuts c * c / 8r inside an arc of radius r, and a step s along the centre
    // line of radius R is a chord of s * r / R there). The shoulders and kerbs keep every frame, so that they still
    // meet the road and the kerb's stripes.
    std::vector<RoadFrame> farRailFrames = frames;
    if (angle != 0) {
        const float radius = length / (std::abs(static_cast<float>(angle)) * kDegToRad);
        const float step = radius * std::sqrt(8.0f * kFarRailSag / (radius + railOffset));
        if (step > kMaxCurveStep) farRailFrames = SampleFrames(length, angle, std::min(step, kMaxStraightStep));
    }
    MeshBuilder rails;
    for (float side : {-1.0f, 1.0f}) {
        switch (style.railKind) {
            case RailKind::Guardrail:
                AddGuardrail(rails, frames, railOffset, side, style, length);
                AddFarGuardrail(far, farRailFrames, railOffset, side, style, length);
                break;
            case RailKind::ConcreteWall:
                // Four faces a segment already: the same from afar, along fewer frames.
                AddWall(rails, frames, railOffset, side, style);
                AddWall(far, farRailFrames, railOffset, side, style);
                break;
            case RailKind::TyreWall:
                AddTyres(rails, frames, railOffset, side, style, length);
                AddFarTyres(far, farRailFrames, railOffset, side, style, length);
                break;
        }
    }
    g.rails = std::move(rails.mesh);
    g.farEdges = std::move(far.mesh);
    // From further still the shoulders follow the rails' fewer frames too: their chords stray less than the outer
    // rail's from the kerbs or the road they meet.
    addShoulders(distant, farRailFrames);
    for (float side : {-1.0f, 1.0f}) AddDistantRail(distant, farRailFrames, railOffset, side, style);
    if (angle != 0) {
        // The kerbs as one band each along those frames, in the blend of their stripes: lying flat, a kerb is some
        // hundredths of a pixel high from there, and a stripe a few pixels long.
        const glm::vec4 blend = glm::mix(style.kerbColorA, style.kerbColorB, 0.5f);
        for (float side : {-1.0f, 1.0f}) {
            AddStrip(distant, farRailFrames, side * edge, side * (edge + style.kerbWidth), style.kerbHeight, blend,
                     blend, false);
        }
    }
    g.distantEdges = std::move(distant.mesh);

    // The walls follow the arc more closely than the drawn frames need.
    std::vector<RoadFrame> wallFrames = SampleFrames(length, angle, angle == 0 ? length : 8.0f);
    g.leftRailColliders = RailBoxes(wallFrames, edge, -1.0f, colliders);
    g.rightRailColliders = RailBoxes(wallFrames, edge, 1.0f, colliders);
    return g;
}

MeshData TerrainQuad(glm::vec3 end, int angle, float width, float unitsPerUV, const glm::mat4& localToWorld) {
    float h = width * 0.5f;
    float a = static_cast<float>(angle) * kDegToRad;
    float left = h;
    float right = h;
    if (angle != 0) {
        float k = std::abs(end.z / std::sin(a));
        if (angle < 0) left = std::min(h, k);
        if (angle > 0) right = std::min(h, k);
    }
    MeshData quad;
    quad.positions = {{-left, 0.0f, 0.0f},
                      {right, 0.0f, 0.0f},
                      {end.x - left * std::cos(a), end.y, end.z + left * std::sin(a)},
                      {end.x + right * std::cos(a), end.y, end.z - right * std::sin(a)}};
    for (glm::vec3 p : quad.positions) {
        glm::vec3 w = glm::vec3(localToWorld * glm::vec4(p, 1.0f));
        quad.uv.push_back(glm::vec2(w.x, w.z) / unitsPerUV);
        quad.normals.push_back({0.0f, 1.0f, 0.0f});
        quad.colors.push_back(glm::vec4(1.0f));
    }
    quad.indices = {3, 1, 0, 2, 3, 0};
    return quad;
}

}  // namespace sv::roadgeometry
