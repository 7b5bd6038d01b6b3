#include "visuals/model/CarBody.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "visuals/model/CarShape.h"

namespace sv {

namespace {

constexpr float kStationSpacing = 0.11f;           ///< Units between cross-sections along the length.
constexpr int kFilletStations = 6;                 ///< Cross-sections that round the nose and the tail.
constexpr int kArchStations = 17;                  ///< Cross-sections over each arch.
constexpr int kLightArchStride = 4;                ///< The lighter build keeps every fourth of them.
constexpr float kArchEdgeGap = 0.004f;             ///< Units between the two sections at an arch's vertical edge.
constexpr float kSillTuck = 0.07f;                 ///< The sill sits this far in from the widest point.
constexpr float kMinimumRise = 0.02f;              ///< Least height between neighbouring corners of the outline.
constexpr float kCapRingScales[] = {0.72f, 0.4f};  ///< Inner rings of the end faces, as fractions of the outline.
constexpr float kUndersideZone = 0.85f;            ///< Outline zones below this are the underside.
constexpr float kSharpEndZone = 0.9f;              ///< Below this zone the nose and the tail are not rounded.
constexpr float kUndersideTexelShare = 0.25f;      ///< Texture room the underside gets per unit, against the rest.

struct Outline {
    std::vector<glm::vec2> points;  ///< Right half, from the bottom centre up to the top centre.
    std::vector<float> zones;
    std::vector<bool> inLight;  ///< Kept by the lighter build: all but the points inside straight edges.
};

/// Appends the samples of the corner at `corner` (between `from` and `to`), rounded by `radius`, as `count`
/// points along the arc (one point at the corner itself when the round vanishes).
void RoundedCorner(Outline& out, glm::vec2 from, glm::vec2 corner, glm::vec2 to, float radius, int count, float zone) {
    glm::vec2 a = from - corner;
    glm::vec2 b = to - corner;
    float la = glm::length(a);
    float lb = glm::length(b);
    glm::vec2 start = corner;
    glm::vec2 end = corner;
    glm::vec2 centre = corner;
    float r = 0.0f;
    if (la > 1e-5f && lb > 1e-5f && radius > 0.0f) {
        glm::vec2 ua = a / la;
        glm::vec2 ub = b / lb;
        float cosTheta = std::clamp(glm::dot(ua, ub), -1.0f, 1.0f);
        float theta = std::acos(cosTheta);
        if (theta > 1e-3f && theta < glm::pi<float>() - 1e-3f) {
            float tanHalf = std::tan(theta * 0.5f);
            float t = radius / tanHalf;
            float tMax = 0.48f * std::min(la, lb);
            if (t > tMax) t = tMax;
            r = t * tanHalf;
            start = corner + ua * t;
            end = corner + ub * t;
            glm::vec2 bisector = glm::normalize(ua + ub);
            centre = corner + bisector * (r / std::sin(theta * 0.5f));
        }
    }
    for (int i = 0; i < count; ++i) {
        float s = count == 1 ? 0.5f : float(i) / float(count - 1);
        glm::vec2 p = corner;
        if (r > 0.0f) {
            float a0 = std::atan2(start.y - centre.y, start.x - centre.x);
            float a1 = std::atan2(end.y - centre.y, end.x - centre.x);
            float d = a1 - a0;
            while (d > glm::pi<float>()) d -= glm::two_pi<float>();
            while (d < -glm::pi<float>()) d += glm::two_pi<float>();
            float ang = a0 + d * s;
            p = centre + r * glm::vec2(std::cos(ang), std::sin(ang));
        }
        out.points.push_back(p);
        out.zones.push_back(zone + (s - 0.5f) * 0.3f);
        out.inLight.push_back(true);
    }
}

void Edge(Outline& out, glm::vec2 from, glm::vec2 to, int count, float zoneFrom, float zoneTo) {
    for (int i = 1; i <= count; ++i) {
        float s = float(i) / float(count + 1);
        out.points.push_back(glm::mix(from, to, s));
        out.zones.push_back(zoneFrom + (zoneTo - zoneFrom) * s);
        out.inLight.push_back(false);
    }
}

/// Height of the top of the arch opening over this z, or a very low value outside every arch.
float ArchTop(const CarShape& s, float z, float sill) {
    std::vector<float> axles = {s.wheelZOffset + 0.5f * s.wheelbase, s.wheelZOffset - 0.5f * s.wheelbase};
    if (s.middleAxleZ) axles.push_back(*s.middleAxleZ);
    float top = -1e9f;
    float cy = s.wheelRadius + s.archLift;
    float r = s.archRadius;
    for (float axle : axles) {
        float dz = z - axle;
        float drop = cy - sill;
        if (drop >= r) continue;
        float edge = drop > 0.0f ? std::sqrt(r * r - drop * drop) : r;
        if (std::abs(dz) >= edge) continue;
        top = std::max(top, cy + std::sqrt(std::max(0.0f, r * r - dz * dz)));
    }
    return top;
}

/// The cross-section at z; `arches` false leaves the wheel openings out (the end faces close the full section).
Outline Section(const CarShape& s, float z, bool arches = true) {
    float hw = s.halfWidth.Evaluate(z);
    float baseSill = s.sill.Evaluate(z);
    float arch = arches ? ArchTop(s, z, baseSill) : -1e9f;
    float sill = std::max(baseSill, arch);
    float floorY = std::min(sill, std::max(s.floor.Evaluate(z), arch));
    float belt = std::max(s.belt.Evaluate(z), sill + 0.06f);
    float waistY = std::clamp(s.waist.Evaluate(z), sill + kMinimumRise, belt - kMinimumRise);
    float sw = std::min(s.shoulderWidth.Evaluate(z), hw);
    float cw = std::min(s.cornerWidth.Evaluate(z), sw - kMinimumRise);
    float top = s.top.Evaluate(z);
    float crown = s.crown.Evaluate(z);
    // A negative crown gives a bonnet that dips between its wings.
    float edgeY = std::max(top - crown, belt + kMinimumRise);
    top = std::max(top, belt + kMinimumRise);

    glm::vec2 k0(0.0f, floorY);
    glm::vec2 k1(hw - kSillTuck, sill);
    glm::vec2 k2(hw, waistY);
    glm::vec2 k3(sw, belt);
    glm::vec2 k4(cw, edgeY);
    glm::vec2 k5(cw * 0.5f, top);
    glm::vec2 k6(0.0f, top);
    // The underside runs level to the sill corner, so the bottom has no ridge at the centre.
    glm::vec2 k0b(std::max(0.0f, hw - kSillTuck - 0.25f), floorY);

    Outline o;
    o.points.push_back(k0);
    o.zones.push_back(CarBody::kZoneBottomCentre);
    o.inLight.push_back(true);
    Edge(o, k0, k0b, 1, 0.0f, 0.6f);
    o.points.push_back(k0b);
    o.zones.push_back(0.7f);
    o.inLight.push_back(true);
    RoundedCorner(o, k0b, k1, k2, 0.06f, 3, CarBody::kZoneSill);
    Edge(o, k1, k2, 1, 1.15f, 1.85f);
    RoundedCorner(o, k1, k2, k3, 0.9f, 4, CarBody::kZoneWaist);
    Edge(o, k2, k3, 1, 2.15f, 2.85f);
    RoundedCorner(o, k2, k3, k4, s.shoulderRound.Evaluate(z), 3, CarBody::kZoneShoulder);
    Edge(o, k3, k4, 2, 3.15f, 3.85f);
    RoundedCorner(o, k3, k4, k5, s.cornerRound.Evaluate(z), 4, CarBody::kZoneTopEdge);
    Edge(o, k4, k5, 1, 4.15f, 4.85f);
    RoundedCorner(o, k4, k5, k6, cw * 0.5f, 4, CarBody::kZoneCrown);
    Edge(o, k5, k6, 1, 5.15f, 5.85f);
    o.points.push_back(k6);
    o.zones.push_back(CarBody::kZoneTopCentre);
    o.inLight.push_back(true);

    // Raised bulges on the upper body.
    for (std::size_t i = 0; i < o.points.size(); ++i) {
        if (o.zones[i] < 3.6f) continue;
        for (const BodyBump& b : s.bumps) {
            float along = std::min(z - b.zMin, b.zMax - z);
            if (along <= 0.0f) continue;
            float wz = b.fade > 0.0f ? std::min(1.0f, along / b.fade) : 1.0f;
            float across = std::abs(o.points[i].x) / std::max(b.halfWidth, 1e-3f);
            float wx = across >= 1.0f ? 0.0f : 0.5f + 0.5f * std::cos(across * glm::pi<float>());
            float w = wz * wz * (3.0f - 2.0f * wz) * wx;
            o.points[i].y += b.height * w;
        }
    }
    return o;
}

/// Outward normals of the right half outline in its plane.
std::vector<glm::vec2> OutlineNormals(const std::vector<glm::vec2>& p) {
    std::vector<glm::vec2> n(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        glm::vec2 prev = p[i > 0 ? i - 1 : i];
        glm::vec2 next = p[i + 1 < p.size() ? i + 1 : i];
        glm::vec2 d = next - prev;
        // Walking up the right side the outside is on the right.
        glm::vec2 out(d.y, -d.x);
        float len = glm::length(out);
        n[i] = len > 1e-6f ? out / len : glm::vec2(0.0f, 1.0f);
    }
    n.front() = {0.0f, -1.0f};
    n.back() = {0.0f, 1.0f};
    return n;
}

struct Station {
    float z = 0.0f;
    bool inLight = true;  ///< Kept by the lighter build.
};

/// The cross-sections along the length. The lighter build keeps every other one of the even spacing, every fourth
/// over each arch, and every section that shapes an arch's vertical edge.
std::vector<Station> Stations(const CarShape& s) {
    float z0 = s.zRear + s.tailRadius;
    float z1 = s.zFront - s.noseRadius;
    std::vector<Station> z;
    int count = std::max(2, int(std::ceil((z1 - z0) / kStationSpacing)));
    for (int i = 0; i <= count; ++i) z.push_back({z0 + (z1 - z0) * float(i) / float(count), i % 2 == 0 || i == count});
    std::vector<float> axles = {s.wheelZOffset + 0.5f * s.wheelbase, s.wheelZOffset - 0.5f * s.wheelbase};
    if (s.middleAxleZ) axles.push_back(*s.middleAxleZ);
    float cy = s.wheelRadius + s.archLift;
    for (float axle : axles) {
        float sill = s.sill.Evaluate(axle);
        float drop = cy - sill;
        float edge = drop < s.archRadius
                         ? (drop > 0.0f ? std::sqrt(s.archRadius * s.archRadius - drop * drop) : s.archRadius)
                         : 0.0f;
        if (edge <= 0.0f) continue;
        // Crowded towards the edges, where the opening is steep.
        for (int i = 0; i < kArchStations; ++i) {
            float t = -1.0f + 2.0f * float(i) / float(kArchStations - 1);
            z.push_back({axle + edge * (1.0f - kArchEdgeGap) * std::sin(t * glm::half_pi<float>()),
                         i % kLightArchStride == 0 || i == kArchStations - 1});
        }
        for (float sign : {-1.0f, 1.0f}) {
            z.push_back({axle + sign * (edge + kArchEdgeGap), true});
            z.push_back({axle + sign * (edge + 0.06f), true});
        }
    }
    std::sort(z.begin(), z.end(), [](const Station& a, const Station& b) { return a.z < b.z; });
    std::vector<Station> unique;
    for (const Station& v : z) {
        if (v.z < z0 - 1e-4f || v.z > z1 + 1e-4f) continue;
        if (!unique.empty() && v.z - unique.back().z < 0.0025f) {
            unique.back().inLight = unique.back().inLight || v.inLight;
            continue;
        }
        unique.push_back(v);
    }
    unique.front().inLight = true;
    unique.back().inLight = true;
    return unique;
}

float DistanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    glm::vec3 ab = b - a;
    float length2 = glm::dot(ab, ab);
    float t = length2 > 1e-12f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float DistanceToTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    glm::vec3 n = glm::cross(b - a, c - a);
    float area2 = glm::dot(n, n);
    if (area2 > 1e-14f) {
        glm::vec3 q = p - n * (glm::dot(p - a, n) / area2);
        if (glm::dot(glm::cross(b - a, q - a), n) >= 0.0f && glm::dot(glm::cross(c - b, q - b), n) >= 0.0f &&
            glm::dot(glm::cross(a - c, q - c), n) >= 0.0f)
            return glm::length(p - q);
    }
    return std::min({DistanceToSegment(p, a, b), DistanceToSegment(p, b, c), DistanceToSegment(p, c, a)});
}

/// The sections of the skin's grid (`ring` points each) a build by tolerance keeps: the first, the last, and each one
/// without which a point of the sections before it would lie further than `step` (half the build's tolerance) from
/// the straight line between the kept ones on either side (taken at the point's own z).
std::vector<std::size_t> WithinTolerance(const CarMeshBuilder& grid, std::size_t sections, std::size_t ring,
                                         const std::vector<std::size_t>& points, float step) {
    const auto& v = grid.Vertices();
    auto at = [&](std::size_t section, std::size_t k) { return v[section * ring + k].position; };
    auto spans = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from + 1; i < to; ++i) {
            for (std::size_t k : points) {
                glm::vec3 a = at(from, k);
                glm::vec3 b = at(to, k);
                glm::vec3 p = at(i, k);
                float t = std::abs(b.z - a.z) > 1e-6f ? std::clamp((p.z - a.z) / (b.z - a.z), 0.0f, 1.0f) : 0.5f;
                if (glm::length(p - glm::mix(a, b, t)) > step) return false;
            }
        }
        return true;
    };
    std::vector<std::size_t> kept{0};
    for (std::size_t next = 2; next < sections; ++next) {
        if (!spans(kept.back(), next)) kept.push_back(next - 1);
    }
    if (sections > 1) kept.push_back(sections - 1);
    return kept;
}

/// The points of the ring a build by tolerance keeps, in the ring's order, the same on both sides: the bottom and top
/// centres, and each point of the outline without which a point of some kept section would lie further than `step`
/// from the segment between the kept points on either side.
std::vector<std::size_t> PointsWithinTolerance(const CarMeshBuilder& grid, const std::vector<std::size_t>& sections,
                                               std::size_t ring, std::size_t half, float step) {
    const auto& v = grid.Vertices();
    // Outline index i lies at ring - 1 - i on the right side and at i on the left.
    auto at = [&](std::size_t section, std::size_t i) { return v[section * ring + (ring - 1 - i)].position; };
    auto spans = [&](std::size_t from, std::size_t to) {
        for (std::size_t section : sections) {
            for (std::size_t i = from + 1; i < to; ++i) {
                if (DistanceToSegment(at(section, i), at(section, from), at(section, to)) > step) return false;
            }
        }
        return true;
    };
    std::vector<std::size_t> outline{0};
    for (std::size_t next = 2; next < half; ++next) {
        if (!spans(outline.back(), next)) outline.push_back(next - 1);
    }
    outline.push_back(half - 1);
    std::vector<std::size_t> kept(outline.begin(), outline.end() - 1);
    for (auto i = outline.rbegin(); i != outline.rend(); ++i) kept.push_back(ring - 1 - *i);
    return kept;
}

/// Puts sections back into a build by tolerance until every point of the full grid lies within `tolerance` of the
/// two triangles its quad of the kept grid is drawn with: the two steps each keep within half of it along their
/// own direction, but a long quad over a twisted stretch can still bow away from its diagonal.
void RefineWithinTolerance(const CarMeshBuilder& grid, std::size_t ring, std::vector<std::size_t>& kept,
                           const std::vector<std::size_t>& points, float tolerance) {
    const auto& v = grid.Vertices();
    auto at = [&](std::size_t section, std::size_t k) { return v[section * ring + k].position; };
    for (;;) {
        std::size_t worst = 0;
        float furthest = tolerance;
        for (std::size_t r = 0; r + 1 < kept.size(); ++r) {
            for (std::size_t i = kept[r]; i <= kept[r + 1]; ++i) {
                for (std::size_t c = 0; c + 1 < points.size(); ++c) {
                    const std::size_t k0 = points[c];
                    const std::size_t k1 = points[c + 1];
                    glm::vec3 a = at(kept[r], k0);
                    glm::vec3 b = at(kept[r], k1);
                    glm::vec3 q = at(kept[r + 1], k1);
                    glm::vec3 d = at(kept[r + 1], k0);
                    for (std::size_t k = k0; k <= k1; ++k) {
                        glm::vec3 p = at(i, k);
                        float distance = std::min(DistanceToTriangle(p, a, b, q), DistanceToTriangle(p, a, q, d));
                        if (distance > furthest) {
                            furthest = distance;
                            worst = i;
                        }
                    }
                }
            }
        }
        if (worst == 0 || std::binary_search(kept.begin(), kept.end(), worst)) return;
        kept.insert(std::lower_bound(kept.begin(), kept.end(), worst), worst);
    }
}

}  // namespace

CarBody CarBody::Build(const CarShape& s, Detail detail) {
    CarBody body;
    std::vector<Station> stations = Stations(s);
    Outline probe = Section(s, stations.front().z);
    const std::size_t half = probe.points.size();
    // The ring goes up the left side from the bottom centre, over the top, and down the right side.
    const std::size_t ring = half * 2 - 1;

    struct Ring {
        std::vector<glm::vec3> points;
        std::vector<float> zones;
        bool inLight = true;
    };
    auto makeRing = [&](const Outline& o, float z, float inset) {
        std::vector<glm::vec2> normals = OutlineNormals(o.points);
        Ring r;
        for (std::size_t k = 0; k < ring; ++k) {
            bool left = k < half - 1;
            std::size_t i = left ? k : (ring - 1 - k);
            // The round of an end reaches over the top and the sides; the lower edge stays sharp, as a bumper's
            // does, so that the end face runs down to the sill.
            float w = std::clamp((o.zones[i] - kSharpEndZone) / (CarBody::kZoneWaist - kSharpEndZone), 0.0f, 1.0f);
            glm::vec2 p = o.points[i] - normals[i] * inset * w * w * (3.0f - 2.0f * w);
            if (i == 0 || i == half - 1) p.x = 0.0f;
            r.points.emplace_back(left ? -p.x : p.x, p.y, z);
            r.zones.push_back(o.zones[i]);
        }
        return r;
    };

    std::vector<Ring> rings;
    // Tail round: from the end face in to the first full section.
    Outline tailOutline = Section(s, stations.front().z, false);
    for (int f = kFilletStations; f >= 1; --f) {
        float phi = glm::half_pi<float>() * float(f) / float(kFilletStations);
        float z = stations.front().z - s.tailRadius * std::sin(phi);
        rings.push_back(makeRing(tailOutline, z, s.tailRadius * (1.0f - std::cos(phi))));
        rings.back().inLight = f % 2 == 0;
    }
    for (const Station& station : stations) {
        rings.push_back(makeRing(Section(s, station.z), station.z, 0.0f));
        rings.back().inLight = station.inLight;
    }
    Outline noseOutline = Section(s, stations.back().z, false);
    for (int f = 1; f <= kFilletStations; ++f) {
        float phi = glm::half_pi<float>() * float(f) / float(kFilletStations);
        float z = stations.back().z + s.noseRadius * std::sin(phi);
        rings.push_back(makeRing(noseOutline, z, s.noseRadius * (1.0f - std::cos(phi))));
        rings.back().inLight = f % 2 == 0;
    }
    rings.front().inLight = true;
    rings.back().inLight = true;
    // The points of the ring the lighter build keeps, in the ring's order.
    std::vector<std::size_t> keptPoints;
    for (std::size_t k = 0; k < ring; ++k) {
        std::size_t i = k < half - 1 ? k : (ring - 1 - k);
        if (detail != Detail::Light || probe.inLight[i]) keptPoints.push_back(k);
    }

    // Rake of the end faces: a shear that grows towards each end.
    float noseBase = s.sill.Evaluate(s.zFront);
    float tailBase = s.sill.Evaluate(s.zRear);
    for (Ring& r : rings) {
        for (glm::vec3& p : r.points) {
            float wNose = std::clamp((p.z - (s.zFront - 1.2f)) / 1.2f, 0.0f, 1.0f);
            float wTail = std::clamp(((s.zRear + 1.2f) - p.z) / 1.2f, 0.0f, 1.0f);
            wNose = wNose * wNose * (3.0f - 2.0f * wNose);
            wTail = wTail * wTail * (3.0f - 2.0f * wTail);
            p.z -= s.noseLean * (p.y - noseBase) * wNose;
            p.z += s.tailLean * (p.y - tailBase) * wTail;
        }
    }

    // Atlas coordinates: u by distance around the section from the top centre (the underside, which nobody
    // sees, counts a quarter), v by distance along the length, the same for the whole section so that the
    // texture is not sheared where a ring climbs an arch.
    const std::size_t stationsTotal = rings.size();
    std::vector<std::vector<float>> around(stationsTotal, std::vector<float>(ring, 0.0f));
    float maxHalfAround = 0.0f;
    const std::size_t topIndex = half - 1;
    auto weight = [&](const Ring& r, std::size_t a, std::size_t b) {
        return (r.zones[a] < kUndersideZone && r.zones[b] < kUndersideZone) ? kUndersideTexelShare : 1.0f;
    };
    for (std::size_t i = 0; i < stationsTotal; ++i) {
        const auto& pts = rings[i].points;
        for (std::size_t k = topIndex + 1; k < ring; ++k) {
            around[i][k] = around[i][k - 1] + glm::length(pts[k] - pts[k - 1]) * weight(rings[i], k - 1, k);
        }
        for (std::size_t k = topIndex; k-- > 0;) {
            around[i][k] = around[i][k + 1] - glm::length(pts[k + 1] - pts[k]) * weight(rings[i], k, k + 1);
        }
        maxHalfAround = std::max({maxHalfAround, around[i][ring - 1], -around[i][0]});
    }
    std::vector<float> alongAt(stationsTotal, 0.0f);
    std::vector<float> steps(ring);
    for (std::size_t i = 1; i < stationsTotal; ++i) {
        for (std::size_t k = 0; k < ring; ++k) steps[k] = glm::length(rings[i].points[k] - rings[i - 1].points[k]);
        std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(ring / 2), steps.end());
        alongAt[i] = alongAt[i - 1] + steps[ring / 2];
    }
    float maxAlong = alongAt.back();
    // Keep the texel size the same in both directions: the larger extent decides.
    float scale = std::max(2.0f * maxHalfAround / BodyAtlasLayout::kSkinRight, maxAlong);

    // The skin of every section, lit by the normals of this full grid whichever build is asked for, so that the
    // lighter one shades as the full one does.
    CarMeshBuilder full;
    for (std::size_t i = 0; i < stationsTotal; ++i) {
        for (std::size_t k = 0; k < ring; ++k) {
            glm::vec2 uv(0.5f * BodyAtlasLayout::kSkinRight + around[i][k] / scale, alongAt[i] / scale);
            full.Add(rings[i].points[k], glm::vec3(0, 1, 0), glm::vec4(1.0f), uv);
        }
    }
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i + 1 < stationsTotal; ++i) {
        for (std::size_t k = 0; k + 1 < ring; ++k) {
            std::uint32_t a = std::uint32_t(i * ring + k);
            std::uint32_t b = std::uint32_t(i * ring + k + 1);
            std::uint32_t c = std::uint32_t((i + 1) * ring + k + 1);
            std::uint32_t d = std::uint32_t((i + 1) * ring + k);
            indices.insert(indices.end(), {a, b, c, a, c, d});
        }
    }
    // The loop runs the same way round in every section, so one quad on the right flank tells the winding.
    bool inward = false;
    {
        std::size_t i = stationsTotal / 2;
        std::size_t k = ring - 1 - half / 3;
        glm::vec3 pa = full.Vertices()[i * ring + k].position;
        glm::vec3 pb = full.Vertices()[i * ring + k + 1].position;
        glm::vec3 pc = full.Vertices()[(i + 1) * ring + k + 1].position;
        inward = glm::cross(pb - pa, pc - pa).x < 0.0f;
    }
    if (inward) {
        for (std::size_t t = 0; t < indices.size(); t += 3) std::swap(indices[t + 1], indices[t + 2]);
    }
    // Smooth normals of the skin from its (now outward) triangles.
    std::vector<glm::vec3> sums(full.VertexCount(), glm::vec3(0.0f));
    for (std::size_t t = 0; t < indices.size(); t += 3) {
        const auto& vs = full.Vertices();
        glm::vec3 n = glm::cross(vs[indices[t + 1]].position - vs[indices[t]].position,
                                 vs[indices[t + 2]].position - vs[indices[t]].position);
        for (int j = 0; j < 3; ++j) sums[indices[t + j]] += n;
    }
    for (std::size_t v = 0; v < sums.size(); ++v) {
        float len = glm::length(sums[v]);
        full.EditVertices()[v].normal = len > 0.0f ? sums[v] / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }

    // The sections and points this build keeps, joined into quads in the same order.
    std::vector<std::size_t> keptRings;
    if (detail == Detail::Middle || detail == Detail::Distant || detail == Detail::Remote) {
        const float tolerance = Tolerance(detail);
        keptRings = WithinTolerance(full, stationsTotal, ring, keptPoints, 0.5f * tolerance);
        keptPoints = PointsWithinTolerance(full, keptRings, ring, half, 0.5f * tolerance);
        RefineWithinTolerance(full, ring, keptRings, keptPoints, tolerance);
    } else {
        for (std::size_t i = 0; i < stationsTotal; ++i) {
            if (detail == Detail::Full || rings[i].inLight) keptRings.push_back(i);
        }
    }
    CarMeshBuilder& m = body.mesh;
    for (std::size_t i : keptRings) {
        for (std::size_t k : keptPoints) {
            m.Add(full.Vertices()[i * ring + k]);
            body.zones.push_back(rings[i].zones[k]);
        }
    }
    const std::size_t columns = keptPoints.size();
    for (std::size_t i = 0; i + 1 < keptRings.size(); ++i) {
        for (std::size_t k = 0; k + 1 < columns; ++k) {
            auto a = std::uint32_t(i * columns + k);
            auto b = std::uint32_t(i * columns + k + 1);
            auto c = std::uint32_t((i + 1) * columns + k + 1);
            auto d = std::uint32_t((i + 1) * columns + k);
            if (inward) std::swap(b, d);
            m.Triangle(a, b, c);
            m.Triangle(a, c, d);
        }
    }
    body.atlasScale = scale;
    body.stationCount = int(keptRings.size());
    body.ringSize = int(columns);

    // End faces: the last ring at each end closed towards its middle, with rings in between so that the painter's
    // interpolation stays close to the surface.
    auto addFace = [&](const Ring& edge, bool nose) {
        glm::vec3 centre(0.0f);
        for (const glm::vec3& p : edge.points) centre += p;
        centre /= float(edge.points.size());
        centre.x = 0.0f;
        glm::vec3 normal(0.0f);
        for (std::size_t k = 0; k + 1 < edge.points.size(); ++k) {
            normal += glm::cross(edge.points[k] - centre, edge.points[k + 1] - centre);
        }
        normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0, 0, 1);
        if ((normal.z > 0.0f) != nose) normal = -normal;
        // The face's own projection, x across and y up, turned a quarter so that its width runs along the
        // column beside the skin: the nose in the column's lower half, the tail in its upper half.
        float v0 = nose ? 0.0f : 0.5f;
        float columnWidth = 1.0f - BodyAtlasLayout::kSkinRight;
        float minY = 1e9f;
        float maxY = -1e9f;
        float maxX = 0.0f;
        for (const glm::vec3& p : edge.points) {
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            maxX = std::max(maxX, std::abs(p.x));
        }
        float faceScale = std::max({(2.0f * maxX) / 0.5f, (maxY - minY) / columnWidth, 1e-3f});
        auto faceUv = [&](glm::vec3 p) {
            float x = nose ? p.x : -p.x;  // seen from outside, left to right
            return glm::vec2(BodyAtlasLayout::kSkinRight + (p.y - minY) / faceScale, v0 + 0.25f + x / faceScale);
        };
        std::vector<std::uint32_t> outer;
        for (std::size_t k : keptPoints) {
            outer.push_back(body.mesh.Add(edge.points[k], normal, glm::vec4(1.0f), faceUv(edge.points[k])));
            body.zones.push_back(kZoneFace);
        }
        std::vector<std::uint32_t> previous = outer;
        for (float f : kCapRingScales) {
            std::vector<std::uint32_t> inner;
            for (std::size_t k : keptPoints) {
                const glm::vec3& p = edge.points[k];
                glm::vec3 q = centre + (p - centre) * f;
                q.z = p.z + (centre.z - p.z) * (1.0f - f);
                inner.push_back(body.mesh.Add(q, normal, glm::vec4(1.0f), faceUv(q)));
                body.zones.push_back(kZoneFace);
            }
            for (std::size_t k = 0; k + 1 < inner.size(); ++k) {
                body.mesh.Quad(previous[k], previous[k + 1], inner[k + 1], inner[k]);
            }
            previous = inner;
        }
        std::uint32_t mid = body.mesh.Add(centre, normal, glm::vec4(1.0f), faceUv(centre));
        body.zones.push_back(kZoneFace);
        for (std::size_t k = 0; k + 1 < previous.size(); ++k) body.mesh.Triangle(mid, previous[k], previous[k + 1]);
    };
    addFace(rings.front(), false);
    addFace(rings.back(), true);
    return body;
}

}  // namespace sv
