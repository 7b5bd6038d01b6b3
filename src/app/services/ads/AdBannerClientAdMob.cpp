#include "app/services/ads/AdBannerClientAdMob.h"

#include "app/services/ads/AdBannerManager.h"
#include "app/services/ads/AdUnitIds.h"
#include "engine/platform/Log.h"
#include "engine/services/AdService.h"

namespace sv {

namespace {

/// The service's size for a requested size: the standard sizes by name, the adaptive one at the full screen width.
glm::ivec2 ServiceSize(BannerSizeType size) {
    switch (size) {
        case BannerSizeType::MediumRectangle:
        case BannerSizeType::IABBanner:
        case BannerSizeType::Leaderboard:
        case BannerSizeType::Adaptive: return AdBannerManager::GetBannerSizeInt(size);
        default: return AdBannerManager::GetBannerSizeInt(BannerSizeType::Banner);
    }
}

}  // namespace

AdBannerClientAdMob::~AdBannerClientAdMob() {
    DestroyView();
}

void AdBannerClientAdMob::Initialize() {
    if (!_initialized) {
        _initialized = true;
        _adUnitId = AdUnitIdFor("banner");
    }
    Log::Info("[AdBannerClientAdMob] Initialized with result: {}", _initialized ? "True" : "False");
}

std::uint64_t AdBannerClientAdMob::ViewId() const {
    return _bannerView ? _bannerView->id : 0;
}

void AdBannerClientAdMob::DestroyView() {
    if (!_bannerView) return;
    _bannerView->callbacks = {};
    AdService::Instance().Destroy(_bannerView);
    _bannerView.reset();
}

void AdBannerClientAdMob::RequestBanner(BannerSizeType size, BannerPositionType position) {
    glm::ivec2 units = ServiceSize(size);
    if (_bannerView) {
        if (units == _bannerSize && position == _bannerPosition) return;
        DestroyView();
    }
    AdService& service = AdService::Instance();
    _bannerView = service.CreateUnit(AdFormat::Banner, _adUnitId);
    _bannerView->sizeUnits = units;
    _bannerView->anchor = position == BannerPositionType::Top ? AdAnchor::Top : AdAnchor::Bottom;
    _bannerSize = units;
    _bannerPosition = position;
    AdCallbacks& events = _bannerView->callbacks;
    events.loaded = [this] {
        _onBannerAvailable.Raise();
        Log::Info("[AdBannerClientAdMob] OnAdLoaded");
    };
    events.failedToLoad = [] { Log::Info("[AdBannerClientAdMob] OnAdFailedToLoad"); };
    events.opening = [this] {
        _isBannerShown = true;
        _onBannerOpened.Raise();
        Log::Info("[AdBannerClientAdMob] OnAdOpening");
    };
    events.closed = [this] {
        _isBannerShown = false;
        _onBannerClosed.Raise();
        Log::Info("[AdBannerClientAdMob] OnAdClosed");
    };
    events.leavingApplication = [] { Log::Info("[AdBannerClientAdMob] OnAdLeavingApplication"); };
    service.Load(_bannerView);
}

void AdBannerClientAdMob::ShowBanner() {
    if (!_bannerView || _isBannerShown) return;
    AdService::Instance().Show(_bannerView);
    _isBannerShown = true;
}

void AdBannerClientAdMob::HideBanner() {
    if (!_bannerView || !_isBannerShown) return;
    AdService::Instance().HideBanner(_bannerView);
    _isBannerShown = false;
}

void AdBannerClientAdMob::RemoveBanner() {
    if (!_bannerView) return;
    DestroyView();
    _isBannerShown = false;
}

}  // namespace sv
