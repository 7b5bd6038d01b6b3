/*
 * Plays a start clip and then a looping clip on one source, from a coroutine that is started on
 * enable and stopped on disable, when the end clip takes the source over.
 */
#include "app/audio/AudioSourceLoop.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace sv {

void AudioSourceLoop::OnEnable() {
    _routine = StartRoutine(Play());
}

void AudioSourceLoop::OnDisable() {
    if (_routine) StopRoutine(_routine);
    _routine = {};
    AudioSource* source = audioSource.Get();
    if (!source || !audioClipEnd) return;
    source->Stop();
    source->clip = audioClipEnd;
    source->loop = false;
    source->Play();
}

Routine AudioSourceLoop::Play() {
    AudioSource* source = audioSource.Get();
    if (!source) co_return;
    if (audioClipStart) {
        source->Stop();
        source->clip = audioClipStart;
        source->loop = false;
        source->Play();
        co_await WaitSeconds{audioClipStart->Length()};
    }
    // Looked up again because the source may have been destroyed during the wait.
    source = audioSource.Get();
    if (!source || !audioClipLoop) co_return;
    source->Stop();
    source->clip = audioClipLoop;
    source->loop = true;
    source->Play();
}

}  // namespace sv
