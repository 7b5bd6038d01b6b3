#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Object.h"

namespace sv {

class AudioMixer;

/// A bus that sounds are routed to (Music, Effects, Engine, UI...). Its gain is its own volume and mute, times the
/// level the mixer's snapshots give it, times its parent's gain.
class AudioMixerGroup : public Object {
public:
    float volume = 1.0f;  ///< Linear 0..1, set by the game (the player's options).
    bool mute = false;

    AudioMixerGroup* Parent() const { return _parent; }
    AudioMixer& Mixer() const { return *_mixer; }
    /// The level the snapshots give this group now, in decibels (0 is unchanged).
    float LevelDb() const { return _levelDb; }
    /// The gain of a sound routed here, through every group up to the master.
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    AudioMixer* _mixer = nullptr;        ///< Non-owning: the mixer owns its groups.
    AudioMixerGroup* _parent = nullptr;  ///< Non-owning; groups are never removed.
    float _levelDb = 0.0f;
};

/// A stored mix: a level in decibels for each group it names. Groups it does not name sit at 0 dB.
class AudioMixerSnapshot : public Object {
public:
    void SetLevelDb(std::string_view group, float db) { _levels[std::string(group)] = db; }
    float LevelDb(std::string_view group) const;
    AudioMixer& Mixer() const { return *_mixer; }

private:
    friend class AudioMixer;
    AudioMixer* _mixer = nullptr;  ///< Non-owning: the mixer owns its snapshots.
    std::unordered_map<std::string, float> _levels;
};

/// Groups in a tree under "Master", and snapshots that the mix moves between in real time.
class AudioMixer : public Object {
public:
    static constexpr const char* kMasterName = "Master";

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    AudioMixerGroup& Master() { return *_groups.front(); }
    /// Adds a group under `parent` (the master by default); an existing name returns that group.
    AudioMixerGroup& AddGroup(std::string_view name, std::string_view parent = kMasterName);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

    AudioMixerSnapshot& AddSnapshot(std::string_view name);
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;

    /// Blends every group's level from where it is now to the snapshot's, linearly in decibels, over `seconds` of
    /// real (audio clock) time; 0 or less switches at once.
    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    /// The snapshot last transitioned to, or nullptr.
    const AudioMixerSnapshot* TargetSnapshot() const { return _target; }
    bool IsTransitioning() const { return _progress < 1.0f; }
    /// Moves a running transition on by `seconds`; the audio module calls it once a frame.
    void Advance(double seconds);

    /// Reads groups and snapshots:
    /// {"groups": [{"name": "Music", "parent": "Master", "volume": 1}],
    ///  "snapshots": {"paused": {"Effects": -12, "Music": -6}}}  (levels in dB). Logs unknown groups.
    void Load(const nlohmann::json& description);

private:
    std::vector<std::unique_ptr<AudioMixerGroup>> _groups;  ///< The master first.
    std::vector<std::unique_ptr<AudioMixerSnapshot>> _snapshots;
    const AudioMixerSnapshot* _target = nullptr;
    std::vector<float> _fromDb;  ///< Per group, where the running transition began.
    float _progress = 1.0f;      ///< 0..1 through the running transition.
    float _duration = 0.0f;      ///< Seconds.
};

}  // namespace sv
