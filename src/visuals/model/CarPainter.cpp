/*
 * Computes the body picture of a car skin, texel by texel, from the shape and the livery. Bake
 * rasterises the body's triangles in texture space on several threads and calls Paint with the
 * position, normal and zone interpolated at each texel; Paint lays livery, trim, marks and banners
 * over one another in that order. Shapes are signed distances in model units, negative inside,
 * which Coverage turns into smooth edges. Alpha holds a surface code rather than opacity. The
 * constructor lays out the text beforehand, in lists indexed like the marks and the layers.
 */
#include "visuals/model/CarPainter.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/render/Bitmap.h"
#include "visuals/model/CarBody.h"
#include "visuals/model/CarShape.h"
#include "visuals/model/CarSurface.h"

namespace sv {

namespace {

constexpr float kSideFacing = 0.25f;   ///< |normal.x| above this counts as a flank.
constexpr float kTopFacing = 0.12f;    ///< normal.y above this counts as upward.
constexpr float kUnitsPerZone = 0.6f;  ///< Rough size of one zone step, for soft edges drawn by zone.
constexpr int kDilatePasses = 4;       ///< Texels grown round every painted island, so filtering finds colour.

// Turns a signed distance into an edge one texel wide. With a pixel of 0.01 units, a distance of 0
// gives 0.5, -0.005 gives 1 and +0.005 gives 0. The lower limit on the pixel keeps the division
// finite.
float Coverage(float distance, float pixel) {
    return std::clamp(0.5f - distance / std::max(pixel, 1e-5f), 0.0f, 1.0f);
}

// Mixes all four channels, so the surface code in alpha goes over together with the colour and is
// blended along soft edges.
void Over(glm::vec4& c, glm::vec4 top, float coverage) {
    if (coverage <= 0.0f) return;
    c = glm::mix(c, top, coverage);
}

// The ends must differ, or the division has no meaning. They may come in falling order: from 1 to
// -1 the result is 0 at x = 1 and rises to 1 at x = -1, which lets a fade run towards the tail.
float SmoothStep(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

/// Distance to the nearest line of a hexagonal mesh with cells `cell` units across.
float HoneycombLines(glm::vec2 p, float cell) {
    // The cell centres form two rectangular grids, 1 by the square root of 3, shifted by half a
    // step from each other. The nearer of the two candidates is the centre of the hexagon that
    // holds the point. glm::mod rounds down, so negative coordinates repeat evenly as well.
    const glm::vec2 r(1.0f, 1.7320508f);
    glm::vec2 q = p / cell;
    glm::vec2 h = r * 0.5f;
    glm::vec2 a = glm::mod(q, r) - h;
    glm::vec2 b = glm::mod(q - h, r) - h;
    glm::vec2 g = glm::dot(a, a) < glm::dot(b, b) ? a : b;
    // Distance from the cell centre to the hexagon's edge.
    glm::vec2 ag = glm::abs(g);
    float hex = std::max(glm::dot(ag, glm::normalize(glm::vec2(1.0f, 1.7320508f))), ag.x);
    // The result is 0 on a line and largest in the middle of a cell, at half its width: 0.02 for a
    // cell of 0.04.
    return (0.5f - hex) * cell;
}

}  // namespace

CarPainter::CarPainter(const CarShape& shape, const Livery& livery) : _shape(shape), _livery(livery) {
    // Text is laid out before any baking thread starts: the font's atlas fills on first use.
    for (const BodyMark& m : _shape.marks) {
        // Stays null for marks without text but is still pushed, since PaintMark looks the stamp
        // up by the mark's own index.
        std::unique_ptr<TextStamp> stamp;
        if (m.kind == BodyMark::Kind::Plate || m.kind == BodyMark::Kind::Badge) {
            std::string text = m.text;
            // A plate without its own text shows the livery's; a badge without text gets no stamp
            // and is painted as a plain shape.
            if (m.kind == BodyMark::Kind::Plate && text.empty()) text = _livery.plate;
            // A polygon's box is not worked out from its points, so its text gets a fixed box of
            // 0.6 by 0.15 units.
            glm::vec2 box = m.shape.kind == Shape2D::Kind::Polygon ? glm::vec2(0.6f, 0.15f) : m.shape.halfSize * 2.0f;
            float height =
                m.textHeight > 0.0f ? m.textHeight : box.y * (m.kind == BodyMark::Kind::Plate ? 0.62f : 0.8f);
            if (!text.empty()) {
                stamp = std::make_unique<TextStamp>(text, glm::vec2(box.x * 0.86f, height), TextStamp::Face::Bold);
            }
        }
        _markText.push_back(std::move(stamp));
    }
    for (const LiveryLayer& l : _livery.layers) {
        std::unique_ptr<TextStamp> stamp;
        switch (l.kind) {
            case LiveryLayer::Kind::Number:
                // The size is the radius of the disc, so the text box fits within it: its half
                // diagonal is about 0.92 of the radius. A radius of 0.3 gives a box of 0.45 by
                // 0.315.
                stamp = std::make_unique<TextStamp>(l.text, glm::vec2(l.size * 1.5f, l.size * 1.05f),
                                                    TextStamp::Face::BoldItalic);
                break;
            case LiveryLayer::Kind::Lettering:
                stamp = std::make_unique<TextStamp>(l.text, glm::vec2(l.z.y - l.z.x, l.y.y - l.y.x),
                                                    TextStamp::Face::BoldItalic);
                break;
            case LiveryLayer::Kind::Banner:
                // The layer's width is half the strip's width, as PaintOverlays measures it from
                // the centre line, so this box takes 85% of the strip across and 70% of its
                // height.
                stamp = std::make_unique<TextStamp>(l.text, glm::vec2(l.width * 1.7f, (l.y.y - l.y.x) * 0.7f),
                                                    TextStamp::Face::BoldItalic);
                break;
            default: break;
        }
        _layerText.push_back(std::move(stamp));
    }
}

CarPainter::~CarPainter() = default;

// The order decides what covers what: trim hides livery, marks hide both, and a later mark hides
// an earlier one. Banners come last so that they lie on top of the glass.
glm::vec4 CarPainter::Paint(const Sample& s) const {
    glm::vec4 c = PaintLivery(s);
    PaintTrim(s, c);
    for (std::size_t i = 0; i < _shape.marks.size(); ++i) PaintMark(_shape.marks[i], i, s, c);
    PaintOverlays(s, c);
    return c;
}

// Layers are laid in list order, each over the result so far, so a later layer covers an earlier
// one.
glm::vec4 CarPainter::PaintLivery(const Sample& s) const {
    const glm::vec3& p = s.position;
    const glm::vec3& n = s.normal;
    float paintCode = _livery.matte ? CarSurface::kMattePaint : CarSurface::kGloss;
    glm::vec4 c(_livery.base, paintCode);
    bool flank = std::abs(n.x) > kSideFacing && s.zone < CarBody::kZoneFace;
    // Multiplying z by this sign turns the text's direction round on the other flank, so that
    // numbers and lettering are not mirrored on either side.
    float side = p.x >= 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < _livery.layers.size(); ++i) {
        const LiveryLayer& l = _livery.layers[i];
        // Distance outside the layer's stretch along the car, negative within it: a stretch from
        // -1 to 1 gives 0.2 at z = 1.2. Taking the largest of several such distances keeps only
        // the area common to them all.
        float outsideZ = std::max(l.z.x - p.z, p.z - l.z.y);
        switch (l.kind) {
            case LiveryLayer::Kind::Stripes: {
                bool upper = n.y > 0.2f || s.zone >= CarBody::kZoneFace ||
                             (std::abs(n.z) > 0.45f && s.zone > CarBody::kZoneWaist);
                if (!upper) break;
                // The absolute value draws a matching pair of stripes. A gap of 0.1 and a width of
                // 0.2 cover 0.05 to 0.25 on each side of the centre line.
                float ax = std::abs(p.x);
                float inner = l.gap * 0.5f;
                float d = std::max({inner - ax, ax - (inner + l.width), outsideZ});
                Over(c, glm::vec4(l.color, paintCode), Coverage(d, s.pixel));
                break;
            }
            case LiveryLayer::Kind::Band: {
                if (!flank) break;
                // The slope is height gained per unit of z: a lower edge at 0.4 with a slope of
                // 0.05 lies at 0.5 where z is 2.
                float y0 = l.y.x + l.slope * p.z;
                float y1 = l.y.y + l.slope * p.z;
                float d = std::max({y0 - p.y, p.y - y1, outsideZ});
                Over(c, glm::vec4(l.color, paintCode), Coverage(d, s.pixel));
                break;
            }
            case LiveryLayer::Kind::LowerTone: {
                // There is no flank or length limit here: everything below the sloping line takes
                // the second colour, end faces included.
                float d = p.y - (l.y.x + l.slope * p.z);
                Over(c, glm::vec4(l.color2, paintCode), Coverage(d, s.pixel));
                break;
            }
            case LiveryLayer::Kind::RoofTone: {
                float rise = p.y - (_shape.belt.Evaluate(p.z) + 0.3f);
                // Zones are turned into rough units so that their edge can be softened like the
                // others: zone 3.8 counts as 0.06 units outside the limit of 3.9.
                float d = std::max({-rise, (3.9f - s.zone) * kUnitsPerZone, outsideZ});
                if (s.zone >= CarBody::kZoneFace) break;
                Over(c, glm::vec4(l.color2, paintCode), Coverage(d, s.pixel));
                break;
            }
            case LiveryLayer::Kind::BonnetTone: {
                if (s.zone >= CarBody::kZoneFace || n.y < 0.3f) break;
                float d = std::max({l.z.x - p.z, (3.4f - s.zone) * kUnitsPerZone});
                // This layer has no use for a width, so the field serves as a switch: above 0.5
                // the panel is matte whatever the rest of the paint is.
                Over(c, glm::vec4(l.color, l.width > 0.5f ? CarSurface::kMattePaint : paintCode), Coverage(d, s.pixel));
                break;
            }
            case LiveryLayer::Kind::Number: {
                glm::vec2 local;
                // The huge start value means no coverage, so surfaces that are neither flank nor
                // marked roof leave at the test below.
                float d = 1e9f;
                if (flank) {
                    local = glm::vec2(side * (p.z - l.at.x), p.y - l.at.y);
                    d = glm::length(local) - l.size;
                } else if (l.roofZ && n.y > 0.5f && s.zone < CarBody::kZoneFace) {
                    local = glm::vec2(p.x, p.z - *l.roofZ);
                    d = glm::length(local) - l.size;
                }
                float disc = Coverage(d, s.pixel);
                if (disc <= 0.0f) break;
                Over(c, glm::vec4(l.color2, paintCode), disc);
                // A thin ring just inside the disc's edge. For a radius of 0.3 it runs from about
                // 0.266 to 0.287.
                Over(c, glm::vec4(l.color, paintCode),
                     Coverage(std::abs(d + l.size * 0.08f) - l.size * 0.035f, s.pixel));
                if (_layerText[i]) Over(c, glm::vec4(l.color, paintCode), _layerText[i]->Coverage(local, s.pixel));
                break;
            }
            case LiveryLayer::Kind::Fade: {
                if (s.zone >= CarBody::kZoneFace) {
                    // End faces get no dots: the one the fade runs towards is coloured whole and
                    // the other is left as it was.
                    if ((p.z > 0.0f) == (l.z.y > l.z.x)) Over(c, glm::vec4(l.color, paintCode), 1.0f);
                    break;
                }
                float t = SmoothStep(l.z.x, l.z.y, p.z);
                // Without this exit a dot of radius zero would still leave a faint speck at the
                // middle of each cell.
                if (t <= 0.0f) break;
                // Halftone: dots that grow with the fade until they merge.
                float cell = l.size > 0.0f ? l.size * 0.3f : 0.1f;
                // The dots are placed in surface coordinates, not by position, so they follow the
                // unwrapped body.
                glm::vec2 q = s.surface / cell;
                glm::vec2 f = q - glm::floor(q) - glm::vec2(0.5f);
                // The square root makes the dots' area grow evenly with the fade: t = 0.25 gives a
                // radius of 0.375 cells. A cell's corner is 0.707 from its centre, so the dots
                // close up at about t = 0.89.
                float radius = std::sqrt(t) * 0.75f;
                float d = (glm::length(f) - radius) * cell;
                Over(c, glm::vec4(l.color, paintCode), t > 0.98f ? 1.0f : Coverage(d, s.pixel));
                break;
            }
            case LiveryLayer::Kind::Pinstripe: {
                if (!flank) break;
                float target = _shape.belt.Evaluate(p.z) - l.gap;
                float d = std::max(std::abs(p.y - target) - l.width * 0.5f, outsideZ);
                Over(c, glm::vec4(l.color, paintCode), Coverage(d, s.pixel));
                break;
            }
            case LiveryLayer::Kind::Chequer: {
                if (!flank) break;
                float d = std::max({l.y.x - p.y, p.y - l.y.y, outsideZ});
                float cov = Coverage(d, s.pixel);
                if (cov <= 0.0f) break;
                // Rounding down, not towards zero, keeps the squares even across z = 0, where
                // truncating would give one of double width. The size must not be zero.
                int cz = int(std::floor(p.z / l.size));
                int cy = int(std::floor((p.y - l.y.x) / l.size));
                glm::vec3 cell = ((cz + cy) & 1) ? l.color : l.color2;
                Over(c, glm::vec4(cell, paintCode), cov);
                break;
            }
            case LiveryLayer::Kind::Lettering: {
                if (!flank || !_layerText[i]) break;
                // The text is centred in the same box of z and y that the constructor sized it
                // for.
                glm::vec2 centre(0.5f * (l.z.x + l.z.y), 0.5f * (l.y.x + l.y.y));
                glm::vec2 local(side * (p.z - centre.x), p.y - centre.y);
                Over(c, glm::vec4(l.color, paintCode), _layerText[i]->Coverage(local, s.pixel));
                break;
            }
            case LiveryLayer::Kind::Banner: break;  // drawn over the glass, after the marks
        }
    }
    return c;
}

void CarPainter::PaintTrim(const Sample& s, glm::vec4& c) const {
    const glm::vec3& p = s.position;
    const glm::vec3& n = s.normal;
    glm::vec4 trim(_livery.trim, CarSurface::kMatte);
    // Underside and the wheel wells.
    if (s.zone < CarBody::kZoneFace) {
        // The smaller distance joins the two areas: a texel is trimmed when its zone is below 0.85
        // or when it faces down with a normal.y under -0.3.
        float d = std::min((s.zone - 0.85f) * kUnitsPerZone, (n.y + 0.3f) * 0.3f);
        Over(c, trim, Coverage(d, s.pixel));
    }
    float sill = _shape.sill.Evaluate(p.z);
    // The dark band along the sills.
    if (s.zone < 2.6f && _shape.sillTrim > 0.0f) {
        Over(c, trim, Coverage(p.y - (sill + _shape.sillTrim), s.pixel));
    }
    // The lower edge of the nose and the tail.
    float endFace = s.zone >= CarBody::kZoneFace ? 1.0f : SmoothStep(0.45f, 0.65f, std::abs(n.z));
    if (endFace > 0.0f && _shape.lowerTrim > 0.0f) {
        Over(c, trim, Coverage(p.y - (sill + _shape.lowerTrim), s.pixel) * endFace);
    }
    // Lips round the arches.
    if (_shape.archTrim > 0.0f && s.zone < CarBody::kZoneFace && std::abs(n.x) > 0.1f) {
        std::vector<float> axles = {_shape.wheelZOffset + 0.5f * _shape.wheelbase,
                                    _shape.wheelZOffset - 0.5f * _shape.wheelbase};
        if (_shape.middleAxleZ) axles.push_back(*_shape.middleAxleZ);
        float cy = _shape.wheelRadius + _shape.archLift;
        for (float axle : axles) {
            // Distance outside the arch's circle. Everything up to the lip's outer edge is
            // painted, not only the lip, so the area within the arch is dark too.
            float r = glm::length(glm::vec2(p.z - axle, p.y - cy)) - _shape.archRadius;
            Over(c, trim, Coverage(r - _shape.archTrim, s.pixel));
        }
    }
}

// Projects the texel onto the flat view the mark is drawn in, fades it by how well the surface
// faces that view and by zone, then measures the mark's shape there. The early returns skip the
// pattern and text work for texels the mark does not touch.
void CarPainter::PaintMark(const BodyMark& m, std::size_t index, const Sample& s, glm::vec4& c) const {
    const glm::vec3& p = s.position;
    const glm::vec3& n = s.normal;
    glm::vec2 q;
    float readSign = 1.0f;  // which way text runs in the view's first coordinate
    float facing = 1.0f;    // how squarely the surface faces the view, softened so that edges stay smooth
    switch (m.view) {
        case BodyMark::View::Front:
            if (p.z < _shape.zFront - m.depth) return;
            facing = SmoothStep(m.facing - 0.12f, m.facing + 0.12f, n.z);
            // A mirrored mark is described once for positive x, and the absolute value repeats it
            // on the other side.
            q = glm::vec2(m.mirror ? std::abs(p.x) : p.x, p.y);
            // Someone facing the nose sees +x on the opposite hand from someone behind the car, so
            // text on the front has to run the other way.
            readSign = -1.0f;
            break;
        case BodyMark::View::Rear:
            if (p.z > _shape.zRear + m.depth) return;
            facing = SmoothStep(m.facing - 0.12f, m.facing + 0.12f, -n.z);
            q = glm::vec2(m.mirror ? std::abs(p.x) : p.x, p.y);
            break;
        case BodyMark::View::Side:
            // An unmirrored side mark appears only on the flank with positive x.
            if (s.zone >= CarBody::kZoneFace || (!m.mirror && p.x < 0.0f)) return;
            facing = SmoothStep(kSideFacing - 0.1f, kSideFacing + 0.1f, std::abs(n.x));
            q = glm::vec2(p.z, p.y);
            readSign = p.x >= 0.0f ? 1.0f : -1.0f;
            break;
        case BodyMark::View::Top:
            if (s.zone >= CarBody::kZoneFace) return;
            facing = SmoothStep(kTopFacing - 0.08f, kTopFacing + 0.08f, n.y) * SmoothStep(3.2f, 3.45f, s.zone);
            q = glm::vec2(m.mirror ? std::abs(p.x) : p.x, p.z);
            break;
    }
    constexpr float kZoneSoftness = 0.08f;
    // Limits the mark to its range of zones with soft ends: for zones 1 to 2 the factor is 0.5 at
    // either limit and 1 between 1.08 and 1.92.
    facing *= SmoothStep(m.zones.x - kZoneSoftness, m.zones.x + kZoneSoftness, s.zone) *
              (1.0f - SmoothStep(m.zones.y - kZoneSoftness, m.zones.y + kZoneSoftness, s.zone));
    if (facing <= 0.0f) return;
    float d = m.shape.Distance(q);
    float cov = Coverage(d, s.pixel) * facing;
    if (cov <= 0.0f) return;
    glm::vec4 trim(0.02f, 0.02f, 0.025f, CarSurface::kSatin);
    glm::vec4 mark;
    // Adding the bezel shrinks the shape by that much. With a bezel of 0.02, a point 0.01 inside
    // the outline has a distance of +0.01 here and so belongs to the rim.
    float inner = Coverage(d + m.bezel, s.pixel);  // 1 inside the rim
    switch (m.kind) {
        case BodyMark::Kind::Glass: mark = glm::mix(trim, glm::vec4(m.color, CarSurface::kMirror), inner); break;
        case BodyMark::Kind::Lamp: {
            float glow = m.glow;
            glm::vec3 color = m.color;
            if (m.pattern == BodyMark::Pattern::LedBars) {
                float period = m.patternScale;
                float f = std::abs(std::fmod(q.y, period) / period - 0.5f);
                // The distance is in periods, so the pixel is divided by the period to match. A
                // bar fills 44% of each period, and the gaps keep 30% of the glow.
                float bar = Coverage(f - 0.22f, s.pixel / period);
                glow *= 0.3f + 0.7f * bar;
                color *= 0.45f + 0.55f * bar;
            } else if (m.pattern == BodyMark::Pattern::Dots) {
                float cell = m.patternScale;
                glm::vec2 g = q / cell;
                glm::vec2 f = g - glm::floor(g) - glm::vec2(0.5f);
                float dot = Coverage((glm::length(f) - 0.3f) * cell, s.pixel);
                glow *= 0.35f + 0.65f * dot;
                color *= 0.5f + 0.5f * dot;
            }
            // The glow travels in alpha as part of the surface code, so the pattern dims both the
            // colour and the light.
            glm::vec4 lens(color, CarSurface::Lamp(glow));
            mark = glm::mix(glm::vec4(m.accent, CarSurface::kMirror), lens, inner);
            break;
        }
        case BodyMark::Kind::Grille:
        case BodyMark::Kind::Vent: {
            glm::vec4 back(m.color, CarSurface::kMatte);
            glm::vec4 line(m.accent, CarSurface::kSatin);
            float lineCov = 0.0f;
            float cell = m.patternScale;
            BodyMark::Pattern pattern = m.pattern;
            // A vent that names no pattern is drawn with slats; a grille without one stays plain.
            if (pattern == BodyMark::Pattern::None && m.kind == BodyMark::Kind::Vent)
                pattern = BodyMark::Pattern::Slats;
            switch (pattern) {
                case BodyMark::Pattern::Honeycomb:
                    lineCov = Coverage(HoneycombLines(q, cell) - cell * 0.08f, s.pixel);
                    break;
                case BodyMark::Pattern::Slats: {
                    // Each slat lies in the middle of its cell and takes 32% of it: 0.016 units
                    // for a cell of 0.05. The inner absolute value keeps the pattern regular for
                    // negative coordinates.
                    float f = std::abs(std::fmod(std::abs(q.y), cell) - cell * 0.5f);
                    lineCov = Coverage(f - cell * 0.16f, s.pixel);
                    break;
                }
                case BodyMark::Pattern::Mesh: {
                    // Sums and differences turn the grid by 45 degrees, which gives crossing
                    // diagonal lines. They also stretch it, so the lines lie about 0.71 cells
                    // apart.
                    glm::vec2 r(q.x + q.y, q.x - q.y);
                    glm::vec2 f = glm::abs(glm::mod(r, glm::vec2(cell)) - glm::vec2(cell * 0.5f));
                    lineCov = Coverage(std::min(f.x, f.y) - cell * 0.1f, s.pixel);
                    break;
                }
                case BodyMark::Pattern::Dots: {
                    glm::vec2 g = q / cell;
                    glm::vec2 f = g - glm::floor(g) - glm::vec2(0.5f);
                    lineCov = Coverage((glm::length(f) - 0.28f) * cell, s.pixel);
                    break;
                }
                default: break;
            }
            mark = glm::mix(back, line, lineCov);
            // Without a bezel the inner coverage equals the mark's own, and mixing by it would put
            // a fringe of the accent colour along the edge, so the rim is left out.
            mark = glm::mix(glm::vec4(m.accent, CarSurface::kMirror), mark, m.bezel > 0.0f ? inner : 1.0f);
            break;
        }
        case BodyMark::Kind::Trim: mark = glm::vec4(m.color, CarSurface::kMatte); break;
        case BodyMark::Kind::Satin: mark = glm::vec4(m.color, CarSurface::kSatin); break;
        case BodyMark::Kind::Chrome: mark = glm::vec4(m.color, CarSurface::kMirror); break;
        case BodyMark::Kind::Plate: {
            mark = glm::mix(glm::vec4(m.accent, CarSurface::kSatin), glm::vec4(m.color, CarSurface::kSatin), inner);
            if (_markText[index]) {
                // A polygon's text is centred on the view's origin, other shapes' on their own
                // centre.
                glm::vec2 centre = m.shape.kind == Shape2D::Kind::Polygon ? glm::vec2(0.0f) : m.shape.center;
                glm::vec2 local((q.x - centre.x) * readSign, q.y - centre.y);
                Over(mark, glm::vec4(m.accent, CarSurface::kSatin), _markText[index]->Coverage(local, s.pixel));
            }
            break;
        }
        case BodyMark::Kind::Badge: {
            if (_markText[index]) {
                glm::vec2 centre = m.shape.kind == Shape2D::Kind::Polygon ? glm::vec2(0.0f) : m.shape.center;
                glm::vec2 local((q.x - centre.x) * readSign, q.y - centre.y);
                // With text, only the letters are painted and the car shows between them; without
                // it the whole shape is filled.
                cov *= _markText[index]->Coverage(local, s.pixel);
            }
            mark = glm::vec4(m.color, CarSurface::kGloss);
            break;
        }
    }
    Over(c, mark, cov);
}

void CarPainter::PaintOverlays(const Sample& s, glm::vec4& c) const {
    const glm::vec3& p = s.position;
    for (std::size_t i = 0; i < _livery.layers.size(); ++i) {
        const LiveryLayer& l = _livery.layers[i];
        if (l.kind != LiveryLayer::Kind::Banner) continue;
        // Banners go only on surfaces that face backwards on the rear half of the car.
        if (s.normal.z > -0.3f || p.z > 0.0f) continue;
        float d = std::max({l.y.x - p.y, p.y - l.y.y, std::abs(p.x) - l.width});
        float cov = Coverage(d, s.pixel);
        if (cov <= 0.0f) continue;
        glm::vec4 strip(l.color, CarSurface::kGloss);
        glm::vec2 local(p.x, p.y - 0.5f * (l.y.x + l.y.y));
        if (_layerText[i])
            Over(strip, glm::vec4(l.color2, CarSurface::kGloss), _layerText[i]->Coverage(local, s.pixel));
        // The letters are drawn into the strip first, so the strip's edge cuts them off and
        // softens them with it.
        Over(c, strip, cov);
    }
}

Bitmap CarPainter::Bake(const CarBody& body, int size, int threads) const {
    Bitmap out(size, size);
    // One byte per texel, since the threads mark different texels at the same time. A
    // std::vector<bool> packs its flags into shared bytes, which would make those writes clash.
    std::vector<std::uint8_t> written(std::size_t(size) * std::size_t(size), 0);
    const auto& verts = body.mesh.Vertices();
    const auto& idx = body.mesh.Indices();
    struct Tri {
        glm::vec2 t[3];
        std::uint32_t v[3];
        float pixel;
        int yMin, yMax;
    };
    std::vector<Tri> tris;
    tris.reserve(idx.size() / 3);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        Tri t;
        for (int k = 0; k < 3; ++k) {
            t.v[k] = idx[i + k];
            t.t[k] = verts[t.v[k]].uv * float(size);
        }
        glm::vec2 e1 = t.t[1] - t.t[0];
        glm::vec2 e2 = t.t[2] - t.t[0];
        float texArea = std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
        glm::vec3 p0 = verts[t.v[0]].position;
        float worldArea = 0.5f * glm::length(glm::cross(verts[t.v[1]].position - p0, verts[t.v[2]].position - p0));
        // Triangles with no area in the picture have no texels to paint and would divide by zero
        // in the next step.
        if (texArea < 1e-8f) continue;
        // Units per texel, one value for the whole triangle: 0.01 square units spread over 2500
        // square texels give 0.002. It sets how wide the painted edges are.
        t.pixel = std::sqrt(worldArea / texArea);
        float lo = std::min({t.t[0].y, t.t[1].y, t.t[2].y});
        float hi = std::max({t.t[0].y, t.t[1].y, t.t[2].y});
        t.yMin = std::max(0, int(std::floor(lo)));
        t.yMax = std::min(size - 1, int(std::ceil(hi)));
        tris.push_back(t);
    }
    // Each thread walks the whole triangle list in order but writes only its own rows. No texel is
    // written by two threads, and where triangles overlap the later one wins whatever the thread
    // count.
    auto work = [&](int rowBegin, int rowEnd) {
        for (const Tri& t : tris) {
            if (t.yMax < rowBegin || t.yMin >= rowEnd) continue;
            glm::vec2 a = t.t[0], b = t.t[1], cc = t.t[2];
            float area = (b.x - a.x) * (cc.y - a.y) - (b.y - a.y) * (cc.x - a.x);
            if (std::abs(area) < 1e-9f) continue;
            int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, cc.x}))));
            int x1 = std::min(size - 1, int(std::ceil(std::max({a.x, b.x, cc.x}))));
            int y0 = std::max(rowBegin, t.yMin);
            int y1 = std::min(rowEnd - 1, t.yMax);
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    glm::vec2 pt(float(x) + 0.5f, float(y) + 0.5f);
                    // Dividing by the signed area makes the weights positive inside for either
                    // winding, so mirrored islands are painted as well.
                    float w0 = ((b.x - pt.x) * (cc.y - pt.y) - (b.y - pt.y) * (cc.x - pt.x)) / area;
                    float w1 = ((cc.x - pt.x) * (a.y - pt.y) - (cc.y - pt.y) * (a.x - pt.x)) / area;
                    float w2 = 1.0f - w0 - w1;
                    // The small tolerance lets both triangles claim a texel centre on their shared
                    // edge, so rounding cannot leave a hole between them.
                    const float eps = -1e-4f;
                    if (w0 < eps || w1 < eps || w2 < eps) continue;
                    const auto& va = verts[t.v[0]];
                    const auto& vb = verts[t.v[1]];
                    const auto& vc = verts[t.v[2]];
                    Sample s;
                    s.position = va.position * w0 + vb.position * w1 + vc.position * w2;
                    glm::vec3 nn = va.normal * w0 + vb.normal * w1 + vc.normal * w2;
                    float len = glm::length(nn);
                    // Opposite normals can cancel out when blended; straight up stands in then, as
                    // a zero vector cannot be normalised.
                    s.normal = len > 0.0f ? nn / len : glm::vec3(0, 1, 0);
                    s.zone = body.zones[t.v[0]] * w0 + body.zones[t.v[1]] * w1 + body.zones[t.v[2]] * w2;
                    s.surface = (va.uv * w0 + vb.uv * w1 + vc.uv * w2) * body.atlasScale;
                    s.pixel = t.pixel;
                    glm::vec4 c = glm::clamp(Paint(s), glm::vec4(0.0f), glm::vec4(1.0f));
                    out.Set(x, y, glm::u8vec4(glm::round(c * 255.0f)));
                    written[std::size_t(y) * std::size_t(size) + std::size_t(x)] = 1;
                }
            }
        }
    };
    // At least one thread runs, even if zero or fewer are asked for, and at most eight.
    int count = std::clamp(threads, 1, 8);
    std::vector<std::thread> pool;
    for (int i = 0; i < count; ++i) {
        // Integer division makes neighbouring bands meet exactly: 1024 rows over 3 threads split
        // at 341 and 682.
        int r0 = size * i / count;
        int r1 = size * (i + 1) / count;
        pool.emplace_back(work, r0, r1);
    }
    // All rows must be finished before the islands grow, since that step reads across the bands.
    for (std::thread& t : pool) t.join();

    // Grow the painted islands so that filtered and mipmapped reads at their borders find colour.
    for (int pass = 0; pass < kDilatePasses; ++pass) {
        // New texels are marked in a copy, so each pass grows the islands by exactly one texel.
        // Marking them in place would let colour run on along the scan within a single pass.
        std::vector<std::uint8_t> next = written;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                if (written[std::size_t(y) * std::size_t(size) + std::size_t(x)]) continue;
                // Summed as integers, because four neighbours can add up to 1020, too much for a
                // byte. The average takes in alpha, so the border gets a surface code too.
                glm::ivec4 sum(0);
                int found = 0;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    int nx = x + dx;
                    int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                    if (!written[std::size_t(ny) * std::size_t(size) + std::size_t(nx)]) continue;
                    sum += glm::ivec4(out.At(nx, ny));
                    ++found;
                }
                if (found) {
                    out.Set(x, y, glm::u8vec4(sum / found));
                    next[std::size_t(y) * std::size_t(size) + std::size_t(x)] = 1;
                }
            }
        }
        written = std::move(next);
    }
    return out;
}

}  // namespace sv
