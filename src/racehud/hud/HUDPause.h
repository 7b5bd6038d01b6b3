#pragma once

#include <map>

#include "data/save/PlayerPrefsHelper.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

/// Mutes the music sources unless the music option is on, and the game and interface sounds unless the sound
/// option is on.
void ApplySoundPreferences();

class GraphicMaskAnimator;
class GraphicMaskAnimatorInOutWrapper;
class Image;
class Label;
class Transform;

/// The pause screen over the race: music and sound switches, the unit system, resume, and quit with a
/// confirmation. Quitting abandons the race and the cup, books the penalties of an abandoned cup, reports it and
/// loads the menu.
class HUDPause : public Component {
public:
    using PrefType = PlayerPrefsHelper::PrefType;

    Ref<GraphicMaskAnimatorInOutWrapper> maskAnimator;
    Ref<Image> _musicIcon;
    Ref<Image> _soundIcon;
    Ref<Label> _musicLabel;
    Ref<Label> _soundLabel;
    Ref<Label> _unitSystemLabel;
    Ref<Transform> _pauseContainer;
    Ref<Transform> _exitConfirmationContainer;
    std::map<PrefType, Ref<Image>> optionsIconDictionary;
    std::map<PrefType, Ref<Label>> optionsLabelsDictionary;

    /// Time scale and physics step while the quit sequence leaves the race.
    static constexpr float kQuitTimeScale = 0.01f;

    void OnMusicPressed() { ChangeOption(PrefType::EnableMusic); }
    void OnSoundPressed() { ChangeOption(PrefType::EnableSoundEffects); }
    void OnUnitSystemPressed() { ChangeOption(PrefType::UnitSystemPreset); }
    void OnResumePressed();
    void OnQuitPressed();
    void OnQuitCancelPressed();
    void OnQuitOKPressed();
    void UpdateOption(PrefType type);
    void ChangeOption(PrefType type);

    /// The text key of a switch: "Options" + the option's name + "On" or "Off".
    static std::string OptionKey(PrefType type, bool on);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnOutFinished(GraphicMaskAnimator* animator);
    /// An abandoned cup's penalties and its report.
    void BookAbandonedCup();
    Routine QuitSequence();
};

}  // namespace sv
