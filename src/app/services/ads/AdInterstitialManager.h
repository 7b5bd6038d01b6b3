#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/services/ads/AdClientEvent.h"
#include "app/services/ads/IAdInterstitialClient.h"
#include "engine/scene/Component.h"

namespace sv {

/// The one interstitial service: loads an interstitial ahead of time under a placement, shows it when asked,
/// reports each opened one to analytics and calls the show's callback when it closes. Purchasers get none.
class AdInterstitialManager : public Component {
public:
    static inline const std::string PLAY = "play";
    static inline const std::string END_CUP = "end_cup";

    static Ref<AdInterstitialManager> instance;

    void RequestInterstitial(const std::string& placementId);
    /// Shows the loaded interstitial; `onClosedCallback` (may be empty) runs when it closes. With none loaded the
    /// callback waits for a later close.
    void ShowInterstitial(std::function<void()> onClosedCallback = nullptr);
    bool IsInterstitialAvailable() const;
    bool CanShowInterstitial() const;
    /// The race calls it when the player taps the start button; it has nothing to do.
    void GamePlayed() {}

    IAdInterstitialClient* Client() const { return _client.get(); }
    /// Replaces the client (tests).
    void SetClient(std::unique_ptr<IAdInterstitialClient> client);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    AdInterstitialManager() = default;
    /// A copy starts without a client: only the live instance holds one.
    AdInterstitialManager(const AdInterstitialManager& other) : Component(other) {}

private:
    std::unique_ptr<IAdInterstitialClient> _client;
    AdClientFlags _flags;  ///< The client's events not available, opened and closed.
    std::string _placementId;
    std::function<void()> _onClosedCallback;
    bool _subscribed = false;
};

}  // namespace sv
