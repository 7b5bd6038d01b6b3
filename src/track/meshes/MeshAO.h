#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace sv {

/// Carries baked occlusion into its mesh's vertex colours when its object is created: the alpha of each vertex
/// darkens from 1 toward its occlusion value by `shadowPower`. The bake settings travel with the values.
class MeshAO : public Component {
public:
    float shadowPower = 1.0f;  ///< 0 leaves the mesh unshaded, 1 takes the baked value as it is.
    int samples = 512;
    float maxRange = 1.5f;  ///< Units.
    float minRange = 0.01f;
    float intensity = 1.0f;
    bool resetExistingAlpha = true;
    bool averageNormals = true;
    bool useMeshColliders = false;
    bool selfOcclusion = true;

    const std::vector<float>& colorsAO() const { return _colorsAO; }
    void SetColorsAO(std::vector<float> values) { _colorsAO = std::move(values); }

    void TransferAO();
    void ClearAO();

protected:
    void Awake() override { TransferAO(); }

private:
    std::vector<float> _colorsAO;  ///< One occlusion value per vertex, 0 dark to 1 open.
};

}  // namespace sv
