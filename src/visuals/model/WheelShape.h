#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "visuals/model/CarMeshBuilder.h"

namespace sv {

/// The look of one set of wheels: the rim's design and colours and the tyre.
struct WheelStyle {
    enum class Design { Spokes, SplitSpokes, Mesh, Dish, Turbine };
    std::string ident;
    std::string name;
    Design design = Design::Spokes;
    int spokes = 5;
    glm::vec3 rim{0.78f, 0.79f, 0.82f};
    glm::vec3 lip{0.85f, 0.86f, 0.88f};
    glm::vec3 hub{0.2f, 0.2f, 0.22f};
    bool chromeRim = false;  ///< Polished, else painted satin.
    float rimShare = 0.68f;  ///< Rim radius as a share of the wheel radius.
    float dish = 0.12f;      ///< How far the spokes' centre sits back from the lip, as a share of the width.
    glm::vec3 sidewall{0.07f, 0.07f, 0.075f};
    glm::vec3 stripe{0.0f};  ///< A coloured ring on the sidewall; black for none.

    /// Reads the list of wheel styles (assets/models/wheels.json); throws CarShapeError naming `source`.
    static std::vector<WheelStyle> ListFromJson(const std::string& text, const std::string& source);
};

/// The meshes of one wheel, its outer face at x = 0 facing +x and its width running to -x, spinning about x.
struct WheelMeshes {
    CarMeshBuilder spinning;  ///< Tyre, rim, spokes, hub and brake disc.
    CarMeshBuilder fixed;     ///< The calliper, which stays put while the wheel turns.

    /// How finely the wheel is built. The light build takes fewer segments, for views from afar (see
    /// CarMeshBuilder::light); the distant build, for cars far down the road, is the light one less what lies within
    /// CarBody::kDistantTolerance of the rest: the nuts and the hub's badge go, and the tyre's rounded shoulders and
    /// the hub cap's dome are taken as chamfers. The remote build, for cars further still, is the distant one with
    /// its rounds in as few segments as keep it within CarBody::kRemoteTolerance of the full one, the lip as one band
    /// and the hub cap as a cone.
    enum class Detail { Full, Light, Distant, Remote };

    static WheelMeshes Build(const WheelStyle& style, float radius, float width, glm::vec3 caliperColor,
                             Detail detail = Detail::Full);
};

}  // namespace sv
