/*
 * Simulates a set of small quads and turns them into canvas geometry. Each frame Update picks the
 * clock and hands the step to Simulate, which ages, moves, removes and emits particles, then marks
 * the vertices dirty for PopulateMesh, which writes one quad for each particle. Positions are kept
 * in the parent's space, so emission converts into it and PopulateMesh converts back.
 */
#include "engine/ui/UIParticles.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"

namespace sv {

float UIParticles::Random01() {
    // A small generator of its own: particles are decoration and must not move the game's seeded random source.
    _seed = _seed * 1664525u + 1013904223u;
    // The upper 24 bits of the seed fit a float exactly, so the result stays below 1.
    return float(_seed >> 8) / float(1u << 24);
}

void UIParticles::OnEnable() {
    Graphic::OnEnable();
    if (playOnEnable) Play();
}

void UIParticles::Play() {
    _playing = true;
}

void UIParticles::Stop() {
    _playing = false;
}

void UIParticles::Clear() {
    _particles.clear();
    _emitDebt = 0.0f;
    SetVerticesDirty();
}

std::shared_ptr<Texture> UIParticles::MainTexture() const {
    return sprite ? sprite->texture : nullptr;
}

void UIParticles::Update() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void UIParticles::Simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Taken before the removal, so that the step in which the last particle dies still marks the
    // mesh for rebuilding.
    const bool had = !_particles.empty();
    for (Particle& p : _particles) {
        p.age += seconds;
        p.position += p.velocity * seconds;
    }
    std::erase_if(_particles, [this](const Particle& p) { return p.age >= lifetime; });
    if (_playing && emissionRate > 0.0f) {
        _emitDebt += emissionRate * seconds;
        const glm::mat4 toParent = transform().Parent()
                                       ? transform().Parent()->WorldToLocal() * transform().LocalToWorld()
                                       : transform().LocalToWorld();
        // Whole particles are paid out of the debt and the fraction carries over: at 40 a second,
        // a step of 0.04 s adds 1.6, emits one and leaves 0.6.
        while (_emitDebt >= 1.0f && static_cast<int>(_particles.size()) < maxParticles) {
            _emitDebt -= 1.0f;
            glm::vec2 local((Random01() - 0.5f) * shapeScale.x, (Random01() - 0.5f) * shapeScale.y);
            Particle p;
            p.position = glm::vec2(toParent * glm::vec4(local, 0.0f, 1.0f));
            p.velocity = startSpeed + glm::vec2(Random01() - 0.5f, Random01() - 0.5f) * 2.0f * speedSpread;
            _particles.push_back(p);
        }
        // At the particle limit the debt would keep growing; the cap prevents a burst once room
        // appears.
        _emitDebt = std::min(_emitDebt, 1.0f);
    }
    if (had || !_particles.empty()) SetVerticesDirty();
}

void UIParticles::PopulateMesh(UIMesh& mesh) {
    const glm::mat4 fromParent = transform().Parent()
                                     ? transform().WorldToLocal() * transform().Parent()->LocalToWorld()
                                     : transform().WorldToLocal();
    const glm::vec4 uv = sprite ? sprite->UvRect() : glm::vec4(0, 0, 1, 1);
    for (const Particle& p : _particles) {
        const float life = lifetime > 0.0f ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
        // With the default sizes, half is 7.5 at birth, 4.5 at mid-life and 1.5 at the end.
        const float half = 0.5f * startSize * (1.0f + (endSizeFactor - 1.0f) * life);
        const glm::vec4 c = color * (glm::vec4(1.0f) + (endColor - glm::vec4(1.0f)) * life);
        const glm::vec2 centre(fromParent * glm::vec4(p.position, 0.0f, 1.0f));
        auto v = [&](float x, float y, float u, float w) { return UIVertex{{x, y, 0.0f}, c, {u, w}, {0.0f, 0.0f}}; };
        mesh.AddQuad(v(centre.x - half, centre.y - half, uv.x, uv.y), v(centre.x - half, centre.y + half, uv.x, uv.w),
                     v(centre.x + half, centre.y + half, uv.z, uv.w), v(centre.x + half, centre.y - half, uv.z, uv.y));
    }
}

}  // namespace sv
