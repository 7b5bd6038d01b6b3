/*
 * Supplies the garage with part pictures, level captions and interface sounds, all through free or
 * static functions that hold no state beyond the picture builder. The captions take their accent
 * from the current base material at the moment they are built, so a text made earlier keeps its
 * old colour.
 */
#include "menu/garagescreen/GarageParts.h"

#include "app/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"
#include "ui/UIMaterials.h"

namespace sv {

void GarageParts::PlacePicture(std::string_view name, Transform& parent) {
    // The old picture goes even when no builder is set, which leaves the parent empty.
    for (Transform* child : parent.Children()) GameObject::Destroy(child->gameObject());
    if (pictureBuilder) pictureBuilder(name, parent);
}

glm::vec4 GarageParts::BaseColor() {
    const auto& material = UIMaterials::Current().materialUIDefaultBase;
    return material ? material->Color() : glm::vec4(1.0f);
}

// Levels count from zero inside and from one on screen: level 2 of 5 ends in "3 / 5". The count is
// always coloured, the part before it only with wholeInBase.
std::string GarageParts::LevelText(int level, int levelCount, bool wholeInBase) {
    std::string head = LocalizationUtil::Get("garage.level") + "   " + std::to_string(level + 1);
    std::string tail = RichText::Create(" / " + std::to_string(levelCount)).SetColor(BaseColor()).ToString();
    if (wholeInBase) head = RichText::Create(head).SetColor(BaseColor()).ToString();
    return head + tail;
}

std::string GarageParts::SlotLevelText(int level, int levelCount) {
    return "LEVEL   " + std::to_string(level + 1) +
           RichText::Create(" / " + std::to_string(levelCount)).SetColor(BaseColor()).ToString();
}

bool GarageVideos::IsVideoRequestAvailable(const std::string& /*placement*/) {
    return false;
}

void GarageVideos::RequestAndPlayVideo(bool /*showErrorPrompt*/, const std::string& /*placement*/,
                                       std::function<void(bool)> answer) {
    if (answer) answer(false);
}

void PlayGarageSound(GarageSound sound) {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    const AudioManager::Clip* clip = nullptr;
    switch (sound) {
        case GarageSound::Upgrade: clip = &audio->audioClipUIUpgrade; break;
        case GarageSound::Install: clip = &audio->audioClipUIInstall; break;
        case GarageSound::Uninstall: clip = &audio->audioClipUIUninstall; break;
        case GarageSound::InstallSkin: clip = &audio->audioClipUIInstallSkin; break;
        case GarageSound::InstallWheels: clip = &audio->audioClipUIInstallWheels; break;
        case GarageSound::FullscreenEnter: clip = &audio->audioClipUICarPreviewFullscreenEnter; break;
        case GarageSound::FullscreenExit: clip = &audio->audioClipUICarPreviewFullscreenExit; break;
    }
    // Two checks: the pointer stays null for a value outside the enum, and the clip it points to
    // may itself be unset.
    if (clip && *clip) AudioManager::PlayOneShot(*clip, audio->guiSource.Get(), AudioManager::AudioGroup::None);
}

}  // namespace sv
