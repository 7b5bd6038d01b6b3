#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"

namespace sv {

/// Particles inside a canvas: sprites emitted over a rectangle of the graphic's own space (the box), moving, shrinking
/// and fading over their life. They live in the parent's space, so a moving emitter leaves a trail. Runs on scaled
/// time unless told otherwise; a stopped emitter lets its particles finish.
class UIParticles : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;    ///< nullptr draws squares.
    float emissionRate = 40.0f;        ///< Particles per second while playing.
    float lifetime = 0.6f;             ///< Seconds.
    float startSize = 15.0f;           ///< Canvas units.
    float endSizeFactor = 0.2f;        ///< Size at the end of life, as a share of the start size.
    glm::vec2 startSpeed{0.0f, 0.0f};  ///< Canvas units per second, plus a random spread of `speedSpread`.
    float speedSpread = 20.0f;
    glm::vec2 shapeScale{0.0f};                  ///< The box particles start in, centred on the pivot; 0 is a point.
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  ///< Multiplies the graphic's colour at the end of life.
    bool playOnEnable = false;
    bool useUnscaledTime = false;
    int maxParticles = 200;

    void Play();
    void Stop();
    void Clear();
    bool IsPlaying() const { return _playing; }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    /// Advances by `seconds` (the frame does this by itself).
    void Simulate(float seconds);

    std::shared_ptr<Texture> MainTexture() const override;
    void Update() override;

protected:
    void OnEnable() override;
    void PopulateMesh(UIMesh& mesh) override;

private:
    struct Particle {
        glm::vec2 position{0.0f};  ///< In the parent's space.
        glm::vec2 velocity{0.0f};
        float age = 0.0f;
    };
    std::vector<Particle> _particles;
    float _emitDebt = 0.0f;
    bool _playing = false;
    std::uint32_t _seed = 12345u;
    float Random01();
};

}  // namespace sv
