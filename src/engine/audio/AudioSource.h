#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioEmitter.h"

namespace sv {

class AudioClip;
struct AudioVoice;

/// Plays clips from its object's position: 2D or 3D, looped or once, with overlapping one-shots and starts
/// scheduled on the audio clock to the sample.
class AudioSource : public AudioEmitter {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  ///< Linear 0..1.
    float pitch = 1.0f;   ///< Playback rate: 2 is an octave up and twice as fast.
    bool loop = false;
    bool mute = false;        ///< Silences the source; it goes on playing.
    bool playOnAwake = true;  ///< Plays `clip` whenever the source is enabled.

    ~AudioSource() override;

    void Play();
    /// Starts `clip` on the audio clock's `dspTime` (seconds, see AudioModule::DspTime) to the sample; a time
    /// already past starts it at once. The source counts as playing from this call.
    void PlayScheduled(double dspTime);
    /// Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    /// Plays `oneShotClip` once, overlapping whatever plays, at volume x volumeScale. Stop ends it too.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);

    /// The clip is playing or scheduled (not paused, not finished).
    bool IsPlaying() const;
    bool IsPaused() const { return _play.paused; }
    /// Playback position of the clip in seconds; setting it before Play starts there.
    float Time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

protected:
    void UpdateVoices(const AudioListenerState& listener) override;

private:
    struct OneShot {
        std::shared_ptr<AudioVoice> voice;
        float scale = 1.0f;
        bool mono = true;
    };
    void Start(double dspTime);
    void ApplyMix(AudioVoice& voice, const AudioSpatialMix& mix, float scale, bool mono) const;

    /// What is playing now. A copy of the source starts silent: what the original plays stays with it.
    struct Playback {
        std::shared_ptr<AudioVoice> voice;
        std::shared_ptr<AudioClip> clip;  ///< What `voice` plays (the source's clip may be swapped meanwhile).
        std::vector<OneShot> oneShots;
        bool paused = false;
        bool withoutMixer = false;  ///< No audio module: the play state is kept, nothing is heard.
        float startSeconds = 0.0f;  ///< Where the next Play begins (SetTime before Play).
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
    };
    Playback _play;
};

}  // namespace sv
