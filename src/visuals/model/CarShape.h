#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "visuals/model/KeyCurve.h"
#include "visuals/model/Livery.h"

namespace sv {

/// A model source that cannot be read; the message names the file and the faulty entry.
class CarShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A flat shape in the plane of a view, in model units: a polygon, an ellipse or a rounded rectangle.
struct Shape2D {
    enum class Kind { Polygon, Ellipse, RoundRect };
    Kind kind = Kind::Polygon;
    std::vector<glm::vec2> points;  ///< Polygon corners, either winding.
    glm::vec2 center{0.0f};         ///< Ellipse and rounded rectangle.
    glm::vec2 halfSize{0.0f};
    float radius = 0.0f;  ///< Corner radius of a rounded rectangle; extra rounding of a polygon.

    /// Signed distance from p to the outline: negative inside.
    float Distance(glm::vec2 p) const;
};

/// A painted part of the body surface: glass, a lamp, a grille, a vent, trim, a plate or a badge. It is drawn onto
/// the surface by projection from one side of the car; later marks draw over earlier ones.
struct BodyMark {
    enum class View { Front, Rear, Side, Top };
    enum class Kind { Glass, Lamp, Trim, Grille, Vent, Chrome, Plate, Badge, Satin };
    enum class Pattern { None, Honeycomb, Slats, Mesh, Dots, LedBars };

    View view = View::Side;
    Kind kind = Kind::Trim;
    Shape2D shape;
    bool mirror = true;      ///< Also on the other side (x mirrored for front, rear and top; other flank for side).
    float depth = 0.6f;      ///< Front and rear: how far in from the end the projection reaches, units.
    glm::vec3 color{0.05f};  ///< Lamp: emitted colour. Others: albedo.
    glm::vec3 accent{0.2f};  ///< Bezel, pattern lines, text.
    float glow = 1.0f;       ///< Lamp brightness 0..1.
    float bezel = 0.0f;      ///< Width of a rim in the accent colour, units.
    Pattern pattern = Pattern::None;
    float patternScale = 0.08f;   ///< Units per pattern cell.
    std::string text;             ///< Plates and badges.
    float textHeight = 0.0f;      ///< 0 fits the shape.
    glm::vec2 zones{0.0f, 7.0f};  ///< The part of each cross-section it may cover (see CarBody's zones).
    /// Front and rear: the least share of the surface's normal along the view's axis (negative values let a mark
    /// wrap round the corners, as tail lamps do).
    float facing = 0.2f;
};

/// A raised bulge on the upper body (a bonnet power bulge, an engine cover): added to the height of points above
/// the shoulder within its box, with smooth edges.
struct BodyBump {
    float zMin = 0.0f, zMax = 0.0f;  ///< Length span; the ends fade over `fade`.
    float halfWidth = 0.3f;          ///< Across, with smooth sides.
    float height = 0.05f;
    float fade = 0.3f;
};

struct WingShape {
    enum class Kind { None, Lip, Wing, Ducktail };
    Kind kind = Kind::None;
    float z = -2.9f;    ///< Leading edge.
    float y = 1.4f;     ///< Underside of the blade.
    float span = 2.8f;  ///< Full width.
    float chord = 0.45f;
    float thickness = 0.06f;
    float angle = 8.0f;  ///< Degrees, trailing edge up.
    float standHeight = 0.3f;
    float standSpacing = 1.4f;
    bool bodyColor = true;  ///< Blade in the livery's base colour, else black.
    /// An active wing: a part of its own that rests folded on the deck and rises by `standHeight` when deployed.
    bool deploys = false;
};

struct ExhaustShape {
    float x = 0.5f, y = 0.45f, z = -3.1f;
    float radius = 0.08f;
    float length = 0.25f;
    bool oval = false;
    bool mirror = true;
};

struct MirrorShape {
    float x = 1.35f, y = 1.15f, z = 0.75f;
    glm::vec3 size{0.28f, 0.16f, 0.1f};
};

/// Bolt-on extras.
struct CarExtras {
    bool roofScoop = false;
    bool lightPod = false;  ///< Four driving lamps on a bar at the front of the roof.
    bool rollBar = false;   ///< Behind the cab (pick-ups).
    bool mudFlaps = false;
    bool roofRails = false;
    bool sideExhausts = false;  ///< Pipes along the sills.
    bool lightBar = false;      ///< A bar of lamps across the cab roof.
    float splitter = 0.12f;     ///< Forward reach of the front splitter, units; 0 for none.
    int diffuserFins = 4;
    float diffuserDepth = 0.4f;
};

/// The source of one car model: the body as curves over its length, the painted marks, the wheels and the extras.
/// Length runs along z (front +z), origin on the ground at the car's centre.
struct CarShape {
    std::string ident;
    std::string name;
    std::string engine;  ///< The engine note: a record of sound/engines.json; empty: the default note.

    float zRear = -3.25f;
    float zFront = 3.25f;

    // Wheels (anchor geometry as the car rig reads it).
    float wheelRadius = 0.6f;
    float wheelWidth = 0.5f;
    float wheelZOffset = 0.0f;
    float wheelbase = 4.5f;
    float trackFront = 2.9f;  ///< Distance between the outer faces of the front wheels.
    float trackRear = 2.9f;
    std::optional<float> middleAxleZ;  ///< Six-wheelers: the middle pair's axle.
    float archRadius = 0.72f;
    float archLift = 0.0f;  ///< Arch centre above the axle.
    float maxBodyworkRoll = 8.0f;

    // Body: each curve is a function of z.
    KeyCurve halfWidth;        ///< Widest half width of the sides.
    KeyCurve sill;             ///< Height of the bottom edge of the sides.
    KeyCurve floor;            ///< Height of the underside.
    KeyCurve waist;            ///< Height of the widest point.
    KeyCurve belt;             ///< Height of the shoulder line.
    KeyCurve shoulderWidth;    ///< Half width at the shoulder line.
    KeyCurve cornerWidth;      ///< Half width where the upper side turns into the top (roof or bonnet edge).
    KeyCurve top;              ///< Height at the centre line: bonnet, glass, roof, deck.
    KeyCurve crown;            ///< Drop from the centre line to the top's edge.
    KeyCurve cornerRound;      ///< Radius of the top's edge.
    KeyCurve shoulderRound;    ///< Radius of the shoulder line.
    float noseRadius = 0.25f;  ///< Round of the nose's edge, units.
    float tailRadius = 0.2f;
    float noseLean = 0.0f;  ///< Front face rake: units back per unit up.
    float tailLean = 0.0f;  ///< Rear face rake: units forward per unit up.

    float sillTrim = 0.14f;   ///< Height of the dark band along the sills, units.
    float archTrim = 0.06f;   ///< Width of the dark lip round the arches.
    float lowerTrim = 0.16f;  ///< Height of the dark lower edge of the nose and tail.

    std::vector<BodyBump> bumps;
    std::vector<BodyMark> marks;
    std::vector<MirrorShape> mirrors;
    WingShape wing;
    std::vector<ExhaustShape> exhausts;
    CarExtras extras;
    std::vector<Livery> skins;  ///< The model's paint schemes; the first is its default.

    const Livery* FindSkin(const std::string& skinIdent) const;

    /// Reads a model source; throws CarShapeError naming `source` and the faulty entry.
    static CarShape FromJson(const std::string& text, const std::string& source);
};

}  // namespace sv
