/*
 * Answers geometric questions about one piece of road, straight or curved, and manages the groups
 * of scenery details attached to it. World points are brought into the chunk's local space, where
 * the road starts at the origin and heads along +z, solved there on the ground plane, and taken
 * back to world space. The shared methods build on the few that each shape supplies, so a mid
 * point or a forward direction comes out of the shape's own perpendicular position or forward
 * angle. The detail methods look up groups under a static and a dynamic root and show the details
 * that the track value lists.
 */
#include "track/RoadChunk.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/math/Quaternions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
/// Below this squared length a vector counts as zero (angles and normalising).
constexpr float kZeroLengthSquared = 1e-15f;
}  // namespace

namespace roadmath {

// The remainder keeps the sign of the input and only values above 180 are wrapped: 270 gives -90,
// 540 gives 180, and -90 stays -90.
float AngleSigned(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    return r;
}

// Equal ends give 0 instead of a division by zero. Values outside the range are clamped: 60
// between 0 and 50 gives 1.
float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return std::clamp((v - a) / (b - a), 0.0f, 1.0f);
}

// Unsigned angle in degrees, 0 to 180; a zero vector gives 0. The clamp matters because rounding
// can push the cosine of parallel vectors just past 1, where acos returns NaN.
float Angle(glm::vec3 u, glm::vec3 v) {
    float denominator = std::sqrt(glm::dot(u, u) * glm::dot(v, v));
    if (denominator < kZeroLengthSquared) return 0.0f;
    float cosine = std::clamp(glm::dot(u, v) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) / kDegToRad;
}

// Positive when v lies counterclockwise of u: from (0, 1) to (-1, 0) the cross product is 1 and
// the result 90, to (1, 0) it is -90. Opposite vectors have a cross product of 0 and give +180.
float SignedAngle2(glm::vec2 u, glm::vec2 v) {
    float unsignedAngle = Angle(glm::vec3(u, 0.0f), glm::vec3(v, 0.0f));
    float cross = u.x * v.y - u.y * v.x;
    return cross >= 0.0f ? unsignedAngle : -unsignedAngle;
}

glm::vec3 SafeNormalize(glm::vec3 v) {
    float lengthSquared = glm::dot(v, v);
    return lengthSquared > kZeroLengthSquared ? v / std::sqrt(lengthSquared) : glm::vec3(0.0f);
}

// A vector too short to have a direction gives zero instead of NaN, so in the curve's edge methods
// a point at the pivot maps to the pivot itself.
glm::vec2 SafeNormalize(glm::vec2 v) {
    float lengthSquared = glm::dot(v, v);
    return lengthSquared > kZeroLengthSquared ? v / std::sqrt(lengthSquared) : glm::vec2(0.0f);
}

}  // namespace roadmath

using roadmath::AngleSigned;

// --- RoadChunk: shared operations ---

glm::vec3 RoadChunk::ToLocal(glm::vec3 worldPoint) const {
    return transform().InverseTransformPoint(worldPoint);
}
glm::vec3 RoadChunk::ToWorld(glm::vec3 localPoint) const {
    return transform().TransformPoint(localPoint);
}

float RoadChunk::Yaw() const {
    return QuatToEuler(transform().Rotation()).y;
}

glm::vec3 RoadChunk::GetStartWorldPosition() const {
    return transform().Position();
}
glm::vec3 RoadChunk::GetEndWorldPosition() const {
    return ToWorld(GetEndLocalPosition());
}
float RoadChunk::GetEndForwardAngle() const {
    // Yaw plus the chunk's own turn, wrapped: a yaw of 170 and a turn of 30 make 200, which gives
    // -160.
    return AngleSigned(Yaw() + static_cast<float>(Angle()));
}

glm::vec3 RoadChunk::GetForwardDirectionAtWorldPoint(glm::vec3 worldPoint) const {
    // Headings are measured from +z toward +x, hence sine for x and cosine for z: 0 gives (0, 0,
    // 1) and 90 gives (1, 0, 0).
    float h = GetForwardAngleAtWorldPoint(worldPoint) * kDegToRad;
    return {std::sin(h), 0.0f, std::cos(h)};
}

glm::vec3 RoadChunk::GetMidWorldPositionAtWorldPoint(glm::vec3 worldPoint) const {
    return GetPerpendicularWorldPositionAtWorldPoint(worldPoint, 0.5f);
}

// Distance from the left edge over the road's width: 3 units in on a road 10 wide gives 0.3. Being
// a ratio of lengths it has no sign and is not capped at 1. A road without width counts as its
// middle, 0.5.
float RoadChunk::GetPerpendicularPercentageAtWorldPoint(glm::vec3 worldPoint) const {
    glm::vec3 left = GetPerpendicularWorldPositionAtWorldPoint(worldPoint, 0.0f);
    glm::vec3 right = GetPerpendicularWorldPositionAtWorldPoint(worldPoint, 1.0f);
    float width = glm::length(right - left);
    return width > 0.0f ? glm::length(worldPoint - left) / width : 0.5f;
}

std::vector<glm::vec3> RoadChunk::GetLeftEdgeWorldPoints() const {
    std::vector<glm::vec3> points = GetLeftEdgeLocalPoints();
    for (glm::vec3& p : points) p = ToWorld(p);
    return points;
}

std::vector<glm::vec3> RoadChunk::GetRightEdgeWorldPoints() const {
    std::vector<glm::vec3> points = GetRightEdgeLocalPoints();
    for (glm::vec3& p : points) p = ToWorld(p);
    return points;
}

// --- RoadChunk: detail groups ---

namespace {
std::vector<Transform*> ChildrenOf(const Ref<Transform>& root) {
    Transform* t = root.Get();
    return t ? t->Children() : std::vector<Transform*>{};
}

std::vector<std::string> NamesOf(const std::vector<Transform*>& transforms) {
    std::vector<std::string> names;
    for (Transform* t : transforms) names.push_back(t->gameObject().name);
    return names;
}
}  // namespace

bool RoadChunk::IsGroupStatic(const Transform& group) const {
    // The root is tested first, or a group without a parent would match a root that is not set.
    return staticChildren.Get() && group.Parent() == staticChildren.Get();
}

bool RoadChunk::IsGroupDynamic(const Transform& group) const {
    return dynamicChildren.Get() && group.Parent() == dynamicChildren.Get();
}

std::vector<std::string> RoadChunk::GetStaticGroupNames() const {
    return NamesOf(GetStaticGroupTransforms());
}
std::vector<std::string> RoadChunk::GetDynamicGroupNames() const {
    return NamesOf(GetDynamicGroupTransforms());
}
std::vector<std::string> RoadChunk::GetAllGroupNames() const {
    return NamesOf(GetAllGroupTransforms());
}
std::vector<Transform*> RoadChunk::GetStaticGroupTransforms() const {
    return ChildrenOf(staticChildren);
}
std::vector<Transform*> RoadChunk::GetDynamicGroupTransforms() const {
    return ChildrenOf(dynamicChildren);
}

// Static groups come first, then dynamic ones, each in child order.
std::vector<Transform*> RoadChunk::GetAllGroupTransforms() const {
    std::vector<Transform*> all = GetStaticGroupTransforms();
    std::vector<Transform*> dynamic = GetDynamicGroupTransforms();
    all.insert(all.end(), dynamic.begin(), dynamic.end());
    return all;
}

// When both roots hold a group of this name, the static one wins.
Transform* RoadChunk::GetGroupByName(std::string_view name) const {
    if (Transform* t = GetGroupByName(name, true)) return t;
    return GetGroupByName(name, false);
}

Transform* RoadChunk::GetGroupByName(std::string_view name, bool isStatic) const {
    for (Transform* t : isStatic ? GetStaticGroupTransforms() : GetDynamicGroupTransforms()) {
        if (t->gameObject().name == name) return t;
    }
    return nullptr;
}

// An unknown group gives an empty list. The optional trimming removes however many leading
// characters agree with the group's name, ignoring case, even if that is only part of it: in group
// "Trees", "treesOak" becomes "Oak" and "TreeBig" becomes "Big".
std::vector<std::string> RoadChunk::GetDetailNamesByGroupName(std::string_view groupName,
                                                              bool removeGroupNameFromDetail) const {
    std::vector<std::string> names;
    Transform* group = GetGroupByName(groupName);
    if (!group) return names;
    for (Transform* detail : group->Children()) {
        std::string detailName = detail->gameObject().name;
        if (removeGroupNameFromDetail) {
            std::size_t shorter = std::min(detailName.size(), groupName.size());
            std::size_t matched = 0;
            // The casts are needed because tolower is undefined for negative char values.
            while (matched < shorter && std::tolower(static_cast<unsigned char>(detailName[matched])) ==
                                            std::tolower(static_cast<unsigned char>(groupName[matched]))) {
                ++matched;
            }
            detailName.erase(0, matched);
        }
        names.push_back(std::move(detailName));
    }
    return names;
}

// Compares whole names, case included, so the prefix must not be trimmed here.
bool RoadChunk::ExistsDetailInGroup(std::string_view groupName, std::string_view detailName) const {
    auto names = GetDetailNamesByGroupName(groupName, false);
    return std::find(names.begin(), names.end(), detailName) != names.end();
}

void RoadChunk::ActivateDetails(bool destroyInactiveDetails) {
    // Without a track value nothing is known about visibility, so each detail keeps its state.
    if (!trackValue) return;
    std::vector<GameObject*> hidden;
    auto apply = [&](const std::vector<Transform*>& groups, bool isStatic) {
        for (Transform* group : groups) {
            for (Transform* detail : group->Children()) {
                const auto* entry =
                    trackValue->GetVisibleDetailByGroupAndName(group->gameObject().name, detail->gameObject().name);
                // The entry must also name the right kind of group: a detail listed as static
                // stays hidden under a dynamic group of the same name.
                bool visible = entry && entry->isStaticGroup == isStatic;
                detail->gameObject().SetActive(visible);
                if (!visible) hidden.push_back(&detail->gameObject());
            }
        }
    };
    apply(GetStaticGroupTransforms(), true);
    apply(GetDynamicGroupTransforms(), false);
    if (destroyInactiveDetails) {
        // Destroyed only after both passes, so no child list changes while it is being walked.
        // Details destroyed here cannot be shown by a later call.
        for (GameObject* go : hidden) GameObject::Destroy(*go);
    }
}

// --- RoadChunkStraight ---

glm::vec3 RoadChunkStraight::GetEndLocalPosition() const {
    return {0.0f, 0.0f, Length()};
}

float RoadChunkStraight::GetPercentageAtWorldPoint(glm::vec3 worldPoint) const {
    // Only the distance along the chunk counts, not the sideways offset: 25 into a length of 100
    // gives 0.25, and points before the start or past the end give 0 or 1.
    return roadmath::InverseLerp(0.0f, Length(), ToLocal(worldPoint).z);
}

glm::vec3 RoadChunkStraight::GetPerpendicularWorldPositionAtWorldPoint(glm::vec3 worldPoint,
                                                                       float widthPercentage) const {
    glm::vec3 p = ToLocal(worldPoint);
    // Offset from the centre line, negative to the left: on a width of 10, 0 gives -5, 0.75 gives
    // 2.5 and 1 gives 5. The position along the road is not clamped, so a point past the end maps
    // onto the extended line.
    float across = (std::clamp(widthPercentage, 0.0f, 1.0f) - 0.5f) * Width();
    return ToWorld({across, 0.0f, p.z});
}

glm::vec3 RoadChunkStraight::GetNearestEdgeWorldPositionAtWorldPoint(glm::vec3 worldPoint) const {
    glm::vec3 p = ToLocal(worldPoint);
    float halfWidth = Width() * 0.5f;
    // A point exactly on the centre line goes to the right edge.
    return ToWorld({p.x >= 0.0f ? halfWidth : -halfWidth, 0.0f, p.z});
}

float RoadChunkStraight::GetForwardAngleAtWorldPoint(glm::vec3 /*worldPoint*/) const {
    return AngleSigned(Yaw());
}

glm::vec3 RoadChunkStraight::GetWorldPointAtPercentage(float percentage) const {
    return ToWorld({0.0f, 0.0f, Length() * percentage});
}

std::vector<glm::vec3> RoadChunkStraight::GetLeftEdgeLocalPoints() const {
    return {{-Width() * 0.5f, 0.0f, 0.0f}, {-Width() * 0.5f, 0.0f, Length()}};
}

std::vector<glm::vec3> RoadChunkStraight::GetRightEdgeLocalPoints() const {
    return {{Width() * 0.5f, 0.0f, 0.0f}, {Width() * 0.5f, 0.0f, Length()}};
}

// --- RoadChunkCurve ---

float RoadChunkCurve::GetCurveRadius() const {
    int a = Angle();
    if (a == 0) return 0.0f;
    // Length is the arc along the centre line, so the radius is arc over angle in radians: 157.08
    // over 90 degrees gives about 100. A zero angle has returned already, as it would divide by
    // zero.
    return Length() / (static_cast<float>(std::abs(a)) / 360.0f * kTwoPi);
}

// The turning centre sits beside the start, on the right for a positive angle and on the left
// otherwise.
glm::vec2 RoadChunkCurve::GetCurveLocalPivot() const {
    float r = GetCurveRadius();
    return {Angle() > 0 ? r : -r, 0.0f};
}

// Walks the arc from the origin. For a 90 degree right turn of radius 100, 0.5 gives a = 45
// degrees and the point (29.3, 0, 70.7). For -90 both the angle and sigma change sign, so x
// mirrors to -29.3 while z stays 70.7.
glm::vec3 RoadChunkCurve::LocalPointAtPercentage(float percentage) const {
    glm::vec2 c = GetCurveLocalPivot();
    float r = GetCurveRadius();
    float a = static_cast<float>(Angle()) * kDegToRad * percentage;
    float sigma = Angle() >= 0 ? 1.0f : -1.0f;
    return {c.x - sigma * r * std::cos(a), 0.0f, c.y + sigma * r * std::sin(a)};
}

glm::vec3 RoadChunkCurve::GetEndLocalPosition() const {
    return LocalPointAtPercentage(1.0f);
}

glm::vec3 RoadChunkCurve::GetWorldPointAtPercentage(float percentage) const {
    return ToWorld(LocalPointAtPercentage(percentage));
}

float RoadChunkCurve::GetPercentageAtWorldPoint(glm::vec3 worldPoint) const {
    glm::vec3 p = ToLocal(worldPoint);
    glm::vec3 q{GetCurveLocalPivot().x, 0.0f, 0.0f};
    float d = glm::length(p - q);
    // Points from the pivot back to the chunk's start, the zero direction for both angles below.
    glm::vec3 r = Angle() > 0 ? glm::vec3(-1.0f, 0.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    glm::vec3 e = GetEndLocalPosition();
    // The common factor d cancels, leaving the point's angle over the whole curve's angle: 45 of
    // 90 degrees gives 0.5. At the pivot d is 0, both ends are equal and the result is 0.
    return roadmath::InverseLerp(0.0f, d * roadmath::Angle(r, e - q), d * roadmath::Angle(r, p - q));
}

glm::vec3 RoadChunkCurve::GetPerpendicularWorldPositionAtWorldPoint(glm::vec3 worldPoint, float widthPercentage) const {
    glm::vec3 p = ToLocal(worldPoint);
    glm::vec2 c = GetCurveLocalPivot();
    glm::vec2 n = roadmath::SafeNormalize(glm::vec2(p.x - c.x, p.z - c.y));
    float r = GetCurveRadius();
    // The left edge is the outer one in a right turn and the inner one in a left turn, so the sign
    // flips. With radius 100 and width 10, percentage 0 gives 105 turning right and 95 turning
    // left. The percentage is not clamped here, unlike on the straight.
    float radius = Angle() < 0 ? r + (widthPercentage - 0.5f) * Width() : r + (0.5f - widthPercentage) * Width();
    return ToWorld({c.x + n.x * radius, 0.0f, c.y + n.y * radius});
}

glm::vec3 RoadChunkCurve::GetNearestEdgeWorldPositionAtWorldPoint(glm::vec3 worldPoint) const {
    glm::vec3 p = ToLocal(worldPoint);
    glm::vec2 c = GetCurveLocalPivot();
    glm::vec2 offset(p.x - c.x, p.z - c.y);
    glm::vec2 n = roadmath::SafeNormalize(offset);
    float r = GetCurveRadius();
    // Points on or beyond the centre line go to the outer edge, the rest to the inner one.
    float radius = glm::length(offset) >= r ? r + Width() * 0.5f : r - Width() * 0.5f;
    return ToWorld({c.x + n.x * radius, 0.0f, c.y + n.y * radius});
}

float RoadChunkCurve::GetForwardAngleAtWorldPoint(glm::vec3 worldPoint) const {
    glm::vec3 p = ToLocal(worldPoint);
    glm::vec2 c = GetCurveLocalPivot();
    // The offset from the pivot turned by a quarter circle, toward the direction of travel.
    // Halfway through that 90 degree right turn the offset (-70.7, 70.7) becomes (70.7, 70.7).
    glm::vec2 tangent = Angle() > 0 ? glm::vec2(p.z - c.y, -(p.x - c.x)) : glm::vec2(-(p.z - c.y), p.x - c.x);
    // Subtracted because SignedAngle2 counts counterclockwise and yaw grows toward +x: that
    // tangent measures -45, which adds 45 to the yaw.
    return AngleSigned(Yaw() - roadmath::SignedAngle2({0.0f, 1.0f}, tangent));
}

std::vector<glm::vec3> RoadChunkCurve::GetLeftEdgeLocalPoints() const {
    return {{-Width() * 0.5f, 0.0f, 0.0f}, {-Width() * 0.5f, 0.0f, Length()}};
}

std::vector<glm::vec3> RoadChunkCurve::GetRightEdgeLocalPoints() const {
    return {{Width() * 0.5f, 0.0f, 0.0f}, {Width() * 0.5f, 0.0f, Length()}};
}

}  // namespace sv
