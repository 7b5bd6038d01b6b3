#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "track/TrackData.h"

namespace sv {

class RoadSection;

/// One placed road piece and the unit of the race's road coordinates. Its local frame starts on the centre line at
/// the piece's start, +z along the road, +x to the right. Across the road, 0 is the left edge and 1 the right one.
/// Headings are degrees clockwise seen from above (0 along +z, 90 along +x), folded into (-180, 180].
class RoadChunk : public Component {
public:
    std::shared_ptr<RoadChunkTrackValue> trackValue;  ///< Shared with the section's track value.
    std::shared_ptr<const RoadChunkData> data;
    Ref<Transform> staticChildren;   ///< Its children are the static detail groups.
    Ref<Transform> dynamicChildren;  ///< Its children are the dynamic detail groups.
    Ref<RoadSection> section;
    int order = 0;  ///< Index within the section, in driving order.

    virtual bool IsStraight() const = 0;
    virtual glm::vec3 GetEndLocalPosition() const = 0;
    /// The point level with `worldPoint` at the fraction `widthPercentage` across the road.
    virtual glm::vec3 GetPerpendicularWorldPositionAtWorldPoint(glm::vec3 worldPoint, float widthPercentage) const = 0;
    virtual glm::vec3 GetNearestEdgeWorldPositionAtWorldPoint(glm::vec3 worldPoint) const = 0;
    virtual float GetForwardAngleAtWorldPoint(glm::vec3 worldPoint) const = 0;
    virtual std::vector<glm::vec3> GetLeftEdgeLocalPoints() const = 0;
    virtual std::vector<glm::vec3> GetRightEdgeLocalPoints() const = 0;
    /// 0 at the start line, 1 at the end line, clamped.
    virtual float GetPercentageAtWorldPoint(glm::vec3 worldPoint) const = 0;
    /// The centre-line point at that share of the piece; not clamped.
    virtual glm::vec3 GetWorldPointAtPercentage(float percentage) const = 0;

    glm::vec3 GetStartWorldPosition() const;
    glm::vec3 GetEndWorldPosition() const;
    /// Heading after the piece: the next piece's yaw.
    float GetEndForwardAngle() const;
    /// Unit road direction (sin h, 0, cos h) for the heading h at the point.
    glm::vec3 GetForwardDirectionAtWorldPoint(glm::vec3 worldPoint) const;
    glm::vec3 GetMidWorldPositionAtWorldPoint(glm::vec3 worldPoint) const;
    /// The lane coordinate: unsigned 3D distance from the left edge over the road width; 0.5 on a zero width.
    float GetPerpendicularPercentageAtWorldPoint(glm::vec3 worldPoint) const;
    std::vector<glm::vec3> GetLeftEdgeWorldPoints() const;
    std::vector<glm::vec3> GetRightEdgeWorldPoints() const;

    /// The yaw of the piece's world rotation, degrees in [0, 360).
    float Yaw() const;
    float Length() const { return data ? static_cast<float>(data->length) : 0.0f; }
    float Width() const { return data ? static_cast<float>(data->width) : 0.0f; }
    int Angle() const { return data ? data->angle : 0; }

    // Roadside detail groups: each child of staticChildren (dynamicChildren) is a group, each of its children one
    // detail named by its object.
    bool IsGroupStatic(const Transform& group) const;
    bool IsGroupDynamic(const Transform& group) const;
    std::vector<std::string> GetStaticGroupNames() const;
    std::vector<std::string> GetDynamicGroupNames() const;
    std::vector<std::string> GetAllGroupNames() const;
    std::vector<Transform*> GetStaticGroupTransforms() const;
    std::vector<Transform*> GetDynamicGroupTransforms() const;
    std::vector<Transform*> GetAllGroupTransforms() const;
    Transform* GetGroupByName(std::string_view name) const;
    Transform* GetGroupByName(std::string_view name, bool isStatic) const;
    bool ExistsGroup(std::string_view name) const { return GetGroupByName(name) != nullptr; }
    bool ExistsGroup(std::string_view name, bool isStatic) const { return GetGroupByName(name, isStatic) != nullptr; }
    /// With `removeGroupNameFromDetail`, each name loses the leading characters that match the group's name,
    /// ignoring case, position by position.
    std::vector<std::string> GetDetailNamesByGroupName(std::string_view groupName,
                                                       bool removeGroupNameFromDetail) const;
    bool ExistsDetailInGroup(std::string_view groupName, std::string_view detailName) const;
    /// Shows exactly the details that `trackValue` lists; optionally destroys the others.
    void ActivateDetails(bool destroyInactiveDetails);

protected:
    glm::vec3 ToLocal(glm::vec3 worldPoint) const;
    glm::vec3 ToWorld(glm::vec3 localPoint) const;
};

class RoadChunkStraight : public RoadChunk {
public:
    bool IsStraight() const override { return true; }
    glm::vec3 GetEndLocalPosition() const override;
    glm::vec3 GetPerpendicularWorldPositionAtWorldPoint(glm::vec3 worldPoint, float widthPercentage) const override;
    glm::vec3 GetNearestEdgeWorldPositionAtWorldPoint(glm::vec3 worldPoint) const override;
    float GetForwardAngleAtWorldPoint(glm::vec3 worldPoint) const override;
    std::vector<glm::vec3> GetLeftEdgeLocalPoints() const override;
    std::vector<glm::vec3> GetRightEdgeLocalPoints() const override;
    float GetPercentageAtWorldPoint(glm::vec3 worldPoint) const override;
    glm::vec3 GetWorldPointAtPercentage(float percentage) const override;
};

/// A circular arc of constant radius whose centre line is `length` long and turns by `angle`.
class RoadChunkCurve : public RoadChunk {
public:
    bool IsStraight() const override { return false; }
    glm::vec3 GetEndLocalPosition() const override;
    /// The fraction is not clamped: beyond [0, 1] the point lies beyond that edge.
    glm::vec3 GetPerpendicularWorldPositionAtWorldPoint(glm::vec3 worldPoint, float widthPercentage) const override;
    glm::vec3 GetNearestEdgeWorldPositionAtWorldPoint(glm::vec3 worldPoint) const override;
    float GetForwardAngleAtWorldPoint(glm::vec3 worldPoint) const override;
    /// The straight chord points, as for a straight piece; they do not follow the arc.
    std::vector<glm::vec3> GetLeftEdgeLocalPoints() const override;
    std::vector<glm::vec3> GetRightEdgeLocalPoints() const override;
    float GetPercentageAtWorldPoint(glm::vec3 worldPoint) const override;
    glm::vec3 GetWorldPointAtPercentage(float percentage) const override;

    /// Units; 0 for a zero angle.
    float GetCurveRadius() const;
    /// The arc's centre in local (x, z): on the inner side of the start line.
    glm::vec2 GetCurveLocalPivot() const;

private:
    glm::vec3 LocalPointAtPercentage(float percentage) const;
};

namespace roadmath {
/// Folds degrees into (-180, 180]: the remainder by 360 (sign kept), minus 360 above 180.
float AngleSigned(float degrees);
/// (v - a) / (b - a) clamped to [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float v);
/// Unsigned degrees between two vectors; 0 when either is (nearly) zero.
float Angle(glm::vec3 u, glm::vec3 v);
/// Unsigned angle with the sign of (u.x v.y - u.y v.x), positive when that is zero.
float SignedAngle2(glm::vec2 u, glm::vec2 v);
/// Unit vector, or zero for a (nearly) zero one.
glm::vec3 SafeNormalize(glm::vec3 v);
glm::vec2 SafeNormalize(glm::vec2 v);
}  // namespace roadmath

}  // namespace sv
