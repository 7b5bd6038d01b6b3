#include "app/services/ads/AdInterstitialClientAdMob.h"

#include "engine/services/AdService.h"

namespace sv {

AdInterstitialClientAdMob::~AdInterstitialClientAdMob() {
    Forget();
    // An interstitial still on screen must not call back into a client that is gone.
    if (std::shared_ptr<AdUnit> shown = _shownAd.lock()) shown->callbacks = {};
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
    _interstitialAd = service.CreateUnit(AdFormat::Interstitial, _service.adUnitId());
    AdCallbacks events;
    events.loaded = [this] { _events.available.Raise(); };
    events.failedToLoad = [this] {
        _events.notAvailable.Raise();
        Forget();
    };
    events.opening = [this] { _events.opened.Raise(); };
    events.closed = [this] { _events.closed.Raise(); };
    _interstitialAd->callbacks = _service.Logged(std::move(events));
    service.Load(_interstitialAd);
}

void AdInterstitialClientAdMob::ShowInterstitial() {
    if (!IsInterstitialAvailable()) {
        _events.notAvailable.Raise();
        return;
    }
    std::shared_ptr<AdUnit> shown = std::move(_interstitialAd);
    _interstitialAd.reset();
    _shownAd = shown;
    AdService::Instance().Show(shown);
}

}  // namespace sv
