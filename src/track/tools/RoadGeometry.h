#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "track/tools/MeshBuilder.h"

namespace sv {

/// A point of a piece's centre line in the piece's local frame, with the road's directions there.
struct RoadFrame {
    glm::vec3 point{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    float distance = 0.0f;  ///< Units along the centre line from the piece's start.
};

/// An oriented box in a piece's local frame.
struct LocalBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class RailKind { Guardrail, ConcreteWall, TyreWall };

/// Colours and proportions of the road and its edges, chosen by the environment.
struct RoadStyle {
    glm::vec4 shoulderColor{0.46f, 0.44f, 0.40f, 1.0f};
    glm::vec4 kerbColorA{0.86f, 0.12f, 0.10f, 1.0f};
    glm::vec4 kerbColorB{0.95f, 0.95f, 0.93f, 1.0f};
    glm::vec4 railColor{0.78f, 0.80f, 0.83f, 1.0f};
    glm::vec4 railAccentColor{0.95f, 0.55f, 0.10f, 1.0f};  ///< Reflectors, wall stripes, tyre bands.
    glm::vec4 postColor{0.36f, 0.38f, 0.42f, 1.0f};
    RailKind railKind = RailKind::Guardrail;
    float kerbWidth = 2.2f;      ///< Units beyond the road edge, on curves only.
    float kerbHeight = 0.08f;    ///< Units above the road.
    float shoulderWidth = 3.0f;  ///< Units from the road edge to the foot of the rail.
};

/// Proportions of the invisible walls that keep cars on the road.
struct RailColliderShape {
    float gap = 2.2f;        ///< Units from the road edge to the wall's inner face.
    float thickness = 5.0f;  ///< Units.
    float height = 12.0f;    ///< Units.
    float overlap = 1.0f;    ///< Units each box reaches past its piece's ends, so the wall stays unbroken.
};

/// Everything drawn and collided for one piece, in its local frame.
struct ChunkGeometry {
    MeshData road;   ///< Textured asphalt: u across (0 left edge, 1 right edge), v along in texture repeats.
    MeshData verge;  ///< Shoulders and kerbs, vertex coloured.
    MeshData rails;  ///< Posts and beams or walls, vertex coloured.
    /// Verge and rails as they read from afar, in the same colours and within their bounds: kerb stripes as flat
    /// bands, tyre stacks as a wall with one face for each stack's band leaning back over its top, beams without
    /// their hidden faces.
    MeshData farEdges;
    /// The far edges as they read from further still, where a rail is under a pixel high and a post or a band a
    /// fraction of one: each rail's road and back faces alone along fewer frames, painted with the average of
    /// what they stand for, the shoulders along the rails' frames, and each kerb one band along them in the blend
    /// of its stripes.
    MeshData distantEdges;
    MeshData roadCollider;
    std::vector<LocalBox> leftRailColliders;
    std::vector<LocalBox> rightRailColliders;
};

namespace roadgeometry {

/// Units of road per repeat of the road texture along its length.
constexpr float kTextureRepeatLength = 24.0f;
constexpr float kMaxStraightStep = 12.5f;  ///< Units between frames on straights.
constexpr float kMaxCurveStep = 2.6f;      ///< Units between frames on curves (also one kerb stripe).

/// Frames along a piece of `length` units turning by `angle` degrees (> 0 right), both ends included.
std::vector<RoadFrame> SampleFrames(float length, int angle, float maxStep);
/// Frames for drawing: every kMaxCurveStep on curves, every kMaxStraightStep on straights.
std::vector<RoadFrame> SampleFrames(float length, int angle);

/// The road, verge, rails and their colliders of one piece. `startDistance` is the piece's distance along the
/// track, so that the road texture runs on without a seam.
ChunkGeometry BuildChunk(float length, float width, int angle, float startDistance, const RoadStyle& style,
                         const RailColliderShape& colliders = {});

/// The ground quad beside a piece whose centre line ends at `end` (local) after turning `angle` degrees: `width`
/// across, the inner side of a curve stopping at its pivot. Corners in the piece's frame, front faces up; texture
/// coordinates are the world (x, z) over `unitsPerUV`.
MeshData TerrainQuad(glm::vec3 end, int angle, float width, float unitsPerUV, const glm::mat4& localToWorld);

}  // namespace roadgeometry

}  // namespace sv
