#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Renderer.h"

namespace sv {

class Mesh;

enum class LineAlignment : std::uint8_t {
    View,        ///< The ribbon turns to face the camera.
    TransformZ,  ///< The ribbon faces along the object's +z.
};

/// A ribbon through a list of points, its width and colour given along its length (0 first point, 1 last).
class LineRenderer : public Renderer {
public:
    LineRenderer();
    LineRenderer(const LineRenderer& other);

    bool useWorldSpace = true;  ///< Else the points are in the object's space.
    bool loop = false;          ///< Joins the last point back to the first.
    float widthMultiplier = 1.0f;
    Curve widthCurve;  ///< Width along the line; no keys is 1.
    Gradient colorGradient;
    LineAlignment alignment = LineAlignment::View;
    /// Texture u runs 0..1 along the line (Stretch) or one unit per world unit (Tile).
    bool tileTexture = false;

    int PositionCount() const { return int(_positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, glm::vec3 position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::span<const glm::vec3> positions);
    const std::vector<glm::vec3>& Positions() const { return _positions; }

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    Mesh* PrepareMesh(const CameraView& view) override;
    glm::mat4 DrawMatrix() const override { return glm::mat4(1.0f); }

protected:
    void Awake() override;

private:
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _scratch;
    std::vector<float> _alongScratch;
    std::shared_ptr<Mesh> _mesh;
};

/// Ribbon geometry shared by lines and trails: two vertices per point, widths and colours per point.
namespace detail {
std::shared_ptr<Material> DefaultRibbonMaterial();
void BuildRibbon(Mesh& mesh, std::span<const glm::vec3> points, std::span<const float> along, const Curve& width,
                 float widthMultiplier, const Gradient& color, glm::vec3 viewPosition, const glm::vec3* fixedNormal,
                 bool tile, float totalLength);
}  // namespace detail

}  // namespace sv
