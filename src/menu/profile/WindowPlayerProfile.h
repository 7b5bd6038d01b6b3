#pragma once

#include <map>
#include <string>

#include <glm/glm.hpp>

#include "data/save/PlayerPrefsHelper.h"
#include "ui/window/WindowConstraint.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

class ButtonCommon;
class Image;
class InputField;
class Label;
class Window;
class WindowManager;

/// The player's profile and settings: name, flag, version, music, sound, notifications, 60 frames a second,
/// graphics quality, units and language. Audio, notification, frame-rate and unit settings are stored at once;
/// quality and language apply when the window closes, and reload the menu when either changed.
class WindowPlayerProfile : public WindowConstraint {
public:
    using PrefType = PlayerPrefsHelper::PrefType;
    using QualityLevel = GameQualitySettings::QualityLevel;

    Ref<Label> _versionLabel;
    Ref<ButtonCommon> _nameButton;
    Ref<InputField> _inputField;
    Ref<Image> _countryIcon;
    Ref<Image> _musicIcon, _soundIcon, _notificationsIcon, _fpsIcon, _graphicsIcon;
    Ref<Label> _musicLabel, _soundLabel, _notificationsLabel, _fpsLabel, _graphicsLabel;
    Ref<Label> _languageLabel;
    Ref<Label> _unitSystemLabel;
    /// Opens the flag and language pickers; set by the window's layout (the menu's window manager).
    Ref<WindowManager> windowManager;

    std::map<PrefType, Ref<Image>> optionsIconDictionary;
    std::map<PrefType, Ref<Label>> optionsLabelsDictionary;

    QualityLevel targetQuality() const { return _targetQuality; }

    /// The key of an on/off option's label: "Options" + name + "On"/"Off".
    static std::string OptionKey(PrefType type, bool on);
    /// The pending level after one press of the quality button.
    static QualityLevel NextQuality(QualityLevel level);
    /// The quality label's key for a pending level.
    static std::string QualityKey(QualityLevel level);

    void UpdateOption(PrefType prefType);
    void ChangeOption(PrefType prefType);
    void OnMusicPressed();
    void OnSoundPressed();
    void OnNotificationsPressed();
    void OnFPSPressed();
    void OnGraphicsPressed();
    void OnUnitSystemPressed();
    void OnCountryPressed();
    void OnLanguagePressed();
    void OnCloudSyncPressed();
    void OnNameChanged(const std::string& name);
    void OnClose(Window* window);

    void Start() override;
    void OnDestroy() override;

private:
    WindowManager* Manager() const;
    void ShowFlag();
    void HideShell();
    void ShowShell();

    QualityLevel _targetQuality = QualityLevel::Unknown;
    std::string _languageOnStart;
};

/// Applies the stored audio settings: the music sources and the effect sources are muted while switched off.
void ApplyAudioPreferences();

}  // namespace sv
