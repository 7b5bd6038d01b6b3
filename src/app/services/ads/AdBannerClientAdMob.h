#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/services/ads/AdServiceClient.h"
#include "app/services/ads/IAdBannerClient.h"

namespace sv {

struct AdUnit;

/// The banner client of the ads service: one banner view, kept from a request to the next request of another size
/// or position, or to RemoveBanner.
class AdBannerClientAdMob : public AdBannerClientEvents {
public:
    ~AdBannerClientAdMob() override;

    void Initialize() override { _service.InitializeOnce(); }
    bool IsInitialized() const override { return _service.initialized(); }
    bool IsBannerAvailable() const override { return _bannerView != nullptr; }
    void RequestBanner(BannerSizeType size, BannerPositionType position) override;
    void ShowBanner() override;
    void HideBanner() override;
    void RemoveBanner() override;
    bool IsBannerShown() const override { return _isBannerShown; }

    /// The service's size of the current view, in banner units (tests).
    glm::ivec2 ViewSize() const { return _bannerSize; }
    std::uint64_t ViewId() const;

private:
    void DestroyView();

    AdServiceClient _service{"AdBannerClientAdMob", "banner"};
    bool _isBannerShown = false;
    std::shared_ptr<AdUnit> _bannerView;
    glm::ivec2 _bannerSize{0, 0};
    BannerPositionType _bannerPosition = BannerPositionType::Bottom;
};

/// A banner client that pretends a banner is always there (the editor's stand-in).
class AdBannerClientEditor : public AdBannerClientEvents {
public:
    void Initialize() override { _initialized = true; }
    bool IsInitialized() const override { return _initialized; }
    bool IsBannerAvailable() const override { return true; }
    void RequestBanner(BannerSizeType, BannerPositionType) override {}
    void ShowBanner() override { _isBannerShown = true; }
    void HideBanner() override { _isBannerShown = false; }
    void RemoveBanner() override {}
    bool IsBannerShown() const override { return _isBannerShown; }

private:
    bool _initialized = false;
    bool _isBannerShown = false;
};

/// A banner client that does nothing.
class AdBannerClientDummy : public AdBannerClientEvents {
public:
    void Initialize() override {}
    bool IsInitialized() const override { return false; }
    bool IsBannerAvailable() const override { return false; }
    void RequestBanner(BannerSizeType, BannerPositionType) override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    void RemoveBanner() override {}
    bool IsBannerShown() const override { return false; }
};

}  // namespace sv
