#pragma once

#include <memory>

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/EngineSoundSynth.h"

namespace sv {

struct AudioVoice;

/// The engine-sound kit's engine: a synthesised engine note placed at its object. The game sets its settings once
/// and feeds rpm, throttle, shifting and the limiter every frame. Optional layers are child objects carrying
/// EngineSoundTurbo, EngineSoundSupercharger or EngineSoundShifting. Copies get their own synthesiser.
class EngineSound : public AudioEmitter {
public:
    EngineSoundSettings settings;
    float pitchMultiplier = 1.0f;  ///< Scales the engine speed heard (and so the pitch).
    float masterVolume = 1.0f;     ///< Linear.
    float rpmLimit = 7000.0f;      ///< Where the limiter bounces and above which the note goes no higher.
    /// False: the throttle heard is `gasPedalValue` as given. True: it rises while `gasPedalPressing` and falls
    /// otherwise, over the times below.
    bool simulateGasPedal = false;
    float gasRiseSeconds = 0.15f;
    float gasFallSeconds = 0.1f;
    /// Random engine shake: now and then the level wavers for a moment.
    bool randomShake = false;
    float shakeVolumeChange = 0.25f;   ///< Depth of a waver, 0..1 of the level.
    float shakeChance = 0.25f;         ///< Chance per second that a waver begins.
    float shakeLength = 0.3f;          ///< Seconds a waver lasts,
    bool randomShakeLength = false;    ///< or up to that long, at random.
    float cameraNearDistance = 15.0f;  ///< Units within which the listener counts as near the engine.

    // Fed every frame.
    float currentRpm = 0.0f;
    bool gasPedalPressing = false;
    float gasPedalValue = 0.0f;  ///< 0..1.
    bool isShifting = false;
    bool useRpmLimit = false;

    EngineSound();
    ~EngineSound() override;

    /// The listener is within `cameraNearDistance` of the engine.
    bool IsCameraNear() const;
    /// The throttle the synthesiser hears now.
    float GasValue() const { return simulateGasPedal ? _run.simulatedGas : gasPedalValue; }
    /// Applies a change of `settings` made after the engine started.
    void ApplySettings();

    void OnEnable() override;
    void OnDisable() override;

protected:
    void UpdateVoices(const AudioListenerState& listener) override;

private:
    float ShakeGain(float dt);

    /// The running synthesiser and its voice. A copy of the engine gets its own, made when it is enabled.
    struct Running {
        std::shared_ptr<EngineSoundSynth> synth;
        std::shared_ptr<AudioVoice> voice;
        float simulatedGas = 0.0f;
        double lastUpdate = -1.0;
        float shakeTime = -1.0f;  ///< Seconds into a running waver; negative when none.
        float shakeDuration = 0.0f;
        dsp::Noise shakeRandom{0x2545F491u};
        Running() = default;
        Running(const Running&) {}
        Running& operator=(const Running&) { return *this; }
    };
    Running _run;
};

/// Turbocharger layer of the engine above it.
class EngineSoundTurbo : public Component {
public:
    TurboSoundSettings settings;
};

/// Supercharger layer of the engine above it.
class EngineSoundSupercharger : public Component {
public:
    SuperchargerSoundSettings settings;
};

/// Gear-shift layer of the engine above it.
class EngineSoundShifting : public Component {
public:
    ShiftSoundSettings settings;
};

}  // namespace sv
