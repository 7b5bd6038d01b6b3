/*
 * Keeps the single banner manager, delays showing and hiding through routines, and computes the
 * banner's size and place on the screen. Callers record a request first and then show it; the two
 * sequences cancel each other, so the latest call decides. AdBannerBackground polls the manager
 * each frame to place a backdrop where an adaptive bottom banner would be. AdBannerContent turns
 * its own enable, disable and update into calls to the manager.
 */
#include "app/services/ads/AdBannerManager.h"

#include <cmath>

#include "app/services/ads/AdBannerClientAdMob.h"
#include "app/services/ads/AdCardPresenter.h"
#include "data/progress/PlayerStats.h"
#include "engine/platform/Display.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sv {

namespace {

/// The reference density that scales with the screen height: dots per inch at a height of 1440 pixels.
constexpr float kDpiAtReferenceHeight = 570.0f;
constexpr float kReferenceHeight = 1440.0f;
/// Dots per inch of one banner unit per pixel.
constexpr float kUnitDpi = 160.0f;

}  // namespace

Ref<AdBannerManager> AdBannerManager::instance;

void AdBannerManager::Awake() {
    AdBannerManager* live = instance.Get();
    // A second manager destroys its own object and creates no client here, so the live instance
    // stays the one in use.
    if (live && live != this && !live->IsBeingDestroyed()) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<AdBannerManager>(this);
    // A client already given through SetClient is kept, and Initialize is not called on it here.
    if (!_client) {
        _client = std::make_unique<AdBannerClientAdMob>();
        _client->Initialize();
    }
}

void AdBannerManager::SetClient(std::unique_ptr<IAdBannerClient> client) {
    bool wasSubscribed = _subscribed;
    // Must come before the swap: OnDisable unsubscribes from the client still held in _client, and
    // the assignment below destroys that client. It also lowers _subscribed, hence the copy taken
    // above.
    OnDisable();
    _client = std::move(client);
    if (wasSubscribed) OnEnable();
}

void AdBannerManager::OnEnable() {
    if (!_client || _subscribed) return;
    _flags.Subscribe(this, _client->OnBannerAvailable(), _client->OnBannerNotAvailable(), _client->OnBannerOpened(),
                     _client->OnBannerClosed());
    _subscribed = true;
}

void AdBannerManager::OnDisable() {
    if (!_client || !_subscribed) return;
    AdClientFlags::Unsubscribe(this, _client->OnBannerAvailable(), _client->OnBannerNotAvailable(),
                               _client->OnBannerOpened(), _client->OnBannerClosed());
    _subscribed = false;
}

void AdBannerManager::OnDestroy() {
    OnDisable();
    // The end of a duplicate must not clear the reference to the live manager.
    if (instance.Get() == this) instance.Reset();
}

void AdBannerManager::Update() {
    // The banner's events call for nothing more than lowering their flags.
    _flags.notAvailable.Take();
    _flags.opened.Take();
    _flags.closed.Take();
}

bool AdBannerManager::CanShowBanner() const {
    return !PlayerStats::instance().IsPurchaserUser();
}

void AdBannerManager::RequestBanner(const std::string& ident, BannerSizeType size, BannerPositionType position) {
    _bannerIdent = ident;
    _bannerSize = size;
    _bannerPosition = position;
    // The request is recorded above in any case; for a purchaser only the call to the client is
    // left out.
    if (CanShowBanner() && _client) _client->RequestBanner(size, position);
}

// Dropping a pending hide lets a show that follows within the delay keep the banner on screen.
// While a show's handle is set no second sequence starts, so calls made every frame do not restart
// the delay.
void AdBannerManager::ShowBanner() {
    if (_hideSequence) StopRoutine(_hideSequence);
    _hideSequence = {};
    if (CanShowBanner() && !_showSequence) _showSequence = StartRoutine(ShowSequence());
}

void AdBannerManager::HideBanner() {
    // Stops a show that is still waiting or retrying, which could otherwise bring the banner back
    // after the hide.
    if (_showSequence) StopRoutine(_showSequence);
    _showSequence = {};
    if (!_hideSequence) _hideSequence = StartRoutine(HideSequence());
}

Routine AdBannerManager::ShowSequence() {
    co_await WaitSeconds{kSequenceDelaySeconds};
    _bannerBackgroundIsShown = true;
    // A client without a view ignores ShowBanner, so the call is repeated until the client reports
    // a shown banner. The client is tested on each round because SetClient can replace it during a
    // wait.
    while (_client && !_client->IsBannerShown()) {
        _client->ShowBanner();
        co_await WaitSeconds{kShowRetrySeconds};
    }
}

Routine AdBannerManager::HideSequence() {
    co_await WaitSeconds{kSequenceDelaySeconds};
    _bannerBackgroundIsShown = false;
    if (_client) _client->HideBanner();
}

void AdBannerManager::RemoveBanner() {
    if (_client) _client->RemoveBanner();
}

bool AdBannerManager::IsBannerAvailable() const {
    return _client && _client->IsBannerAvailable();
}

bool AdBannerManager::IsBannerShown() const {
    return _client && _client->IsBannerShown();
}

glm::ivec2 AdBannerManager::GetScreenSize() {
    return {Screen::Width(), Screen::Height()};
}

float AdBannerManager::GetDpi() {
    return static_cast<float>(Screen::Height()) * kDpiAtReferenceHeight / kReferenceHeight;
}

// Pixels per banner unit. A height of 1080 gives 427.5 dpi, and 427.5 / 160 = 2.67 rounds to 3; a
// height of 1440 gives 3.56, which rounds to 4.
int AdBannerManager::DensityFactor() {
    // Halves round to even; a window under about 200 pixels high would give 0 and divide by it.
    int d = static_cast<int>(std::nearbyint(GetDpi() / kUnitDpi));
    return d < 1 ? 1 : d;
}

int AdBannerManager::BannerSizeToPixels(int units) {
    return units * DensityFactor();
}

// The division drops the remainder: at a factor of 3, 2000 pixels become 666 units, which convert
// back to 1998 pixels.
int AdBannerManager::PixelsToBannerSize(int pixels) {
    return pixels / DensityFactor();
}

glm::ivec2 AdBannerManager::GetBannerSizeInt(BannerSizeType size) {
    switch (size) {
        case BannerSizeType::Banner: return {320, 50};
        case BannerSizeType::MediumRectangle: return {300, 250};
        case BannerSizeType::IABBanner: return {468, 60};
        case BannerSizeType::Leaderboard: return {728, 90};
        case BannerSizeType::Adaptive: {
            glm::ivec2 screen = GetScreenSize();
            // The height is multiplied before it is divided by 100, since in whole numbers a
            // percentage below 100 would otherwise become 0.
            return {PixelsToBannerSize(screen.x), PixelsToBannerSize(screen.y) * kAdaptiveHeightPercent / 100};
        }
    }
    Log::Error("Banner size unknown: {}", static_cast<int>(size));
    return {1, 1};
}

BannerPixelRect AdBannerManager::GetBannerPixelRect(BannerSizeType size, BannerPositionType position) {
    glm::ivec2 units = GetBannerSizeInt(size);
    glm::ivec2 screen = GetScreenSize();
    BannerPixelRect rect;
    rect.width = BannerSizeToPixels(units.x);
    rect.height = BannerSizeToPixels(units.y);
    // Centres the banner: 1998 pixels on a screen 2000 wide leave x at 1. The y value counts
    // upwards from the bottom edge, so a top banner starts at the screen height less its own.
    rect.x = static_cast<int>(static_cast<float>(screen.x - rect.width) * 0.5f);
    rect.y = position == BannerPositionType::Bottom ? 0 : screen.y - rect.height;
    return rect;
}

void AdBannerBackground::Update() {
    Image* background = _background.Get();
    AdBannerManager* manager = AdBannerManager::instance.Get();
    // Comes before the early returns below, so the backdrop follows the manager's flag even when
    // it cannot be laid out.
    if (background && manager) background->gameObject().SetActive(manager->bannerBackgroundIsShown());

    if (!_rectTransform) _rectTransform = Ref<RectTransform>(dynamic_cast<RectTransform*>(&transform()));
    RectTransform* holder = _rectTransform.Get();
    Canvas* canvas = _canvas.Get();
    if (!holder || !background || !canvas || Screen::Width() <= 0) return;
    holder->Stretch();

    auto* canvasRect = dynamic_cast<RectTransform*>(&canvas->transform());
    if (!canvasRect) return;
    // Canvas units per screen pixel.
    float k = canvasRect->Size().x / static_cast<float>(Screen::Width());
    // The backdrop takes the adaptive bottom size whatever size and position were requested from
    // the manager.
    BannerPixelRect pixels = AdBannerManager::GetBannerPixelRect(BannerSizeType::Adaptive, BannerPositionType::Bottom);
    auto* backdrop = dynamic_cast<RectTransform*>(&background->transform());
    if (!backdrop) return;
    glm::vec2 size{static_cast<float>(pixels.width) * k, static_cast<float>(pixels.height) * k};
    backdrop->SetSizeWithCurrentAnchors(0, size.x);
    backdrop->SetSizeWithCurrentAnchors(1, size.y);
    float parentHeight = holder->Size().y;
    // With anchor and pivot at the centre, this rests the backdrop on the parent's lower edge: a
    // height of 100 in a parent of 1000 gives -450, so it spans -500 to -400.
    backdrop->SetAnchoredPosition({0.0f, size.y * 0.5f - parentHeight * 0.5f});
}

void AdBannerBackground::LateUpdate() {
    Image* background = _background.Get();
    if (!background) return;
    const AdCardPresenter* cards = AdCardPresenter::instance.Get();
    const auto* backdrop = dynamic_cast<const RectTransform*>(&background->transform());
    // Changes the image's enabled state, whereas Update changes the object's active state, so
    // neither overwrites the other. Without a card presenter the image stays enabled.
    background->SetEnabled(!(cards && backdrop && cards->BannerHides(*backdrop)));
}

void AdBannerContent::ShowBanner() {
    if (AdBannerManager* manager = AdBannerManager::instance.Get()) {
        // The request goes first because a client without a view has nothing to show.
        manager->RequestBanner(bannerId, size, position);
        manager->ShowBanner();
    }
}

void AdBannerContent::HideBanner() {
    if (AdBannerManager* manager = AdBannerManager::instance.Get()) manager->HideBanner();
}

void AdBannerContent::OnEnable() {
    // Hiding wins when both flags are set.
    if (hideOnEnable) {
        HideBanner();
    } else if (showOnEnable) {
        ShowBanner();
    }
}

void AdBannerContent::OnDisable() {
    if (_hasBeenStarted && hideOnDisable) HideBanner();
}

void AdBannerContent::Update() {
    // Runs every frame while a flag is set and relies on the manager's handles to keep one
    // sequence going; hiding wins here too.
    if (hideOnUpdate) {
        HideBanner();
    } else if (showOnUpdate) {
        ShowBanner();
    }
}

}  // namespace sv
