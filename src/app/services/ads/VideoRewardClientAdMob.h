#pragma once

#include <memory>
#include <string>

#include "app/services/ads/AdServiceClient.h"
#include "app/services/ads/IVideoRewardClient.h"

namespace sv {

struct AdUnit;

/// The rewarded-video client of the ads service: one video object for the process, loaded and shown on request.
class VideoRewardClientAdMob : public VideoRewardClientEvents {
public:
    VideoRewardClientAdMob();
    ~VideoRewardClientAdMob() override;

    void Initialize() override;
    bool IsInitialized() const override { return _service.initialized(); }
    bool IsVideoAvailable() const override;
    void RequestVideo() override;
    void PlayVideo() override;
    std::string GetNetwork() const override;

private:
    AdServiceClient _service{"VideoRewardClientAdMob", "rewarded"};
    bool _videoCompleted = false;
    std::shared_ptr<AdUnit> _rewardBasedVideo;
};

/// A rewarded-video client that does nothing and never has a video.
class VideoRewardClientDummy : public VideoRewardClientEvents {
public:
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
    bool IsVideoAvailable() const override { return false; }
    void RequestVideo() override {}
    void PlayVideo() override {}
    std::string GetNetwork() const override { return {}; }
};

}  // namespace sv
