#include "app/services/ads/VideoRewardClientAdMob.h"

#include "engine/services/AdService.h"

namespace sv {

namespace {
/// What the desktop service reports as the network that served a video.
constexpr const char* kPlaceholderNetwork = "PlaceholderAdapter";
}  // namespace

VideoRewardClientAdMob::VideoRewardClientAdMob() {
    _rewardBasedVideo = AdService::Instance().CreateUnit(AdFormat::Rewarded, "");
    AdCallbacks events;
    events.loaded = [this] { _onVideoRequestAvailable.Raise(); };
    events.failedToLoad = [this] { _onVideoRequestNotAvailable.Raise(); };
    events.started = [this] {
        _videoCompleted = false;
        _onVideoPlayStarted.Raise();
    };
    events.rewarded = [this] { _videoCompleted = true; };
    events.closed = [this] {
        if (_videoCompleted) {
            _onVideoPlayFinished.Raise();
        } else {
            _onVideoPlayCancelled.Raise();
        }
    };
    _rewardBasedVideo->callbacks = _service.Logged(std::move(events));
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
    _service.InitializeOnce();
    _rewardBasedVideo->unitId = _service.adUnitId();
}

bool VideoRewardClientAdMob::IsVideoAvailable() const {
    return _rewardBasedVideo->loaded;
}

void VideoRewardClientAdMob::RequestVideo() {
    _rewardBasedVideo->unitId = _service.adUnitId();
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
