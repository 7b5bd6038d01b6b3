#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "track/RoadSurfaceData.h"
#include "track/tools/MeshBuilder.h"
#include "track/tools/TrackBuilder.h"

namespace sv {

class Material;

/// The shared materials of one track.
struct TrackBuilder::Materials {
    std::shared_ptr<Material> road;         ///< The painted asphalt texture, lit.
    std::shared_ptr<Material> colored;      ///< Vertex colours, lit.
    std::shared_ptr<Material> glossy;       ///< Vertex colours, lit, with a strong highlight (metal, paint, water).
    std::shared_ptr<Material> glow;         ///< Vertex colours, unlit: lamps, neon, boost pads.
    std::shared_ptr<Material> checker;      ///< Start and finish lines, banners.
    std::shared_ptr<Material> ground;       ///< The land, vertex coloured, matte.
    std::shared_ptr<Material> lampPool;     ///< Vertex colours added to what is below: lamplight on the road.
    std::shared_ptr<Material> floorShadow;  ///< A soft dark disc blended over the road, tinted by "_Color".

    void Create(const EnvironmentStyle& environment, const TrackDescription& track, const TrackContent& content);
};

namespace parts {

/// The vertex colour laid over the road texture for a kind of ground.
glm::vec4 SurfaceTint(RoadSurfaceData::SurfaceType surface);
glm::vec4 Shade(glm::vec4 color, float factor);

// Props, modelled around their own origin on the ground, +z along the road.
void Cone(MeshBuilder& b, glm::vec3 at);
/// A pile of six bags; `far` is its stand-in for afar along the road (MeshBuilder::AddFarBlob).
void Sandbags(MeshBuilder& b, glm::vec3 at, bool far = false);
void Barrier(MeshBuilder& b, float width, glm::vec4 stripe);
void Crate(MeshBuilder& b, glm::vec3 at, float size, glm::vec4 wood, glm::vec4 band);
void Barrel(MeshBuilder& b, glm::vec3 at, glm::vec4 color);
void Ramp(MeshBuilder& b, float width, float length, float height);
/// A coin of `sides` facets round its rim; its stand-in for afar along the road takes fewer.
void CoinDisc(MeshBuilder& b, float radius, int sides = 16);
void MoneyBundle(MeshBuilder& b);
void BoostCrate(MeshBuilder& b);
void BoostPad(MeshBuilder& b, float length, float width);
void Wrench(MeshBuilder& b);
void Puddle(MeshBuilder& b, float length, float width);
void Pylon(MeshBuilder& b, glm::vec3 at, glm::vec4 color);
/// A street lamp standing at `at` with its arm reaching `towardRoad` (level, of unit length): the post into `near`,
/// its lens's glow into `glow`, and into `far` and `farther` its lighter builds for views from afar, each with the
/// same outline within half a pixel (at 1280x720 through a 60-degree lens) beyond the distance it takes over at.
void StreetLamp(MeshBuilder& near, MeshBuilder& far, MeshBuilder& farther, MeshBuilder& glow, glm::vec3 at,
                glm::vec3 towardRoad);

}  // namespace parts
}  // namespace sv
