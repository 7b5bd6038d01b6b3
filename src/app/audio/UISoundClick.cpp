/*
 * Plays a control's click sound by one of two paths, depending on whether Start found a Button on
 * the object. With a button, its click event leads to OnButtonClick; without one, the pointer
 * event does the work. Both end in PlaySound, which reads the clip from the AudioManager at that
 * moment.
 */
#include "app/audio/UISoundClick.h"

#include "app/audio/AudioManager.h"
#include "core/Assertion.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Widgets.h"

namespace sv {

void UISoundClick::Start() {
    // The lookup happens once: a button added after this leaves `_button` empty, and
    // OnPointerClick goes on playing the sound itself.
    if (Button* button = GetComponent<Button>()) {
        _button = Ref<Button>(button);
        button->onClick.Subscribe(this, &UISoundClick::OnButtonClick);
    }
}

void UISoundClick::OnPointerClick(PointerEventData& /*e*/) {
    // With a button the sound follows the button's own click, which only an interactable button raises.
    if (!_button) PlaySound();
}

void UISoundClick::OnButtonClick() {
    if (Button* button = _button.Get(); button && button->IsInteractable()) PlaySound();
}

void UISoundClick::PlaySound() {
    AudioManager* manager = AudioManager::instance.Get();
    if (!manager) return;
    AudioManager::Clip clip;
    switch (soundType) {
        case Type::ButtonNext: clip = manager->audioClipUIButtonNext; break;
        case Type::ButtonBack: clip = manager->audioClipUIButtonBack; break;
        case Type::ButtonScroll: clip = manager->audioClipUIButtonScroll; break;
        case Type::ButtonBuy: clip = manager->audioClipUIButtonBuy; break;
        case Type::ButtonOk: clip = manager->audioClipUIButtonOk; break;
        case Type::ButtonOpen: clip = manager->audioClipUIButtonOpen; break;
        case Type::ButtonClose: clip = manager->audioClipUIButtonClose; break;
        // A value outside the enum is reported and plays nothing.
        default: Assertion::EnumFail(soundType); return;
    }
    if (!clip) return;
    AudioManager::PlayOneShot(clip, manager->guiSource.Get(), AudioManager::AudioGroup::None);
}

}  // namespace sv
