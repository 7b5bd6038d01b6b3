/*
 * Builds the objects that stand on a track: obstacles, pick-ups, the start gantry, the finish, the
 * closing wall and the sign templates. BuildProp turns one placement into a game object: it puts
 * it on the road chunk, fills a MeshBuilder, then adds colliders and the component that gives the
 * prop its behaviour. Geometry either becomes a fresh mesh through Draw or comes from a cache
 * shared by like props. Floor shadows and floor coins are gathered in _stillPickupParts, so
 * CombineStillPickupParts has to follow the building of the props. BuildSigns creates the inactive
 * object under which CoinModel hangs its coin, and so has to come before the first coin.
 */
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/GameObject.h"
#include "track/EffectsGroup.h"
#include "track/Obstacle.h"
#include "track/Pickups.h"
#include "track/RoadChunk.h"
#include "track/RoadColliders.h"
#include "track/RoadLayers.h"
#include "track/RoadSection.h"
#include "track/RoadSemaphore.h"
#include "track/RoadSurface.h"
#include "track/RoadTrack.h"
#include "track/tools/TrackBuilderParts.h"
#include "visuals/MatrixShadowLight.h"

namespace sv {

namespace {
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
const glm::vec4 kWhite{0.96f, 0.96f, 0.95f, 1.0f};
const glm::vec4 kDark{0.12f, 0.12f, 0.14f, 1.0f};
constexpr float kGantryHeight = 9.5f;  ///< Units from the road to the underside of the start gantry.
// Measured along the road and centred on the line, so the trigger reaches 10 units before it and
// 10 beyond.
constexpr float kFinishTriggerDepth = 20.0f;
constexpr float kFinishTriggerHeight = 12.0f;
// A floating coin is raised by this amount in BuildProp, while a money bundle stays on the road
// there and hands the value to its component.
constexpr float kPickupHeight = 1.4f;      ///< Units above the road of a floating pick-up's centre.
constexpr float kFloorShadowLift = 0.02f;  ///< Units above the road of a floor shadow, so that it never fights it.
constexpr float kCoinShadowSize = 2.0f;    ///< Units across.
constexpr float kMoneyShadowSize = 2.6f;
/// Units beyond which a sandbag pile draws its far build: a bag there is some five pixels wide at 1280x720 through
/// the chase view's lens and a facet one or two, and the far build keeps the bags' outline seen down the road.
constexpr float kSandbagsFarDistance = 150.0f;
constexpr float kCoinRadius = 1.2f;  ///< Units.
/// Facets round a coin's far build, and the units beyond which it draws it (for the 60-degree lens): its rim's
/// chords lie 0.09 units inside the full coin's, half a pixel there at 1280x720, where the coin is some 13 pixels
/// across.
constexpr int kCoinFarSides = 8;
constexpr float kCoinFarDistance = 115.0f;
constexpr float kPatchLift = 0.015f;  ///< A surface patch lies this far above the road it covers.

// Turns about the vertical axis only, so a prop stands upright whatever the road does at that
// point.
glm::quat YawRotation(const RoadChunk& chunk, glm::vec3 at) {
    return EulerToQuat({0.0f, chunk.GetForwardAngleAtWorldPoint(at), 0.0f});
}

/// Places an object on the road at a piece's share along and lane fraction across, facing along the road.
void PlaceOnRoad(GameObject& go, const RoadChunk& chunk, float along, float across) {
    // The sideways step starts from the centre point, and the heading is taken there too, so props
    // side by side at the same share along face the same way. An across of 0.5 is the middle of
    // the road, as the gantry, the finish and the end wall use it.
    glm::vec3 centre = chunk.GetWorldPointAtPercentage(along);
    glm::vec3 at = chunk.GetPerpendicularWorldPositionAtWorldPoint(centre, across);
    go.transform().SetPositionAndRotation(at, YawRotation(chunk, centre));
}

// Centre and size are in the object's own space. A centre at half the height rests the box on the
// object's origin: the cone's box is 1.2 tall with its centre at 0.6, so it spans 0 to 1.2.
BoxCollider& AddBox(GameObject& go, glm::vec3 center, glm::vec3 size, bool trigger) {
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

/// The source of a prop's hit sound, heard from where the prop stands; the sound bank gives it its clip.
AudioSource& AddHitSound(GameObject& go) {
    AudioSource& source = go.AddComponent<AudioSource>();
    // A hit sound has to wait for the hit and not start with the object.
    source.playOnAwake = false;
    source.spatialBlend = 1.0f;
    return source;
}

/// The piece's own material for a mesh whose colours are vertex colours.
void Draw(GameObject& go, const MeshBuilder& b, const std::shared_ptr<Material>& material) {
    // Each call makes a new mesh, which suits one-off shapes and props whose size or colour
    // varies. The builder is taken by const reference, so a caller can still read its arrays
    // afterwards, as the surface patch does for its collision mesh.
    go.AddComponent<MeshFilter>(TrackBuilder::ToMesh(b.mesh));
    go.AddComponent<MeshRenderer>(material);
}
}  // namespace

// Lays a flat quad on the road under the pick-up and queues its renderer for the shared batch. The
// quad is placed in world space at height 0 from the pick-up's x and z, so the pick-up must
// already stand at its final spot across the road, while its height does not matter. The quad also
// inherits the pick-up's rotation, which must therefore be a plain yaw: a tilted parent would tilt
// the shadow.
void TrackBuilder::AddFloorShadow(GameObject& pickup, float size) {
    // Under a pick-up that floats: the soft patch on the road tells how high it hangs.
    GameObject& shadow = GameObject::Create("FloorShadow", &pickup.transform());
    shadow.transform().SetPosition({pickup.transform().Position().x, 0.0f, pickup.transform().Position().z});
    MeshBuilder b;
    // The quad is centred on the object, so a size of 2 gives corners at -1 and 1.
    const float h = size * 0.5f;
    b.AddQuad({-h, kFloorShadowLift, -h}, {-h, kFloorShadowLift, h}, {h, kFloorShadowLift, h},
              {h, kFloorShadowLift, -h}, glm::vec4(1.0f));
    MeshRenderer& renderer = shadow.AddComponent<MeshRenderer>(_materials->floorShadow);
    // Its arrays stay for the batch to combine (a quad's worth); it draws through the batch alone.
    shadow.AddComponent<MeshFilter>(TrackBuilder::ToMesh(b.mesh, /*keepArrays=*/true));
    // The quad is itself a painted shadow: casting one would darken the road twice, and receiving
    // one would darken the patch again.
    renderer.castShadows = false;
    renderer.receiveShadows = false;
    shadow.AddComponent<FloorShadow>().meshRenderer = renderer;
    _stillPickupParts.emplace_back(renderer);
}

// Merges the queued floor shadows and floor coins into static batches. Call it once the props are
// built: a part queued later waits for another call. The list is emptied at the end, so a second
// call handles new parts only and does not combine the old ones again.
void TrackBuilder::CombineStillPickupParts() {
    std::vector<MeshRenderer*> parts;
    for (const Ref<MeshRenderer>& r : _stillPickupParts) {
        // The queue holds references and not owning pointers, so a part whose object has gone
        // since it was queued resolves to null and is left out.
        if (MeshRenderer* renderer = r.Get()) parts.push_back(renderer);
    }
    StaticBatch::Combine(parts);
    _stillPickupParts.clear();
}

// Creates one prop, at the share along of the chunk and at the placement's own lane fraction. The
// first switch names the object and turns away the kinds that have a builder of their own; the
// second builds mesh, colliders and behaviour. A new kind needs a case in both. The index affects
// nothing but the colour of a barrel.
void TrackBuilder::BuildProp(RoadSection& section, RoadChunk& chunk, const PropPlacement& prop, float along,
                             int index) {
    using Kind = PropPlacement::Kind;
    // The first prop of a section creates the holder, and later ones find it by name, so the name
    // here and in the Create call must stay the same.
    Transform* props = section.transform().Find("Props");
    if (!props) props = &GameObject::Create("Props", &section.transform()).transform();
    const char* name = "Prop";
    switch (prop.kind) {
        case Kind::Cone: name = "Cone"; break;
        case Kind::Sandbag: name = "Sandbag"; break;
        case Kind::Barrier: name = "Barrier"; break;
        case Kind::Crate: name = "Crate"; break;
        case Kind::MoneyCrate: name = "MoneyCrate"; break;
        case Kind::Barrel: name = "Barrel"; break;
        case Kind::Ramp: name = "Ramp"; break;
        case Kind::Coin: name = "Coin"; break;
        case Kind::FloorCoin: name = "FloorCoin"; break;
        case Kind::Money: name = "Money"; break;
        case Kind::BoostCrate: name = "BoostCrate"; break;
        case Kind::FloorBoost: name = "FloorBoost"; break;
        case Kind::Wrench: name = "Wrench"; break;
        case Kind::Puddle: name = "Puddle"; break;
        case Kind::PassingGate: name = "PassingGate"; break;
        case Kind::SurfacePatch: name = "SurfacePatch"; break;
        case Kind::StartGantry:
        // These are built whole by BuildStartGantry and BuildFinishLine. Returning here keeps an
        // empty object from being created for them.
        case Kind::FinishLine: return;
    }
    GameObject& go = GameObject::Create(name, props);
    PlaceOnRoad(go, chunk, along, prop.across);
    MeshBuilder b;
    float width = chunk.Width();
    // A floating pick-up is drawn from its kind's one mesh, built from the first of them.
    auto drawPickup = [&] {
        // Held by reference, so that the assignment below fills the cache entry itself. The
        // builder must be filled before this lambda is called, because the first pick-up of a kind
        // supplies the mesh for the later ones. For the same reason the geometry of a cached kind
        // must not depend on the single placement.
        std::shared_ptr<Mesh>& mesh = _pickupMeshes[prop.kind];
        if (!mesh) mesh = ToMesh(b.mesh);
        go.AddComponent<MeshFilter>(mesh);
        go.AddComponent<MeshRenderer>(_materials->glow);
    };

    switch (prop.kind) {
        case Kind::Cone: {
            parts::Cone(b, glm::vec3(0.0f));
            Draw(go, b, _materials->colored);
            AddBox(go, {0, 0.6f, 0}, {1.0f, 1.2f, 1.0f}, false);
            // The near-miss zone is a child with its own trigger, so that it stays apart from the
            // solid box on the cone. It reaches 3.5 units to each side where the solid box reaches
            // 0.5, which leaves a band 3 units wide for a close pass.
            GameObject& zone = GameObject::Create("NearMiss", &go.transform());
            AddBox(zone, {0, 1.0f, 0}, {7.0f, 2.0f, 6.0f}, true);
            Cone& cone = go.AddComponent<Cone>();
            cone.racebreaker = zone.AddComponent<Racebreaker>();
            cone.audioHit = AddHitSound(go);
            break;
        }
        case Kind::Sandbag: {
            // Every pile is alike: one mesh and one far build on the GPU for all of them.
            if (!_sandbagsMesh) {
                // The builder is filled for the first pile alone; later piles use the two stored
                // meshes. Anything that made one pile differ from another would have to leave this
                // cache.
                parts::Sandbags(b, glm::vec3(0.0f));
                _sandbagsMesh = ToMesh(b.mesh);
                MeshBuilder far;
                parts::Sandbags(far, glm::vec3(0.0f), /*far=*/true);
                _sandbagsFarMesh = ToMesh(far.mesh);
            }
            go.AddComponent<MeshFilter>(_sandbagsMesh).farLevels = {{_sandbagsFarMesh, kSandbagsFarDistance}};
            go.AddComponent<MeshRenderer>(_materials->colored);
            AddBox(go, {0, 0.7f, 0}, {3.2f, 1.4f, 1.8f}, false);
            GameObject& zone = GameObject::Create("NearMiss", &go.transform());
            AddBox(zone, {0, 1.0f, 0}, {9.0f, 2.0f, 7.0f}, true);
            Sandbag& sandbag = go.AddComponent<Sandbag>();
            sandbag.racebreaker = zone.AddComponent<Racebreaker>();
            // With no dust effect set, the prefab field keeps its default and the pile is still
            // built.
            if (EffectsGroup* dust = _hitEffects.sandbag.Get()) sandbag.particlesPrefab = dust->gameObject();
            sandbag.sfx = AddHitSound(go);
            break;
        }
        case Kind::Barrier: {
            const auto& stripes = _environment.road.kerbColorA;
            parts::Barrier(b, prop.width, stripes);
            Draw(go, b, _materials->colored);
            // The box takes its width from the placement, as the mesh does, so what is seen and
            // what is hit stay the same width.
            AddBox(go, {0, 1.0f, 0}, {prop.width, 2.0f, 1.2f}, false);
            go.AddComponent<RoadColliderObstacle>();
            break;
        }
        case Kind::Crate:
        case Kind::MoneyCrate: {
            bool money = prop.kind == Kind::MoneyCrate;
            glm::vec4 wood{0.72f, 0.5f, 0.28f, 1.0f};
            glm::vec4 band = money ? glm::vec4(1.0f, 0.77f, 0.0f, 1.0f) : glm::vec4(0.42f, 0.28f, 0.16f, 1.0f);
            // The body sits on the root and the collider on the intact model, so that it breaks only once.
            go.AddComponent<Rigidbody>().SetKinematic(true);
            // The intact crate starts shown and the broken one is created inactive beside it, both
            // under the root. The destructible component below is given both transforms.
            GameObject& idle = GameObject::Create("Intact", &go.transform());
            parts::Crate(b, glm::vec3(0.0f), 2.0f, wood, band);
            Draw(idle, b, _materials->colored);
            AddBox(idle, {0, 1.0f, 0}, {2.0f, 2.0f, 2.0f}, false);
            GameObject& broken = GameObject::Create("Broken", &go.transform(), false);
            for (int i = 0; i < 8; ++i) {
                GameObject& piece = GameObject::Create("Piece", &broken.transform());
                // The three low bits of i choose the side on x, y and z, which fills a
                // two-by-two-by-two block in the space of the intact crate. For i = 5, binary 101,
                // the offset is 0.5, 0.5, 0.5; for i = 2 it is -0.5, 1.5, -0.5.
                glm::vec3 offset{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 1.5f : 0.5f, (i & 4) ? 0.5f : -0.5f};
                piece.transform().SetLocalPosition(offset);
                // Keeps the loose pieces out of raycasts that skip this layer, so debris is not
                // taken for road or obstacle.
                piece.SetLayer(layers::kIgnoreRaycast);
                MeshBuilder pb;
                // Each piece is tilted 17 degrees more than the one before, so the heap does not
                // look like a neat grid. Pieces 0, 3 and 6 take the band colour and the other five
                // the wood colour.
                pb.AddBox(glm::vec3(0.0f), {0.9f, 0.9f, 0.9f}, EulerToQuat({static_cast<float>(i * 17), 0, 0}),
                          (i % 3 == 0) ? band : wood);
                Draw(piece, pb, _materials->colored);
                AddBox(piece, glm::vec3(0.0f), {0.9f, 0.9f, 0.9f}, false);
                // Unlike the root's body, this one is not made kinematic, so physics moves the
                // piece once the broken model is active.
                Rigidbody& body = piece.AddComponent<Rigidbody>();
                body.mass = 5.0f;
            }
            RoadColliderDestructible& destructible = go.AddComponent<RoadColliderDestructible>();
            destructible.idleTransform = idle.transform();
            destructible.destructionTransform = broken.transform();
            destructible.isMoneyBox = money;
            destructible.collisionEffects = _hitEffects.crate;
            break;
        }
        case Kind::Barrel: {
            // Neighbouring indices alternate: an even one gives blue, an odd one red.
            glm::vec4 color =
                index % 2 == 0 ? glm::vec4(0.15f, 0.35f, 0.8f, 1.0f) : glm::vec4(0.85f, 0.2f, 0.15f, 1.0f);
            parts::Barrel(b, glm::vec3(0.0f), color);
            Draw(go, b, _materials->glossy);
            AddBox(go, {0, 0.66f, 0}, {1.2f, 1.32f, 1.2f}, false);
            Rigidbody& body = go.AddComponent<Rigidbody>();
            // A kinematic body is not moved by forces or hits, so the barrel stands where it was
            // put. Its mass has no effect until the body is made dynamic.
            body.SetKinematic(true);
            body.mass = 20.0f;
            go.AddComponent<RoadColliderDynamic>().collisionEffects = _hitEffects.barrel;
            break;
        }
        case Kind::Ramp: {
            // Keeps the ramp at least 2 units narrower than the road: on a road 12 wide a ramp
            // asked for at 14 becomes 10, while one of 8 stays 8.
            float rampWidth = std::min(prop.width, width - 2.0f);
            parts::Ramp(b, rampWidth, prop.length, 1.6f);
            Draw(go, b, _materials->colored);
            // A trigger and not a solid box: the car has to pass through this space, which covers
            // the whole length of the ramp and rises 3 units above the road.
            AddBox(go, {0, 1.5f, 0}, {rampWidth, 3.0f, prop.length}, true);
            go.AddComponent<RoadColliderJump>();
            break;
        }
        case Kind::Coin:
        case Kind::FloorCoin: {
            bool floor = prop.kind == Kind::FloorCoin;
            parts::CoinDisc(b, kCoinRadius);
            MeshBuilder far;
            parts::CoinDisc(far, kCoinRadius, kCoinFarSides);
            if (floor) {
                // Laid flat, a little above the road, where it stays until taken: it draws through the batch of
                // the pick-ups' still parts.
                go.transform().SetPositionAndRotation(go.transform().Position() + glm::vec3(0, Coin::kFloorLift, 0),
                                                      EulerToQuat({90.0f, 0.0f, 0.0f}));
                // Unlike floating coins, each floor coin has meshes of its own and keeps their
                // arrays, because the batch reads the vertices when it combines them. The quarter
                // turn set just above replaces the yaw from PlaceOnRoad, which a round disc does
                // not need.
                go.AddComponent<MeshFilter>(TrackBuilder::ToMesh(b.mesh, /*keepArrays=*/true)).farLevels = {
                    {TrackBuilder::ToMesh(far.mesh, /*keepArrays=*/true), kCoinFarDistance}};
                _stillPickupParts.emplace_back(go.AddComponent<MeshRenderer>(_materials->glow));
            } else {
                go.transform().SetPosition(go.transform().Position() + glm::vec3(0, kPickupHeight, 0));
                drawPickup();
                // The far build is cached apart from the full mesh. drawPickup must have run
                // first, since it adds the MeshFilter that receives the far level on the next
                // line.
                if (!_coinFarMesh) _coinFarMesh = ToMesh(far.mesh);
                go.GetComponent<MeshFilter>()->farLevels = {{_coinFarMesh, kCoinFarDistance}};
            }
            SphereCollider& sphere = go.AddComponent<SphereCollider>();
            // Wider than the coin's radius of 1.2, so a coin is taken from up to 0.4 units outside
            // its rim.
            sphere.SetRadius(1.6f);
            sphere.SetTrigger(true);
            Coin& coin = go.AddComponent<Coin>();
            coin.isFloorCoin = floor;
            coin.coinModel = CoinModel();
            // A coin lying on the road hangs over nothing, and its quarter turn would stand the
            // shadow on edge.
            if (!floor) AddFloorShadow(go, kCoinShadowSize);
            break;
        }
        case Kind::Money: {
            parts::MoneyBundle(b);
            drawPickup();
            SphereCollider& sphere = go.AddComponent<SphereCollider>();
            sphere.SetRadius(1.8f);
            sphere.SetTrigger(true);
            // The object itself is still at road height here; the component receives the height to
            // float at.
            go.AddComponent<RoadColliderMoney>().height = kPickupHeight;
            AddFloorShadow(go, kMoneyShadowSize);
            break;
        }
        case Kind::BoostCrate: {
            parts::BoostCrate(b);
            drawPickup();
            AddBox(go, {0, 0.9f, 0}, {2.6f, 1.8f, 2.6f}, true);
            go.AddComponent<BoostCrate>();
            break;
        }
        case Kind::FloorBoost: {
            // The length comes before the width in this call and in the puddle's, while the ramp
            // takes its width first. The box below needs width on x and length on z.
            parts::BoostPad(b, prop.length, prop.width);
            Draw(go, b, _materials->glow);
            go.GetComponent<MeshRenderer>()->castShadows = false;
            AddBox(go, {0, 1.0f, 0}, {prop.width, 2.0f, prop.length}, true);
            go.AddComponent<FloorBoost>();
            break;
        }
        case Kind::Wrench: {
            parts::Wrench(b);
            drawPickup();
            AddBox(go, {0, 1.5f, 0}, {2.4f, 3.0f, 2.4f}, true);
            go.AddComponent<RepairWrench>();
            break;
        }
        case Kind::Puddle: {
            parts::Puddle(b, prop.length, prop.width);
            Draw(go, b, _materials->glossy);
            go.GetComponent<MeshRenderer>()->castShadows = false;
            AddBox(go, {0, 1.0f, 0}, {prop.width, 2.0f, prop.length}, true);
            GameObject& zone = GameObject::Create("NearMiss", &go.transform());
            // The outer zone is 3 units wider on each side and 2 units longer at each end than the
            // puddle. A puddle 4 wide and 5 long gets a zone 10 wide and 9 long.
            AddBox(zone, {0, 1.0f, 0}, {prop.width + 6.0f, 2.0f, prop.length + 4.0f}, true);
            Puddle& puddle = go.AddComponent<Puddle>();
            // The placement decides how strongly this puddle acts, so two puddles on one track can
            // differ.
            puddle.spin = prop.spin;
            puddle.racebreaker = zone.AddComponent<Racebreaker>();
            if (EffectsGroup* spray = _hitEffects.puddle.Get()) puddle.effectsPrefab = spray->gameObject();
            break;
        }
        case Kind::PassingGate: {
            // A strip hugging each rail: driving along it, close to the wall, is a near miss.
            go.transform().SetPosition(chunk.GetWorldPointAtPercentage(along));
            float edge = width * 0.5f;
            for (float side : {-1.0f, 1.0f}) {
                GameObject& strip = GameObject::Create("Strip", &go.transform());
                // The strip is 2 units wide and its centre lies 1 unit inside the road's edge, so
                // on a road 20 wide it covers 8 to 10 units from the middle. Shifting it by half
                // its length makes the gate begin at the placement's point and run forward, where
                // most other props are centred on theirs.
                strip.transform().SetLocalPosition({side * (edge - 1.0f), 0.0f, prop.length * 0.5f});
                AddBox(strip, {0, 1.0f, 0}, {2.0f, 2.0f, prop.length}, true);
                strip.AddComponent<RoadColliderPassingBy>();
                MeshBuilder pylons;
                for (float z : {0.0f, prop.length}) {
                    // These positions are relative to the strip, whose centre is at edge - 1, so
                    // the sum puts the pylons 0.2 units beyond the rail offset whatever the road's
                    // width. Taking off half the length likewise puts them at the two ends of the
                    // gate.
                    parts::Pylon(pylons, {side * (_railOffset - edge + 1.2f), 0.0f, z - prop.length * 0.5f},
                                 _environment.road.railAccentColor);
                }
                GameObject& marks = GameObject::Create("Pylons", &strip.transform());
                Draw(marks, pylons, _materials->colored);
            }
            break;
        }
        case Kind::SurfacePatch: {
            // A patch of other ground over the road, with its own primary surface collider.
            glm::vec3 c = go.transform().Position();
            glm::vec3 forward = chunk.GetForwardDirectionAtWorldPoint(c);
            glm::vec3 right{forward.z, 0.0f, -forward.x};
            (void)right;
            // Only the distances of the frames are used, as cuts along the patch. The patch
            // therefore lies straight along the heading at its middle and does not bend with the
            // road.
            std::vector<RoadFrame> frames = roadgeometry::SampleFrames(prop.length, 0, 2.0f);
            glm::vec4 color = parts::Shade(parts::SurfaceTint(prop.surface), 0.33f);
            color.w = 1.0f;
            for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
                float z0 = frames[i].distance - prop.length * 0.5f, z1 = frames[i + 1].distance - prop.length * 0.5f;
                // The sine makes the edges wavy: the half width swings between 0.7 and 1.0 of its
                // nominal value. A patch 6 wide has a half width of 2.55 at its middle, where z is
                // 0. The width depends on z alone, so the end of one quad meets the start of the
                // next without a gap.
                float w0 = prop.width * 0.5f * (0.85f + 0.15f * std::sin(z0 * 0.7f));
                float w1 = prop.width * 0.5f * (0.85f + 0.15f * std::sin(z1 * 0.7f));
                b.AddQuad({-w0, kPatchLift, z0}, {-w1, kPatchLift, z1}, {w1, kPatchLift, z1}, {w0, kPatchLift, z0},
                          color);
            }
            Draw(go, b, _materials->ground);
            go.GetComponent<MeshRenderer>()->castShadows = false;
            // The collider hangs under the chunk and not under the drawn patch, so the patch's
            // position and rotation are copied to it; the vertices are in the patch's own space
            // and would land elsewhere without that.
            GameObject& collider = GameObject::Create("PatchCollider", &chunk.transform());
            collider.SetLayer(layers::kRoadSurface);
            collider.transform().SetPositionAndRotation(go.transform().Position(), go.transform().Rotation());
            // Built from the same arrays as the drawn mesh, so the ground a wheel touches has the
            // same wavy outline as the ground that is seen.
            collider.AddComponent<MeshCollider>().SetMesh(CollisionMesh::Create(b.mesh.positions, b.mesh.indices));
            RoadSurface& surface = collider.AddComponent<RoadSurface>();
            surface.surfaceType = prop.surface;
            surface.isSecondarySurface = false;
            break;
        }
        case Kind::StartGantry:
        case Kind::FinishLine: break;
    }
}

// Builds the frame, four light boxes and the start line at the beginning of the chunk, centred on
// the road. The lights are wired last: the semaphore receives its boxes in the order they were
// made, from negative x to positive x.
void TrackBuilder::BuildStartGantry(RoadChunk& chunk) {
    GameObject& gantry = GameObject::Create("StartLights", &chunk.section->transform());
    PlaceOnRoad(gantry, chunk, 0.0f, 0.5f);
    float half = _railOffset + 0.6f;
    MeshBuilder frame;
    const glm::vec4 steel{0.2f, 0.22f, 0.26f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        // The post is as high as the underside of the beam plus the beam's own 1.8, in all 11.3
        // units, and its centre at half of that sets its foot on the road.
        frame.AddBox({side * half, (kGantryHeight + 1.8f) * 0.5f, 0}, {0.8f, kGantryHeight + 1.8f, 0.8f}, kIdentity,
                     steel, parts::Shade(steel, 0.6f));
    }
    // The beam spans 9.5 to 11.3 in height, and the extra 0.8 in width carries it to the outer
    // faces of the posts.
    frame.AddBox({0, kGantryHeight + 0.9f, 0}, {half * 2.0f + 0.8f, 1.8f, 1.0f}, kIdentity, steel);
    // A banner on the beam's face toward the grid.
    const auto& colors = _environment.bannerColors;
    for (int i = 0; i < 6; ++i) {
        float x0 = -half + (2.0f * half) * static_cast<float>(i) / 6.0f;
        float x1 = -half + (2.0f * half) * static_cast<float>(i + 1) / 6.0f;
        // Panels run through the colours and start again: with four colours, panels 4 and 5 take
        // colours 0 and 1. The check for an empty list also avoids a remainder by zero.
        glm::vec4 c = colors.empty() ? kWhite : colors[static_cast<std::size_t>(i) % colors.size()];
        // The beam is 1 deep, so its face is at -0.5; the banner sits 0.02 in front of it so that
        // the two surfaces do not flicker.
        frame.AddQuad({x0, kGantryHeight + 0.1f, -0.52f}, {x0, kGantryHeight + 1.7f, -0.52f},
                      {x1, kGantryHeight + 1.7f, -0.52f}, {x1, kGantryHeight + 0.1f, -0.52f}, c);
    }
    GameObject& frameObject = GameObject::Create("Frame", &gantry.transform());
    Draw(frameObject, frame, _materials->colored);

    // Light boxes hang under the beam: a dark housing with three lamps each, lit by showing the lamp.
    std::vector<GameObject*> boxes;
    const glm::vec4 lampColors[3] = {{1.0f, 0.12f, 0.08f, 1.0f}, {1.0f, 0.75f, 0.05f, 1.0f}, {0.2f, 1.0f, 0.3f, 1.0f}};
    const char* lampNames[3] = {"Red", "Yellow", "Green"};
    for (int k = 0; k < 4; ++k) {
        // Spreads the boxes evenly over the middle 60 percent of the span: with half at 10 they
        // hang at -6, -2, 2 and 6.
        float x = -half * 0.6f + half * 1.2f * static_cast<float>(k) / 3.0f;
        GameObject& box = GameObject::Create("LightBox", &gantry.transform());
        box.transform().SetLocalPosition({x, kGantryHeight - 0.9f, -0.2f});
        MeshBuilder housing;
        housing.AddBox({0, 0, 0}, {1.1f, 2.5f, 0.6f}, kIdentity, kDark);
        housing.AddBox({0, 1.35f, 0.1f}, {0.2f, 0.3f, 0.2f}, kIdentity, kDark);
        for (int lamp = 0; lamp < 3; ++lamp) {
            housing.AddFrustum({0, 0.8f - 0.8f * static_cast<float>(lamp), -0.3f}, 0.01f, 0.01f, 0.01f, 3, kDark, kDark,
                               false);
        }
        Draw(box, housing, _materials->colored);
        for (int lamp = 0; lamp < 3; ++lamp) {
            // Each lamp is created inactive, so the gantry starts dark. The lamps sit 0.8 apart
            // from top to bottom in the order red, yellow, green.
            GameObject& light = GameObject::Create(lampNames[lamp], &box.transform(), false);
            MeshBuilder bulb;
            bulb.AddBlob({0, 0.8f - 0.8f * static_cast<float>(lamp), -0.35f}, {0.34f, 0.34f, 0.12f}, lampColors[lamp],
                         lampColors[lamp]);
            Draw(light, bulb, _materials->glow);
            light.GetComponent<MeshRenderer>()->castShadows = false;
        }
        boxes.push_back(&box);
    }
    auto& semaphore = gantry.AddComponent<RoadSemaphore>();
    for (GameObject* box : boxes) {
        auto& lights = box->AddComponent<RoadSemaphoreBox>();
        // The lamps are looked up by name, so these strings must match lampNames above.
        lights.lightRed = box->transform().Find("Red");
        lights.lightYellow = box->transform().Find("Yellow");
        lights.lightGreen = box->transform().Find("Green");
        semaphore.boxes.emplace_back(lights);
    }

    // The start line across the road.
    GameObject& line = GameObject::Create("StartLine", &gantry.transform());
    MeshBuilder strip;
    float w = chunk.Width() * 0.5f;
    // The line is 2 units deep and raised 0.03 above the road to keep it from flickering. Its
    // texture coordinates run to 4 across and 1 along.
    strip.AddQuad({-w, 0.03f, -1.0f}, {-w, 0.03f, 1.0f}, {w, 0.03f, 1.0f}, {w, 0.03f, -1.0f}, glm::vec4(1.0f), {0, 0},
                  {0, 1}, {4, 1}, {4, 0});
    Draw(line, strip, _materials->checker);
    line.GetComponent<MeshRenderer>()->castShadows = false;
}

// Builds the arch, the line, the trigger and the victory cameras at the beginning of the chunk.
// The trigger box and the finish component share the root object, and the component is given the
// cameras once all of them exist.
void TrackBuilder::BuildFinishLine(RoadChunk& chunk) {
    GameObject& finish = GameObject::Create("FinishLine", &chunk.section->transform());
    PlaceOnRoad(finish, chunk, 0.0f, 0.5f);
    float w = chunk.Width() * 0.5f;
    float half = _railOffset + 0.6f;

    MeshBuilder arch;
    const glm::vec4 post{0.95f, 0.95f, 0.96f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        arch.AddBox({side * half, 5.0f, 0}, {1.2f, 10.0f, 1.2f}, kIdentity, post, parts::Shade(post, 0.7f));
    }
    GameObject& frame = GameObject::Create("Arch", &finish.transform());
    Draw(frame, arch, _materials->colored);
    MeshBuilder banner;
    // The banner spans 7.8 to 10.2 in height, so it covers the tops of the posts, and it reaches
    // their outer faces.
    banner.AddBox({0, 9.0f, 0}, {half * 2.0f + 1.2f, 2.4f, 0.8f}, kIdentity, glm::vec4(1.0f));
    GameObject& bannerObject = GameObject::Create("Banner", &finish.transform());
    Draw(bannerObject, banner, _materials->checker);
    MeshBuilder strip;
    strip.AddQuad({-w, 0.03f, -1.5f}, {-w, 0.03f, 1.5f}, {w, 0.03f, 1.5f}, {w, 0.03f, -1.5f}, glm::vec4(1.0f), {0, 0},
                  {0, 1.5f}, {6, 1.5f}, {6, 0});
    GameObject& line = GameObject::Create("Line", &finish.transform());
    Draw(line, strip, _materials->checker);
    line.GetComponent<MeshRenderer>()->castShadows = false;

    // The trigger spans the road, 20 deep.
    AddBox(finish, {0, kFinishTriggerHeight * 0.5f, 0}, {half * 2.0f, kFinishTriggerHeight, kFinishTriggerDepth}, true);

    // Finish cameras: posed cameras that the race camera copies; they never draw themselves.
    auto camera = [&](const char* name, glm::vec3 local, glm::vec3 lookAt, float fov) {
        GameObject& go = GameObject::Create(name, &finish.transform());
        go.transform().SetLocalPosition(local);
        glm::vec3 worldTarget = finish.transform().TransformPoint(lookAt);
        go.transform().LookAt(worldTarget);
        Camera& cam = go.AddComponent<Camera>();
        cam.fieldOfView = fov;
        cam.SetEnabled(false);
        return &cam;
    };
    // Positive z lies beyond the line, so these cameras stand past it and look back at the
    // arriving car. The right-hand set mirrors the left in x.
    std::vector<Camera*> randomLeft{camera("RandomLeft1", {-w - 4.0f, 2.0f, 18.0f}, {-w * 0.4f, 1.0f, -6.0f}, 40.0f),
                                    camera("RandomLeft2", {-w + 2.0f, 9.0f, 30.0f}, {-w * 0.5f, 0.5f, 0.0f}, 35.0f)};
    std::vector<Camera*> randomRight{camera("RandomRight1", {w + 4.0f, 2.0f, 18.0f}, {w * 0.4f, 1.0f, -6.0f}, 40.0f),
                                     camera("RandomRight2", {w - 2.0f, 9.0f, 30.0f}, {w * 0.5f, 0.5f, 0.0f}, 35.0f)};
    Camera* tightLeft = camera("TightLeft", {-w - 2.0f, 1.4f, 6.0f}, {-w * 0.5f, 1.0f, -4.0f}, 30.0f);
    Camera* tightRight = camera("TightRight", {w + 2.0f, 1.4f, 6.0f}, {w * 0.5f, 1.0f, -4.0f}, 30.0f);
    RoadColliderFinish& trigger = finish.AddComponent<RoadColliderFinish>();
    trigger.cameraTightVictoryLeft = tightLeft;
    trigger.cameraTightVictoryRight = tightRight;
    for (Camera* c : randomLeft) trigger.cameraRandomLeft.emplace_back(c);
    for (Camera* c : randomRight) trigger.cameraRandomRight.emplace_back(c);
}

// Closes the road at the far end of the chunk, with a drawn wall and a separate, larger collider.
void TrackBuilder::BuildEndWall(RoadChunk& chunk) {
    // The road ends in a wall of tyres and a banner: a car that runs on after the finish stops here.
    GameObject& wall = GameObject::Create("EndWall", &chunk.section->transform());
    PlaceOnRoad(wall, chunk, 1.0f, 0.5f);
    float half = _railOffset + 1.0f;
    MeshBuilder b;
    const auto& colors = _environment.bannerColors;
    for (int i = 0; i < 8; ++i) {
        float x0 = -half + 2.0f * half * static_cast<float>(i) / 8.0f;
        float x1 = -half + 2.0f * half * static_cast<float>(i + 1) / 8.0f;
        glm::vec4 c = colors.empty() ? kWhite : colors[static_cast<std::size_t>(i) % colors.size()];
        // Eight blocks side by side fill the width: with half at 12 each is 3 wide, and the first
        // is centred at -10.5. The colours repeat as on the gantry.
        b.AddBox({(x0 + x1) * 0.5f, 1.5f, 1.0f}, {x1 - x0, 3.0f, 2.0f}, kIdentity, c, parts::Shade(c, 0.6f));
    }
    GameObject& drawn = GameObject::Create("Wall", &wall.transform());
    Draw(drawn, b, _materials->colored);
    GameObject& collider = GameObject::Create("WallCollider", &wall.transform());
    // Starts at the same front face as the blocks, z = 0, but is 6 deep against their 2, 12 high
    // against their 3, and 5 units wider at each side, so a car that is airborne or off to the
    // side is held too.
    AddBox(collider, {0, 6.0f, 3.0f}, {half * 2.0f + 10.0f, 12.0f, 6.0f}, false);
    collider.AddComponent<RoadColliderGuardrail>();
}

// Builds the model on the first call and returns the same one afterwards, so the coins share a
// single template. Its parent comes from _templates, which BuildSigns sets.
Ref<GameObject> TrackBuilder::CoinModel() {
    // The coin that jumps over the car that took one: a template kept inactive with the sign templates.
    if (_coinModel) return _coinModel;
    GameObject& model = GameObject::Create("CoinOverCar", _templates.Get());
    model.transform().SetLocalPosition(glm::vec3(0.0f));
    MeshBuilder b;
    parts::CoinDisc(b, kCoinRadius);
    Draw(model, b, _materials->glow);
    _coinModel = model;
    return _coinModel;
}

// Creates the inactive holder first and remembers it in _templates, then makes each sign under it,
// so that no template shows in the scene. The signs are kept in _signs under their names, which
// are the keys to find them by.
void TrackBuilder::BuildSigns() {
    // Warning signs that the HUD shows ahead of a section: a board on a short post, facing the driver.
    GameObject& templates = GameObject::Create("Templates", &_roadTrack->transform(), false);
    _templates = templates.transform();
    const glm::vec4 board{0.98f, 0.78f, 0.05f, 1.0f};
    const glm::vec4 ink{0.08f, 0.08f, 0.1f, 1.0f};
    auto make = [&](const char* name, auto&& paint) {
        GameObject& sign = GameObject::Create(name, &templates.transform());
        MeshBuilder b;
        b.AddBox({0, 0, 0.05f}, {2.2f, 1.6f, 0.1f}, kIdentity, board);
        // A slightly larger dark plate behind the board shows as a rim 0.07 wide all round. The
        // board's front face is at z = 0, and the symbols are painted just in front of it, on the
        // negative z side.
        b.AddBox({0, 0, 0.11f}, {2.34f, 1.74f, 0.02f}, kIdentity, ink);
        paint(b, ink);
        Draw(sign, b, _materials->glow);
        sign.GetComponent<MeshRenderer>()->castShadows = false;
        _signs[name] = sign;
    };
    // Draws two arrowheads, each from an upper and a lower slanted bar that meet at the tip. With
    // direction 1 the first runs from -0.7 to 0.1 and the second from -0.1 to 0.7, so the pair is
    // centred on the board.
    auto chevron = [](MeshBuilder& b, glm::vec4 ink, float direction) {
        for (float x : {-0.55f, 0.05f}) {
            float s = direction;
            glm::vec3 a{s * (x - 0.15f), 0.55f, -0.01f}, c{s * (x + 0.35f), 0.0f, -0.01f},
                d{s * (x - 0.15f), -0.55f, -0.01f};
            glm::vec3 a2 = a + glm::vec3(s * 0.3f, 0, 0), c2 = c + glm::vec3(s * 0.3f, 0, 0),
                      d2 = d + glm::vec3(s * 0.3f, 0, 0);
            // Multiplying x by -1 mirrors the shape and would turn its faces away from the viewer.
            // The left-pointing case lists the corners in reverse to keep them facing forward.
            if (s > 0) {
                b.AddQuad(a, a2, c2, c, ink);
                b.AddQuad(c, c2, d2, d, ink);
            } else {
                b.AddQuad(c, c2, a2, a, ink);
                b.AddQuad(d, d2, c2, c, ink);
            }
        }
    };
    make("CurveRight", [&](MeshBuilder& b, glm::vec4 ink) { chevron(b, ink, 1.0f); });
    make("CurveLeft", [&](MeshBuilder& b, glm::vec4 ink) { chevron(b, ink, -1.0f); });
    make("Warning", [&](MeshBuilder& b, glm::vec4 ink) {
        // The bar and the dot below it make an exclamation mark, with a gap of 0.165 between them.
        b.AddBox({0, 0.2f, -0.01f}, {0.22f, 0.75f, 0.02f}, kIdentity, ink);
        b.AddBox({0, -0.45f, -0.01f}, {0.22f, 0.22f, 0.02f}, kIdentity, ink);
    });
    make("Jump", [&](MeshBuilder& b, glm::vec4 ink) {
        // A wedge that rises from left to right, like a ramp seen from the side.
        b.AddFlatTriangle({-0.8f, -0.5f, -0.01f}, {0.8f, 0.3f, -0.01f}, {0.8f, -0.5f, -0.01f}, ink);
    });
}

}  // namespace sv
