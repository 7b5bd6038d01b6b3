/*
 * Holds what an ad client needs besides its ad object: a one-time setup that looks up the ad unit
 * id for its format, and a wrapper that adds a log line to each callback.
 */
#include "app/services/ads/AdServiceClient.h"

#include "app/services/ads/AdUnitIds.h"
#include "engine/platform/Log.h"

namespace sv {

void AdServiceClient::InitializeOnce() {
    if (!_initialized) {
        _initialized = true;
        _adUnitId = AdUnitIdFor(_format);
    }
    // Logged on each call, including those that find the setup already done.
    Log::Info("[{}] Initialized with result: {}", _logName, _initialized ? "True" : "False");
}

AdCallbacks AdServiceClient::Logged(AdCallbacks callbacks) const {
    // The wrapper holds its own copy of the name and not the client. An empty inner callback is
    // skipped, since calling an empty std::function throws, but its event is still logged.
    auto logged = [name = _logName](std::function<void()> inner, const char* event) -> std::function<void()> {
        return [name, event, inner = std::move(inner)] {
            if (inner) inner();
            Log::Info("[{}] {}", name, event);
        };
    };
    AdCallbacks out;
    out.loaded = logged(std::move(callbacks.loaded), "OnAdLoaded");
    out.failedToLoad = logged(std::move(callbacks.failedToLoad), "OnAdFailedToLoad");
    out.opening = logged(std::move(callbacks.opening), "OnAdOpening");
    out.closed = logged(std::move(callbacks.closed), "OnAdClosed");
    out.leavingApplication = logged(std::move(callbacks.leavingApplication), "OnAdLeavingApplication");
    // Only videos start and reward; a banner or interstitial never raises them.
    if (callbacks.started) out.started = logged(std::move(callbacks.started), "OnAdStarted");
    if (callbacks.rewarded) out.rewarded = logged(std::move(callbacks.rewarded), "OnAdRewarded");
    return out;
}

}  // namespace sv
