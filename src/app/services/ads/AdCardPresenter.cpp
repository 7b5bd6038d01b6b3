/*
 * Puts the ad cards and the banner strip on screen and reports to AdService what becomes of each
 * card. PresentAd stores a unit's id and its seconds; Update counts them down and reports the
 * reward or the close, while the two click handlers can end a card sooner. A nonzero id marks a
 * card as up, so closing one always clears its id. An interstitial also holds the time scale at
 * zero, and the scale to give back is kept until the card closes.
 */
#include "app/services/ads/AdCardPresenter.h"

#include <array>
#include <cmath>

#include "app/services/ads/AdBannerManager.h"
#include "engine/platform/Display.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {

/// The localised text of `key` with "{0}" replaced by `value`.
std::string WithNumber(std::string_view key, int value) {
    std::string text = LocalizationUtil::Get(key);
    std::size_t at = text.find("{0}");
    // Only the first "{0}" is replaced, and a text without one is returned unchanged: "Wait {0} s"
    // with 4 gives "Wait 4 s".
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

Ref<AdCardPresenter> AdCardPresenter::instance;

void AdCardPresenter::Awake() {
    SetActive(rewardedCard, false);
    SetActive(interstitialCard, false);
    SetActive(bannerStrip, false);
    AdService::Instance().SetPresenter(this);
    instance = Ref<AdCardPresenter>(this);
}

void AdCardPresenter::OnDestroy() {
    // Destroyed with an interstitial up, the presenter gives the time scale back here, since no
    // later Update could; without a current engine there is no scale to restore.
    if (_interstitialId != 0 && Engine::HasCurrent()) Time::SetTimeScale(_heldTimeScale);
    AdService::Instance().SetPresenter(nullptr);
    if (instance.Get() == this) instance.Reset();
}

void AdCardPresenter::PresentAd(const AdUnit& unit) {
    AdService& service = AdService::Instance();
    if (unit.format == AdFormat::Rewarded) {
        // One video at a time: a new one replaces a card still up.
        if (_rewardedId != 0) service.ReportClosed(_rewardedId);
        _rewardedId = unit.id;
        _rewardedLeft = rewardedSeconds;
        _rewardedPaid = false;
        // No countdown shows -1, so the next Update is sure to write the label, even if the last
        // card ended on the same second.
        _shownSecond = -1;
        SetActive(rewardedDone, false);
        SetActive(rewardedCard, true);
        service.ReportStarted(unit.id);
    } else if (unit.format == AdFormat::Interstitial) {
        if (_interstitialId != 0) {
            service.ReportClosed(_interstitialId);
        } else {
            // Saved only when no interstitial was up: during one the scale is already 0, and
            // keeping that would leave the game stopped after the close.
            _heldTimeScale = Time::TimeScale();
        }
        _interstitialId = unit.id;
        _interstitialLeft = interstitialSeconds;
        _shownSecond = -1;
        SetActive(interstitialCard, true);
        Time::SetTimeScale(0.0f);
    }
}

void AdCardPresenter::PresentBanner(const AdUnit& unit, bool visible) {
    // "No ad" leaves the strip empty: nothing is drawn until an ad has arrived.
    bool drawn = visible && unit.loaded && !unit.destroyed;
    // The strip is placed before it is switched on, so it does not appear with the size or edge of
    // an earlier banner.
    if (drawn) PlaceBanner(unit);
    SetActive(bannerStrip, drawn);
}

void AdCardPresenter::PlaceBanner(const AdUnit& unit) {
    RectTransform* rect = bannerRect.Get();
    if (!rect || Screen::Height() <= 0) return;
    // The strip covers the banner's pixels; the canvas is scaled by height from the design resolution.
    RectTransform* canvasRect = dynamic_cast<RectTransform*>(rect->Parent());
    // Canvas units per screen pixel: a canvas 1920 units wide on a screen of 960 pixels gives 2,
    // so a banner 100 pixels high becomes 200 units. Without a parent rectangle one unit counts as
    // one pixel.
    float unitsPerPixel = canvasRect && Screen::Width() > 0 ? canvasRect->Size().x / float(Screen::Width()) : 1.0f;
    glm::vec2 size = glm::vec2(AdBannerManager::BannerSizeToPixels(unit.sizeUnits.x),
                               AdBannerManager::BannerSizeToPixels(unit.sizeUnits.y)) *
                     unitsPerPixel;
    // Anchors and pivot share this edge, so a zero position puts the strip flush against the top
    // or bottom, centred across.
    float edge = unit.anchor == AdAnchor::Top ? 1.0f : 0.0f;
    rect->SetAnchors({0.5f, edge}, {0.5f, edge});
    rect->SetPivot({0.5f, edge});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

bool AdCardPresenter::BannerHides(const RectTransform& rect) const {
    const RectTransform* strip = bannerRect.Get();
    // Each early false means "draw it": a wrong true would leave a hole on screen, a wrong false
    // only costs some shading.
    if (!bannerOpaque || !strip || !strip->gameObject().ActiveInHierarchy()) return false;
    const Image* picture = strip->gameObject().GetComponent<Image>();
    // A custom material or a tint with alpha below 1 may let what lies below show through,
    // whatever bannerOpaque says.
    if (!picture || !picture->IsEnabled() || picture->material || picture->color.w < 1.0f) return false;
    const Canvas* canvas = GetComponent<Canvas>();
    if (!canvas || !canvas->IsActiveAndEnabled() || canvas->renderMode != CanvasRenderMode::ScreenSpaceOverlay) {
        return false;
    }
    // An overlay canvas' world units are the screen's pixels; each rectangle is compared by the pixel centres it
    // takes in, so that the float noise of two layouts of one edge does not count.
    const std::array<glm::vec3, 4> cover = strip->WorldCorners();
    const std::array<glm::vec3, 4> hidden = rect.WorldCorners();
    // Index of the first pixel whose centre lies at or beyond the edge: 9.9999, 10.0 and 10.0001
    // all give 10, while 10.6 gives 11. Corner 0 supplies the lower bounds and corner 2 the upper
    // ones.
    const auto centre = [](float edge) { return std::ceil(edge - 0.5f); };
    return centre(hidden[0].x) >= centre(cover[0].x) && centre(hidden[0].y) >= centre(cover[0].y) &&
           centre(hidden[2].x) <= centre(cover[2].x) && centre(hidden[2].y) <= centre(cover[2].y);
}

void AdCardPresenter::Update() {
    AdService& service = AdService::Instance();
    // Unscaled time, because the interstitial sets the time scale to 0 and a scaled delta would
    // never run its countdown out.
    float dt = Time::UnscaledDeltaTime();
    if (_rewardedId != 0) {
        // The service has already ended this ad, so the card is only taken down and no close is
        // reported.
        if (!service.IsShowing(_rewardedId)) {
            CloseRewarded();
        } else if (!_rewardedPaid) {
            _rewardedLeft -= dt;
            // Rounded up, so 4.98 seconds left still reads 5 and 0 is reached only when the time
            // is out; an overshoot below zero is clamped.
            int second = static_cast<int>(std::ceil(std::max(0.0f, _rewardedLeft)));
            if (second != _shownSecond) {
                _shownSecond = second;
                if (Label* label = rewardedCountdown.Get())
                    label->SetText(WithNumber("ads.rewarded.countdown", second));
            }
            if (_rewardedLeft <= 0.0f) {
                // Stops the countdown branch, so the reward is reported once per video. The card
                // itself stays up until it is closed.
                _rewardedPaid = true;
                if (Label* label = rewardedCountdown.Get())
                    label->SetText(LocalizationUtil::Get("ads.rewarded.earned"));
                SetActive(rewardedDone, true);
                service.ReportRewarded(_rewardedId);
            }
        }
    }
    if (_interstitialId != 0) {
        if (!service.IsShowing(_interstitialId)) {
            CloseInterstitial();
            return;
        }
        _interstitialLeft -= dt;
        int second = static_cast<int>(std::ceil(std::max(0.0f, _interstitialLeft)));
        if (second != _shownSecond) {
            _shownSecond = second;
            if (Label* label = interstitialCountdown.Get()) {
                label->SetText(WithNumber("ads.interstitial.countdown", second));
            }
        }
        if (_interstitialLeft <= 0.0f) {
            // Closing clears the member, so the id is copied first. The report comes last, so that
            // whatever it sets off finds the card down and the time scale restored.
            std::uint64_t id = _interstitialId;
            CloseInterstitial();
            service.ReportClosed(id);
        }
    }
}

void AdCardPresenter::LateUpdate() {
    // The game stands still behind the ad, whatever the race or a scene change set during this frame's updates;
    // what they set is what the game gets back when the ad closes.
    if (_interstitialId != 0 && Time::TimeScale() != 0.0f) {
        _heldTimeScale = Time::TimeScale();
        Time::SetTimeScale(0.0f);
    }
}

// Serves both before and after the payout: the reward is reported only by Update, so closing early
// simply means it never comes.
void AdCardPresenter::OnRewardedClose() {
    if (_rewardedId == 0) return;
    std::uint64_t id = _rewardedId;
    CloseRewarded();
    AdService::Instance().ReportClosed(id);
}

void AdCardPresenter::OnInterstitialClick() {
    if (_interstitialId == 0) return;
    std::uint64_t id = _interstitialId;
    AdService& service = AdService::Instance();
    service.ReportClicked(id);
    CloseInterstitial();
    service.ReportClosed(id);
}

void AdCardPresenter::CloseRewarded() {
    _rewardedId = 0;
    SetActive(rewardedCard, false);
}

// Reports nothing to the service; callers that end the ad themselves do that afterwards with their
// own copy of the id.
void AdCardPresenter::CloseInterstitial() {
    _interstitialId = 0;
    SetActive(interstitialCard, false);
    Time::SetTimeScale(_heldTimeScale);
}

}  // namespace sv
