#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/services/ads/AdClientEvent.h"
#include "app/services/ads/IAdBannerClient.h"
#include "engine/scene/Component.h"

namespace sv {

class Canvas;
class Image;
class RectTransform;

/// A rectangle in screen pixels, origin at the bottom left.
struct BannerPixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The one banner service: remembers the last request, passes requests to the client, shows and hides the banner
/// through short timed sequences and sizes the backdrop that the menu keeps behind it. Purchasers get none.
class AdBannerManager : public Component {
public:
    static constexpr float kSequenceDelaySeconds = 0.5f;  ///< Game seconds before a show or hide takes effect.
    static constexpr float kShowRetrySeconds = 1.0f;      ///< Between attempts to show a banner not yet shown.
    /// Share of the screen height an adaptive banner takes, in hundredths (less by the rounding to banner units).
    static constexpr int kAdaptiveHeightPercent = 15;

    static Ref<AdBannerManager> instance;

    void RequestBanner(const std::string& ident, BannerSizeType size, BannerPositionType position);
    void ShowBanner();
    void HideBanner();
    void RemoveBanner();
    bool IsBannerAvailable() const;
    bool IsBannerShown() const;
    bool CanShowBanner() const;
    bool bannerBackgroundIsShown() const { return _bannerBackgroundIsShown; }

    // Geometry, in screen pixels and banner units.
    static glm::ivec2 GetScreenSize();
    static float GetDpi();
    /// Banner units to pixels: the density factor, at least 1 so that a tiny window still has a banner.
    static int DensityFactor();
    static int BannerSizeToPixels(int units);
    static int PixelsToBannerSize(int pixels);
    static glm::ivec2 GetBannerSizeInt(BannerSizeType size);
    static BannerPixelRect GetBannerPixelRect(BannerSizeType size, BannerPositionType position);

    IAdBannerClient* Client() const { return _client.get(); }
    void SetClient(std::unique_ptr<IAdBannerClient> client);
    bool HasShowSequence() const { return static_cast<bool>(_showSequence); }
    bool HasHideSequence() const { return static_cast<bool>(_hideSequence); }

    AdBannerManager() = default;
    /// A copy starts without a client: only the live instance holds one.
    AdBannerManager(const AdBannerManager& other) : Component(other) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    Routine ShowSequence();
    Routine HideSequence();

    std::unique_ptr<IAdBannerClient> _client;
    AdClientFlags _flags;  ///< The client's events not available, opened and closed.
    std::string _bannerIdent;
    BannerSizeType _bannerSize = BannerSizeType::Adaptive;
    BannerPositionType _bannerPosition = BannerPositionType::Bottom;
    RoutineHandle _showSequence;
    RoutineHandle _hideSequence;
    bool _bannerBackgroundIsShown = false;
    bool _subscribed = false;
};

/// Sizes and places the backdrop kept behind the banner: the adaptive banner's rectangle in canvas units, centred on
/// the bottom edge of its parent. While the ad cards' banner strip hides it wholly, it is not drawn: its pixels would
/// be shaded only to be covered.
class AdBannerBackground : public Component {
public:
    Ref<Image> _background;
    Ref<Canvas> _canvas;

    void Update() override;
    /// After the frame's routines, which show and hide the strip.
    void LateUpdate() override;

private:
    Ref<RectTransform> _rectTransform;
};

/// Lets a screen ask for the banner or hide it when it is switched on, off or every frame.
class AdBannerContent : public Component {
public:
    std::string bannerId = "Id";
    BannerSizeType size = BannerSizeType::Adaptive;
    BannerPositionType position = BannerPositionType::Bottom;
    bool showOnEnable = true;
    bool hideOnEnable = false;
    bool showOnUpdate = false;
    bool hideOnUpdate = false;
    bool hideOnDisable = true;
    bool hideOnMainMenuScrolling = false;
    bool positionNeedsCanvasSizeCorrection = true;

    void ShowBanner();
    void HideBanner();
    bool ShouldHideBecauseScroll() const { return false; }
    std::string GetGizmosIdent() const { return "Banner " + bannerId; }

    void Start() override { _hasBeenStarted = true; }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool _hasBeenStarted = false;
};

}  // namespace sv
