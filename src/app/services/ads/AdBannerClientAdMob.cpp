/*
 * Wraps one banner unit of the ads service and turns its callbacks into the client's events.
 * RequestBanner creates and loads the unit, and showing and hiding do nothing until it exists. The
 * shown flag is set both by the calls and by the service's callbacks.
 */
#include "app/services/ads/AdBannerClientAdMob.h"

#include "app/services/ads/AdBannerManager.h"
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
        // Other sizes become the standard banner here, which keeps them from the error and the 1
        // by 1 size of GetBannerSizeInt.
        default: return AdBannerManager::GetBannerSizeInt(BannerSizeType::Banner);
    }
}

}  // namespace

AdBannerClientAdMob::~AdBannerClientAdMob() {
    DestroyView();
}

std::uint64_t AdBannerClientAdMob::ViewId() const {
    return _bannerView ? _bannerView->id : 0;
}

void AdBannerClientAdMob::DestroyView() {
    if (!_bannerView) return;
    // The callbacks capture this client by raw pointer, so they are cleared first and no late
    // event of a discarded unit can reach it.
    _bannerView->callbacks = {};
    AdService::Instance().Destroy(_bannerView);
    _bannerView.reset();
}

void AdBannerClientAdMob::RequestBanner(BannerSizeType size, BannerPositionType position) {
    glm::ivec2 units = ServiceSize(size);
    if (_bannerView) {
        // Compares units, not size types: after a change of screen size, a repeated Adaptive
        // request can therefore get a new view.
        if (units == _bannerSize && position == _bannerPosition) return;
        DestroyView();
    }
    AdService& service = AdService::Instance();
    _bannerView = service.CreateUnit(AdFormat::Banner, _service.adUnitId());
    _bannerView->sizeUnits = units;
    _bannerView->anchor = position == BannerPositionType::Top ? AdAnchor::Top : AdAnchor::Bottom;
    _bannerSize = units;
    _bannerPosition = position;
    // A failed load raises no event: the view stays and a later show still shows it.
    AdCallbacks events;
    events.loaded = [this] { _events.available.Raise(); };
    events.opening = [this] {
        _isBannerShown = true;
        _events.opened.Raise();
    };
    events.closed = [this] {
        _isBannerShown = false;
        _events.closed.Raise();
    };
    // Set before Load, so that an event raised during that call is not missed.
    _bannerView->callbacks = _service.Logged(std::move(events));
    service.Load(_bannerView);
}

void AdBannerClientAdMob::ShowBanner() {
    if (!_bannerView || _isBannerShown) return;
    AdService::Instance().Show(_bannerView);
    // Set without waiting for the opening event, so the manager's retry loop ends at its next
    // check.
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
