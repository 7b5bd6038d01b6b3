#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/services/AdService.h"

namespace sv {

class GameObject;
class Label;
class RectTransform;

/// Draws the desktop ads in the game's own style, each plainly labelled a placeholder: a rewarded video is a card
/// with a short countdown, an interstitial a full-screen card that closes by itself or on a click and holds the
/// game (time stands still) while it is up, the banner a quiet strip. It lives under the persistent root, so an
/// ad shown before a scene change stays up across it.
class AdCardPresenter : public Component, public AdPresenter {
public:
    static Ref<AdCardPresenter> instance;  ///< The one that the ads service presents through.

    Ref<GameObject> rewardedCard;
    Ref<Label> rewardedCountdown;  ///< Seconds left, then the reward's line.
    Ref<GameObject> rewardedDone;  ///< Shown once the video has paid.
    Ref<GameObject> interstitialCard;
    Ref<Label> interstitialCountdown;
    Ref<GameObject> bannerStrip;
    Ref<RectTransform> bannerRect;
    /// The strip's picture is opaque over its whole rectangle, so that nothing drawn below it there can show.
    bool bannerOpaque = false;

    float rewardedSeconds = 5.0f;      ///< Real seconds a video plays before it pays.
    float interstitialSeconds = 5.0f;  ///< Real seconds before an interstitial closes by itself.

    void PresentAd(const AdUnit& unit) override;
    void PresentBanner(const AdUnit& unit, bool visible) override;

    /// The rewarded card's close button: before the end of the countdown the video is cancelled.
    void OnRewardedClose();
    /// A click anywhere on the interstitial card: the player follows the ad and it closes.
    void OnInterstitialClick();

    /// Whether the banner strip, as it stands this frame, hides every pixel of `rect`: a rectangle of an overlay
    /// canvas sorted below the cards, which a screen then need not draw.
    bool BannerHides(const RectTransform& rect) const;

    bool IsRewardedShown() const { return _rewardedId != 0; }
    bool IsInterstitialShown() const { return _interstitialId != 0; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    void CloseRewarded();
    void CloseInterstitial();
    void PlaceBanner(const AdUnit& unit);

    std::uint64_t _rewardedId = 0;
    float _rewardedLeft = 0.0f;  ///< Real seconds until the video pays.
    bool _rewardedPaid = false;
    int _shownSecond = -1;
    std::uint64_t _interstitialId = 0;
    float _interstitialLeft = 0.0f;
    float _heldTimeScale = 1.0f;  ///< The time scale to give back when the interstitial closes.
};

}  // namespace sv
