#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace sv {

class Mesh;
class MeshFilter;

/// A flat arrow laid out like a stretch of road: straights, widenings and 45-degree curves, with a tip always
/// appended. Used for painted direction arrows; built when its object starts. A second arrow may serve as its
/// outline, a little wider and longer and drawn just below it.
class ProceduralMeshArrow : public Component {
public:
    enum class Section : int {
        Tip = 0,
        Straight = 10,
        StraightWideLeft = 11,
        StraightWideRight = 12,
        StraightWideBoth = 13,
        CurveLeft = 20,
        CurveRight = 30,
    };

    static constexpr const char* kTipPlacedError =
        "Arrow tip cannot be placed manually, remove from 'Sections Without Tip' list";

    std::shared_ptr<Mesh> _mesh;
    Ref<MeshFilter> _meshFilter;
    std::vector<Section> sectionsWithoutTip;  ///< The body in order; the tip is appended.
    float startArrowWidth = 2.0f;             ///< Units, at the first section.
    float endArrowWidth = 1.0f;               ///< Units, at the last section.
    Ease arrowWidthEase = Ease::Linear;
    float arrowTipWidth = 3.0f;  ///< Units.
    float arrowTipHeight = 1.5f;
    float straightSectionLength = 3.0f;
    float curveCenterOffset = 3.0f;         ///< Units from a curve's centre to the arrow's inner edge.
    float extraWideStraightSection = 2.0f;  ///< Sideways step of the wide sections, units.
    float extraWidth = 0.0f;                ///< Added width (outline).
    float extraHeight = 0.0f;               ///< Added length at both ends (outline).
    Ref<ProceduralMeshArrow> _outline;
    float outlineExtraWidth = 0.0f;
    float outlineExtraHeight = 0.0f;

    void RecreateMesh();
    /// The error text for a body holding a tip, else empty.
    static std::string CheckValidArrow(const std::vector<Section>& sections);
    static int GetSectionVertices(Section section);
    static int GetTotalVertices(const std::vector<Section>& sections);
    static int GetSectionTriangles(Section section);
    static int GetTotalTriangles(const std::vector<Section>& sections);
    std::shared_ptr<Mesh> CreateMesh();
    std::vector<glm::vec3> GenerateVertices(const std::vector<Section>& sections);
    std::vector<std::uint32_t> GenerateTriangles(const std::vector<Section>& sections) const;
    std::vector<glm::vec2> GenerateUVs(const std::vector<Section>& sections, int meshVertices) const;
    std::vector<glm::vec4> GenerateColors(const std::vector<Section>& sections) const;

    /// Heading after the last built section, degrees (> 0 to the right).
    float CurrentHeading() const { return _currentAngleGenerator; }

protected:
    void Start() override;

private:
    float WidthAt(float fraction) const;

    glm::vec3 _lastLeftGenerator{0.0f};
    glm::vec3 _lastRightGenerator{0.0f};
    float _currentAngleGenerator = 0.0f;
};

}  // namespace sv
