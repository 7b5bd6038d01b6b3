#pragma once

#include "app/services/ads/AdClientEvent.h"

namespace sv {

/// A client of full-screen interstitials. Its events may be raised from any thread; subscribers only raise flags.
class IAdInterstitialClient {
public:
    virtual ~IAdInterstitialClient() = default;

    virtual AdClientEvent& OnInterstitialAvailable() = 0;
    virtual AdClientEvent& OnInterstitialNotAvailable() = 0;
    virtual AdClientEvent& OnInterstitialOpened() = 0;
    virtual AdClientEvent& OnInterstitialClosed() = 0;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsInterstitialAvailable() const = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
};

/// The four events every interstitial client keeps.
class AdInterstitialClientEvents : public IAdInterstitialClient {
public:
    AdClientEvent& OnInterstitialAvailable() override { return _events.available; }
    AdClientEvent& OnInterstitialNotAvailable() override { return _events.notAvailable; }
    AdClientEvent& OnInterstitialOpened() override { return _events.opened; }
    AdClientEvent& OnInterstitialClosed() override { return _events.closed; }

protected:
    AdClientEventSet _events;
};

}  // namespace sv
