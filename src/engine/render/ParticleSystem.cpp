/*
 * Simulates particles on the CPU and turns them into camera-facing or otherwise oriented quads.
 * Enabled systems sit in a static registry that SimulateAll walks once per call; each Simulate
 * emits first, then ages and moves the particles, then refits the bounds. PrepareMesh later
 * rebuilds one dynamic mesh from the particles for the view given, so it must follow the
 * simulation it is to show. Simulate and Emit cache the transform's matrix, and the spawning,
 * bounds and drawing code all read that cached copy.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <numbers>

#include "engine/render/CameraView.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {
namespace {

constexpr float kGravity = 9.81f;     ///< Units per second squared.
constexpr int kDiscTextureSize = 32;  ///< Texels of the default soft particle.

// Raw pointers, not owned. A system's _registryIndex is its slot here, or negative while it is not
// listed, and the two must change together.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> registry;
    return registry;
}

// Shared by systems whose randomSeed is 0: each such Awake advances it, so they get different
// sequences that depend on the order of waking.
std::uint32_t gNextSeed = 0x9e3779b9u;

/// The default particle's soft disc, or with `plain` a white picture of the same size, levels, filter and wrap.
std::shared_ptr<Texture2D> MakeDiscTexture(bool plain) {
    auto disc = std::make_shared<Texture2D>(kDiscTextureSize, kDiscTextureSize);
    for (int y = 0; y < kDiscTextureSize; ++y) {
        for (int x = 0; x < kDiscTextureSize; ++x) {
            // Takes the texel's centre into -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875,
            // so the disc is symmetric.
            glm::vec2 d = (glm::vec2(float(x), float(y)) + 0.5f) / float(kDiscTextureSize) * 2.0f - 1.0f;
            float a = plain ? 1.0f : glm::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
            // Squaring softens the falloff. The texels next to the centre have a of about 0.956
            // and so alpha 232; the corners lie beyond length 1 and are clamped to 0.
            disc->SetPixel(x, y, {255, 255, 255, std::uint8_t(a * a * 255.0f)});
        }
    }
    disc->SetWrapMode(TextureWrap::Clamp);
    return disc;
}

}  // namespace

ParticleSystem::ParticleSystem() : _mesh(std::make_shared<Mesh>()) {
    _mesh->name = "Particles";
    _mesh->MarkDynamic();
}

// Settings are listed by hand: one added to the class but not here would take its default value in
// copies. The mesh is a new one because two systems sharing it would overwrite each other's quads.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Renderer(other),
      duration(other.duration),
      looping(other.looping),
      playOnAwake(other.playOnAwake),
      startDelay(other.startDelay),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startRotation(other.startRotation),
      startColor(other.startColor),
      startColorAlt(other.startColorAlt),
      gravityModifier(other.gravityModifier),
      simulationSpace(other.simulationSpace),
      maxParticles(other.maxParticles),
      simulationSpeed(other.simulationSpeed),
      useUnscaledTime(other.useUnscaledTime),
      startLifetimeMultiplier(other.startLifetimeMultiplier),
      startSpeedMultiplier(other.startSpeedMultiplier),
      startSizeMultiplier(other.startSizeMultiplier),
      rateOverTime(other.rateOverTime),
      rateOverDistance(other.rateOverDistance),
      bursts(other.bursts),
      shape(other.shape),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      shapeBoxSize(other.shapeBoxSize),
      sizeOverLifetimeEnabled(other.sizeOverLifetimeEnabled),
      sizeOverLifetime(other.sizeOverLifetime),
      colorOverLifetimeEnabled(other.colorOverLifetimeEnabled),
      colorOverLifetime(other.colorOverLifetime),
      velocityOverLifetime(other.velocityOverLifetime),
      velocitySpeedModifier(other.velocitySpeedModifier),
      drag(other.drag),
      rotationSpeed(other.rotationSpeed),
      renderMode(other.renderMode),
      lengthScale(other.lengthScale),
      velocityScale(other.velocityScale),
      randomSeed(other.randomSeed),
      _mesh(std::make_shared<Mesh>()) {
    // A copy starts afresh: no particles, not playing until it wakes.
    _mesh->name = "Particles";
    _mesh->MarkDynamic();
}

ParticleSystem::~ParticleSystem() {
    // Leaves the registry, where SimulateAll would otherwise follow a dangling pointer.
    OnDisable();
}

void ParticleSystem::Awake() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(DefaultMaterial());
    _random = randomSeed != 0 ? randomSeed : (gNextSeed = gNextSeed * 1664525u + 1013904223u);
    // Xorshift never leaves zero, so a zero state would make Random01 return 0 for good.
    if (_random == 0) _random = 1;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Enabling twice must not list the system twice, or it would be simulated twice per step.
    if (_registryIndex < 0) {
        _registryIndex = int(Registry().size());
        Registry().push_back(this);
    }
    // Runs at each enabling, not just the first. A system disabled while playing still has
    // _playing set and carries on from its old clock.
    if (playOnAwake && !_playing) Play();
}

// Removes in constant time by moving the last entry into the freed slot, so the registry's order
// is not kept. With A, B, C listed, removing A leaves C, B. The own index is reset last because
// this system may itself be the last entry.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    if (_registryIndex < 0) return;
    auto& r = Registry();
    ParticleSystem* last = r.back();
    r[std::size_t(_registryIndex)] = last;
    last->_registryIndex = _registryIndex;
    r.pop_back();
    _registryIndex = -1;
}

// Built at first use and kept in a shared slot, so a change to this material shows in every system
// that uses it. Throws when the shader cannot be found.
std::shared_ptr<Material> ParticleSystem::DefaultMaterial() {
    std::shared_ptr<Material>& material = detail::DefaultParticleMaterialSlot();
    if (!material) {
        std::shared_ptr<Shader> shader = Shader::Find("Particle");
        if (!shader) throw std::runtime_error("the Particle shader is missing");
        material = std::make_shared<Material>(shader);
        material->name = "Default particle";
        material->SetMainTexture(MakeDiscTexture(false));
    }
    return material;
}

std::shared_ptr<Texture2D> ParticleSystem::MakePlainTexture() {
    return MakeDiscTexture(true);
}

float ParticleSystem::Random01() {
    // xorshift32: one seed gives one effect, on every machine.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to 16777215/16777216 and
    // never rounds to 1.
    return float(_random >> 8) / float(1u << 24);
}

// On a system already playing this just lifts a pause and leaves clock, debt and bursts alone. A
// fresh start forgets the last position, so distance covered beforehand emits nothing.
void ParticleSystem::Play() {
    if (!_playing) {
        _time = 0.0f;
        _emitDebt = 0.0f;
        _burstsDone.assign(bursts.size(), 0);
        _hasLastPosition = false;
    }
    _playing = true;
    _paused = false;
    _emitting = true;
}

// Without `clear` the living particles stay and age out in Simulate, which moves them whether or
// not the system plays. Lifting the pause lets them do so.
void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    _playing = false;
    _paused = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    _paused = true;
}

void ParticleSystem::Clear() {
    _particles.clear();
    UpdateBounds();
}

// Uses the matrix cached by the last Simulate or Emit, so local particles follow the transform
// only as of that call.
glm::vec3 ParticleSystem::ToWorld(glm::vec3 p) const {
    return simulationSpace == ParticleSimulationSpace::Local ? glm::vec3(_localToWorld * glm::vec4(p, 1.0f)) : p;
}

void ParticleSystem::EmitOne() {
    // The quality budget scales the cap, but at least one particle is allowed: 100 at a budget of
    // 0.25 gives 25, and at 0 gives 1.
    int cap = std::max(1, int(float(maxParticles) * QualitySettings::Current().particleBudget));
    if (int(_particles.size()) >= cap) return;
    Particle p;
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    switch (shape) {
        case ParticleShape::Cone: {
            float a = Random01() * twoPi;
            // The square root spreads points evenly over the disc's area: a draw of 0.25 gives r =
            // 0.5, and a quarter of the area lies within half the radius.
            float r = std::sqrt(Random01());
            glm::vec2 disc(std::cos(a) * r, std::sin(a) * r);
            position = glm::vec3(disc * shapeRadius, 0.0f);
            // The spread grows toward the rim, as from a cone's apex behind the base.
            float spread = std::tan(glm::radians(std::clamp(shapeAngle, 0.0f, 89.0f)));
            // `disc` has length 1 at the rim, where the direction tilts by exactly shapeAngle; at
            // the centre it is straight along z. The clamp to 89 degrees keeps the tangent finite.
            direction = glm::normalize(glm::vec3(disc * spread, 1.0f));
            break;
        }
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            // A uniform z with a uniform angle covers the sphere evenly, as bands of equal height
            // have equal area.
            float z = Random01() * 2.0f - 1.0f;
            if (shape == ParticleShape::Hemisphere) z = std::abs(z);
            float a = Random01() * twoPi;
            float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            direction = {std::cos(a) * s, std::sin(a) * s, z};
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the volume.
            position = direction * shapeRadius * std::cbrt(Random01());
            break;
        }
        case ParticleShape::Box:
            position = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * shapeBoxSize;
            break;
    }
    glm::vec3 velocity = direction * Pick(startSpeed) * startSpeedMultiplier;
    if (simulationSpace == ParticleSimulationSpace::World) {
        position = glm::vec3(_localToWorld * glm::vec4(position, 1.0f));
        // The 3x3 part drops the translation but keeps rotation and scale, so a scaled transform
        // also scales the speed.
        velocity = glm::mat3(_localToWorld) * velocity;
    }
    p.position = position;
    p.velocity = velocity;
    // The floor keeps the age/lifetime division in PrepareMesh away from zero.
    p.lifetime = std::max(1e-3f, Pick(startLifetime) * startLifetimeMultiplier);
    p.size = Pick(startSize) * startSizeMultiplier;
    p.rotation = Pick(startRotation);
    p.color = glm::mix(startColor, startColorAlt, Random01());
    _particles.push_back(p);
}

// Works whether or not the system plays. The matrix is refreshed first because EmitOne and
// UpdateBounds read it; particles beyond the cap are silently skipped.
void ParticleSystem::Emit(int count) {
    _localToWorld = transform().LocalToWorld();
    for (int i = 0; i < count; ++i) EmitOne();
    UpdateBounds();
}

void ParticleSystem::Simulate(float seconds) {
    _localToWorld = transform().LocalToWorld();
    // Negative time counts as none. A step of zero still refreshes the matrix, last position and
    // bounds.
    const float dt = std::max(0.0f, seconds * simulationSpeed);
    const glm::vec3 worldPosition = glm::vec3(_localToWorld[3]);

    if (_playing && !_paused && dt > 0.0f) {
        float previous = _time;
        _time += dt;
        if (_emitting && _time > startDelay) {
            float cycleTime = _time - startDelay;
            // Time before the delay's end must not emit: with a delay of 1, a step from 0.9 to 1.1
            // yields a span of 0.1, not 0.2.
            float previousCycle = std::max(0.0f, previous - startDelay);
            if (!looping && cycleTime >= duration) {
                // Cuts the final step at the end of a one-shot effect, so a long step does not
                // emit past the duration.
                cycleTime = duration;
                _emitting = false;
            }
            float emitSpan = std::max(0.0f, cycleTime - previousCycle);
            _emitDebt += rateOverTime * emitSpan;
            if (rateOverDistance > 0.0f && _hasLastPosition) {
                _emitDebt += rateOverDistance * glm::length(worldPosition - _lastPosition);
            }
            // Bursts fire once per repeat within each cycle; a new cycle starts them again.
            if (looping && duration > 0.0f && std::floor(cycleTime / duration) > std::floor(previousCycle / duration)) {
                _burstsDone.assign(bursts.size(), 0);
            }
            float inCycle = looping && duration > 0.0f ? std::fmod(cycleTime, duration) : cycleTime;
            // The burst list can change size while playing; the counters are then restarted to
            // match it.
            if (_burstsDone.size() != bursts.size()) _burstsDone.assign(bursts.size(), 0);
            for (std::size_t b = 0; b < bursts.size(); ++b) {
                const ParticleBurst& burst = bursts[b];
                // A long step catches up on several repeats: with time 0, interval 0.5 and 3
                // cycles, reaching 1.2 at once fires all three. The cycle count ends the loop even
                // when the interval is 0.
                while (_burstsDone[b] < burst.cycles &&
                       inCycle >= burst.time + float(_burstsDone[b]) * burst.interval) {
                    for (int k = 0; k < burst.count; ++k) EmitOne();
                    ++_burstsDone[b];
                }
            }
            // A hair over, so that twenty steps of a twentieth make one particle and not almost one.
            int whole = int(_emitDebt + 1e-4f);
            // The fraction carries over to the next step. Particles refused by the cap are paid
            // off too, so no backlog bursts out later.
            _emitDebt -= float(whole);
            for (int k = 0; k < whole; ++k) EmitOne();
        }
        if (!_emitting && !looping) _playing = _time < startDelay + duration;
    }
    // Recorded even while paused or stopped, so movement during that time does not count toward
    // rateOverDistance.
    _lastPosition = worldPosition;
    _hasLastPosition = true;

    if (!_paused && dt > 0.0f) {
        glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
        // Local velocities are later taken through the matrix, so world gravity is first put
        // through its inverse to still pull straight down.
        if (simulationSpace == ParticleSimulationSpace::Local)
            gravity = glm::inverse(glm::mat3(_localToWorld)) * gravity;
        // Drag is a linear loss per step: 2 over 0.1 s keeps 0.8. Clamping at zero stops a long
        // step from reversing the velocity.
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        for (std::size_t i = 0; i < _particles.size();) {
            Particle& p = _particles[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // The last particle fills the gap and `i` stays put, so that one is still advanced
                // in this step. Particle order is not kept.
                p = _particles.back();
                _particles.pop_back();
                continue;
            }
            p.velocity = (p.velocity + gravity * dt) * keep;
            // The speed modifier and the added velocity affect movement alone; they are not stored
            // in p.velocity, so drag and gravity do not act on them.
            p.position += (p.velocity * velocitySpeedModifier + velocityOverLifetime) * dt;
            p.rotation += rotationSpeed * dt;
            ++i;
        }
    }
    UpdateBounds();
}

void ParticleSystem::UpdateBounds() {
    if (_particles.empty()) {
        _bounds = Bounds(glm::vec3(_localToWorld[3]), glm::vec3(0.0f));
        return;
    }
    glm::vec3 lo(std::numeric_limits<float>::max());
    glm::vec3 hi(-std::numeric_limits<float>::max());
    float largest = 0.0f;
    for (const Particle& p : _particles) {
        glm::vec3 w = ToWorld(p.position);
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
        largest = std::max(largest, p.size);
    }
    // Room for the quads and for stretching along the velocity.
    float pad = largest * std::max(1.0f, lengthScale);
    _bounds = Bounds::FromMinMax(lo - pad, hi + pad);
}

// Returns null when there is nothing to draw. The mesh stays owned by the system and the next call
// overwrites it, so each view must draw before another is prepared.
Mesh* ParticleSystem::PrepareMesh(const CameraView& view) {
    const std::size_t n = _particles.size();
    if (n == 0) return nullptr;
    std::vector<glm::vec3>& vertices = _mesh->EditVertices();
    std::vector<glm::vec2>& uv = _mesh->EditUV();
    std::vector<glm::vec4>& colors = _mesh->EditColors();
    vertices.resize(n * 4);
    uv.resize(n * 4);
    colors.resize(n * 4);
    std::vector<std::uint32_t>& indices = _mesh->EditIndices(0);
    // Indices depend on the particle count alone, so an unchanged count reuses them. Particle 1
    // gets 4, 5, 6 and 4, 6, 7.
    if (indices.size() != n * 6) {
        indices.resize(n * 6);
        for (std::size_t i = 0; i < n; ++i) {
            auto b = std::uint32_t(i * 4);
            std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(i * 6));
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = _particles[i];
        const float life = p.age / p.lifetime;
        float size = p.size * (sizeOverLifetimeEnabled ? sizeOverLifetime.Evaluate(life) : 1.0f);
        glm::vec4 color = p.color * (colorOverLifetimeEnabled ? colorOverLifetime.Evaluate(life) : glm::vec4(1.0f));
        glm::vec3 centre = ToWorld(p.position);
        glm::vec3 right = view.right;
        glm::vec3 up = view.up;
        switch (renderMode) {
            case ParticleRenderMode::Billboard: break;
            case ParticleRenderMode::HorizontalBillboard:
                right = {1, 0, 0};
                up = {0, 0, 1};
                break;
            case ParticleRenderMode::VerticalBillboard: {
                glm::vec3 flat(view.forward.x, 0.0f, view.forward.z);
                float len = glm::length(flat);
                // Looking straight up or down leaves no horizontal heading, so a fixed one avoids
                // dividing by zero.
                glm::vec3 f = len > 1e-5f ? flat / len : glm::vec3(0, 0, 1);
                up = {0, 1, 0};
                right = glm::cross(up, f);
                break;
            }
            case ParticleRenderMode::StretchedBillboard: {
                glm::vec3 v = simulationSpace == ParticleSimulationSpace::Local ? glm::mat3(_localToWorld) * p.velocity
                                                                                : p.velocity;
                float speed = glm::length(v);
                // A particle almost at rest has no direction to stretch along and is drawn as a
                // plain billboard.
                if (speed > 1e-5f) {
                    up = v / speed;
                    glm::vec3 side = glm::cross(up, view.position - centre);
                    float sl = glm::length(side);
                    right = sl > 1e-5f ? side / sl : view.right;
                    float length = size * lengthScale + speed * velocityScale;
                    // The quad runs from the particle backward along its path.
                    centre -= up * (length * 0.5f - size * 0.5f);
                    // `up` is multiplied by size/2 below, so it carries the ratio here: size 0.5
                    // and length 2 make it 4 long, for a half height of 1. With the centre moved
                    // back by 0.75, the front edge stays 0.25 ahead of the particle.
                    up *= length / std::max(size, 1e-5f);
                }
                break;
            }
        }
        // Stretched quads ignore rotation, since their `up` must stay on the path of travel.
        if (p.rotation != 0.0f && renderMode != ParticleRenderMode::StretchedBillboard) {
            float a = glm::radians(p.rotation);
            float c = std::cos(a);
            float s = std::sin(a);
            glm::vec3 r2 = right * c + up * s;
            up = up * c - right * s;
            right = r2;
        }
        glm::vec3 hr = right * (size * 0.5f);
        glm::vec3 hu = up * (size * 0.5f);
        std::size_t v = i * 4;
        // The corner order must match the index pattern and the texture coordinates below: lower
        // left, upper left, upper right, lower right.
        vertices[v] = centre - hr - hu;
        vertices[v + 1] = centre - hr + hu;
        vertices[v + 2] = centre + hr + hu;
        vertices[v + 3] = centre + hr - hu;
        uv[v] = {0, 0};
        uv[v + 1] = {0, 1};
        uv[v + 2] = {1, 1};
        uv[v + 3] = {1, 0};
        colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = color;
    }
    _mesh->SetBounds(_bounds);
    return _mesh.get();
}

Mesh* ParticleSystem::PrepareWarmUpMesh(const CameraView& view) {
    if (!_particles.empty()) return PrepareMesh(view);
    // One particle of its start size where the system stands, for a system with none alive.
    Particle standIn;
    standIn.position = simulationSpace == ParticleSimulationSpace::Local ? glm::vec3(0.0f) : transform().Position();
    standIn.size = startSize.max * startSizeMultiplier;
    standIn.color = startColor;
    _particles.push_back(standIn);
    Mesh* mesh = PrepareMesh(view);
    _particles.clear();
    return mesh;
}

void ParticleSystem::SimulateAll(float scaledSeconds, float unscaledSeconds) {
    auto& r = Registry();
    // By index: a system's simulation never adds systems, but keep clear of reallocation all the same.
    for (std::size_t i = 0; i < r.size(); ++i) {
        ParticleSystem* p = r[i];
        p->Simulate(p->useUnscaledTime ? unscaledSeconds : scaledSeconds);
    }
}

}  // namespace sv
