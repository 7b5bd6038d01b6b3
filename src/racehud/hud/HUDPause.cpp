/*
 * Runs the pause menu: the option toggles, resuming, and quitting after a confirmation. Options
 * live in the stored preferences; a toggle writes the preference, then redraws its row and applies
 * the sound settings from what is stored. Resuming plays the closing mask animation first, and its
 * finish makes HUDManager end the pause. Quitting books the cup as abandoned before the menu
 * scenes load, since the booking reads the race and cup still in place.
 */
#include "racehud/hud/HUDPause.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/audio/AudioManager.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "core/Assertion.h"
#include "core/UnitSystem.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/CupConfig.h"
#include "data/progress/CupResult.h"
#include "data/progress/Cups.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "race/RaceConfig.h"
#include "race/TimeManager.h"
#include "race/car/Car.h"
#include "racehud/hud/HUDManager.h"
#include "track/TrackData.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/UIMaterials.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

// Builds the text key of an option's state: EnableMusic switched on gives "OptionsMusicOn". A type
// outside the three cases trips the assertion.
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

// Carries the two stored sound switches over to the audio sources: both music sources follow the
// music switch, the game and interface sources the effects switch. Without an audio manager
// nothing happens.
void ApplySoundPreferences() {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    bool music = PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::EnableMusic);
    bool sound = PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::EnableSoundEffects);
    for (AudioSource* source : {audio->musicSource.Get(), audio->musicBSource.Get()}) {
        if (source) source->mute = !music;
    }
    for (AudioSource* source : {audio->gameSource.Get(), audio->guiSource.Get()}) {
        if (source) source->mute = !sound;
    }
}

void HUDPause::Start() {
    // The tables must be filled before the updates below, which look up the icon and label in them
    // and skip a type they do not find. The unit system has its own label and needs no entry.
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
    // Subscribed on each enabling and removed in OnDisable, so that opening the menu repeatedly
    // does not pile up handlers.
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
    // The pause ends here, when the closing animation has finished, and not at the tap.
    if (HUDManager* hud = HUDManager::Current()) hud->EnablePause(false);
}

// Redraws one option from its stored value and never changes that value; ChangeOption writes first
// and then calls this.
void HUDPause::UpdateOption(PrefType type) {
    if (type == PrefType::UnitSystemPreset) {
        int preset = PlayerPrefsHelper::GetInt(PrefType::UnitSystemPreset);
        if (Label* l = _unitSystemLabel.Get()) l->SetText(UnitSystem::GetPresetText(preset));
        GameManager* game = GameManager::Current();
        // The running race gets the preset too, so a change shows without a restart.
        if (UnitSystem* units = game ? game->unitSystem() : nullptr) units->SetPreset(preset);
        return;
    }
    bool on = PlayerPrefsHelper::GetBool(type);
    const UIMaterials& materials = UIMaterials::Current();
    if (auto it = optionsIconDictionary.find(type); it != optionsIconDictionary.end()) {
        // An option that is off has its icon's material set to null, while its label changes to
        // the white font material.
        if (Image* icon = it->second.Get()) icon->SetMaterial(on ? materials.materialUIDefaultBase : nullptr);
    }
    if (auto it = optionsLabelsDictionary.find(type); it != optionsLabelsDictionary.end()) {
        if (Label* l = it->second.Get()) {
            // If the font material is missing, the label keeps the one it has; its text is set
            // either way.
            if (auto m = on ? materials.materialFontTextBase : materials.materialFontTextWhite) l->SetTextMaterial(m);
            l->SetText(LocalizationUtil::Get(OptionKey(type, on)));
        }
    }
}

void HUDPause::ChangeOption(PrefType type) {
    if (type == PrefType::UnitSystemPreset) {
        // Switches between two presets: 0 becomes 1, and any other value becomes 0.
        PlayerPrefsHelper::SetInt(type, PlayerPrefsHelper::GetInt(type) == 0 ? 1 : 0);
    } else {
        PlayerPrefsHelper::SetBool(type, !PlayerPrefsHelper::GetBool(type));
    }
    UpdateOption(type);
    ApplySoundPreferences();
}

void HUDPause::OnResumePressed() {
    GraphicMaskAnimatorInOutWrapper* wrapper = maskAnimator.Get();
    GraphicMaskAnimator* out = wrapper ? wrapper->outAnimator.Get() : nullptr;
    if (out) {
        out->StartAnimator();
    } else if (HUDManager* hud = HUDManager::Current()) {
        // Without a closing animation no finish would ever arrive, so the pause ends at once.
        hud->EnablePause(false);
    }
}

void HUDPause::OnQuitPressed() {
    // Only swaps the two panels; the race stays paused, and cancelling swaps them back.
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

// Closes a cup the player walks out of: reports the race, applies the league and difficulty change
// for an unfinished cup, clears the cup mark and reports the cup.
void HUDPause::BookAbandonedCup() {
    NavigationManager& navigation = NavigationManager::instance();
    const std::shared_ptr<CupConfig>& cup = navigation.cupConfig();
    if (!cup) return;  // Outside a cup nothing is booked and nothing is reported.
    std::shared_ptr<PlayerConfig> local = cup->GetLocalPlayer();
    CarStats* car = local ? local->carStats.get() : nullptr;
    const CarData* data = car ? car->GetCarData() : nullptr;
    GameManager* game = GameManager::Current();
    Car* localCar = game ? game->GetLocalPlayerCar() : nullptr;
    const RacePlayerCurrentStatus* status =
        localCar ? game->raceCurrentStatus().GetPlayerCurrentStatus(*localCar) : nullptr;
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    // Read before the league points change, so both events name the league the player was in when
    // quitting.
    std::string leagueIdent = league ? league->ident : std::string();
    auto common = [&](const char* type) {
        AnalyticsParameters p = AnalyticsParameters::Create();
        p.Append("type", type);
        p.Append("cup_id", cup->data() ? cup->data()->ident : std::string());
        p.Append("car_id", car ? car->carIdent : std::string());
        p.Append("car_class", data && data->carClass ? data->carClass->className : std::string());
        p.Append("car_pr", car ? car->GetCurrentPerformance() : 0);
        return p;
    };
    AnalyticsParameters race = common("exit_race");
    std::shared_ptr<RaceConfig> raceConfig = navigation.GetCurrentRaceConfig();
    // An abandoned race is reported with no points, whatever the position at that moment.
    race.Append("points_obtained", 0);
    race.Append("position_result", status ? status->racePosition : 0);
    race.Append("time", status ? status->raceFinishTime : 0.0f);
    race.Append("turbo_used", navigation.boostsLastRace);
    race.Append("start_result", navigation.lastStartResult);
    race.Append("track_id", raceConfig && raceConfig->track ? raceConfig->track->name : std::string());
    race.Append("league_id", leagueIdent);
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::end_race, race);

    // The same value is added to the league and reported below, so the two cannot differ.
    int change = CupResult::GetUnfinishedCupLeaguePoints();
    LeagueManager::AddLeaguePoints(change);
    PlayerStats& stats = PlayerStats::instance();
    stats.AddCupDifficultyFactorPoints(CupResult::GetUnfinishedDifficultyResultFactor());
    // The penalty has been booked here, so the mark must go, or the menu would penalise the same
    // cup again.
    stats.cupIDBeingPlayed = "";

    CupResult* cupResult = navigation.cupResult().get();
    AnalyticsParameters end = common("exit_cup");
    end.Append("cup_points", cupResult ? cupResult->GetCupPointsForLocalPlayer() : 0);
    end.Append("league_points", change);
    // Without a cup result the player is ranked behind the whole field: with 4 players that is 5.
    end.Append("position_result", cupResult ? cupResult->GetRankForUnfinishedCup() : cup->playerCount() + 1);
    end.Append("currency_obtained", 0);
    end.Append("league_id", leagueIdent);
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::end_cup, end);
}

Routine HUDPause::QuitSequence() {
    GameManager* game = GameManager::Current();
    if (TimeManager* time = game ? game->timeManager.Get() : nullptr) {
        // The time manager is emptied and switched off before the time scale is set, so that it
        // does not put its own scale back.
        time->ClearConfigs();
        time->SetEnabled(false);
    }
    Time::SetTimeScale(kQuitTimeScale);
    Time::SetFixedDeltaTime(kQuitTimeScale);
    // Two frames pass under the new time scale before the booking and the load.
    co_await NextFrame{};
    co_await NextFrame{};
    // Must come before the load, as it reads the local car's status from the current game.
    BookAbandonedCup();
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadMenuScenes();
}

}  // namespace sv
