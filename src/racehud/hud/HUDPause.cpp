#include "racehud/hud/HUDPause.h"

#include "app/boot/SceneLoader.h"
#include "core/Assertion.h"
#include "core/UnitSystem.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "race/TimeManager.h"
#include "racehud/hud/HUDManager.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/UIMaterials.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

std::string HUDPause::OptionKey(PrefType type, bool on) {
    std::string name;
    switch (type) {
        case PrefType::EnableMusic: name = "Music"; break;
        case PrefType::EnableSoundEffects: name = "Sound"; break;
        case PrefType::Notifications: name = "Notifications"; break;
        default: Assertion::EnumFail(type); break;
    }
    return "Options" + name + (on ? "On" : "Off");
}

void HUDPause::Start() {
    optionsIconDictionary[PrefType::EnableMusic] = _musicIcon;
    optionsIconDictionary[PrefType::EnableSoundEffects] = _soundIcon;
    optionsLabelsDictionary[PrefType::EnableMusic] = _musicLabel;
    optionsLabelsDictionary[PrefType::EnableSoundEffects] = _soundLabel;
    UpdateOption(PrefType::EnableMusic);
    UpdateOption(PrefType::EnableSoundEffects);
    UpdateOption(PrefType::UnitSystemPreset);
}

void HUDPause::OnEnable() {
    GraphicMaskAnimatorInOutWrapper* wrapper = maskAnimator.Get();
    if (!wrapper) return;
    if (GraphicMaskAnimator* in = wrapper->inAnimator.Get()) in->StartAnimator();
    if (GraphicMaskAnimator* out = wrapper->outAnimator.Get())
        out->callbackOnFinish.Subscribe(this, &HUDPause::OnOutFinished);
}

void HUDPause::OnDisable() {
    GraphicMaskAnimatorInOutWrapper* wrapper = maskAnimator.Get();
    if (GraphicMaskAnimator* out = wrapper ? wrapper->outAnimator.Get() : nullptr) {
        out->callbackOnFinish.Unsubscribe(this, &HUDPause::OnOutFinished);
    }
}

void HUDPause::OnOutFinished(GraphicMaskAnimator* /*animator*/) {
    if (HUDManager* hud = HUDManager::Current()) hud->EnablePause(false);
}

void HUDPause::UpdateOption(PrefType type) {
    if (type == PrefType::UnitSystemPreset) {
        int preset = PlayerPrefsHelper::GetInt(PrefType::UnitSystemPreset);
        if (Label* l = _unitSystemLabel.Get()) l->SetText(UnitSystem::GetPresetText(preset));
        GameManager* game = GameManager::Current();
        if (UnitSystem* units = game ? game->unitSystem() : nullptr) units->SetPreset(preset);
        return;
    }
    bool on = PlayerPrefsHelper::GetBool(type);
    const UIMaterials& materials = UIMaterials::Current();
    if (auto it = optionsIconDictionary.find(type); it != optionsIconDictionary.end()) {
        if (Image* icon = it->second.Get()) icon->SetMaterial(on ? materials.materialUIDefaultBase : nullptr);
    }
    if (auto it = optionsLabelsDictionary.find(type); it != optionsLabelsDictionary.end()) {
        if (Label* l = it->second.Get()) {
            if (auto m = on ? materials.materialFontTextBase : materials.materialFontTextWhite) l->SetTextMaterial(m);
            l->SetText(LocalizationUtil::Get(OptionKey(type, on)));
        }
    }
}

void HUDPause::ChangeOption(PrefType type) {
    if (type == PrefType::UnitSystemPreset) {
        PlayerPrefsHelper::SetInt(type, PlayerPrefsHelper::GetInt(type) == 0 ? 1 : 0);
    } else {
        PlayerPrefsHelper::SetBool(type, !PlayerPrefsHelper::GetBool(type));
    }
    UpdateOption(type);
}

void HUDPause::OnResumePressed() {
    GraphicMaskAnimatorInOutWrapper* wrapper = maskAnimator.Get();
    GraphicMaskAnimator* out = wrapper ? wrapper->outAnimator.Get() : nullptr;
    if (out) {
        out->StartAnimator();
    } else if (HUDManager* hud = HUDManager::Current()) {
        hud->EnablePause(false);
    }
}

void HUDPause::OnQuitPressed() {
    if (Transform* t = _pauseContainer.Get()) t->gameObject().SetActive(false);
    if (Transform* t = _exitConfirmationContainer.Get()) t->gameObject().SetActive(true);
}

void HUDPause::OnQuitCancelPressed() {
    if (Transform* t = _exitConfirmationContainer.Get()) t->gameObject().SetActive(false);
    if (Transform* t = _pauseContainer.Get()) t->gameObject().SetActive(true);
}

void HUDPause::OnQuitOKPressed() {
    StartRoutine(QuitSequence());
}

Routine HUDPause::QuitSequence() {
    GameManager* game = GameManager::Current();
    if (TimeManager* time = game ? game->timeManager.Get() : nullptr) {
        time->ClearConfigs();
        time->SetEnabled(false);
    }
    Time::SetTimeScale(kQuitTimeScale);
    Time::SetFixedDeltaTime(kQuitTimeScale);
    co_await NextFrame{};
    co_await NextFrame{};
    // Outside a cup nothing is booked; the menu follows.
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadMenuScenes();
}

}  // namespace sv
