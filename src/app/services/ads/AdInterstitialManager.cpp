#include "app/services/ads/AdInterstitialManager.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/services/ads/AdInterstitialClientAdMob.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"

namespace sv {

Ref<AdInterstitialManager> AdInterstitialManager::instance;

void AdInterstitialManager::Awake() {
    AdInterstitialManager* live = instance.Get();
    if (live && live != this && !live->IsBeingDestroyed()) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<AdInterstitialManager>(this);
    if (!_client) {
        _client = std::make_unique<AdInterstitialClientAdMob>();
        _client->Initialize();
    }
}

void AdInterstitialManager::SetClient(std::unique_ptr<IAdInterstitialClient> client) {
    bool wasSubscribed = _subscribed;
    OnDisable();
    _client = std::move(client);
    if (wasSubscribed) OnEnable();
}

void AdInterstitialManager::OnEnable() {
    if (!_client || _subscribed) return;
    _client->OnInterstitialNotAvailable().Subscribe(this, [this] { _onInterstitialNotAvailable.Raise(); });
    _client->OnInterstitialOpened().Subscribe(this, [this] { _onInterstitialOpened.Raise(); });
    _client->OnInterstitialClosed().Subscribe(this, [this] { _onInterstitialClosed.Raise(); });
    _subscribed = true;
}

void AdInterstitialManager::OnDisable() {
    if (!_client || !_subscribed) return;
    _client->OnInterstitialNotAvailable().Unsubscribe(this);
    _client->OnInterstitialOpened().Unsubscribe(this);
    _client->OnInterstitialClosed().Unsubscribe(this);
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
    _placementId = placementId;
    if (CanShowInterstitial() && _client && !_client->IsInterstitialAvailable()) _client->RequestInterstitial();
}

void AdInterstitialManager::ShowInterstitial(std::function<void()> onClosedCallback) {
    _onClosedCallback = std::move(onClosedCallback);
    if (CanShowInterstitial()) {
        if (_client) _client->ShowInterstitial();
    } else {
        _onInterstitialClosed.Raise();
    }
}

void AdInterstitialManager::Update() {
    _onInterstitialNotAvailable.Take();
    if (_onInterstitialOpened.Take()) {
        AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::interstitial,
                                               AnalyticsParameters::Create().Append("placement", _placementId));
    }
    if (_onInterstitialClosed.Take()) {
        std::function<void()> callback = std::move(_onClosedCallback);
        _onClosedCallback = nullptr;
        if (callback) callback();
    }
}

}  // namespace sv
