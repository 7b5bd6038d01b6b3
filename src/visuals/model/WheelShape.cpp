#include "visuals/model/WheelShape.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "visuals/model/CarBody.h"
#include "visuals/model/CarShape.h"
#include "visuals/model/CarSurface.h"

namespace sv {

namespace {

constexpr int kTyreSegments = 32;  ///< Segments round the tyre.
constexpr int kRimSegments = 28;

glm::mat4 SpokePlace(float angle, float radius, float x) {
    // Local frame of a spoke: x along the axle, y out along the spoke, z across it.
    glm::mat4 m = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(1, 0, 0));
    return glm::translate(m, glm::vec3(x, radius, 0.0f));
}

}  // namespace

std::vector<WheelStyle> WheelStyle::ListFromJson(const std::string& text, const std::string& source) {
    using json = nlohmann::json;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw CarShapeError(fmt::format("{}: {}", source, e.what()));
    }
    if (!root.is_object() || !root.contains("wheels") || !root.at("wheels").is_array()) {
        throw CarShapeError(fmt::format("{}: expected {{\"wheels\": [...]}}", source));
    }
    auto vec3 = [&](const json& node, const char* key, glm::vec3 fallback, const std::string& where) {
        if (!node.contains(key)) return fallback;
        const json& v = node.at(key);
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            throw CarShapeError(fmt::format("{}: {}.{}: expected [r, g, b]", source, where, key));
        }
        return glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    };
    std::vector<WheelStyle> list;
    const json& wheels = root.at("wheels");
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const json& w = wheels[i];
        std::string where = fmt::format("wheels[{}]", i);
        if (!w.is_object() || !w.contains("ident") || !w.at("ident").is_string()) {
            throw CarShapeError(fmt::format("{}: {}: needs an ident", source, where));
        }
        WheelStyle s;
        s.ident = w.at("ident").get<std::string>();
        s.name = w.value("name", s.ident);
        std::string design = w.value("design", "spokes");
        if (design == "spokes") {
            s.design = Design::Spokes;
        } else if (design == "split") {
            s.design = Design::SplitSpokes;
        } else if (design == "mesh") {
            s.design = Design::Mesh;
        } else if (design == "dish") {
            s.design = Design::Dish;
        } else if (design == "turbine") {
            s.design = Design::Turbine;
        } else {
            throw CarShapeError(fmt::format("{}: {}.design: \"{}\" is not a known design", source, where, design));
        }
        s.spokes = std::clamp(w.value("spokes", s.spokes), 3, 16);
        s.rim = vec3(w, "rim", s.rim, where);
        s.lip = vec3(w, "lip", s.rim, where);
        s.hub = vec3(w, "hub", s.hub, where);
        s.chromeRim = w.value("chrome", false);
        s.rimShare = std::clamp(w.value("rimShare", s.rimShare), 0.45f, 0.85f);
        s.dish = std::clamp(w.value("dish", s.dish), 0.0f, 0.4f);
        s.sidewall = vec3(w, "sidewall", s.sidewall, where);
        s.stripe = vec3(w, "stripe", s.stripe, where);
        list.push_back(s);
    }
    return list;
}

WheelMeshes WheelMeshes::Build(const WheelStyle& style, float radius, float width, glm::vec3 caliperColor,
                               Detail detail) {
    WheelMeshes out;
    const bool remote = detail == Detail::Remote;
    const bool distant = detail == Detail::Distant || remote;
    out.spinning.light = detail != Detail::Full;
    out.fixed.light = detail != Detail::Full;
    if (remote) out.spinning.chordTolerance = CarBody::kRemoteTolerance;
    CarMeshBuilder& m = out.spinning;
    const glm::mat4 identity(1.0f);
    float R = radius;
    float W = width;
    float rimR = R * style.rimShare;
    glm::vec4 rubber(style.sidewall, CarSurface::kMatte);
    glm::vec4 tread(0.05f, 0.05f, 0.055f, CarSurface::kMatte);
    float rimCode = style.chromeRim ? CarSurface::kMirror : CarSurface::kGloss;
    glm::vec4 rim(style.rim, rimCode);
    glm::vec4 lip(style.lip, style.chromeRim ? CarSurface::kMirror : CarSurface::kGloss);
    glm::vec4 hub(style.hub, CarSurface::kSatin);
    glm::vec4 dark(0.03f, 0.03f, 0.035f, CarSurface::kMatte);
    glm::vec4 disc(0.42f, 0.42f, 0.44f, CarSurface::kSatin);

    // Tyre: outer sidewall up from the rim, a rounded shoulder, the tread, and down the inner sidewall.
    float shoulder = std::min(0.09f * R, 0.25f * W);
    std::vector<glm::vec2> tyre = {
        {-0.02f * W, rimR},
        {0.0f, rimR + 0.1f * (R - rimR)},
        {0.0f, R - shoulder * 1.6f},
        {-shoulder * 0.35f, R - shoulder * 0.55f},
        {-shoulder, R},
        {-W + shoulder, R},
        {-W + shoulder * 0.35f, R - shoulder * 0.55f},
        {-W, R - shoulder * 1.6f},
        {-W, rimR},
    };
    if (distant) {
        // The sidewall's step at the rim and the shoulders' round lie within the tolerance of their chords.
        const glm::vec2 sidewall[] = {tyre[0], tyre[2]};
        const glm::vec2 shoulders[] = {tyre[2], tyre[4], tyre[5], tyre[7]};
        const glm::vec2 innerSidewall[] = {tyre[7], tyre[8]};
        m.Lathe(identity, sidewall, kTyreSegments, rubber, true);
        m.Lathe(identity, shoulders, kTyreSegments, tread, true);
        m.Lathe(identity, innerSidewall, kTyreSegments, rubber, true);
    } else {
        m.Lathe(identity, std::span<const glm::vec2>(tyre.data(), 3), kTyreSegments, rubber, true);
        m.Lathe(identity, std::span<const glm::vec2>(tyre.data() + 2, 5), kTyreSegments, tread, true);
        m.Lathe(identity, std::span<const glm::vec2>(tyre.data() + 6, 3), kTyreSegments, rubber, true);
    }
    if (glm::length(style.stripe) > 0.01f) {
        std::vector<glm::vec2> ring = {{0.002f, rimR + 0.35f * (R - rimR)}, {0.002f, rimR + 0.5f * (R - rimR)}};
        m.Lathe(identity, ring, kTyreSegments, glm::vec4(style.stripe, CarSurface::kSatin), true);
    }

    // Rim: a lip at the face, and a dark well behind it (below) so nothing shows through.
    std::vector<glm::vec2> lipProfile = {{-0.1f * W, rimR * 0.9f}, {0.0f, rimR * 0.93f}, {-0.01f * W, rimR * 1.01f}};
    // From further off its bend, a few hundredths of a unit deep, lies within the tolerance of its chord.
    if (remote) lipProfile.erase(lipProfile.begin() + 1);
    m.Lathe(identity, lipProfile, kRimSegments, lip, true);
    float discX = -0.45f * W;
    glm::mat4 faceX = glm::rotate(identity, glm::half_pi<float>(), glm::vec3(0, 1, 0));

    float faceX0 = -0.02f * W;     // the spokes' outer ends, just inside the lip
    float hubX = -style.dish * W;  // the centre, set back by the dish
    float hubR = rimR * 0.2f;
    float spokeLen = rimR * 0.9f - hubR;
    auto spoke = [&](float angle, float widthAtHub, float thickness, glm::vec4 color, float twist) {
        glm::mat4 place = SpokePlace(angle, hubR + spokeLen * 0.5f, (faceX0 + hubX) * 0.5f - thickness * 0.3f);
        float lean = std::atan2(faceX0 - hubX, spokeLen);
        place = glm::rotate(place, -lean, glm::vec3(0, 0, 1));
        place = glm::rotate(place, twist, glm::vec3(0, 1, 0));
        m.RoundedBox(place, {thickness, spokeLen + 0.02f, widthAtHub}, std::min(thickness, widthAtHub) * 0.4f, color,
                     1);
    };
    float tau = glm::two_pi<float>();
    switch (style.design) {
        case WheelStyle::Design::Spokes:
            for (int i = 0; i < style.spokes; ++i)
                spoke(tau * float(i) / float(style.spokes), rimR * 0.2f, 0.06f * R, rim, 0.0f);
            break;
        case WheelStyle::Design::SplitSpokes:
            for (int i = 0; i < style.spokes; ++i) {
                float a = tau * float(i) / float(style.spokes);
                spoke(a - 0.08f, rimR * 0.09f, 0.05f * R, rim, 0.0f);
                spoke(a + 0.08f, rimR * 0.09f, 0.05f * R, rim, 0.0f);
            }
            break;
        case WheelStyle::Design::Mesh:
            for (int i = 0; i < style.spokes; ++i) {
                float a = tau * float(i) / float(style.spokes);
                spoke(a, rimR * 0.07f, 0.035f * R, rim, 0.0f);
                spoke(a + tau * 0.5f / float(style.spokes), rimR * 0.05f, 0.03f * R, rim, 0.35f);
            }
            break;
        case WheelStyle::Design::Dish:
        case WheelStyle::Design::Turbine: {
            // A closed face with openings (dish) or raised blades (turbine).
            std::vector<glm::vec2> face = {{hubX, hubR}, {faceX0 - 0.02f * W, rimR * 0.88f}};
            m.Lathe(identity, face, kRimSegments, rim, true);
            for (int i = 0; i < style.spokes; ++i) {
                float a = tau * float(i) / float(style.spokes);
                float rr = hubR + spokeLen * 0.55f;
                float x = glm::mix(hubX, faceX0, 0.55f) + 0.006f;
                if (style.design == WheelStyle::Design::Dish) {
                    glm::mat4 hole = glm::translate(identity, glm::vec3(x, rr * std::cos(a), rr * std::sin(a))) * faceX;
                    m.Disc(hole, rimR * 0.12f, 0.0f, 14, dark, false);
                } else {
                    spoke(a, rimR * 0.16f, 0.035f * R, glm::vec4(style.lip, rimCode), 0.6f);
                }
            }
            break;
        }
    }
    // Hub: a cap with its nuts.
    std::vector<glm::vec2> cap = {
        {hubX - 0.02f, hubR}, {hubX + 0.015f, hubR * 0.92f}, {hubX + 0.03f, hubR * 0.4f}, {hubX + 0.032f, 0.0f}};
    if (distant) {
        // The dome's crown lies within the tolerance of its chord, and the badge and the nuts, a few hundredths of
        // a unit across, within it of the cap.
        cap.erase(cap.begin() + 2);
        // From further off the whole cap lies within the tolerance of a cone from its edge to its tip.
        if (remote) cap.erase(cap.begin() + 1);
        m.Lathe(identity, cap, 20, rim, true);
    } else {
        // The nuts and the badge stand in front of the cap: drawn first, they hide it where they cover it.
        for (int i = 0; i < 5; ++i) {
            float a = tau * float(i) / 5.0f + 0.3f;
            glm::mat4 nut =
                glm::translate(identity, glm::vec3(hubX + 0.01f, hubR * 0.7f * std::cos(a), hubR * 0.7f * std::sin(a)));
            m.Cylinder(nut * faceX, hubR * 0.12f, 0.0f, 0.035f, 8, glm::vec4(0.7f, 0.7f, 0.72f, CarSurface::kMirror));
        }
        m.Disc(glm::translate(identity, glm::vec3(hubX + 0.034f, 0, 0)) * faceX, hubR * 0.45f, 0.0f, 16, hub, false);
        m.Lathe(identity, cap, 20, rim, true);
    }

    // The disc behind the spokes: the brake disc in front of a dark back plate, and the barrel behind the lip. They
    // come after the face and nearest first, so that what the face hides of them fails the depth test before it
    // is shaded.
    m.Disc(glm::translate(identity, glm::vec3(discX + 0.005f, 0, 0)) * faceX, rimR * 0.3f, 0.0f, 16, dark, false);
    m.Disc(glm::translate(identity, glm::vec3(discX, 0, 0)) * faceX, rimR * 0.78f, 0.0f, kRimSegments, disc, false);
    m.Disc(glm::translate(identity, glm::vec3(discX - 0.1f * W, 0, 0)) * faceX, rimR * 0.92f, 0.0f, kRimSegments, dark,
           false);
    std::vector<glm::vec2> barrel = {{-0.1f * W, rimR * 0.9f}, {-0.85f * W, rimR * 0.9f}};
    m.Lathe(identity, barrel, kRimSegments, dark, false);

    // Calliper at the back of the disc, above the axle, fixed to the car.
    glm::mat4 cal = glm::rotate(identity, glm::radians(-35.0f), glm::vec3(1, 0, 0));
    cal = glm::translate(cal, glm::vec3(discX + 0.03f, rimR * 0.7f, 0.0f));
    out.fixed.RoundedBox(cal, {0.09f, rimR * 0.26f, rimR * 0.6f}, 0.03f, glm::vec4(caliperColor, CarSurface::kGloss),
                         2);
    return out;
}

}  // namespace sv
