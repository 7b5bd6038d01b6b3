/*
 * Works out the gain of each mixer bus by walking up a tree of groups, and fades the buses'
 * decibel levels between named snapshots. The game sets volume and mute, while the mixer writes
 * _levelDb, so neither overwrites the other. TransitionTo stores the starting levels in _fromDb,
 * parallel to _groups, and Advance blends from them until _progress reaches 1.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/Dsp.h"
#include "engine/platform/Log.h"

namespace sv {

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->_parent) {
        // One muted group anywhere up the chain silences the sound. Otherwise the gains multiply:
        // volume 0.5 under a parent at 0.5, both at 0 dB, gives 0.25.
        if (g->mute) return 0.0f;
        gain *= std::max(0.0f, g->volume) * dsp::DbToGain(g->_levelDb);
    }
    return gain;
}

float AudioMixerSnapshot::LevelDb(std::string_view group) const {
    auto it = _levels.find(std::string(group));
    return it == _levels.end() ? 0.0f : it->second;
}

AudioMixer::AudioMixer() {
    name = "AudioMixer";
    auto master = std::make_unique<AudioMixerGroup>();
    master->name = kMasterName;
    master->_mixer = this;
    // Stays at index 0, where Master() looks for it; later groups are appended behind it.
    _groups.push_back(std::move(master));
}

AudioMixerGroup& AudioMixer::AddGroup(std::string_view name, std::string_view parent) {
    if (AudioMixerGroup* existing = FindGroup(name)) return *existing;
    AudioMixerGroup* parentGroup = FindGroup(parent);
    if (!parentGroup) {
        Log::Error("[Audio] mixer group \"{}\": no parent group \"{}\"; it goes under the master", name, parent);
        parentGroup = &Master();
    }
    auto group = std::make_unique<AudioMixerGroup>();
    group->name = std::string(name);
    group->_mixer = this;
    group->_parent = parentGroup;
    // A group added after a transition began takes the target's level at once, and its _fromDb
    // entry below holds it there while the blend runs.
    if (_target) group->_levelDb = _target->LevelDb(name);
    _groups.push_back(std::move(group));
    _fromDb.resize(_groups.size(), _groups.back()->_levelDb);
    return *_groups.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (auto& g : _groups) {
        if (g->name == name) return g.get();
    }
    return nullptr;
}

AudioMixerSnapshot& AudioMixer::AddSnapshot(std::string_view name) {
    if (AudioMixerSnapshot* existing = FindSnapshot(name)) return *existing;
    auto snapshot = std::make_unique<AudioMixerSnapshot>();
    snapshot->name = std::string(name);
    snapshot->_mixer = this;
    _snapshots.push_back(std::move(snapshot));
    return *_snapshots.back();
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (auto& s : _snapshots) {
        if (s->name == name) return s.get();
    }
    return nullptr;
}

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    if (&snapshot.Mixer() != this) {
        Log::Error("[Audio] snapshot \"{}\" belongs to another mixer", snapshot.name);
        return;
    }
    _target = &snapshot;
    _fromDb.resize(_groups.size());
    for (std::size_t i = 0; i < _groups.size(); ++i) _fromDb[i] = _groups[i]->_levelDb;
    _duration = std::max(0.0f, seconds);
    _progress = 0.0f;
    // Applies the target now when the duration is zero; otherwise progress stays at 0.
    Advance(0.0);
}

void AudioMixer::Advance(double seconds) {
    // A finished blend is not reapplied, so changing the target's levels afterwards leaves
    // existing groups as they are until the next TransitionTo.
    if (!_target || _progress >= 1.0f) return;
    _progress = _duration <= 0.0f ? 1.0f : std::min(1.0f, _progress + static_cast<float>(seconds / _duration));
    for (std::size_t i = 0; i < _groups.size(); ++i) {
        // Both ends are floored at kSilenceDb, so no part of a blend is spent below it. Halfway
        // from 0 to -12 dB is -6 dB.
        float to = std::max(dsp::kSilenceDb, _target->LevelDb(_groups[i]->name));
        float from = std::max(dsp::kSilenceDb, _fromDb[i]);
        _groups[i]->_levelDb = dsp::Lerp(from, to, _progress);
    }
}

void AudioMixer::Load(const nlohmann::json& description) {
    if (auto groups = description.find("groups"); groups != description.end() && groups->is_array()) {
        for (const auto& g : *groups) {
            // A parent must come earlier in the list, or the group goes under the master.
            AudioMixerGroup& group =
                AddGroup(g.value("name", std::string()), g.value("parent", std::string(kMasterName)));
            group.volume = g.value("volume", 1.0f);
        }
    }
    auto snapshots = description.find("snapshots");
    if (snapshots == description.end() || !snapshots->is_object()) return;
    for (auto s = snapshots->begin(); s != snapshots->end(); ++s) {
        AudioMixerSnapshot& snapshot = AddSnapshot(s.key());
        for (auto level = s->begin(); level != s->end(); ++level) {
            if (!FindGroup(level.key())) {
                Log::Error("[Audio] snapshot \"{}\" names no group \"{}\"", s.key(), level.key());
            }
            // Stored even for an unknown group, since levels are looked up by name and apply if
            // that group is added later.
            snapshot.SetLevelDb(level.key(), level->get<float>());
        }
    }
}

}  // namespace sv
