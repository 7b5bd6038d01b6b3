#pragma once

#include <cstdint>

namespace sv {

/// Culling-mask operations by layer index. A layer's bit is 1 shifted left by (index AND 31).
/// They act on the mask itself; the camera's own overloads (and layer names) join once cameras exist.
class CameraExtension {
public:
    static std::uint32_t LayerBit(int layer) { return 1u << (static_cast<unsigned>(layer) & 31u); }
    static void LayerCullingShowOnly(std::uint32_t& mask, int layer) { mask = LayerBit(layer); }
    static void LayerCullingShow(std::uint32_t& mask, int layer) { mask |= LayerBit(layer); }
    static void LayerCullingHide(std::uint32_t& mask, int layer) { mask &= ~LayerBit(layer); }
    static void LayerCullingToggle(std::uint32_t& mask, int layer) { mask ^= LayerBit(layer); }
    /// Shows the layer when it is hidden and `isOn`, hides it when it is shown and not `isOn`.
    static void LayerCullingToggle(std::uint32_t& mask, int layer, bool isOn) {
        bool included = LayerCullingIncludes(mask, layer);
        if (!included && isOn) LayerCullingShow(mask, layer);
        if (included && !isOn) LayerCullingHide(mask, layer);
    }
    /// Whether (mask AND bit), read as a signed 32-bit integer, is above 0: layer 31 never counts as included.
    static bool LayerCullingIncludes(std::uint32_t mask, int layer) {
        return static_cast<std::int32_t>(mask & LayerBit(layer)) > 0;
    }
    /// Orthographic half height times aspect: the half width.
    static float GetOrtographicSizeWidth(float orthographicSize, float aspect) { return orthographicSize * aspect; }
};

}  // namespace sv
