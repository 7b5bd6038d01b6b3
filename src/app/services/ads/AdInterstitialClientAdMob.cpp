#include "app/services/ads/AdInterstitialClientAdMob.h"

#include "app/services/ads/AdUnitIds.h"
#include "engine/platform/Log.h"
#include "engine/services/AdService.h"

namespace sv {

AdInterstitialClientAdMob::~AdInterstitialClientAdMob() {
    Forget();
    // An interstitial still on screen must not call back into a client that is gone.
    if (std::shared_ptr<AdUnit> shown = _shownAd.lock()) shown->callbacks = {};
}

void AdInterstitialClientAdMob::Initialize() {
    if (!_initialized) {
        _initialized = true;
        _adUnitId = AdUnitIdFor("interstitial");
    }
    Log::Info("[AdInterstitialClientAdMob] Initialized with result: {}", _initialized ? "True" : "False");
}

bool AdInterstitialClientAdMob::IsInterstitialAvailable() const {
    return _interstitialAd && _interstitialAd->loaded;
}

void AdInterstitialClientAdMob::Forget() {
    // A shown interstitial keeps its callbacks until it closes; only a pending load is dropped.
    if (_interstitialAd && !_interstitialAd->showing) {
        _interstitialAd->callbacks = {};
        AdService::Instance().Destroy(_interstitialAd);
    }
    _interstitialAd.reset();
}

void AdInterstitialClientAdMob::RequestInterstitial() {
    if (_interstitialAd) return;
    AdService& service = AdService::Instance();
    _interstitialAd = service.CreateUnit(AdFormat::Interstitial, _adUnitId);
    AdCallbacks& events = _interstitialAd->callbacks;
    events.closed = [this] {
        _onInterstitialClosed.Raise();
        Log::Info("[AdInterstitialClientAdMob] OnAdClosed");
    };
    events.failedToLoad = [this] {
        _onInterstitialNotAvailable.Raise();
        Forget();
        Log::Info("[AdInterstitialClientAdMob] OnAdFailedToLoad");
    };
    events.leavingApplication = [] { Log::Info("[AdInterstitialClientAdMob] OnAdLeavingApplication"); };
    events.loaded = [this] {
        _onInterstitialAvailable.Raise();
        Log::Info("[AdInterstitialClientAdMob] OnAdLoaded");
    };
    events.opening = [this] {
        _onInterstitialOpened.Raise();
        Log::Info("[AdInterstitialClientAdMob] OnAdOpening");
    };
    service.Load(_interstitialAd);
}

void AdInterstitialClientAdMob::ShowInterstitial() {
    if (!IsInterstitialAvailable()) {
        _onInterstitialNotAvailable.Raise();
        return;
    }
    std::shared_ptr<AdUnit> shown = std::move(_interstitialAd);
    _interstitialAd.reset();
    _shownAd = shown;
    AdService::Instance().Show(shown);
}

}  // namespace sv
