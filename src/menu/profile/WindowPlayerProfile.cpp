/*
 * Shows the player's settings and carries out changes to them. An option press runs ChangeOption,
 * which alters the stored or pending value, and then UpdateOption, which redraws the icon and
 * label from it. Country and language are chosen in separate picker windows, during which this one
 * is hidden. OnClose listens to the closing of windows: a closing picker refreshes its field and
 * brings the profile back, while the profile's own closing saves the player and applies pending
 * quality and language.
 */
#include "menu/profile/WindowPlayerProfile.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/assets/AssetBundleManager.h"
#include "app/audio/AudioManager.h"
#include "app/boot/SceneLoader.h"
#include "core/EventManager.h"
#include "core/UnitSystem.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "menu/profile/WindowEditPickers.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/Localization.h"
#include "ui/LocalizationUtil.h"
#include "ui/UIMaterials.h"
#include "ui/window/Window.h"
#include "ui/window/WindowManager.h"

namespace sv {

const char* GameVersion();

namespace {

// White stands in for a missing material. As white is also the colour of a switched-off option, on
// and off then differ only by their text.
glm::vec4 MaterialColor(const std::shared_ptr<Material>& material, const char* property) {
    return material ? material->GetColor(property) : glm::vec4(1.0f);
}

// Linear blend by component: from 0.2 to 1.0 with t at 0.5 gives 0.6.
glm::vec4 Halfway(glm::vec4 a, glm::vec4 b, float t) {
    return a + (b - a) * t;
}

}  // namespace

// Derives every mute flag from the stored preferences rather than toggling it, so repeated calls
// give the same result. Without an AudioManager it does nothing, and the preferences stay stored
// for a later call.
void ApplyAudioPreferences() {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    bool music = PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::EnableMusic);
    bool effects = PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::EnableSoundEffects);
    for (AudioSource* source : {audio->musicSource.Get(), audio->musicBSource.Get()}) {
        if (source) source->mute = !music;
    }
    for (AudioSource* source : {audio->gameSource.Get(), audio->guiSource.Get()}) {
        if (source) source->mute = !effects;
    }
}

// The result is a localization key, not display text: EnableMusic switched on gives
// "OptionsMusicOn". Graphics has its own keys from QualityKey, and units take their text from
// UnitSystem, so neither comes through here.
std::string WindowPlayerProfile::OptionKey(PrefType type, bool on) {
    std::string name;
    switch (type) {
        case PrefType::EnableMusic: name = "Music"; break;
        case PrefType::EnableSoundEffects: name = "Sound"; break;
        case PrefType::Notifications: name = "Notifications"; break;
        case PrefType::FPS60: name = "FPS60"; break;
        default: break;
    }
    return "Options" + name + (on ? "On" : "Off");
}

// Cycles Low, Medium, High and back to Low. Unknown counts as Low, matching the label QualityKey
// gives it, so the first press moves visibly on to Medium.
WindowPlayerProfile::QualityLevel WindowPlayerProfile::NextQuality(QualityLevel level) {
    switch (level) {
        case QualityLevel::Unknown:
        case QualityLevel::Low: return QualityLevel::Medium;
        case QualityLevel::Medium: return QualityLevel::High;
        default: return QualityLevel::Low;
    }
}

std::string WindowPlayerProfile::QualityKey(QualityLevel level) {
    switch (level) {
        case QualityLevel::Unknown:
        case QualityLevel::Low: return "OptionsQualityLow";
        case QualityLevel::Medium: return "OptionsQualityMedium";
        case QualityLevel::High: return "OptionsQualityHigh";
    }
    // Reached only by a value outside the enumeration, since the switch covers each named level.
    return "OptionsQuality";
}

// The order matters: the pending quality and both dictionaries must be filled before the
// UpdateOption loop, which reads them. Otherwise the graphics entry would be drawn for Unknown and
// the icons and labels would not be found.
void WindowPlayerProfile::Start() {
    EventManager::Subscribe(&EventManager::onWindowClosed, this, &WindowPlayerProfile::OnClose);
    if (Label* l = _versionLabel.Get()) l->SetText(std::string("Version ") + GameVersion());
    if (ButtonCommon* b = _nameButton.Get()) b->SetInteractable(false);
    _targetQuality = GameQualitySettings::GetPlayerPrefsQualityLevel();
    // Kept as the baseline for OnClose, which tells by it whether the language picker changed
    // anything.
    _languageOnStart = LocalizationUtil::GetCurrentLanguage();
    // Units have no entry in either dictionary; UpdateOption handles their single label
    // separately.
    optionsIconDictionary = {{PrefType::EnableMusic, _musicIcon},
                             {PrefType::EnableSoundEffects, _soundIcon},
                             {PrefType::Notifications, _notificationsIcon},
                             {PrefType::FPS60, _fpsIcon},
                             {PrefType::Graphics, _graphicsIcon}};
    optionsLabelsDictionary = {{PrefType::EnableMusic, _musicLabel},
                               {PrefType::EnableSoundEffects, _soundLabel},
                               {PrefType::Notifications, _notificationsLabel},
                               {PrefType::FPS60, _fpsLabel},
                               {PrefType::Graphics, _graphicsLabel}};
    for (PrefType type : {PrefType::EnableMusic, PrefType::EnableSoundEffects, PrefType::Notifications, PrefType::FPS60,
                          PrefType::Graphics, PrefType::UnitSystemPreset}) {
        UpdateOption(type);
    }
    PlayerStats& player = PlayerStats::instance();
    if (InputField* field = _inputField.Get(); field && player.playerInfo) {
        field->SetText(player.playerInfo->name, false);
        // Subscribed after the field is filled, so the initial text does not come back through
        // OnNameChanged as an edit.
        field->onValueChanged.Subscribe(this, &WindowPlayerProfile::OnNameChanged);
    }
    ShowFlag();
    if (Label* l = _languageLabel.Get()) l->SetText(LocalizationUtil::GetCurrentLanguageName());
}

// The event holds a pointer to this object, so the handler must be removed before the object goes.
void WindowPlayerProfile::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onWindowClosed, this, &WindowPlayerProfile::OnClose);
}

// Called at the start and again after the flag picker closes, reading the code afresh from the
// player info. If the icon, the bundles or the player info is missing, the current sprite stays.
void WindowPlayerProfile::ShowFlag() {
    Image* icon = _countryIcon.Get();
    AssetBundleManager* bundles = AssetBundleManager::instance.Get();
    PlayerStats& player = PlayerStats::instance();
    if (!icon || !bundles || !player.playerInfo) return;
    icon->SetSprite(bundles->LoadCountryFlagWithCode(player.playerInfo->countryCode, false));
}

// Redraws one option from its current value and changes no setting, so it must run after
// ChangeOption to show the new state. White means off or low quality; the colours taken from the
// UI materials mean on or high.
void WindowPlayerProfile::UpdateOption(PrefType prefType) {
    const UIMaterials& materials = UIMaterials::Current();
    glm::vec4 onIcon = MaterialColor(materials.materialUIDefaultBase, "_Color");
    glm::vec4 onLabel = MaterialColor(materials.materialFontTextBase, "_FaceColor");
    glm::vec4 white{1.0f};
    Image* icon = nullptr;
    Label* label = nullptr;
    if (auto it = optionsIconDictionary.find(prefType); it != optionsIconDictionary.end()) icon = it->second.Get();
    if (auto it = optionsLabelsDictionary.find(prefType); it != optionsLabelsDictionary.end()) label = it->second.Get();
    if (prefType == PrefType::UnitSystemPreset) {
        if (Label* l = _unitSystemLabel.Get()) {
            l->SetText(UnitSystem::GetPresetText(PlayerPrefsHelper::GetInt(PrefType::UnitSystemPreset)));
        }
        // Units are a choice between two presets rather than on and off, so the tinting below does
        // not apply.
        return;
    }
    glm::vec4 iconColor = white;
    glm::vec4 labelColor = white;
    std::string key;
    if (prefType == PrefType::Graphics) {
        // Graphics is drawn from the pending level, as the stored one does not change until the
        // window closes.
        key = QualityKey(_targetQuality);
        if (_targetQuality == QualityLevel::Medium) {
            // Medium sits midway between the white of Low and the full tint of High.
            iconColor = Halfway(onIcon, white, 0.5f);
            labelColor = Halfway(onLabel, white, 0.5f);
        } else if (_targetQuality == QualityLevel::High) {
            iconColor = onIcon;
            labelColor = onLabel;
        }
    } else {
        bool on = PlayerPrefsHelper::GetBool(prefType);
        key = OptionKey(prefType, on);
        if (on) {
            iconColor = onIcon;
            labelColor = onLabel;
        }
    }
    if (icon) icon->SetColor(iconColor);
    if (label) {
        label->SetColor(labelColor);
        label->SetText(LocalizationUtil::Get(key));
    }
}

// Changes the value without redrawing it; the press handlers call UpdateOption afterwards.
void WindowPlayerProfile::ChangeOption(PrefType prefType) {
    if (prefType == PrefType::UnitSystemPreset) {
        // Preset 0 becomes 1, and any other value becomes 0.
        PlayerPrefsHelper::SetInt(prefType, PlayerPrefsHelper::GetInt(prefType) == 0 ? 1 : 0);
    } else if (prefType == PrefType::Graphics) {
        // Stays in memory until OnClose, so stepping through the levels does not switch the
        // quality or reload the menu at each press.
        _targetQuality = NextQuality(_targetQuality);
    } else {
        PlayerPrefsHelper::SetBool(prefType, !PlayerPrefsHelper::GetBool(prefType));
        // Runs for every on/off option, not just the audio ones; for the others it sets the same
        // mutes again.
        ApplyAudioPreferences();
    }
}

void WindowPlayerProfile::OnMusicPressed() {
    ChangeOption(PrefType::EnableMusic);
    UpdateOption(PrefType::EnableMusic);
}

void WindowPlayerProfile::OnSoundPressed() {
    ChangeOption(PrefType::EnableSoundEffects);
    UpdateOption(PrefType::EnableSoundEffects);
}

void WindowPlayerProfile::OnNotificationsPressed() {
    ChangeOption(PrefType::Notifications);
    UpdateOption(PrefType::Notifications);
}

void WindowPlayerProfile::OnFPSPressed() {
    ChangeOption(PrefType::FPS60);
    UpdateOption(PrefType::FPS60);
}

void WindowPlayerProfile::OnGraphicsPressed() {
    ChangeOption(PrefType::Graphics);
    UpdateOption(PrefType::Graphics);
}

void WindowPlayerProfile::OnUnitSystemPressed() {
    ChangeOption(PrefType::UnitSystemPreset);
    UpdateOption(PrefType::UnitSystemPreset);
}

// The profile is hidden rather than closed so that its pending quality survives and it can still
// react to the picker's closing, where ShowShell brings it back.
void WindowPlayerProfile::HideShell() {
    if (Window* shell = GetWindow()) shell->Hide(true);
}

void WindowPlayerProfile::ShowShell() {
    if (Window* shell = GetWindow()) shell->Show(true);
}

// The assigned manager takes precedence, and the search through the parents serves a window that
// was given none. The result can be null, in which case the country and language buttons do
// nothing.
WindowManager* WindowPlayerProfile::Manager() const {
    if (WindowManager* manager = windowManager.Get()) return manager;
    return GetComponentInParent<WindowManager>(true);
}

void WindowPlayerProfile::OnCountryPressed() {
    WindowManager* manager = Manager();
    if (!manager) return;
    // NewWindow opens the picker; the profile hides behind it until it closes.
    if (manager->NewWindow<WindowEditFlag>()) HideShell();
}

void WindowPlayerProfile::OnLanguagePressed() {
    WindowManager* manager = Manager();
    if (!manager) return;
    // Hides the profile only if the picker was created; otherwise no picker would close and bring
    // it back.
    if (manager->NewWindow<WindowEditLanguage>()) HideShell();
}

void WindowPlayerProfile::OnCloudSyncPressed() {
    Log::Info("[Profile] Cloud sync pressed; no remote storage is attached");
}

// Updates the name in memory at each change of the text; saving waits until the profile closes.
void WindowPlayerProfile::OnNameChanged(const std::string& name) {
    PlayerStats& player = PlayerStats::instance();
    if (player.playerInfo) player.playerInfo->name = name;
}

// Receives the closing of any window and sorts it by type.
void WindowPlayerProfile::OnClose(Window* window) {
    if (!window) return;
    switch (window->windowType) {
        case WindowType::PlayerProfile: {
            // Another window of the same type must not apply this one's pending settings.
            if (window != GetWindow()) return;
            // Saves the name and country that the input field and the flag picker wrote into the
            // player info.
            PlayerStats::instance().Save(false);
            QualityLevel stored = GameQualitySettings::GetPlayerPrefsQualityLevel();
            // Compares end values, not presses: going from Medium through High and Low back to
            // Medium counts as unchanged, so nothing is stored and no reload follows.
            bool qualityChanged = stored != _targetQuality;
            if (qualityChanged) {
                GameQualitySettings::SavePlayerPrefsQualityLevel(_targetQuality);
                GameQualitySettings::SetQualityLevel(_targetQuality);
                AnalyticsManager::SetGraphicsSetting(
                    AnalyticsManager::GraphicsSettingFromQualityLevel(static_cast<int>(_targetQuality), false));
            }
            bool languageChanged = LocalizationUtil::GetCurrentLanguage() != _languageOnStart;
            // The picker has already set the current language; this makes it the active one for
            // localized text, ahead of the reload.
            if (languageChanged) Localization::SetActiveLanguage(LocalizationUtil::GetCurrentLanguage());
            // One reload serves both changes, and it comes last so that the menu is loaded with
            // the new quality and language already in place.
            if (languageChanged || qualityChanged) {
                if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadMenuScenes();
            }
            break;
        }
        case WindowType::EditFlag:
            // The flag is refreshed before the profile is shown again, so it reappears with the
            // new choice.
            ShowFlag();
            ShowShell();
            break;
        case WindowType::EditLanguage:
            if (Label* l = _languageLabel.Get()) l->SetText(LocalizationUtil::GetCurrentLanguageName());
            ShowShell();
            break;
        default: break;
    }
}

}  // namespace sv
