#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Renderer.h"

namespace sv {

class Mesh;

/// A ribbon left behind by the moving object: points older than `time` fade off its tail. Points are taken
/// once per frame by the render module, before the cameras draw, on scaled time.
class TrailRenderer : public Renderer {
public:
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other);
    ~TrailRenderer() override;

    float time = 0.5f;               ///< Seconds a point lives.
    float minVertexDistance = 0.1f;  ///< Units the object moves before a new point.
    float widthMultiplier = 1.0f;
    Curve widthCurve;  ///< 0 at the object, 1 at the tail end.
    Gradient colorGradient;
    bool emitting = true;  ///< Off: no new points; the tail still fades.

    void Clear();
    int PositionCount() const { return int(_points.size()); }
    glm::vec3 GetPosition(int index) const { return _points.at(std::size_t(index)).position; }
    /// Takes the object's position now (the render module calls it each frame).
    void Record(double now);

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    Mesh* PrepareMesh(const CameraView& view) override;
    Mesh* PrepareWarmUpMesh(const CameraView& view) override;
    glm::mat4 DrawMatrix() const override { return glm::mat4(1.0f); }

    static void RecordAll();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        glm::vec3 position{0.0f};
        double born = 0.0;
    };
    std::vector<Point> _points;  ///< Oldest first; the last follows the object.
    std::vector<glm::vec3> _scratchPoints;
    std::vector<float> _scratchAlong;
    std::shared_ptr<Mesh> _mesh;
    double _now = 0.0;
    int _registryIndex = -1;
};

}  // namespace sv
