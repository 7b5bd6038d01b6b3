/*
 * Creates the three ad managers, each on its own object under the given root, then the ad cards,
 * which take no parent because they bring a persistent screen of their own.
 */
#include "content/services/ServiceObjects.h"

#include "app/services/ads/AdBannerManager.h"
#include "app/services/ads/AdInterstitialManager.h"
#include "app/services/ads/VideoRewardManager.h"
#include "content/services/AdCardsLayout.h"
#include "engine/scene/GameObject.h"

namespace sv {

void BuildServiceObjects(Transform& root) {
    GameObject::Create("AdBannerManager", &root).AddComponent<AdBannerManager>();
    GameObject::Create("AdInterstitialManager", &root).AddComponent<AdInterstitialManager>();
    GameObject::Create("VideoRewardManager", &root).AddComponent<VideoRewardManager>();
    BuildAdCards();
}

}  // namespace sv
