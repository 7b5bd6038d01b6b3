#include "race/RaceEffectTemplates.h"

#include <initializer_list>
#include <string>

#include "engine/math/Quaternions.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderState.h"
#include "engine/scene/GameObject.h"
#include "race/GamePrefabsManager.h"
#include "track/EffectsGroup.h"
#include "track/RoadSurfaceData.h"

namespace sv {

namespace {

/// What sets one effect apart; everything else is shared by all of them.
struct EffectLook {
    const char* name;
    bool looping = false;
    int burst = 0;          ///< Particles at once; 0 for a steady stream.
    float rate = 0.0f;      ///< Particles per second of a stream.
    MinMax lifetime{0.1f};  ///< Seconds.
    MinMax speed{5.0f};     ///< Units per second, out of the pipe or the pick-up.
    MinMax size{0.3f};      ///< Units.
    float growth = 1.0f;    ///< Size at the end of a particle's life, in starting sizes.
    glm::vec4 color{1.0f};  ///< Each particle mixes the two colours.
    glm::vec4 colorAlt{1.0f};
    ParticleShape shape = ParticleShape::Cone;
    float spreadDegrees = 8.0f;                    ///< Half angle of a cone.
    float radius = 0.03f;                          ///< Units of the cone's base or the sphere.
    float gravity = 0.0f;                          ///< In 9.81 units per second squared.
    bool inWorld = false;                          ///< Left behind by the moving car rather than carried with it.
    float lifeSeconds = 0.0f;                      ///< A one-shot removes itself this long after it starts.
    std::shared_ptr<Material> material = nullptr;  ///< None: the engine's soft round particle.
    bool streaks = false;                          ///< Drawn long along its flight, as sparks are.
};

/// The soft round particle, adding its light to what lies behind it rather than covering it: a flame's hot core.
std::shared_ptr<Material> GlowingParticleMaterial() {
    auto material = std::make_shared<Material>(*ParticleSystem::DefaultMaterial());
    material->name = "Glowing particle";
    material->state = RenderState::Additive();
    return material;
}

GameObject& BuildEffect(const EffectLook& look, Transform& holder) {
    GameObject& object = GameObject::Create(look.name, &holder);
    ParticleSystem& particles = object.AddComponent<ParticleSystem>();
    particles.looping = look.looping;
    particles.duration = look.looping ? 1.0f : 0.1f;
    particles.startLifetime = look.lifetime;
    particles.startSpeed = look.speed;
    particles.startSize = look.size;
    particles.startColor = look.color;
    particles.startColorAlt = look.colorAlt;
    particles.gravityModifier = look.gravity;
    particles.simulationSpace = look.inWorld ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
    particles.rateOverTime = look.rate;
    if (look.burst > 0) particles.bursts = {ParticleBurst{0.0f, look.burst, 1, 0.0f}};
    particles.shape = look.shape;
    particles.shapeAngle = look.spreadDegrees;
    particles.shapeRadius = look.radius;
    if (look.material) particles.SetSharedMaterial(look.material);
    if (look.streaks) {
        particles.renderMode = ParticleRenderMode::StretchedBillboard;
        particles.lengthScale = 1.0f;
        particles.velocityScale = 0.06f;
    }
    particles.sizeOverLifetimeEnabled = look.growth != 1.0f;
    particles.sizeOverLifetime = Curve::Linear(1.0f, look.growth);
    particles.colorOverLifetimeEnabled = true;
    particles.colorOverLifetime = Gradient::TwoColors({1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    particles.maxParticles = 64;
    particles.castShadows = false;
    particles.receiveShadows = false;
    if (look.lifeSeconds > 0.0f) {
        // No sound and no particles of its own: the group is only the timer that removes the copy.
        EffectsGroup& timer = object.AddComponent<EffectsGroup>();
        timer.destroyAfterDelay = look.lifeSeconds;
    }
    return object;
}

constexpr glm::vec4 kFlameHot{1.0f, 0.85f, 0.45f, 1.0f};
constexpr glm::vec4 kFlameOrange{1.0f, 0.4f, 0.05f, 1.0f};
constexpr glm::vec4 kNitroBlue{0.25f, 0.55f, 1.0f, 1.0f};
constexpr glm::vec4 kNitroWhite{0.9f, 0.95f, 1.0f, 0.9f};
constexpr glm::vec4 kSmokeGrey{0.55f, 0.55f, 0.57f, 0.45f};
constexpr glm::vec4 kSmokeDark{0.35f, 0.35f, 0.37f, 0.35f};
constexpr glm::vec4 kSparkGold{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 kSparkWhite{1.0f, 1.0f, 0.85f, 1.0f};
constexpr glm::vec4 kMoneyGreen{0.35f, 0.9f, 0.45f, 1.0f};

/// What a drifting wheel throws up on each surface, by surface type: tyre smoke, spray, grit, snow.
glm::vec4 WheelCloudColor(RoadSurfaceData::SurfaceType type) {
    switch (type) {
        case RoadSurfaceData::SurfaceType::Asphalt: return {0.86f, 0.86f, 0.88f, 0.35f};
        case RoadSurfaceData::SurfaceType::AsphaltWet: return {0.78f, 0.82f, 0.88f, 0.3f};
        case RoadSurfaceData::SurfaceType::Gravel: return {0.55f, 0.47f, 0.36f, 0.45f};
        case RoadSurfaceData::SurfaceType::Grass: return {0.45f, 0.5f, 0.3f, 0.35f};
        case RoadSurfaceData::SurfaceType::DryGrass: return {0.62f, 0.56f, 0.38f, 0.4f};
        case RoadSurfaceData::SurfaceType::Sand: return {0.82f, 0.7f, 0.5f, 0.45f};
        case RoadSurfaceData::SurfaceType::Snow: return {0.95f, 0.97f, 1.0f, 0.55f};
    }
    return {0.86f, 0.86f, 0.88f, 0.35f};
}

constexpr float kRollingCloudShare = 0.6f;         ///< Opacity of the rolling cloud against the drifting one.
constexpr glm::vec3 kCloudRise{0.0f, 1.5f, 0.0f};  ///< Units per second a cloud climbs as it spreads.
constexpr float kPuffSeconds = 1.5f;               ///< A puff is gone this long after it began.

/// An effect group that plays one looping cloud of particles under a wheel. The cloud is carried with the car and
/// drifts out behind it: left in the world, it would fall behind the chase camera within a fraction of a second.
Ref<EffectsGroup> BuildWheelCloud(const std::string& name, glm::vec4 color, float rate, MinMax size,
                                  Transform& holder) {
    EffectLook cloud{"WheelCloudParticles"};
    cloud.looping = true;
    cloud.rate = rate;
    cloud.lifetime = {0.45f, 0.75f};
    cloud.speed = {-7.0f, -4.0f};  // Out of the back of the tyre.
    cloud.size = size;
    cloud.growth = 3.0f;
    cloud.color = color;
    cloud.colorAlt = glm::vec4(glm::vec3(color) * 0.85f, color.w * 0.85f);
    cloud.spreadDegrees = 25.0f;
    GameObject& particles = BuildEffect(cloud, holder);
    if (auto* system = particles.GetComponent<ParticleSystem>()) system->velocityOverLifetime = kCloudRise;
    GameObject& object = GameObject::Create(name, &holder);
    EffectsGroup& group = object.AddComponent<EffectsGroup>();
    group.particlesPrefabs.emplace_back(*particles.GetComponent<ParticleSystem>());
    return group;
}

/// A one-shot puff of the ground's cloud at a take-off, a landing or a spin; it plays by itself and then goes.
Ref<EffectsGroup> BuildGroundPuff(const std::string& name, glm::vec4 color, int count, Transform& holder) {
    EffectLook puff{"GroundPuffParticles"};
    puff.burst = count;
    puff.lifetime = {0.6f, 1.0f};
    puff.speed = {2.0f, 4.5f};
    puff.size = {0.8f, 1.2f};
    puff.growth = 2.5f;
    puff.color = color;
    puff.colorAlt = glm::vec4(glm::vec3(color) * 0.85f, color.w);
    puff.shape = ParticleShape::Sphere;
    puff.gravity = 0.1f;
    puff.inWorld = true;
    GameObject& particles = BuildEffect(puff, holder);
    GameObject& object = GameObject::Create(name, &holder);
    EffectsGroup& group = object.AddComponent<EffectsGroup>();
    group.particlesPrefabs.emplace_back(*particles.GetComponent<ParticleSystem>());
    group.autoPlay = true;
    group.destroyAfterDelay = kPuffSeconds;
    return group;
}

constexpr glm::vec4 kSplinterLight{0.98f, 0.8f, 0.5f, 1.0f};
constexpr glm::vec4 kSplinterDark{0.7f, 0.5f, 0.3f, 1.0f};
constexpr glm::vec4 kHitDust{0.92f, 0.88f, 0.8f, 0.8f};
constexpr glm::vec4 kSandDust{0.95f, 0.88f, 0.72f, 0.9f};
constexpr float kHitSeconds = 1.4f;            ///< A hit effect is gone this long after it began.
constexpr float kUpwardPitchDegrees = -90.0f;  ///< Turns an effect's forward axis to point up.
constexpr glm::vec4 kSprayWhite{0.88f, 0.94f, 1.0f, 0.55f};
constexpr float kSparkPitchDegrees = -35.0f;  ///< A guardrail hit's sparks rise this steeply.
constexpr float kSparkSeconds = 0.6f;         ///< A guardrail hit's sparks are gone this long after it began.
constexpr float kWreckRadius = 0.9f;          ///< Units over which a destroyed car's fire spreads.
constexpr float kWreckLift = 0.8f;  ///< Units from where the car sets a wreck's effect (its floor) up to the roof.

/// A one-shot burst of one or more particle looks that plays by itself where it is copied and goes `seconds` later.
/// Shapes open along their forward axis, pitched by `pitchDegrees`: a burst off the ground opens upward.
Ref<EffectsGroup> BuildHitBurst(const std::string& name, std::initializer_list<EffectLook> looks, Transform& holder,
                                float pitchDegrees = kUpwardPitchDegrees, float seconds = kHitSeconds) {
    GameObject& object = GameObject::Create(name, &holder);
    EffectsGroup& group = object.AddComponent<EffectsGroup>();
    for (const EffectLook& look : looks) {
        GameObject& particles = BuildEffect(look, holder);
        particles.transform().SetLocalRotation(EulerToQuat({pitchDegrees, 0.0f, 0.0f}));
        group.particlesPrefabs.emplace_back(*particles.GetComponent<ParticleSystem>());
    }
    group.autoPlay = true;
    group.destroyAfterDelay = seconds;
    return group;
}

}  // namespace

PropHitEffects BuildPropHitEffects(Transform& holder) {
    PropHitEffects effects;
    EffectLook splinters{"CrateSplinterParticles"};
    splinters.burst = 30;
    splinters.lifetime = {0.6f, 1.0f};
    splinters.speed = {5.0f, 10.0f};
    splinters.size = {0.45f, 0.8f};
    splinters.growth = 0.7f;
    splinters.color = kSplinterLight;
    splinters.colorAlt = kSplinterDark;
    splinters.shape = ParticleShape::Hemisphere;
    splinters.gravity = 1.0f;
    splinters.inWorld = true;
    EffectLook dust{"HitDustParticles"};
    dust.burst = 14;
    dust.lifetime = {0.7f, 1.2f};
    dust.speed = {1.5f, 3.5f};
    dust.size = {1.2f, 1.8f};
    dust.growth = 2.2f;
    dust.color = kHitDust;
    dust.colorAlt = glm::vec4(glm::vec3(kHitDust) * 0.85f, kHitDust.w);
    dust.shape = ParticleShape::Hemisphere;
    dust.gravity = 0.05f;
    dust.inWorld = true;
    effects.crate = BuildHitBurst("CrateHit", {splinters, dust}, holder);

    EffectLook sparks{"BarrelSparkParticles"};
    sparks.burst = 24;
    sparks.lifetime = {0.25f, 0.45f};
    sparks.speed = {7.0f, 12.0f};
    sparks.size = {0.25f, 0.45f};
    sparks.growth = 0.2f;
    sparks.color = kSparkWhite;
    sparks.colorAlt = kFlameOrange;
    sparks.shape = ParticleShape::Hemisphere;
    sparks.gravity = 0.8f;
    sparks.inWorld = true;
    effects.barrel = BuildHitBurst("BarrelHit", {sparks}, holder);

    EffectLook sand = dust;
    sand.name = "SandbagDustParticles";
    sand.burst = 26;
    sand.speed = {3.0f, 6.0f};
    sand.color = kSandDust;
    sand.colorAlt = glm::vec4(glm::vec3(kSandDust) * 0.85f, kSandDust.w);
    EffectLook grit = splinters;
    grit.name = "SandbagGritParticles";
    grit.burst = 16;
    grit.size = {0.25f, 0.45f};
    grit.color = kSandDust * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f / kSandDust.w);
    grit.colorAlt = grit.color * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f);
    effects.sandbag = BuildHitBurst("SandbagHit", {sand, grit}, holder);

    // Water thrown up and out round the tyre, carried with the car, with a splash as the wheel goes in. It rises
    // straight up, so that it looks the same on either side: the left wheels are turned half round.
    EffectLook spray{"PuddleSprayParticles"};
    spray.looping = true;
    spray.burst = 8;
    spray.rate = 24.0f;
    spray.lifetime = {0.4f, 0.65f};
    spray.speed = {5.0f, 8.0f};
    spray.size = {0.9f, 1.4f};
    spray.growth = 1.8f;
    spray.color = kSprayWhite;
    spray.colorAlt = glm::vec4(0.7f, 0.82f, 0.95f, 0.5f);
    spray.spreadDegrees = 40.0f;
    spray.radius = 0.3f;
    spray.gravity = 1.5f;
    GameObject& sprayObject = BuildEffect(spray, holder);
    sprayObject.transform().SetLocalRotation(EulerToQuat({kUpwardPitchDegrees, 0.0f, 0.0f}));
    GameObject& puddle = GameObject::Create("PuddleSpray", &holder);
    EffectsGroup& group = puddle.AddComponent<EffectsGroup>();
    group.particlesPrefabs.emplace_back(*sprayObject.GetComponent<ParticleSystem>());
    effects.puddle = group;
    return effects;
}

/// A wreck's effect as a template: an empty root, which the car sets just above its floor with the forward axis up,
/// holding the particles raised to the roof, so that they burn out of the body rather than inside it.
GameObject& Lifted(GameObject& particles, Transform& holder) {
    GameObject& root = GameObject::Create(particles.name + "Root", &holder);
    particles.transform().SetParent(&root.transform(), false);
    particles.transform().SetLocalPosition({0.0f, 0.0f, kWreckLift});
    return root;
}

CarHurtEffects BuildCarHurtEffects(Transform& holder) {
    CarHurtEffects effects;
    // Thrown back along the rail from where the car touched it (the group faces away from the car's heading), and
    // carried with the car: left in the world they would fall behind the chase camera at once.
    EffectLook sparks{"GuardrailSparkParticles"};
    sparks.burst = 24;
    sparks.lifetime = {0.25f, 0.45f};
    sparks.speed = {8.0f, 15.0f};
    sparks.size = {0.35f, 0.55f};
    sparks.growth = 0.5f;
    sparks.color = kSparkGold;
    sparks.colorAlt = kFlameOrange;
    sparks.spreadDegrees = 35.0f;
    sparks.gravity = 1.2f;
    sparks.streaks = true;
    // Up and back: over the car's shoulder, where the chase camera sees them, rather than along its flank.
    effects.guardrailSparks = BuildHitBurst("GuardrailHit", {sparks}, holder, kSparkPitchDegrees, kSparkSeconds);

    // The three burn along the systems' forward axis, which the car turns upward, from the roof over the body.
    EffectLook flames{"WreckFlames"};
    flames.looping = true;
    flames.rate = 20.0f;
    flames.lifetime = {0.5f, 0.8f};
    flames.speed = {2.0f, 3.5f};
    flames.size = {1.8f, 2.6f};
    flames.growth = 0.5f;
    flames.color = kFlameOrange;
    flames.colorAlt = glm::vec4(0.9f, 0.2f, 0.03f, 0.9f);
    flames.spreadDegrees = 12.0f;
    flames.radius = kWreckRadius;
    effects.fireBase = Lifted(BuildEffect(flames, holder), holder);

    EffectLook core = flames;
    core.name = "WreckFlameCore";
    core.rate = 12.0f;
    core.lifetime = {0.3f, 0.55f};
    core.speed = {2.5f, 4.0f};
    core.size = {1.2f, 1.8f};
    core.growth = 0.3f;
    core.color = kFlameHot;
    core.colorAlt = glm::vec4(1.0f, 0.6f, 0.15f, 0.8f);
    core.radius = kWreckRadius * 0.7f;
    core.material = GlowingParticleMaterial();
    effects.fireAdditive = Lifted(BuildEffect(core, holder), holder);

    EffectLook smoke{"WreckSmoke"};
    smoke.looping = true;
    smoke.rate = 5.0f;
    smoke.lifetime = {1.6f, 2.4f};
    smoke.speed = {2.5f, 3.5f};
    smoke.size = {1.6f, 2.2f};
    smoke.growth = 3.0f;
    smoke.color = glm::vec4(0.16f, 0.15f, 0.15f, 0.65f);
    smoke.colorAlt = glm::vec4(0.3f, 0.29f, 0.28f, 0.45f);
    smoke.spreadDegrees = 15.0f;
    smoke.radius = kWreckRadius * 0.6f;
    // Left in the air, so that it climbs straight up whatever the wreck does.
    smoke.inWorld = true;
    effects.smoke = Lifted(BuildEffect(smoke, holder), holder);
    return effects;
}

void GiveSurfacesTheirWheelEffects(std::vector<std::shared_ptr<const RoadSurfaceData>>& surfaces, Transform& holder) {
    for (std::shared_ptr<const RoadSurfaceData>& record : surfaces) {
        if (!record || record->skidEffects) continue;
        auto dressed = std::make_shared<RoadSurfaceData>(*record);
        std::string type(RoadSurfaceData::TypeName(record->type));
        glm::vec4 color = WheelCloudColor(record->type);
        dressed->skidEffects = BuildWheelCloud("SkidCloud " + type, color, 24.0f, {0.7f, 1.0f}, holder);
        // Loose ground marks the road while simply driving, and dusts it too.
        if (record->isSkidMarksOnMove && !record->moveEffects) {
            glm::vec4 light(glm::vec3(color), color.w * kRollingCloudShare);
            dressed->moveEffects = BuildWheelCloud("RollCloud " + type, light, 4.0f, {0.4f, 0.6f}, holder);
        }
        if (!record->jumpEffects) dressed->jumpEffects = BuildGroundPuff("JumpPuff " + type, color, 6, holder);
        if (!record->landingEffects)
            dressed->landingEffects = BuildGroundPuff("LandingPuff " + type, color, 14, holder);
        if (!record->spinEffects) dressed->spinEffects = BuildGroundPuff("SpinPuff " + type, color, 18, holder);
        record = std::move(dressed);
    }
}

void InstallRaceEffectTemplates(GamePrefabsManager& prefabs, Transform& holder) {
    EffectLook spit{"ExhaustSpitFlame"};
    spit.burst = 6;
    spit.lifetime = {0.06f, 0.14f};
    spit.speed = {4.0f, 7.0f};
    spit.size = {0.22f, 0.38f};
    spit.growth = 0.4f;
    spit.color = kFlameHot;
    spit.colorAlt = kFlameOrange;
    // No timer on it or on the boost flame made from it: a car keeps one copy of each at every exhaust point and
    // plays that copy again each time.
    prefabs.exhaustSpitFlame = BuildEffect(spit, holder);

    EffectLook boost = spit;
    boost.name = "ExhaustBoostFlame";
    boost.burst = 10;
    boost.lifetime = {0.12f, 0.22f};
    boost.speed = {6.0f, 10.0f};
    boost.size = {0.35f, 0.55f};
    boost.color = kNitroWhite;
    boost.colorAlt = kNitroBlue;
    prefabs.exhaustBoostFlame = BuildEffect(boost, holder);

    EffectLook loop{"ExhaustBoostFlameLoop"};
    loop.looping = true;
    loop.rate = 60.0f;
    loop.lifetime = {0.1f, 0.16f};
    loop.speed = {6.0f, 9.0f};
    loop.size = {0.45f, 0.65f};
    loop.growth = 0.3f;
    loop.color = kNitroBlue;
    loop.colorAlt = kFlameHot;
    prefabs.exhaustBoostFlameLoop = BuildEffect(loop, holder);

    EffectLook start{"EngineStartSmoke"};
    start.burst = 8;
    start.lifetime = {0.8f, 1.2f};
    start.speed = {1.0f, 2.2f};
    start.size = {0.35f, 0.5f};
    start.growth = 3.0f;
    start.color = kSmokeGrey;
    start.colorAlt = kSmokeDark;
    start.spreadDegrees = 20.0f;
    start.gravity = -0.03f;
    start.inWorld = true;
    start.lifeSeconds = 1.5f;
    prefabs.engineStartSmokeParticles = BuildEffect(start, holder);

    EffectLook idle = start;
    idle.name = "EngineIdleSmoke";
    idle.looping = true;
    idle.burst = 0;
    idle.rate = 6.0f;
    idle.lifetime = {0.6f, 0.9f};
    idle.speed = {0.6f, 1.0f};
    idle.size = {0.18f, 0.3f};
    idle.lifeSeconds = 0.0f;
    prefabs.engineIdleSmokeParticles = BuildEffect(idle, holder);

    EffectLook collect{"CollectSparkle"};
    collect.burst = 14;
    collect.lifetime = {0.3f, 0.5f};
    collect.speed = {4.0f, 8.0f};
    collect.size = {0.25f, 0.4f};
    collect.growth = 0.2f;
    collect.color = kSparkGold;
    collect.colorAlt = kSparkWhite;
    collect.shape = ParticleShape::Sphere;
    collect.gravity = 0.4f;
    collect.inWorld = true;
    collect.lifeSeconds = 1.0f;
    prefabs.collectableParticles = BuildEffect(collect, holder);

    EffectLook money = collect;
    money.name = "MoneyBurst";
    money.burst = 18;
    money.speed = {5.0f, 9.0f};
    money.color = kMoneyGreen;
    money.colorAlt = kSparkGold;
    money.gravity = 0.8f;
    money.lifeSeconds = 1.2f;
    prefabs.moneyParticles = BuildEffect(money, holder);
}

}  // namespace sv
