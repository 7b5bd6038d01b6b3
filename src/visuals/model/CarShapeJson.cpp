// Reading a car model source (assets/models/cars/*.json).
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "visuals/model/CarShape.h"

namespace sv {

namespace {

using json = nlohmann::json;

/// Reads values out of one model source, naming the file and the entry in every complaint.
class Reader {
public:
    // Keeps its own copy of the source name for the messages. The methods are const and hold no
    // other state, so one Reader serves the whole parse and the calls depend on each other only
    // through the values passed in.
    explicit Reader(std::string source) : _source(std::move(source)) {}

    // Every complaint takes the form "source: where: what", for example "car.json: wheels.radius:
    // expected a number". Being noreturn, it lets a value-returning method end in a call to it
    // without a return statement.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw CarShapeError(fmt::format("{}: {}: {}", _source, where, what));
    }

    // Integers count as numbers here, so 1 and 1.0 read alike. The optional-key overload and both
    // vector readers end up in this check, so a text or a null in their place fails with its path.
    float Float(const json& node, const std::string& where) const {
        if (!node.is_number()) Fail(where, "expected a number");
        return node.get<float>();
    }
    // Only a missing key gives the fallback; a key that is present with the wrong type, null
    // included, is an error. nlohmann's contains is also false when the parent is not an object,
    // so such a parent yields the fallback too.
    float Float(const json& parent, const char* key, float fallback, const std::string& where) const {
        if (!parent.contains(key)) return fallback;
        return Float(parent.at(key), where + "." + key);
    }
    bool Bool(const json& parent, const char* key, bool fallback, const std::string& where) const {
        if (!parent.contains(key)) return fallback;
        if (!parent.at(key).is_boolean()) Fail(where + "." + key, "expected true or false");
        return parent.at(key).get<bool>();
    }
    std::string String(const json& parent, const char* key, const std::string& fallback,
                       const std::string& where) const {
        if (!parent.contains(key)) return fallback;
        if (!parent.at(key).is_string()) Fail(where + "." + key, "expected a text");
        return parent.at(key).get<std::string>();
    }
    // The length must match exactly: [1, 2, 3] is rejected rather than cut short. A bad element is
    // reported under the path of the whole pair, without its index.
    glm::vec2 Vec2(const json& node, const std::string& where) const {
        if (!node.is_array() || node.size() != 2) Fail(where, "expected [a, b]");
        return {Float(node[0], where), Float(node[1], where)};
    }
    glm::vec3 Vec3(const json& node, const std::string& where) const {
        if (!node.is_array() || node.size() != 3) Fail(where, "expected [x, y, z]");
        return {Float(node[0], where), Float(node[1], where), Float(node[2], where)};
    }
    // The vector is replaced as a whole or not at all; a file cannot override a single component
    // and keep the others from the fallback.
    glm::vec3 Vec3(const json& parent, const char* key, glm::vec3 fallback, const std::string& where) const {
        if (!parent.contains(key)) return fallback;
        return Vec3(parent.at(key), where + "." + key);
    }
    // Accepts a plain number or a list of [z, value] keys. A missing key is an error when
    // required, else it becomes the given constant.
    KeyCurve Curve(const json& parent, const char* key, const std::string& where, bool required,
                   float constant = 0.0f) const {
        std::string at = where + "." + key;
        if (!parent.contains(key)) {
            if (required) Fail(at, "missing");
            // One key is enough for a constant, because KeyCurve holds its end values on both
            // sides: a lone key (0, 0.55) evaluates to 0.55 at every z.
            return KeyCurve({{0.0f, constant}});
        }
        const json& node = parent.at(key);
        if (node.is_number()) return KeyCurve({{0.0f, node.get<float>()}});
        // An empty list is refused here because a KeyCurve without keys would evaluate to 0
        // everywhere instead of reporting the mistake.
        if (!node.is_array() || node.empty()) Fail(at, "expected a number or a list of [z, value] keys");
        std::vector<glm::vec2> keys;
        // The index goes into the path, so a fault in the third key of the top curve is reported
        // at "body.top[2]". Keys may be listed in any order, as the KeyCurve constructor sorts
        // them by z.
        for (std::size_t i = 0; i < node.size(); ++i) keys.push_back(Vec2(node[i], fmt::format("{}[{}]", at, i)));
        return KeyCurve(std::move(keys));
    }
    // Maps a name in the file to an enum value by a linear search through the pairs the caller
    // lists. The match is exact and case-sensitive: "ledBars" is found, "ledbars" fails. A new
    // enumerator can be used in model files only once its name is added to the caller's list.
    template <class E>
    E Enum(const json& parent, const char* key, E fallback, std::initializer_list<std::pair<const char*, E>> names,
           const std::string& where) const {
        if (!parent.contains(key)) return fallback;
        // The key is known to exist at this point, so the empty fallback is never returned; String
        // is called for its type check.
        std::string value = String(parent, key, "", where);
        for (const auto& [name, e] : names) {
            if (value == name) return e;
        }
        Fail(where + "." + key, fmt::format("\"{}\" is not one of the known names", value));
    }

    // The shape is chosen by which key the node holds, tested in the order polygon, ellipse,
    // roundRect. If several are present the first in that order wins and the others are ignored.
    Shape2D Shape(const json& node, const std::string& where) const {
        Shape2D s;
        if (node.contains("polygon")) {
            s.kind = Shape2D::Kind::Polygon;
            const json& list = node.at("polygon");
            // Shape2D::Distance treats a polygon of fewer than three points as infinitely far from
            // everything, so it would never show; refusing it here turns that into a message.
            if (!list.is_array() || list.size() < 3) Fail(where + ".polygon", "expected three or more points");
            for (std::size_t i = 0; i < list.size(); ++i) {
                s.points.push_back(Vec2(list[i], fmt::format("{}.polygon[{}]", where, i)));
            }
            // The rounding is read from the mark itself, beside "polygon", whereas a rounded
            // rectangle keeps its radius inside its own object. Distance subtracts it, so a value
            // of 0.05 grows the outline outwards by 0.05 units.
            s.radius = Float(node, "round", 0.0f, where);
        } else if (node.contains("ellipse")) {
            s.kind = Shape2D::Kind::Ellipse;
            const json& e = node.at("ellipse");
            s.center = Vec2(e.value("center", json::array({0, 0})), where + ".ellipse.center");
            // Radii are half extents, not diameters: [0.2, 0.1] spans 0.4 by 0.2 units. The
            // default is a JSON array so that it passes through the same Vec2 check as a value
            // from the file.
            s.halfSize = Vec2(e.value("radii", json::array({0.1, 0.1})), where + ".ellipse.radii");
        } else if (node.contains("roundRect")) {
            s.kind = Shape2D::Kind::RoundRect;
            const json& r = node.at("roundRect");
            s.center = Vec2(r.value("center", json::array({0, 0})), where + ".roundRect.center");
            s.halfSize = Vec2(r.value("halfSize", json::array({0.1, 0.1})), where + ".roundRect.halfSize");
            s.radius = Float(r, "radius", 0.0f, where + ".roundRect");
        } else {
            Fail(where, "needs a polygon, an ellipse or a roundRect");
        }
        return s;
    }

    // Everything but the shape is optional. Most fallbacks are the member's own initial value, so
    // changing a default in BodyMark changes what files without that key produce.
    BodyMark Mark(const json& node, const std::string& where) const {
        // Without this check a non-object would look like an object with no keys, and the
        // complaint would be about a missing shape instead of the wrong type.
        if (!node.is_object()) Fail(where, "expected an object");
        BodyMark m;
        m.view = Enum<BodyMark::View>(node, "view", BodyMark::View::Side,
                                      {{"front", BodyMark::View::Front},
                                       {"rear", BodyMark::View::Rear},
                                       {"side", BodyMark::View::Side},
                                       {"top", BodyMark::View::Top}},
                                      where);
        m.kind = Enum<BodyMark::Kind>(node, "kind", BodyMark::Kind::Trim,
                                      {{"glass", BodyMark::Kind::Glass},
                                       {"lamp", BodyMark::Kind::Lamp},
                                       {"trim", BodyMark::Kind::Trim},
                                       {"grille", BodyMark::Kind::Grille},
                                       {"vent", BodyMark::Kind::Vent},
                                       {"chrome", BodyMark::Kind::Chrome},
                                       {"plate", BodyMark::Kind::Plate},
                                       {"badge", BodyMark::Kind::Badge},
                                       {"satin", BodyMark::Kind::Satin}},
                                      where);
        m.pattern = Enum<BodyMark::Pattern>(node, "pattern", BodyMark::Pattern::None,
                                            {{"none", BodyMark::Pattern::None},
                                             {"honeycomb", BodyMark::Pattern::Honeycomb},
                                             {"slats", BodyMark::Pattern::Slats},
                                             {"mesh", BodyMark::Pattern::Mesh},
                                             {"dots", BodyMark::Pattern::Dots},
                                             {"ledBars", BodyMark::Pattern::LedBars}},
                                            where);
        m.shape = Shape(node, where);
        m.mirror = Bool(node, "mirror", true, where);
        m.depth = Float(node, "depth", m.depth, where);
        // The fallback colour depends on the kind, so kind has to be read first. A lamp without
        // "color" glows warm white, while a trim mark without one is nearly black.
        m.color = Vec3(node, "color", DefaultColor(m.kind), where);
        m.accent = Vec3(node, "accent", m.accent, where);
        m.glow = Float(node, "glow", m.glow, where);
        m.bezel = Float(node, "bezel", m.bezel, where);
        m.patternScale = Float(node, "patternScale", m.patternScale, where);
        m.text = String(node, "text", "", where);
        m.textHeight = Float(node, "textHeight", 0.0f, where);
        if (node.contains("zones")) m.zones = Vec2(node.at("zones"), where + ".zones");
        m.facing = Float(node, "facing", m.facing, where);
        return m;
    }

    // Trim, grille and vent share the dark default branch. A kind added to the enum also lands
    // there until it gets a case of its own.
    static glm::vec3 DefaultColor(BodyMark::Kind kind) {
        switch (kind) {
            case BodyMark::Kind::Glass: return {0.03f, 0.04f, 0.06f};
            case BodyMark::Kind::Lamp: return {1.0f, 0.95f, 0.85f};
            case BodyMark::Kind::Chrome: return {0.8f, 0.82f, 0.85f};
            case BodyMark::Kind::Plate: return {0.95f, 0.95f, 0.92f};
            case BodyMark::Kind::Badge: return {0.85f, 0.85f, 0.88f};
            case BodyMark::Kind::Satin: return {0.12f, 0.12f, 0.13f};
            default: return {0.035f, 0.035f, 0.04f};
        }
    }

    // All keys are read whatever the kind, so a key that a kind has no use for is stored without
    // complaint. A layer without "kind" becomes stripes.
    LiveryLayer Layer(const json& node, const std::string& where) const {
        LiveryLayer l;
        l.kind = Enum<LiveryLayer::Kind>(node, "kind", LiveryLayer::Kind::Stripes,
                                         {{"stripes", LiveryLayer::Kind::Stripes},
                                          {"band", LiveryLayer::Kind::Band},
                                          {"lowerTone", LiveryLayer::Kind::LowerTone},
                                          {"roofTone", LiveryLayer::Kind::RoofTone},
                                          {"bonnetTone", LiveryLayer::Kind::BonnetTone},
                                          {"number", LiveryLayer::Kind::Number},
                                          {"fade", LiveryLayer::Kind::Fade},
                                          {"pinstripe", LiveryLayer::Kind::Pinstripe},
                                          {"chequer", LiveryLayer::Kind::Chequer},
                                          {"banner", LiveryLayer::Kind::Banner},
                                          {"lettering", LiveryLayer::Kind::Lettering}},
                                         where);
        l.color = Vec3(node, "color", l.color, where);
        l.color2 = Vec3(node, "color2", l.color2, where);
        l.width = Float(node, "width", l.width, where);
        l.gap = Float(node, "gap", l.gap, where);
        if (node.contains("y")) l.y = Vec2(node.at("y"), where + ".y");
        if (node.contains("z")) l.z = Vec2(node.at("z"), where + ".z");
        l.slope = Float(node, "slope", l.slope, where);
        l.size = Float(node, "size", l.size, where);
        if (node.contains("at")) l.at = Vec2(node.at("at"), where + ".at");
        // The optional stays empty when the key is absent, which keeps "not given" distinct from a
        // roundel placed at z = 0.
        if (node.contains("roofZ")) l.roofZ = Float(node.at("roofZ"), where + ".roofZ");
        l.text = String(node, "text", "", where);
        return l;
    }

    Livery Skin(const json& node, const std::string& where) const {
        if (!node.is_object()) Fail(where, "expected an object");
        Livery l;
        l.ident = String(node, "ident", "", where);
        // A missing ident and an empty one are caught together, since String returns the empty
        // fallback for the former. FindSkin looks skins up by this text and returns the first
        // match.
        if (l.ident.empty()) Fail(where + ".ident", "missing");
        // The ident has to be read before this line, because it stands in as the display name when
        // none is given.
        l.name = String(node, "name", l.ident, where);
        l.base = Vec3(node, "base", l.base, where);
        l.matte = Bool(node, "matte", false, where);
        l.trim = Vec3(node, "trim", l.trim, where);
        l.caliper = Vec3(node, "caliper", l.caliper, where);
        l.plate = String(node, "plate", l.plate, where);
        if (node.contains("layers")) {
            const json& list = node.at("layers");
            if (!list.is_array()) Fail(where + ".layers", "expected a list");
            for (std::size_t i = 0; i < list.size(); ++i) {
                // List order is kept because each layer is painted over those before it. The
                // nested path reads like "skins[1].layers[0]", with Layer adding the key.
                l.layers.push_back(Layer(list[i], fmt::format("{}.layers[{}]", where, i)));
            }
        }
        return l;
    }

private:
    std::string _source;
};

}  // namespace

// Fills a CarShape section by section, starting from the struct's defaults; an absent optional
// section leaves them in place. The first fault throws, so a caller gets either a complete shape
// or an exception, never a half-read one.
CarShape CarShape::FromJson(const std::string& text, const std::string& source) {
    Reader r(source);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw CarShapeError(fmt::format("{}: {}", source, e.what()));
    }
    if (!root.is_object()) r.Fail("(root)", "expected an object");

    CarShape s;
    s.ident = r.String(root, "ident", "", "(root)");
    if (s.ident.empty()) r.Fail("ident", "missing");
    s.name = r.String(root, "name", s.ident, "(root)");
    s.engine = r.String(root, "engine", "", "(root)");
    if (root.contains("length")) {
        // The pair is [rear, front]. [-3, 3] gives a length of 6 and passes; the same pair swapped
        // gives -6 and fails the check below, so zRear stays less than zFront.
        glm::vec2 ends = r.Vec2(root.at("length"), "length");
        s.zRear = ends.x;
        s.zFront = ends.y;
        if (s.zFront - s.zRear < 2.0f) r.Fail("length", "the car must be at least 2 units long");
    }
    s.maxBodyworkRoll = r.Float(root, "roll", s.maxBodyworkRoll, "(root)");

    if (root.contains("wheels")) {
        const json& w = root.at("wheels");
        s.wheelRadius = r.Float(w, "radius", s.wheelRadius, "wheels");
        s.wheelWidth = r.Float(w, "width", s.wheelWidth, "wheels");
        s.wheelZOffset = r.Float(w, "zOffset", s.wheelZOffset, "wheels");
        s.wheelbase = r.Float(w, "wheelbase", s.wheelbase, "wheels");
        if (w.contains("track")) {
            glm::vec2 t = r.Vec2(w.at("track"), "wheels.track");
            s.trackFront = t.x;
            s.trackRear = t.y;
        }
        // Left unset for a car without a middle axle; an axle at z = 0 is a valid value and must
        // not be mistaken for none.
        if (w.contains("middleAxle")) s.middleAxleZ = r.Float(w.at("middleAxle"), "wheels.middleAxle");
        // The default follows the wheel radius just read, so this must come after it: a radius of
        // 0.7 gives an arch of 0.82. With no "wheels" section the struct's 0.72 stands, which is
        // the same 0.12 above its 0.6 wheel.
        s.archRadius = r.Float(w, "archRadius", s.wheelRadius + 0.12f, "wheels");
        s.archLift = r.Float(w, "archLift", 0.0f, "wheels");
        if (s.wheelRadius <= 0.0f || s.wheelWidth <= 0.0f) r.Fail("wheels", "radius and width must be positive");
    }

    // The body is the one geometry section a model must have. The five curves marked required
    // below have no sensible constant to fall back on; the remaining ones copy another curve or
    // use a fixed value.
    if (!root.contains("body") || !root.at("body").is_object()) r.Fail("body", "missing");
    const json& b = root.at("body");
    s.halfWidth = r.Curve(b, "halfWidth", "body", true);
    s.sill = r.Curve(b, "sill", "body", true);
    s.belt = r.Curve(b, "belt", "body", true);
    s.top = r.Curve(b, "top", "body", true);
    s.cornerWidth = r.Curve(b, "cornerWidth", "body", true);
    // The fallback is a copy of a curve read above, so sill must come before floor and halfWidth
    // before shoulderWidth. A car without "floor" thus has its underside level with the sills
    // along its whole length.
    s.floor = b.contains("floor") ? r.Curve(b, "floor", "body", false) : s.sill;
    s.shoulderWidth = b.contains("shoulderWidth") ? r.Curve(b, "shoulderWidth", "body", false) : s.halfWidth;
    s.waist = r.Curve(b, "waist", "body", false, 0.55f);
    s.crown = r.Curve(b, "crown", "body", false, 0.1f);
    s.cornerRound = r.Curve(b, "cornerRound", "body", false, 0.15f);
    s.shoulderRound = r.Curve(b, "shoulderRound", "body", false, 0.08f);
    if (b.contains("nose")) {
        s.noseRadius = r.Float(b.at("nose"), "radius", s.noseRadius, "body.nose");
        s.noseLean = r.Float(b.at("nose"), "lean", s.noseLean, "body.nose");
    }
    if (b.contains("tail")) {
        s.tailRadius = r.Float(b.at("tail"), "radius", s.tailRadius, "body.tail");
        s.tailLean = r.Float(b.at("tail"), "lean", s.tailLean, "body.tail");
    }

    if (root.contains("bumps")) {
        const json& list = root.at("bumps");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string at = fmt::format("bumps[{}]", i);
            BodyBump bump;
            glm::vec2 z = r.Vec2(list[i].value("z", json::array({0, 0})), at + ".z");
            // The two ends may be given in either order: [1.5, 0.5] becomes zMin 0.5 and zMax 1.5.
            bump.zMin = std::min(z.x, z.y);
            bump.zMax = std::max(z.x, z.y);
            bump.halfWidth = r.Float(list[i], "halfWidth", bump.halfWidth, at);
            bump.height = r.Float(list[i], "height", bump.height, at);
            bump.fade = r.Float(list[i], "fade", bump.fade, at);
            s.bumps.push_back(bump);
        }
    }
    if (root.contains("marks")) {
        const json& list = root.at("marks");
        if (!list.is_array()) r.Fail("marks", "expected a list");
        // The order of the list is the drawing order, so it must be preserved: a later mark covers
        // an earlier one.
        for (std::size_t i = 0; i < list.size(); ++i) s.marks.push_back(r.Mark(list[i], fmt::format("marks[{}]", i)));
    }
    if (root.contains("mirrors")) {
        const json& list = root.at("mirrors");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string at = fmt::format("mirrors[{}]", i);
            MirrorShape m;
            // The position is one "at" vector in the file but three floats in the struct, so the
            // defaults are packed into a vector and the result unpacked again.
            glm::vec3 p = r.Vec3(list[i], "at", {m.x, m.y, m.z}, at);
            m.x = p.x;
            m.y = p.y;
            m.z = p.z;
            m.size = r.Vec3(list[i], "size", m.size, at);
            s.mirrors.push_back(m);
        }
    }
    if (root.contains("wing")) {
        const json& w = root.at("wing");
        WingShape& g = s.wing;
        // A "wing" section without "kind" means a full wing, while leaving out the section keeps
        // the struct's None. An empty object therefore already yields a wing with the default
        // measures.
        g.kind = r.Enum<WingShape::Kind>(w, "kind", WingShape::Kind::Wing,
                                         {{"none", WingShape::Kind::None},
                                          {"lip", WingShape::Kind::Lip},
                                          {"wing", WingShape::Kind::Wing},
                                          {"ducktail", WingShape::Kind::Ducktail}},
                                         "wing");
        g.z = r.Float(w, "z", g.z, "wing");
        g.y = r.Float(w, "y", g.y, "wing");
        g.span = r.Float(w, "span", g.span, "wing");
        g.chord = r.Float(w, "chord", g.chord, "wing");
        g.thickness = r.Float(w, "thickness", g.thickness, "wing");
        g.angle = r.Float(w, "angle", g.angle, "wing");
        g.standHeight = r.Float(w, "standHeight", g.standHeight, "wing");
        g.standSpacing = r.Float(w, "standSpacing", g.standSpacing, "wing");
        g.bodyColor = r.Bool(w, "bodyColor", g.bodyColor, "wing");
        g.deploys = r.Bool(w, "deploys", g.deploys, "wing");
        // Checked once both values are known. A lip or ducktail with "deploys" set is an error
        // rather than being ignored, and so is kind "none".
        if (g.deploys && g.kind != WingShape::Kind::Wing) r.Fail("wing.deploys", "only a wing on stands deploys");
    }
    if (root.contains("exhausts")) {
        const json& list = root.at("exhausts");
        for (std::size_t i = 0; i < list.size(); ++i) {
            std::string at = fmt::format("exhausts[{}]", i);
            ExhaustShape e;
            // As with the mirrors, "at" replaces all three coordinates together; a file that only
            // wants another height still has to state x and z.
            glm::vec3 p = r.Vec3(list[i], "at", {e.x, e.y, e.z}, at);
            e.x = p.x;
            e.y = p.y;
            e.z = p.z;
            e.radius = r.Float(list[i], "radius", e.radius, at);
            e.length = r.Float(list[i], "length", e.length, at);
            e.oval = r.Bool(list[i], "oval", e.oval, at);
            e.mirror = r.Bool(list[i], "mirror", e.mirror, at);
            s.exhausts.push_back(e);
        }
    }
    if (root.contains("extras")) {
        const json& x = root.at("extras");
        CarExtras& e = s.extras;
        e.roofScoop = r.Bool(x, "roofScoop", e.roofScoop, "extras");
        e.lightPod = r.Bool(x, "lightPod", e.lightPod, "extras");
        e.rollBar = r.Bool(x, "rollBar", e.rollBar, "extras");
        e.mudFlaps = r.Bool(x, "mudFlaps", e.mudFlaps, "extras");
        e.roofRails = r.Bool(x, "roofRails", e.roofRails, "extras");
        e.sideExhausts = r.Bool(x, "sideExhausts", e.sideExhausts, "extras");
        e.lightBar = r.Bool(x, "lightBar", e.lightBar, "extras");
        e.splitter = r.Float(x, "splitter", e.splitter, "extras");
        // Read as a float and cut towards zero, so 4.9 gives 4 fins.
        e.diffuserFins = static_cast<int>(r.Float(x, "diffuserFins", float(e.diffuserFins), "extras"));
        e.diffuserDepth = r.Float(x, "diffuserDepth", e.diffuserDepth, "extras");
    }
    // These three bands belong to the "body" object, not to the root. The reference b is still
    // valid here because root is not modified after parsing.
    s.sillTrim = r.Float(b, "sillTrim", s.sillTrim, "body");
    s.archTrim = r.Float(b, "archTrim", s.archTrim, "body");
    s.lowerTrim = r.Float(b, "lowerTrim", s.lowerTrim, "body");
    if (root.contains("skins")) {
        const json& list = root.at("skins");
        if (!list.is_array()) r.Fail("skins", "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) s.skins.push_back(r.Skin(list[i], fmt::format("skins[{}]", i)));
    }
    // Stands outside the block above so that it catches both a missing "skins" key and an empty
    // list. It guarantees that the default skin, the first entry, exists in every shape returned.
    if (s.skins.empty()) r.Fail("skins", "a model needs at least one skin");
    return s;
}

}  // namespace sv
