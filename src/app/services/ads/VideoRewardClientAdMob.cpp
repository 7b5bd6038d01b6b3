#include "app/services/ads/VideoRewardClientAdMob.h"

#include "app/services/ads/AdUnitIds.h"
#include "engine/platform/Log.h"
#include "engine/services/AdService.h"

namespace sv {

namespace {
/// What the desktop service reports as the network that served a video.
constexpr const char* kPlaceholderNetwork = "PlaceholderAdapter";
}  // namespace

VideoRewardClientAdMob::VideoRewardClientAdMob() {
    _rewardBasedVideo = AdService::Instance().CreateUnit(AdFormat::Rewarded, "");
    AdCallbacks& events = _rewardBasedVideo->callbacks;
    events.loaded = [this] {
        _onVideoRequestAvailable.Raise();
        Log::Info("[VideoRewardClientAdMob] OnAdLoaded");
    };
    events.failedToLoad = [this] {
        _onVideoRequestNotAvailable.Raise();
        Log::Info("[VideoRewardClientAdMob] OnAdFailedToLoad");
    };
    events.opening = [] { Log::Info("[VideoRewardClientAdMob] OnAdOpening"); };
    events.started = [this] {
        _videoCompleted = false;
        _onVideoPlayStarted.Raise();
        Log::Info("[VideoRewardClientAdMob] OnAdStarted");
    };
    events.rewarded = [this] {
        _videoCompleted = true;
        Log::Info("[VideoRewardClientAdMob] OnAdRewarded");
    };
    events.closed = [this] {
        if (_videoCompleted) {
            _onVideoPlayFinished.Raise();
        } else {
            _onVideoPlayCancelled.Raise();
        }
        Log::Info("[VideoRewardClientAdMob] OnAdClosed");
    };
    events.leavingApplication = [] { Log::Info("[VideoRewardClientAdMob] OnAdLeavingApplication"); };
}

VideoRewardClientAdMob::~VideoRewardClientAdMob() {
    // The service may outlive the client and must not call back into it. The client can also outlive the service
    // (it is kept for the process), so the unit is marked here rather than through the service.
    _rewardBasedVideo->callbacks = {};
    _rewardBasedVideo->destroyed = true;
    _rewardBasedVideo->loading = false;
    _rewardBasedVideo->loaded = false;
}

void VideoRewardClientAdMob::Initialize() {
    if (!_initialized) {
        _initialized = true;
        _adUnitId = AdUnitIdFor("rewarded");
        _rewardBasedVideo->unitId = _adUnitId;
    }
    Log::Info("[VideoRewardClientAdMob] Initialized with result: {}", _initialized ? "True" : "False");
}

bool VideoRewardClientAdMob::IsVideoAvailable() const {
    return _rewardBasedVideo->loaded;
}

void VideoRewardClientAdMob::RequestVideo() {
    _rewardBasedVideo->unitId = _adUnitId;
    AdService::Instance().Load(_rewardBasedVideo);
}

void VideoRewardClientAdMob::PlayVideo() {
    if (!_rewardBasedVideo->loaded) {
        _onVideoPlayError.Raise();
        return;
    }
    AdService::Instance().Show(_rewardBasedVideo);
}

std::string VideoRewardClientAdMob::GetNetwork() const {
    return kPlaceholderNetwork;
}

}  // namespace sv
