/*
 * Builds an arrow from a list of sections by writing points and a width curve into a line
 * renderer. UpdateLineRenderer starts from one point at the origin, lets AddStraight and AddCurve
 * extend the line along its current last direction, then rescales the body and appends the head.
 * The points under construction live in the renderer itself, so each section depends on what the
 * one before it stored there. The outline and the centring come last because both work from the
 * finished points.
 */
#include "track/meshes/LineRendererArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {

constexpr float kStraightStep = 0.5f;  ///< Units a straight adds before the rescale.
constexpr float kCurveStepsPer45 = 10.0f;

/// Turns a level direction counter-clockwise seen from above (+y up, left-handed) by `degrees`.
glm::vec3 TurnLevel(glm::vec3 d, float degrees) {
    // Forward (0, 0, 1) turned by 90 becomes (-1, 0, 0), so a positive angle bends to the left.
    float a = glm::radians(degrees);
    float c = std::cos(a);
    float s = std::sin(a);
    return {d.x * c - d.z * s, d.y, d.x * s + d.z * c};
}

float LengthUpTo(const std::vector<glm::vec3>& points, int index) {
    float total = 0.0f;
    for (int i = 1; i <= index && i < int(points.size()); ++i) total += glm::distance(points[i - 1], points[i]);
    return total;
}

}  // namespace

LineRenderer* LineRendererArrow::GetLineRenderer() {
    if (!_renderer.Get()) {
        if (LineRenderer* r = GetComponent<LineRenderer>()) _renderer = *r;
    }
    return _renderer.Get();
}

glm::vec3 LineRendererArrow::GetLastDirection() {
    LineRenderer* line = GetLineRenderer();
    // With fewer than two points, or the last two on the same spot, there is no direction to read
    // and +z stands in; this sends the first section forward.
    if (!line || line->PositionCount() < 2) return {0.0f, 0.0f, 1.0f};
    int n = line->PositionCount();
    glm::vec3 d = line->GetPosition(n - 1) - line->GetPosition(n - 2);
    float length = glm::length(d);
    return length > 0.0f ? d / length : glm::vec3(0.0f, 0.0f, 1.0f);
}

void LineRendererArrow::AddStraight() {
    LineRenderer* line = GetLineRenderer();
    if (!line) return;
    // Read before the count grows, or the point not yet placed would be taken for the end of the
    // line.
    glm::vec3 d = GetLastDirection();
    int n = line->PositionCount();
    line->SetPositionCount(n + 1);
    line->SetPosition(n, line->GetPosition(n - 1) + d * kStraightStep);
}

void LineRendererArrow::AddCurve(float degrees) {
    LineRenderer* line = GetLineRenderer();
    if (!line || degrees == 0.0f) return;
    glm::vec3 d = GetLastDirection();
    int m = int(std::ceil(std::abs(degrees) * kCurveStepsPer45 / 45.0f));
    float h = std::abs(degrees) / 45.0f / float(m);
    std::vector<glm::vec3> points = line->Positions();
    auto append = [&](glm::vec3 direction) { points.push_back(points.back() + direction * h); };
    append(d);
    append(d);
    // Two steps go straight at each end and the m - 4 between them share the turn. For 45 degrees
    // m is 10 and h is 0.1, so six steps head 7.5, 15 and so on up to 45 degrees. The test keeps
    // the divisor m - 4 above zero.
    if (m - 2 > 2) {
        for (int j = 4; j <= m - 1; ++j) append(TurnLevel(d, degrees / float(m - 4) * float(j - 3)));
    }
    glm::vec3 turned = TurnLevel(d, degrees);
    append(turned);
    append(turned);
    line->SetPositions(points);
}

void LineRendererArrow::AddTightness(int startPoint, int endPoint, float percent) {
    LineRenderer* line = GetLineRenderer();
    if (!line || startPoint < 0 || startPoint > endPoint || endPoint >= line->PositionCount()) return;
    const std::vector<glm::vec3>& points = line->Positions();
    float total = LengthUpTo(points, int(points.size()) - 1);
    if (total <= 0.0f) return;
    // Width keys sit at fractions of the line's length. With a = 0.25, b = 0.5 and percent 0.5,
    // the width falls from 1 at 0.24 to 0.5 at 0.25 and is back at 1 by 0.51. UpdateLineRenderer
    // replaces the curve, so narrowing has to be added after it.
    float a = LengthUpTo(points, startPoint) / total;
    float b = LengthUpTo(points, endPoint) / total;
    line->widthCurve.AddKey(a - 0.01f, 1.0f);
    line->widthCurve.AddKey(a, percent);
    line->widthCurve.AddKey(b, percent);
    line->widthCurve.AddKey(b + 0.01f, 1.0f);
}

void LineRendererArrow::UpdateLineRenderer() {
    LineRenderer* line = GetLineRenderer();
    if (!line) return;
    line->SetPositions(std::vector<glm::vec3>{glm::vec3(0.0f)});
    for (Section s : sections) {
        switch (s) {
            case Section::Straight: AddStraight(); break;
            case Section::CurveLeft45: AddCurve(45.0f); break;
            case Section::CurveRight45: AddCurve(-45.0f); break;
            case Section::CurveLeft90: AddCurve(90.0f); break;
            case Section::CurveRight90: AddCurve(-90.0f); break;
            case Section::CurveLeft135: AddCurve(135.0f); break;
            case Section::CurveRight135: AddCurve(-135.0f); break;
            case Section::CurveLeft180: AddCurve(180.0f); break;
            case Section::CurveRight180: AddCurve(-180.0f); break;
        }
    }
    std::vector<glm::vec3> points = line->Positions();
    // Rescale the body to its length; a body of no length (a lone point, or points on top of each other) is
    // left as it is rather than divided by zero.
    float total = LengthUpTo(points, int(points.size()) - 1);
    if (points.size() > 1 && sectionsLength > 0.0f && total > 0.0f) {
        // One straight and a 90-degree curve measure 0.5 + 2 = 2.5 units, so a body of 5 gives k =
        // 2.
        float k = sectionsLength / total;
        std::vector<glm::vec3> scaled{points.front()};
        for (std::size_t i = 1; i < points.size(); ++i)
            scaled.push_back(scaled.back() + (points[i] - points[i - 1]) * k);
        points = std::move(scaled);
    }
    line->SetPositions(points);
    glm::vec3 d = GetLastDirection();
    points.push_back(points.back() + d * (0.1f * arrowLength));
    points.push_back(points.back() + d * (0.9f * arrowLength));
    line->SetPositions(points);
    float denominator = sectionsLength + arrowLength;
    // With a body of 5 and a head of 1, s is 0.833: the width holds until there, jumps within
    // 0.01, then closes to 0 at the tip.
    float s = denominator > 0.0f ? sectionsLength / denominator : 0.0f;
    line->widthCurve = Curve{};
    line->widthCurve.AddKey(0.0f, 1.0f);
    line->widthCurve.AddKey(s, 1.0f);
    line->widthCurve.AddKey(s + 0.01f, arrowWidthMultiplier);
    line->widthCurve.AddKey(1.0f, 0.0f);

    if (LineRenderer* outline = outlineRenderer.Get(); outline && outline != line) {
        std::vector<glm::vec3> o = points;
        outline->widthMultiplier = line->widthMultiplier + 2.0f * outlineWidth;
        outline->widthCurve = line->widthCurve;
        if (o.size() >= 2) {
            glm::vec3 firstSegment = o[1] - o[0];
            if (glm::length(firstSegment) > 0.0f) o[0] -= glm::normalize(firstSegment) * outlineWidth;
        }
        o.back() += d * outlineWidth;
        // The body's end is about to move back by outlineWidth. Points within that distance of it
        // are dropped first, or the outline would double back on itself.
        while (o.size() > 3 && glm::distance(o[o.size() - 4], o[o.size() - 3]) <= outlineWidth) {
            o.erase(o.end() - 4);
        }
        std::size_t n = points.size();
        if (o.size() >= 3 && n >= 3) {
            o[o.size() - 3] = points[n - 3] - d * outlineWidth;
            o[o.size() - 2] = points[n - 2] - d * outlineWidth;
        }
        outline->SetPositions(o);
        // The outline is longer by outlineWidth at each end, so the same body of 5 ends at 5 / 6.2
        // = 0.806.
        float sPrime = sectionsLength / (sectionsLength + arrowLength + 2.0f * outlineWidth);
        // k is how much the head narrows per unit; applying it over the outline's own head keeps
        // both slopes equal. With width 1, head length 1, multiplier 2 and outline 0.1, the key is
        // (0.1 + 2 * 1.1) / 1.2 = 1.917.
        float k = arrowLength > 0.0f ? line->widthMultiplier * arrowWidthMultiplier / arrowLength : 0.0f;
        float lastGap = o.size() >= 2 ? glm::distance(o[o.size() - 2], o.back()) : 0.0f;
        float multiplier = outline->widthMultiplier > 0.0f ? outline->widthMultiplier : 1.0f;
        outline->widthCurve = Curve{};
        outline->widthCurve.AddKey(0.0f, 1.0f);
        outline->widthCurve.AddKey(sPrime, 1.0f);
        outline->widthCurve.AddKey(sPrime + 0.01f, (outlineWidth + k * lastGap) / multiplier);
        outline->widthCurve.AddKey(1.0f, outlineWidth / multiplier);
    }

    if (centerInOrigin) {
        glm::vec3 lo = points.front();
        glm::vec3 hi = points.front();
        for (glm::vec3 p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        glm::vec3 centre = (lo + hi) * 0.5f;
        glm::vec3 extent = (hi - lo) * 0.5f;
        // The points' z extent feeds the position's y. The shift is half the box, away from the
        // side its centre is on: a straight arrow from z 0 to 6 gets y = -3.
        float x = centre.x < 0.0f ? extent.x : -extent.x;
        float y = centre.z < 0.0f ? extent.z : -extent.z;
        transform().SetLocalPosition({x, y, 0.0f});
    }
}

}  // namespace sv
