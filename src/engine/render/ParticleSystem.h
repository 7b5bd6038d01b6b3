#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Renderer.h"

namespace sv {

class Mesh;
class Texture2D;

/// A value picked at random between two ends for each particle (equal ends give a constant).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
    float time = 0.0f;  ///< Seconds into each cycle of the system.
    int count = 10;
    int cycles = 1;         ///< How often it repeats within one cycle of the system.
    float interval = 0.1f;  ///< Seconds between repeats.
};

enum class ParticleSimulationSpace : std::uint8_t { Local, World };
enum class ParticleShape : std::uint8_t { Cone, Sphere, Hemisphere, Box };
enum class ParticleRenderMode : std::uint8_t {
    Billboard,            ///< Faces the camera.
    StretchedBillboard,   ///< Long along its velocity, turned to the camera about that axis.
    HorizontalBillboard,  ///< Lies flat, facing up.
    VerticalBillboard,    ///< Stands upright, turned to the camera about the vertical.
};

/// Emits, moves and draws camera-facing particles. Simulated once per frame by the render module before the
/// cameras draw, on scaled time unless told otherwise. Shapes emit along the object's +z.
class ParticleSystem : public Renderer {
public:
    ParticleSystem();
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // Main.
    float duration = 5.0f;  ///< Seconds of one cycle.
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;     ///< Seconds.
    MinMax startLifetime{5.0f};  ///< Seconds.
    MinMax startSpeed{5.0f};     ///< Units per second.
    MinMax startSize{1.0f};      ///< Units.
    MinMax startRotation{0.0f};  ///< Degrees.
    glm::vec4 startColor{1.0f};
    glm::vec4 startColorAlt{1.0f};  ///< Each particle takes a random mix of the two start colours.
    float gravityModifier = 0.0f;   ///< Times 9.81 units per second squared, downward in the world.
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;  ///< Scaled by the quality preset's particle budget.
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    /// Scales applied on top, for scripts that vary an effect at run time (e.g. with an engine's rpm).
    float startLifetimeMultiplier = 1.0f;
    float startSpeedMultiplier = 1.0f;
    float startSizeMultiplier = 1.0f;

    // Emission.
    float rateOverTime = 10.0f;     ///< Particles per second.
    float rateOverDistance = 0.0f;  ///< Particles per unit the object travels.
    std::vector<ParticleBurst> bursts;

    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  ///< Cone half angle, degrees.
    float shapeRadius = 1.0f;  ///< Cone base or sphere radius; 0 emits from a point.
    glm::vec3 shapeBoxSize{1.0f};

    // Over the lifetime (0 at birth, 1 at death).
    bool sizeOverLifetimeEnabled = false;
    Curve sizeOverLifetime;
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    glm::vec3 velocityOverLifetime{0.0f};  ///< Added, in simulation space, units per second.
    float velocitySpeedModifier = 1.0f;    ///< Scales each particle's own velocity.
    float drag = 0.0f;                     ///< Share of speed lost per second.
    float rotationSpeed = 0.0f;            ///< Degrees per second.

    // Drawing.
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 2.0f;      ///< Stretched: length in sizes.
    float velocityScale = 0.0f;    ///< Stretched: extra length per unit of speed.
    std::uint32_t randomSeed = 0;  ///< 0 picks a fresh one per system.

    void Play();
    /// Stops emitting; with `clear` also removes the living particles.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    /// Emits `count` particles now, playing or not.
    void Emit(int count);
    /// Advances by `seconds` (the render module calls this once per frame).
    void Simulate(float seconds);

    bool IsPlaying() const { return _playing && !_paused; }
    bool IsEmitting() const { return _playing && _emitting; }
    /// Playing or still showing particles.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int ParticleCount() const { return int(_particles.size()); }
    /// Seconds into the current cycle.
    float Time() const { return _time; }

    Bounds LocalBounds() const override { return _bounds; }
    Bounds WorldBounds() const override { return _bounds; }
    Mesh* PrepareMesh(const CameraView& view) override;
    Mesh* PrepareWarmUpMesh(const CameraView& view) override;
    glm::mat4 DrawMatrix() const override { return glm::mat4(1.0f); }

    /// Advances every enabled particle system on an active object.
    static void SimulateAll(float scaledSeconds, float unscaledSeconds);
    /// A round, soft particle material shared by systems that were given none.
    static std::shared_ptr<Material> DefaultMaterial();
    /// A white picture sampled as the default material's soft disc is (its size, levels, filter and wrap), for a
    /// material of the particle shader that draws none: the software rasteriser generates code per sampler state,
    /// and the shader's own default white is sampled as most pictures are, so that such a material would make code
    /// of its own; with this one it shares the disc's and draws the same pixels.
    static std::shared_ptr<Texture2D> MakePlainTexture();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        glm::vec3 position{0.0f};  ///< In simulation space.
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
        float rotation = 0.0f;  ///< Degrees.
    };

    float Random01();
    float Pick(const MinMax& range) { return range.min + (range.max - range.min) * Random01(); }
    void EmitOne();
    void UpdateBounds();
    glm::vec3 ToWorld(glm::vec3 p) const;

    std::vector<Particle> _particles;
    std::shared_ptr<Mesh> _mesh;
    std::vector<int> _burstsDone;
    Bounds _bounds;
    glm::vec3 _lastPosition{0.0f};
    glm::mat4 _localToWorld{1.0f};
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    std::uint32_t _random = 1;
    int _registryIndex = -1;
    bool _playing = false;
    bool _paused = false;
    bool _emitting = false;
    bool _hasLastPosition = false;
};

}  // namespace sv
