#include "app/audio/AudioClipRepeat.h"

#include "app/audio/AudioManager.h"

namespace sv {

void AudioClipRepeat::Start() {
    _initialized = true;
    _routine = StartRoutine(Repeat());
}

void AudioClipRepeat::OnEnable() {
    // The first start waits for Start; later enables restart the loop (deactivation ended the old one).
    if (!_initialized) return;
    if (_routine) StopRoutine(_routine);
    _routine = StartRoutine(Repeat());
}

Routine AudioClipRepeat::Repeat() {
    while (true) {
        co_await WaitSeconds{interval};
        if (IsEnabled()) AudioManager::PlayOneShot(audioClip, nullptr, AudioManager::AudioGroup::None);
    }
}

}  // namespace sv
