#pragma once

#include "app/services/ads/AdClientEvent.h"

namespace sv {

enum class BannerSizeType { Banner = 0, MediumRectangle = 1, IABBanner = 2, Leaderboard = 3, Adaptive = 4 };
enum class BannerPositionType { Bottom = 0, Top = 1 };

/// A client of banner ads. Its events may be raised from any thread; subscribers only raise flags.
class IAdBannerClient {
public:
    virtual ~IAdBannerClient() = default;

    virtual AdClientEvent& OnBannerAvailable() = 0;
    virtual AdClientEvent& OnBannerNotAvailable() = 0;
    virtual AdClientEvent& OnBannerOpened() = 0;
    virtual AdClientEvent& OnBannerClosed() = 0;

    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsBannerAvailable() const = 0;
    virtual void RequestBanner(BannerSizeType size, BannerPositionType position) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void RemoveBanner() = 0;
    virtual bool IsBannerShown() const = 0;
};

/// The four events every banner client keeps.
class AdBannerClientEvents : public IAdBannerClient {
public:
    AdClientEvent& OnBannerAvailable() override { return _events.available; }
    AdClientEvent& OnBannerNotAvailable() override { return _events.notAvailable; }
    AdClientEvent& OnBannerOpened() override { return _events.opened; }
    AdClientEvent& OnBannerClosed() override { return _events.closed; }

protected:
    AdClientEventSet _events;
};

}  // namespace sv
