#include "visuals/model/CarShape.h"

#include <algorithm>
#include <cmath>

namespace sv {

namespace {

float PolygonDistance(const std::vector<glm::vec2>& pts, glm::vec2 p) {
    // Distance to the nearest edge, negative inside (crossing count).
    float best = 1e30f;
    bool inside = false;
    std::size_t n = pts.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        glm::vec2 a = pts[j];
        glm::vec2 b = pts[i];
        glm::vec2 e = b - a;
        float len2 = glm::dot(e, e);
        float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, e) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(p - (a + e * t)));
        if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
    }
    return inside ? -best : best;
}

}  // namespace

float Shape2D::Distance(glm::vec2 p) const {
    switch (kind) {
        case Kind::Polygon: {
            if (points.size() < 3) return 1e30f;
            // A rounded polygon: the plain outline grown by the radius after shrinking it would need offsetting;
            // growing the distance field instead rounds the outer corners, which is what marks want.
            return PolygonDistance(points, p) - radius;
        }
        case Kind::Ellipse: {
            glm::vec2 r = glm::max(halfSize, glm::vec2(1e-4f));
            glm::vec2 q = (p - center) / r;
            float k = glm::length(q);
            // Scaled to units with the smaller radius: exact on the axes, close enough in between.
            return (k - 1.0f) * std::min(r.x, r.y);
        }
        case Kind::RoundRect: {
            float rr = std::min({radius, halfSize.x, halfSize.y});
            glm::vec2 q = glm::abs(p - center) - (halfSize - glm::vec2(rr));
            return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - rr;
        }
    }
    return 1e30f;
}

const Livery* CarShape::FindSkin(const std::string& skinIdent) const {
    for (const Livery& l : skins) {
        if (l.ident == skinIdent) return &l;
    }
    return nullptr;
}

}  // namespace sv
