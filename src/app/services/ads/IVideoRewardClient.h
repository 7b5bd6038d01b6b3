/*
 * Separates whoever asks for rewarded videos from the network that serves them. The caller
 * initialises a client, requests a video, waits for the available or not-available event and then
 * plays it; the play events tell how that went. The class between the interface and the concrete
 * clients stores the events.
 */
#pragma once

#include <string>

#include "app/services/ads/AdClientEvent.h"

namespace sv {

/// A client of rewarded videos. Its events may be raised from any thread; subscribers only raise flags.
class IVideoRewardClient {
public:
    // The process's client is owned and deleted through a pointer to this interface, which needs a
    // virtual destructor.
    virtual ~IVideoRewardClient() = default;

    virtual AdClientEvent& OnVideoRequestAvailable() = 0;
    virtual AdClientEvent& OnVideoRequestNotAvailable() = 0;
    virtual AdClientEvent& OnVideoPlayStarted() = 0;
    // The AdMob client raises this when a video closes after its reward; a close without the
    // reward raises cancelled instead.
    virtual AdClientEvent& OnVideoPlayFinished() = 0;
    virtual AdClientEvent& OnVideoPlayCancelled() = 0;
    virtual AdClientEvent& OnVideoPlayError() = 0;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsVideoAvailable() const = 0;
    virtual void RequestVideo() = 0;
    virtual void PlayVideo() = 0;
    virtual std::string GetNetwork() const = 0;
};

/// The six event fields every rewarded-video client keeps.
class VideoRewardClientEvents : public IVideoRewardClient {
public:
    AdClientEvent& OnVideoRequestAvailable() override { return _onVideoRequestAvailable; }
    AdClientEvent& OnVideoRequestNotAvailable() override { return _onVideoRequestNotAvailable; }
    AdClientEvent& OnVideoPlayStarted() override { return _onVideoPlayStarted; }
    AdClientEvent& OnVideoPlayFinished() override { return _onVideoPlayFinished; }
    AdClientEvent& OnVideoPlayCancelled() override { return _onVideoPlayCancelled; }
    AdClientEvent& OnVideoPlayError() override { return _onVideoPlayError; }

protected:
    // Protected so that a concrete client can raise its own events.
    AdClientEvent _onVideoRequestAvailable;
    AdClientEvent _onVideoRequestNotAvailable;
    AdClientEvent _onVideoPlayStarted;
    AdClientEvent _onVideoPlayFinished;
    AdClientEvent _onVideoPlayCancelled;
    AdClientEvent _onVideoPlayError;
};

}  // namespace sv
