#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "visuals/model/CarMeshBuilder.h"

namespace sv {

struct CarShape;

/// Where the body's parts lie in its texture: the lofted skin fills the left part (u from 0 to kSkinRight), the
/// nose and tail faces share the column to its right.
struct BodyAtlasLayout {
    static constexpr float kSkinRight = 0.8f;
};

/// The lofted body of a car model: a smooth skin from cross-sections along the length with wheel arches cut out,
/// rounded into a nose face and a tail face. Every vertex knows where on the section it lies (`zone`), which the
/// painter uses to tell sides, glass area and top apart.
struct CarBody {
    /// Zones along a cross-section, at the corners of its outline (fractions lie between them).
    static constexpr float kZoneBottomCentre = 0.0f;
    static constexpr float kZoneSill = 1.0f;
    static constexpr float kZoneWaist = 2.0f;
    static constexpr float kZoneShoulder = 3.0f;
    static constexpr float kZoneTopEdge = 4.0f;
    static constexpr float kZoneCrown = 5.0f;
    static constexpr float kZoneTopCentre = 6.0f;
    /// The faces that close the nose and the tail.
    static constexpr float kZoneFace = 7.0f;

    /// How finely the skin follows the shape. The light build keeps every other section along the length, every
    /// fourth over the arches (and all that shape their edges), drops the points inside straight runs of the outline
    /// and keeps the rest where the full build has them, with the same atlas coordinates and normals: it wears the same
    /// painted texture. The middle build, for views a few units off, leaves out only the sections and the points of
    /// the outline that lie within kMiddleTolerance of the skin without them, in the same way; the distant build,
    /// for cars far down the road, does so within kDistantTolerance, and the remote build, for cars further still,
    /// within kRemoteTolerance.
    enum class Detail { Full, Middle, Light, Distant, Remote };
    /// Units the middle build's skin may lie from the full one's: about half a pixel with the car 3.5 units off
    /// through a 60-degree lens at 720 pixels high.
    static constexpr float kMiddleTolerance = 0.003f;
    /// Units the distant build's skin may lie from the full one's: about half a pixel with the car 40 units off
    /// through the same lens, two thirds of one at the 30 units from which a race's car draws it.
    static constexpr float kDistantTolerance = 0.032f;
    /// Units the remote build's skin may lie from the full one's: about half a pixel with the car 80 units off
    /// through the same lens.
    static constexpr float kRemoteTolerance = 0.064f;
    /// The tolerance of a build by tolerance: the middle, the distant or the remote one.
    static constexpr float Tolerance(Detail detail) {
        return detail == Detail::Remote    ? kRemoteTolerance
               : detail == Detail::Distant ? kDistantTolerance
                                           : kMiddleTolerance;
    }

    CarMeshBuilder mesh;       ///< Positions, normals and atlas coordinates; colours white.
    std::vector<float> zones;  ///< One per vertex of `mesh`.
    float atlasScale = 1.0f;   ///< Units of the skin per unit of its atlas coordinates.
    int stationCount = 0;
    int ringSize = 0;

    static CarBody Build(const CarShape& shape, Detail detail = Detail::Full);
};

}  // namespace sv
