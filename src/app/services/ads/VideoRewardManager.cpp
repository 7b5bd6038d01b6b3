/*
 * Runs one rewarded-video request at a time as a small state machine driven by Update. The client
 * sits in a process-wide slot and outlives the managers; its events, which may come from any
 * thread, only raise flags, and Update turns those flags into game work on its own thread. A
 * request starts the wait, an available video is played, and the finished, error or cancelled flag
 * ends it by hiding the overlay, answering the caller and restoring the sound. Play caps are kept
 * per placement in the player's progress and are checked separately, before the request.
 */
#include "app/services/ads/VideoRewardManager.h"

#include <map>

#include "app/analytics/AnalyticsManager.h"
#include "app/audio/AudioManager.h"
#include "app/boot/LoadingScreen.h"
#include "app/services/ads/VideoRewardClientAdMob.h"
#include "core/Assertion.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/LoadingAndTouchSwallower.h"

namespace sv {

namespace {

// The client lives here rather than in a manager, so it stays when a scene's manager is destroyed
// and the next one subscribes to it.
std::unique_ptr<IVideoRewardClient>& ClientSlot() {
    static std::unique_ptr<IVideoRewardClient> client;
    return client;
}

struct PlacementCaps {
    int hours;
    int plays;
};

// Placements not listed here fall back to DEFAULT_HOURS and DEFAULT_MAX_PLAYS, that is 1000 plays
// in 24 hours.
const std::map<std::string, PlacementCaps>& Caps() {
    static const std::map<std::string, PlacementCaps> caps = {
        {VideoRewardManager::UPGRADE_TUNING_PART, {24, 5}}, {VideoRewardManager::SPEEDUP_CHEST_SLOT, {24, 1000}},
        {VideoRewardManager::FREE_CHEST, {8, 2}},           {VideoRewardManager::COIN_MULTIPLICATOR, {24, 1000}},
        {VideoRewardManager::UPGRADE_CORE_PART, {24, 5}},
    };
    return caps;
}

}  // namespace

Ref<VideoRewardManager> VideoRewardManager::instance;

IVideoRewardClient* VideoRewardManager::Client() {
    return ClientSlot().get();
}

void VideoRewardManager::SetClient(std::unique_ptr<IVideoRewardClient> client) {
    VideoRewardManager* live = instance.Get();
    // Unsubscribing comes before the swap because OnDisable looks the client up in the slot;
    // afterwards it would find the new one.
    if (live && live->_subscribed) live->OnDisable();
    ClientSlot() = std::move(client);
    // A disabled manager is left unsubscribed; its own OnEnable subscribes it to the new client
    // later.
    if (live && live->IsActiveAndEnabled()) live->OnEnable();
}

// With the slot empty, the next manager to wake makes and initialises a new AdMob client.
void VideoRewardManager::ResetProcessState() {
    ClientSlot().reset();
}

int VideoRewardManager::HoursPerTrigger(const std::string& placementId) {
    auto it = Caps().find(placementId);
    return it == Caps().end() ? DEFAULT_HOURS : it->second.hours;
}

int VideoRewardManager::MaxPlaysPerTrigger(const std::string& placementId) {
    auto it = Caps().find(placementId);
    return it == Caps().end() ? DEFAULT_MAX_PLAYS : it->second.plays;
}

void VideoRewardManager::Awake() {
    VideoRewardManager* live = instance.Get();
    // The first live manager wins: a second one destroys its whole game object and leaves
    // `instance` alone. One already being destroyed does not block its successor.
    if (live && live != this && !live->IsBeingDestroyed()) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<VideoRewardManager>(this);
    // Only a client made here is initialised here. One given through SetClient must be initialised
    // by its giver, or requests are answered as not available.
    if (!ClientSlot()) {
        ClientSlot() = std::make_unique<VideoRewardClientAdMob>();
        ClientSlot()->Initialize();
    }
}

void VideoRewardManager::OnEnable() {
    IVideoRewardClient* client = Client();
    // A duplicate that Awake has rejected must not subscribe, and `_subscribed` keeps a second
    // call from adding the handlers twice, since SetClient calls this as well.
    if (!client || _subscribed || instance.Get() != this) return;
    client->OnVideoRequestAvailable().Subscribe(this, [this] { _onVideoRequestAvailable.Raise(); });
    client->OnVideoRequestNotAvailable().Subscribe(this, [this] { _onVideoRequestNotAvailable.Raise(); });
    client->OnVideoPlayStarted().Subscribe(this, [this] { _onVideoPlayStarted.Raise(); });
    client->OnVideoPlayFinished().Subscribe(this, [this] { _onVideoPlayFinished.Raise(); });
    client->OnVideoPlayCancelled().Subscribe(this, [this] { _onVideoPlayCancelled.Raise(); });
    client->OnVideoPlayError().Subscribe(this, [this] { _onVideoPlayError.Raise(); });
    _subscribed = true;
}

void VideoRewardManager::OnDisable() {
    IVideoRewardClient* client = Client();
    if (!client || !_subscribed) return;
    client->OnVideoRequestAvailable().Unsubscribe(this);
    client->OnVideoRequestNotAvailable().Unsubscribe(this);
    client->OnVideoPlayStarted().Unsubscribe(this);
    client->OnVideoPlayFinished().Unsubscribe(this);
    client->OnVideoPlayCancelled().Unsubscribe(this);
    client->OnVideoPlayError().Unsubscribe(this);
    _subscribed = false;
}

void VideoRewardManager::OnDestroy() {
    // The handlers capture `this`, so they must be gone from the longer-lived client before the
    // manager is.
    OnDisable();
    if (instance.Get() == this) instance.Reset();
}

bool VideoRewardManager::IsVideoRequestAvailable(const std::string& placementId) {
    PlayerStats& stats = PlayerStats::instance();
    std::string key = PlayerStats::GetVideoRewardPlacementIdDateTriggerKey(placementId);
    // A window opens at the first check after the old one has ended, not at the first play. For
    // "FreeChest" the count returns to 0 and the trigger is set 8 hours ahead; counts 0 and 1 then
    // pass, and 2 is refused until the trigger is reached.
    if (!stats.ExistsDateTrigger(key) || stats.IsDateTriggerReached(key)) {
        stats.SetVideoRewardPlays(placementId, 0);
        stats.SetTriggerAddingHours(key, HoursPerTrigger(placementId));
    }
    return stats.GetVideoRewardPlays(placementId) < MaxPlaysPerTrigger(placementId);
}

void VideoRewardManager::RequestAndPlayVideo(bool showErrorPrompt, const std::string& placementId, Callback callback,
                                             const Object* owner) {
    _showErrorWindow = showErrorPrompt;
    _callback = std::move(callback);
    _hasCallbackOwner = owner != nullptr;
    // The id is kept instead of the pointer, so Answer can look the owner up even after it was
    // destroyed; the separate flag tells "no owner given" from "owner gone".
    _callbackOwner = owner ? owner->Id() : ObjectId{};
    _placementId = placementId;
    _waitingForVideoRequestElapsed = 0.0f;
    _isWaitingForVideoRequest = true;

    IVideoRewardClient* client = Client();
    if (client && client->IsInitialized()) {
        LoadingAndTouchSwallower* holder = LoadingAndTouchSwallower::instance.Get();
        LoadingScreen* overlay = holder ? holder->loadingScreen.Get() : nullptr;
        // One request holds the overlay once: a repeated request does not raise the blocker's count again.
        if (overlay && !_overlay) {
            overlay->Show();
            _overlay = Ref<LoadingScreen>(overlay);
        }
        client->RequestVideo();
    } else {
        // The refusal goes through the flag too, so the caller is answered from Update and not
        // from inside this call.
        _onVideoRequestNotAvailable.Raise();
    }
}

void VideoRewardManager::Update() {
    IVideoRewardClient* client = Client();
    if (_isWaitingForVideoRequest) {
        _waitingForVideoRequestElapsed += Time::DeltaTime();
        // Availability is tested before the time limit, so a video that arrives in the frame that
        // passes the limit still plays. The limit itself must be exceeded: with frames of 0.5 s,
        // frame 24 reaches 12.0 and waits on, frame 25 gives up at 12.5.
        if (_onVideoRequestAvailable.Take()) {
            _isWaitingForVideoRequest = false;
            AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::rewarded,
                                                   AnalyticsParameters::Create().Append("placement", _placementId));
            // The overlay stays up here; it is hidden when the play ends. A client may raise the
            // play-error flag within this call, and the check further down then handles it in the
            // same Update.
            if (client) client->PlayVideo();
        } else if (_waitingForVideoRequestElapsed > kLoadLimitSeconds || _onVideoRequestNotAvailable.IsRaised()) {
            _isWaitingForVideoRequest = false;
            _onVideoRequestNotAvailable.Take();
            HideOverlay();
            Answer(false);
            if (_showErrorWindow) ShowVideoErrorWindow("VideoNotAvailable");
        }
    }
    if (_onVideoPlayStarted.Take()) {
        if (AudioManager* audio = AudioManager::instance.Get()) {
            // The current snapshot is remembered before muting, so RestoreAudio can return to the
            // mix that was playing.
            _snapshotOnVideoStart = audio->currentSnapshot;
            audio->TransitionToSnapshot(audio->mutedMixer, kSnapshotSeconds);
        }
    }
    if (_onVideoPlayFinished.Take()) {
        PlayerStats& stats = PlayerStats::instance();
        stats.totalVideos += 1;
        // The play is charged to the placement of the latest request. It is counted before the
        // answer, so a callback that asks IsVideoRequestAvailable sees the new count.
        stats.SetVideoRewardPlays(_placementId, stats.GetVideoRewardPlays(_placementId) + 1);
        // Hidden before the answer: a callback that requests another video then finds `_overlay`
        // empty and can show the overlay again.
        HideOverlay();
        stats.dailyMissionsManager.Notify(DailyMissionType::WatchVideos, 1);
        Answer(true);
        RestoreAudio();
    }
    if (_onVideoPlayError.Take()) {
        HideOverlay();
        Answer(false);
        if (_showErrorWindow) ShowVideoErrorWindow("VideoPlayError");
        RestoreAudio();
    }
    if (_onVideoPlayCancelled.Take()) {
        HideOverlay();
        Answer(false);
        if (_showErrorWindow) ShowVideoErrorWindow("VideoPlayNotFinished");
        RestoreAudio();
    }
}

void VideoRewardManager::Answer(bool watched) {
    // A request is answered once; the screen that asked may have gone meanwhile.
    Callback callback = std::move(_callback);
    // The stored callback is cleared before it is called, because the callback may start a new
    // request; clearing it afterwards would wipe the new request's callback.
    _callback = nullptr;
    bool ownerGone = _hasCallbackOwner && !Object::Find(_callbackOwner);
    _hasCallbackOwner = false;
    if (callback && !ownerGone) callback(watched);
}

void VideoRewardManager::HideOverlay() {
    // The Ref gives null if the overlay has gone with its scene; resetting it lets the next
    // request show an overlay again.
    if (LoadingScreen* overlay = _overlay.Get()) overlay->Hide();
    _overlay.Reset();
}

void VideoRewardManager::RestoreAudio() {
    AudioManager* audio = AudioManager::instance.Get();
    // Without a remembered snapshot, as when a play fails before it starts, the mixer is left
    // alone.
    if (audio && _snapshotOnVideoStart) audio->TransitionToSnapshot(_snapshotOnVideoStart, kSnapshotSeconds);
    _snapshotOnVideoStart.Reset();
}

void VideoRewardManager::ShowVideoErrorWindow(const std::string& messageKey) {
    // The message window belongs to the menu scene; elsewhere the callback has already told the screen.
    (void)messageKey;
    Assertion::Fail("VideoRewardManager is not ready for ShowVideoErrowWindow if there is no MenuManager on scene");
}

}  // namespace sv
