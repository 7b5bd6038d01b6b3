#pragma once

#include <cstdint>

namespace sv {

enum class BlendFactor : std::uint8_t {
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstColor,
    OneMinusDstColor,
    DstAlpha,
    OneMinusDstAlpha,
};

enum class CompareFunction : std::uint8_t { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

/// Which faces are dropped. Front faces wind clockwise on screen.
enum class CullMode : std::uint8_t { Off, Front, Back };

/// Fixed-function state of one draw. Shaders give defaults; a material may override them.
struct RenderState {
    bool blend = false;
    BlendFactor srcColor = BlendFactor::One;
    BlendFactor dstColor = BlendFactor::Zero;
    BlendFactor srcAlpha = BlendFactor::One;
    BlendFactor dstAlpha = BlendFactor::Zero;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
    bool colorWrite = true;
    float offsetFactor = 0.0f;  ///< Polygon offset, for decals on the road.
    float offsetUnits = 0.0f;

    /// Straight alpha blending for see-through surfaces.
    static RenderState AlphaBlended() {
        RenderState s;
        s.blend = true;
        s.srcColor = BlendFactor::SrcAlpha;
        s.dstColor = BlendFactor::OneMinusSrcAlpha;
        s.srcAlpha = BlendFactor::One;
        s.dstAlpha = BlendFactor::OneMinusSrcAlpha;
        s.zWrite = false;
        return s;
    }
    /// Additive glow (flames, lamps).
    static RenderState Additive() {
        RenderState s = AlphaBlended();
        s.dstColor = BlendFactor::One;
        s.dstAlpha = BlendFactor::One;
        return s;
    }

    friend bool operator==(const RenderState&, const RenderState&) = default;
};

/// Render queues: lower draws first. Up to kQueueOpaqueLast things are opaque and drawn front to back; the rest
/// is drawn back to front.
namespace RenderQueue {
constexpr int kBackground = 1000;
constexpr int kGeometry = 2000;
constexpr int kAlphaTest = 2450;
constexpr int kOpaqueLast = 2500;
constexpr int kTransparent = 3000;
constexpr int kOverlay = 4000;
}  // namespace RenderQueue

}  // namespace sv
