#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/services/ads/AdClientEvent.h"
#include "engine/scene/Component.h"

namespace sv {

class AudioMixerSnapshot;
class IVideoRewardClient;
class LoadingScreen;

/// The one rewarded-video service. A screen asks whether a placement has plays left in its current window, then
/// asks for a video; the manager covers the screen with the busy overlay while the video loads (at most 12 s of
/// game time), mutes the game while it plays, counts a completed view and answers through the callback.
///
///     if (VideoRewardManager::instance->IsVideoRequestAvailable(VideoRewardManager::FREE_CHEST))
///         VideoRewardManager::instance->RequestAndPlayVideo(true, VideoRewardManager::FREE_CHEST,
///                                                           [this](bool watched) { OnVideo(watched); }, this);
class VideoRewardManager : public Component {
public:
    /// True when the video was watched to its end.
    using Callback = std::function<void(bool)>;

    static inline const std::string UPGRADE_TUNING_PART = "UpgradeTuningPart";
    static inline const std::string SPEEDUP_CHEST_SLOT = "SpeedupChestSlot";
    static inline const std::string FREE_CHEST = "FreeChest";
    static inline const std::string COIN_MULTIPLICATOR = "CoinMultiplicator";
    static inline const std::string UPGRADE_CORE_PART = "UpgradeCorePart";
    static constexpr int DEFAULT_HOURS = 24;
    static constexpr int DEFAULT_MAX_PLAYS = 1000;
    static constexpr float kLoadLimitSeconds = 12.0f;  ///< Game seconds a request waits for a loaded video.
    static constexpr float kSnapshotSeconds = 0.01f;   ///< Mixer transitions around a video.

    static Ref<VideoRewardManager> instance;

    /// Whether the placement has plays left in its window; opens a new window when the old one has ended. Changes
    /// the progress without saving it.
    bool IsVideoRequestAvailable(const std::string& placementId);
    /// Requests and plays one video; does not check the caps. `owner`, when given, must still live for the
    /// callback to run (a screen closed meanwhile is not called).
    void RequestAndPlayVideo(bool showErrorPrompt, const std::string& placementId, Callback callback,
                             const Object* owner = nullptr);
    static int HoursPerTrigger(const std::string& placementId);
    static int MaxPlaysPerTrigger(const std::string& placementId);
    /// The error message window; needs the menu scene.
    void ShowVideoErrorWindow(const std::string& messageKey);

    /// The client shared by every manager of the process (nullptr before the first manager wakes).
    static IVideoRewardClient* Client();
    /// Replaces the process's client (tests); the next manager to wake keeps it.
    static void SetClient(std::unique_ptr<IVideoRewardClient> client);
    /// Forgets the client (a fresh process).
    static void ResetProcessState();

    bool IsWaitingForVideoRequest() const { return _isWaitingForVideoRequest; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Answer(bool watched);
    void HideOverlay();
    void RestoreAudio();

    bool _showErrorWindow = false;
    Callback _callback;
    ObjectId _callbackOwner;
    bool _hasCallbackOwner = false;
    std::string _placementId;

    bool _isWaitingForVideoRequest = false;
    float _waitingForVideoRequestElapsed = 0.0f;  ///< Game seconds.
    Ref<LoadingScreen> _overlay;                  ///< The busy overlay this request showed, until hidden.

    // Raised by the client's events, possibly off the main thread; read in Update.
    AdFlag _onVideoRequestAvailable;
    AdFlag _onVideoRequestNotAvailable;
    AdFlag _onVideoPlayStarted;
    AdFlag _onVideoPlayFinished;
    AdFlag _onVideoPlayCancelled;
    AdFlag _onVideoPlayError;

    Ref<AudioMixerSnapshot> _snapshotOnVideoStart;
    bool _subscribed = false;
};

}  // namespace sv
