/*
 * Connects the game's requests for interstitials to a client and turns the client's events into
 * main-thread work. The events only raise flags, and Update lowers them to send analytics and run
 * the close callback. Subscription follows OnEnable and OnDisable, and _subscribed keeps the
 * handlers from being added twice.
 */
#include "app/services/ads/AdInterstitialManager.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/services/ads/AdInterstitialClientAdMob.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"

namespace sv {

Ref<AdInterstitialManager> AdInterstitialManager::instance;

void AdInterstitialManager::Awake() {
    AdInterstitialManager* live = instance.Get();
    // A second manager destroys its own object, unless the registered one is itself being
    // destroyed, in which case this one takes over.
    if (live && live != this && !live->IsBeingDestroyed()) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<AdInterstitialManager>(this);
    // A client already set through SetClient is kept as it is and not initialised here.
    if (!_client) {
        _client = std::make_unique<AdInterstitialClientAdMob>();
        _client->Initialize();
    }
}

void AdInterstitialManager::SetClient(std::unique_ptr<IAdInterstitialClient> client) {
    bool wasSubscribed = _subscribed;
    // Unsubscribing must come before the swap, while the old client still exists; the new one is
    // subscribed only if the old one was.
    OnDisable();
    _client = std::move(client);
    if (wasSubscribed) OnEnable();
}

void AdInterstitialManager::OnEnable() {
    if (!_client || _subscribed) return;
    _flags.Subscribe(this, _client->OnInterstitialAvailable(), _client->OnInterstitialNotAvailable(),
                     _client->OnInterstitialOpened(), _client->OnInterstitialClosed());
    _subscribed = true;
}

void AdInterstitialManager::OnDisable() {
    if (!_client || !_subscribed) return;
    AdClientFlags::Unsubscribe(this, _client->OnInterstitialAvailable(), _client->OnInterstitialNotAvailable(),
                               _client->OnInterstitialOpened(), _client->OnInterstitialClosed());
    _subscribed = false;
}

void AdInterstitialManager::OnDestroy() {
    OnDisable();
    if (instance.Get() == this) instance.Reset();
}

bool AdInterstitialManager::CanShowInterstitial() const {
    return !PlayerStats::instance().IsPurchaserUser();
}

bool AdInterstitialManager::IsInterstitialAvailable() const {
    return _client && _client->IsInterstitialAvailable();
}

void AdInterstitialManager::RequestInterstitial(const std::string& placementId) {
    // Stored even when nothing is requested, because Update reads it when an ad opens: the latest
    // placement is the one reported.
    _placementId = placementId;
    if (CanShowInterstitial() && _client && !_client->IsInterstitialAvailable()) _client->RequestInterstitial();
}

void AdInterstitialManager::ShowInterstitial(std::function<void()> onClosedCallback) {
    _onClosedCallback = std::move(onClosedCallback);
    if (CanShowInterstitial()) {
        if (_client) _client->ShowInterstitial();
    } else {
        // For a purchaser the close is only flagged, so the callback still runs, but from a later
        // Update and not inside this call.
        _flags.closed.Raise();
    }
}

void AdInterstitialManager::Update() {
    _flags.notAvailable.Take();
    if (_flags.opened.Take()) {
        AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::interstitial,
                                               AnalyticsParameters::Create().Append("placement", _placementId));
    }
    if (_flags.closed.Take()) {
        // Moved out and cleared before the call, so a callback that shows another interstitial can
        // store its own callback without having it wiped afterwards.
        std::function<void()> callback = std::move(_onClosedCallback);
        _onClosedCallback = nullptr;
        if (callback) callback();
    }
}

}  // namespace sv
