#pragma once

#include <memory>
#include <string>

#include "app/services/ads/AdServiceClient.h"
#include "app/services/ads/IAdInterstitialClient.h"

namespace sv {

struct AdUnit;

/// The interstitial client of the ads service: one interstitial object at a time, from its request until it is
/// shown or fails to load.
class AdInterstitialClientAdMob : public AdInterstitialClientEvents {
public:
    ~AdInterstitialClientAdMob() override;

    void Initialize() override { _service.InitializeOnce(); }
    bool IsInitialized() const override { return _service.initialized(); }
    bool IsInterstitialAvailable() const override;
    void RequestInterstitial() override;
    void ShowInterstitial() override;

    bool HasInterstitialObject() const { return _interstitialAd != nullptr; }

private:
    void Forget();

    AdServiceClient _service{"AdInterstitialClientAdMob", "interstitial"};
    std::shared_ptr<AdUnit> _interstitialAd;
    std::weak_ptr<AdUnit> _shownAd;
};

/// An interstitial client that does nothing and never has an interstitial.
class AdInterstitialClientDummy : public AdInterstitialClientEvents {
public:
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
    bool IsInterstitialAvailable() const override { return false; }
    void RequestInterstitial() override {}
    void ShowInterstitial() override {}
};

}  // namespace sv
