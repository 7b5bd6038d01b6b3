#pragma once

#include <memory>
#include <vector>

#include "app/audio/AudioManager.h"

namespace sv {

/// A set of clips of which one, picked at random, plays under its group's rate limit (the track's effects).
struct AudioGroupData {
    AudioManager::AudioGroup group = AudioManager::AudioGroup::None;
    std::vector<std::shared_ptr<AudioClip>> audioClips;

    void PlayRandomAudioClipInGameSource() const { AudioManager::PlayOneShotRandom(audioClips, nullptr, group); }
};

}  // namespace sv
