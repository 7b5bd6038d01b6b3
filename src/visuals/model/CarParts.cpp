/*
 * Turns the measurements in a CarShape into geometry on and around the body, with colour in the
 * vertex RGB and a CarSurface code in the alpha. Build sets the palette once and hands it, with
 * one shared mesh, to a helper per group of parts; a helper adds nothing when the shape does not
 * ask for its part. Exhausts takes the whole CarParts because it also records blow points. A wing
 * goes either into that mesh or, when it deploys, into the separate one from BuildDeployingWing.
 * Throughout, +z points to the nose, +y up and x across the car.
 */
#include "visuals/model/CarParts.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "visuals/model/CarShape.h"
#include "visuals/model/CarSurface.h"
#include "visuals/model/Livery.h"

namespace sv {

namespace {

constexpr int kRoundSegments = 18;  ///< Segments of small round parts (pipes, lamps).

glm::mat4 At(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// Turns about the part's own centre, since the rotation is applied before the move. Positive
// degrees lower the +z end and raise the -z end.
glm::mat4 AtRotatedX(glm::vec3 p, float degrees) {
    return glm::rotate(At(p), glm::radians(degrees), glm::vec3(1, 0, 0));
}

// The stalk is centred between base and head, and its extra 0.06 of length sinks the ends into
// both. Its tilt is a fixed 0.25 rad, signed by side so that the outer end rises on both sides; it
// does not follow from base and head.
void Mirrors(const CarShape& s, glm::vec4 paint, glm::vec4 trim, glm::vec4 glass, CarMeshBuilder& m) {
    for (const MirrorShape& mirror : s.mirrors) {
        for (float side : {-1.0f, 1.0f}) {
            glm::vec3 base(side * (mirror.x - 0.1f), mirror.y - 0.04f, mirror.z + 0.02f);
            glm::vec3 head(side * (mirror.x + mirror.size.x * 0.35f), mirror.y + mirror.size.y * 0.15f, mirror.z);
            // Stalk from the door to the head, then the head: a body-coloured shell with a dark glass face.
            m.RoundedBox(At((base + head) * 0.5f) * glm::rotate(glm::mat4(1.0f), side * 0.25f, glm::vec3(0, 0, 1)),
                         {glm::length(head - base) + 0.06f, 0.05f, 0.07f}, 0.02f, trim, 2);
            // The radius stays under half of the smaller dimension, so the rounding fits inside
            // the box.
            m.RoundedBox(At(head), mirror.size, std::min(mirror.size.y, mirror.size.z) * 0.45f, paint, 3);
            m.RoundedBox(At(head + glm::vec3(0, 0, -mirror.size.z * 0.42f)),
                         {mirror.size.x * 0.86f, mirror.size.y * 0.78f, 0.02f}, 0.01f, glass, 1);
        }
    }
}

// Shared by Build and BuildDeployingWing, so a wing looks the same whichever mesh it lands in.
glm::vec4 WingColor(const CarShape& s, const Livery& livery) {
    float paintCode = livery.matte ? CarSurface::kMattePaint : CarSurface::kGloss;
    return s.wing.bodyColor ? glm::vec4(livery.base, paintCode) : glm::vec4(0.03f, 0.03f, 0.035f, CarSurface::kSatin);
}

// w.z is the front edge, and the chord runs back from it towards the tail. A ducktail adds no
// geometry here, just like no wing at all.
void Wing(const CarShape& s, glm::vec4 blade, glm::vec4 trim, CarMeshBuilder& m) {
    const WingShape& w = s.wing;
    if (w.kind == WingShape::Kind::None || w.kind == WingShape::Kind::Ducktail) return;
    float midZ = w.z - w.chord * 0.5f;
    if (w.kind == WingShape::Kind::Lip) {
        // A roof lip: a thin blade on the top of the tailgate, following the roof's height where it starts.
        float y = s.top.Evaluate(w.z) - s.crown.Evaluate(w.z) * 0.3f;
        m.RoundedBox(AtRotatedX({0.0f, y, midZ}, -w.angle), {w.span, w.thickness, w.chord}, w.thickness * 0.45f, blade,
                     2);
        return;
    }
    float bladeY = w.y + w.standHeight;
    // Aerofoil: thick at the front, thin at the back, pitched up by the angle.
    glm::mat4 place = AtRotatedX({0.0f, bladeY, midZ}, -w.angle);
    // Offsets are applied inside `place`, so both boxes pitch as one blade. Along the chord this
    // one spans -0.14 to 0.5 and the next -0.53 to -0.03, and the overlap leaves no gap between
    // them.
    m.RoundedBox(place * At({0.0f, 0.0f, w.chord * 0.18f}), {w.span, w.thickness, w.chord * 0.64f}, w.thickness * 0.48f,
                 blade, 3);
    m.RoundedBox(place * At({0.0f, w.thickness * 0.1f, -w.chord * 0.28f}), {w.span, w.thickness * 0.6f, w.chord * 0.5f},
                 w.thickness * 0.28f, blade, 2);
    // Gurney flap and end plates.
    m.Box(place * At({0.0f, w.thickness * 0.55f, -w.chord * 0.5f}), {w.span * 0.98f, w.thickness * 0.9f, 0.02f}, trim);
    for (float side : {-1.0f, 1.0f}) {
        // The end plates stay upright: they use the blade's position but not its pitch.
        glm::vec3 plate(side * (w.span * 0.5f + 0.02f), bladeY + 0.02f, midZ);
        m.RoundedBox(At(plate), {0.035f, w.chord * 0.55f + 0.12f, w.chord * 1.08f}, 0.015f, trim, 2);
        // Stands down to the deck, raked back.
        glm::vec3 foot(side * w.standSpacing * 0.5f, w.y - 0.02f, midZ + 0.05f);
        glm::vec3 headP(side * w.standSpacing * 0.5f, bladeY - w.thickness * 0.3f, midZ - w.chord * 0.05f);
        glm::vec3 mid = (foot + headP) * 0.5f;
        float len = glm::length(headP - foot);
        // Angle about x that carries the box's y axis onto the line from foot to head. With the
        // head 0.07 further back and 0.31 higher it is atan2(-0.07, 0.31), about -0.22 rad.
        float lean = std::atan2(headP.z - foot.z, headP.y - foot.y);
        m.RoundedBox(At(mid) * glm::rotate(glm::mat4(1.0f), lean, glm::vec3(1, 0, 0)), {0.04f, len, w.chord * 0.35f},
                     0.015f, trim, 2);
    }
}

void Exhausts(const CarShape& s, glm::vec4 chrome, glm::vec4 soot, CarParts& parts) {
    for (const ExhaustShape& e : s.exhausts) {
        // A mirrored pipe should have a nonzero x; at x = 0 both copies would land on the same
        // spot.
        std::vector<float> sides = {1.0f};
        if (e.mirror) sides.push_back(-1.0f);
        for (float side : sides) {
            glm::vec3 tip(side * e.x, e.y, e.z);
            glm::mat4 place = At(tip);
            // Scaled in the pipe's own frame, so the tip stays put: a radius of 0.05 becomes 0.075
            // across and 0.035 up. The bore, lip and end disc share this matrix and stay matched.
            if (e.oval) place = place * glm::scale(glm::mat4(1.0f), glm::vec3(1.5f, 0.7f, 1.0f));
            // Pipe body back into the bumper, a rolled lip, and a sooty inside.
            parts.mesh.Cylinder(place, e.radius, 0.0f, e.length, kRoundSegments, chrome);
            parts.mesh.Cylinder(place, e.radius * 0.82f, -0.005f, e.length, kRoundSegments, soot, true);
            std::vector<glm::vec2> lip = {{e.radius * 0.82f, 0.0f}, {e.radius * 0.93f, -0.012f}, {e.radius, 0.0f}};
            // The lip as a short lathe about z: build it about x and turn it.
            std::vector<glm::vec2> profile;
            // Swaps each point to (position along the axis, radius). The turn of -90 degrees about
            // y then sends the lathe's x to +z, so the -0.012 point bulges out behind the tip.
            for (glm::vec2 p : lip) profile.push_back({p.y, p.x});
            parts.mesh.Lathe(place * glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 1, 0)), profile,
                             kRoundSegments, chrome, true);
            // Closes the bore at 60% of its depth, so one cannot look through the pipe.
            parts.mesh.Disc(place, e.radius * 0.82f, e.length * 0.6f, kRoundSegments, soot, true);
            parts.exhausts.push_back({tip + glm::vec3(0, 0, -0.01f), glm::vec3(0, 0, -1)});
        }
    }
}

void Splitter(const CarShape& s, glm::vec4 trim, CarMeshBuilder& m) {
    float reach = s.extras.splitter;
    if (reach <= 0.0f) return;
    float y = s.sill.Evaluate(s.zFront) - 0.1f;
    float hw = s.halfWidth.Evaluate(s.zFront - 0.3f) - 0.12f;
    // Centre and length both grow with reach, which pins the back edge 0.5 behind the nose while
    // the front edge sticks out by exactly reach. A reach of 0.1 gives a plate 0.6 long.
    m.RoundedBox(At({0.0f, y, s.zFront - 0.25f + reach * 0.5f}), {hw * 2.0f, 0.045f, 0.5f + reach}, 0.02f, trim, 2);
}

void Diffuser(const CarShape& s, glm::vec4 trim, glm::vec4 satin, CarMeshBuilder& m) {
    float depth = s.extras.diffuserDepth;
    if (depth <= 0.0f) return;
    float y = s.sill.Evaluate(s.zRear) - 0.02f;
    float hw = s.halfWidth.Evaluate(s.zRear + 0.3f) - 0.25f;
    // A plate under the tail rising towards its end, with fins hanging from it.
    glm::mat4 plate = AtRotatedX({0.0f, y, s.zRear + depth * 0.5f}, 8.0f);
    m.RoundedBox(plate, {hw * 2.0f, 0.035f, depth}, 0.012f, trim, 1);
    int fins = s.extras.diffuserFins;
    for (int i = 0; i < fins; ++i) {
        // Spreads the fins evenly over the inner 80% of the half width; a single fin is centred,
        // which also avoids dividing by zero. With hw = 0.7 and four fins, x is -0.56, -0.19, 0.19
        // and 0.56.
        float x = fins == 1 ? 0.0f : -hw * 0.8f + 1.6f * hw * float(i) / float(fins - 1);
        m.RoundedBox(AtRotatedX({x, y - 0.035f, s.zRear + depth * 0.45f}, 8.0f), {0.025f, 0.08f, depth * 0.9f}, 0.008f,
                     satin, 1);
    }
}

void Extras(const CarShape& s, glm::vec4 paint, glm::vec4 trim, glm::vec4 chrome, CarMeshBuilder& m) {
    const CarExtras& x = s.extras;
    float roofZ = 0.0f;
    float roofY = 0.0f;
    // Finds the roof's highest point in steps of 0.05; the scoop, lights, roll bar and rails are
    // all placed from it. The strict comparison keeps the rearmost sample of a level roof.
    for (float z = s.zRear; z < s.zFront; z += 0.05f) {
        float y = s.top.Evaluate(z);
        if (y > roofY) {
            roofY = y;
            roofZ = z;
        }
    }
    if (x.roofScoop) {
        m.RoundedBox(At({0.0f, roofY + 0.06f, roofZ + 0.1f}), {0.7f, 0.14f, 0.8f}, 0.06f, paint, 3);
        m.RoundedBox(At({0.0f, roofY + 0.07f, roofZ + 0.5f}), {0.56f, 0.08f, 0.03f}, 0.02f, trim, 1);
    }
    if (x.lightPod || x.lightBar) {
        float frontZ = roofZ;
        // Walks forward from the peak to the last sample less than about 0.03 below it, so the bar
        // stands near the front edge of the roof.
        for (float z = roofZ; z < s.zFront; z += 0.02f) {
            if (s.top.Evaluate(z) < roofY - 0.03f) break;
            frontZ = z;
        }
        glm::vec3 bar(0.0f, roofY + 0.12f, frontZ - 0.1f);
        m.RoundedBox(At(bar), {2.0f, 0.06f, 0.08f}, 0.025f, trim, 2);
        for (float side : {-1.0f, 1.0f}) {
            m.RoundedBox(At({side * 0.95f, roofY + 0.05f, frontZ - 0.12f}), {0.05f, 0.12f, 0.06f}, 0.02f, trim, 1);
        }
        int lamps = x.lightPod ? 4 : 0;
        for (int i = 0; i < lamps; ++i) {
            // Needs at least two lamps, because it divides by lamps - 1. Four lamps sit at -0.72,
            // -0.24, 0.24 and 0.72.
            float px = -0.72f + 1.44f * float(i) / float(lamps - 1);
            glm::mat4 lamp = At(bar + glm::vec3(px, 0.06f, 0.02f));
            m.Cylinder(lamp, 0.13f, -0.08f, 0.04f, kRoundSegments, trim);
            m.Disc(lamp, 0.13f, 0.04f, kRoundSegments, chrome, false);
            // Sits 0.01 ahead of the chrome disc, which shows as a ring around the smaller lens.
            m.Disc(lamp, 0.1f, 0.05f, kRoundSegments, glm::vec4(1.0f, 0.97f, 0.85f, CarSurface::Lamp(0.7f)), false);
        }
        if (x.lightBar) {
            m.RoundedBox(At(bar + glm::vec3(0, 0.05f, 0.03f)), {1.8f, 0.07f, 0.05f}, 0.02f,
                         glm::vec4(0.95f, 0.95f, 0.85f, CarSurface::Lamp(0.5f)), 1);
        }
    }
    if (x.rollBar) {
        // A hoop behind the cab, over the load bed.
        float z = s.zRear + (s.zFront - s.zRear) * 0.42f;
        // Going forward from the tail, the first place where the top rises 0.4 above the belt is
        // taken as the back of the cab, and the hoop goes 0.2 behind it. If there is none, z keeps
        // its start value, 42% of the length from the tail.
        for (float zz = s.zRear + 0.5f; zz < s.zFront; zz += 0.05f) {
            if (s.top.Evaluate(zz) > s.belt.Evaluate(zz) + 0.4f) {
                z = zz - 0.2f;
                break;
            }
        }
        float base = s.belt.Evaluate(z) + 0.05f;
        float hw = s.shoulderWidth.Evaluate(z) - 0.15f;
        float topY = roofY - 0.05f;
        m.Tube({-hw, base, z}, {-hw, topY, z - 0.05f}, 0.06f, 12, trim);
        m.Tube({hw, base, z}, {hw, topY, z - 0.05f}, 0.06f, 12, trim);
        m.Tube({-hw, topY, z - 0.05f}, {hw, topY, z - 0.05f}, 0.06f, 12, trim);
        // Braces run from the top bar back and down by 0.9 in z, ending at the height measured at
        // the hoop.
        m.Tube({-hw * 0.6f, topY, z - 0.05f}, {-hw * 0.5f, base, z - 0.9f}, 0.05f, 10, trim);
        m.Tube({hw * 0.6f, topY, z - 0.05f}, {hw * 0.5f, base, z - 0.9f}, 0.05f, 10, trim);
    }
    if (x.mudFlaps) {
        float rearAxle = s.wheelZOffset - 0.5f * s.wheelbase;
        float frontAxle = s.wheelZOffset + 0.5f * s.wheelbase;
        for (float axle : {rearAxle, frontAxle}) {
            for (float side : {-1.0f, 1.0f}) {
                float xx = side * (s.trackRear * 0.5f - s.wheelWidth * 0.5f);
                float z = axle - s.archRadius - 0.02f;
                // The flap hangs just behind the arch, reaching from 0.09 above the sill to 0.33
                // below it.
                m.Box(At({xx, s.sill.Evaluate(z) - 0.12f, z}), {s.wheelWidth + 0.1f, 0.42f, 0.025f}, trim);
            }
        }
    }
    if (x.roofRails) {
        for (float side : {-1.0f, 1.0f}) {
            float cw = s.cornerWidth.Evaluate(roofZ) - 0.12f;
            // Rails are straight and level at the peak's height, so they do not follow the roof's
            // curve.
            m.Tube({side * cw, roofY + 0.06f, roofZ - 1.0f}, {side * cw, roofY + 0.06f, roofZ + 0.7f}, 0.035f, 10,
                   chrome);
        }
    }
    // These tubes add geometry only; Extras sees just the mesh, so they give no ExhaustPoint.
    if (x.sideExhausts) {
        for (float side : {-1.0f, 1.0f}) {
            float hw = s.halfWidth.Evaluate(0.0f);
            float y = s.sill.Evaluate(0.0f) + 0.02f;
            m.Tube({side * (hw + 0.02f), y, 1.2f}, {side * (hw + 0.02f), y, -1.3f}, 0.07f, 14, chrome);
        }
    }
}

}  // namespace

CarMeshBuilder CarParts::BuildDeployingWing(const CarShape& s, const Livery& livery, bool light) {
    CarMeshBuilder wing;
    wing.light = light;
    if (s.wing.deploys) Wing(s, WingColor(s, livery), glm::vec4(livery.trim, CarSurface::kMatte), wing);
    return wing;
}

CarParts CarParts::Build(const CarShape& s, const Livery& livery, bool light) {
    CarParts parts;
    parts.mesh.light = light;
    // Must match the code chosen in WingColor, or a body-coloured wing would differ in finish from
    // the mirrors and scoop.
    float paintCode = livery.matte ? CarSurface::kMattePaint : CarSurface::kGloss;
    glm::vec4 paint(livery.base, paintCode);
    glm::vec4 trim(livery.trim, CarSurface::kMatte);
    glm::vec4 satin(0.1f, 0.1f, 0.11f, CarSurface::kSatin);
    glm::vec4 glass(0.03f, 0.04f, 0.06f, CarSurface::kMirror);
    glm::vec4 chrome(0.85f, 0.86f, 0.88f, CarSurface::kMirror);
    glm::vec4 soot(0.02f, 0.02f, 0.02f, CarSurface::kMatte);
    Mirrors(s, paint, trim, glass, parts.mesh);
    // The opposite test to the one in BuildDeployingWing, so a wing is never built into both
    // meshes.
    if (!s.wing.deploys) Wing(s, WingColor(s, livery), trim, parts.mesh);
    Exhausts(s, chrome, soot, parts);
    Splitter(s, trim, parts.mesh);
    Diffuser(s, trim, satin, parts.mesh);
    Extras(s, paint, trim, chrome, parts.mesh);
    return parts;
}

}  // namespace sv
