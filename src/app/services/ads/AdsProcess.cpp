#include "app/services/ads/AdsProcess.h"

#include "app/services/ads/VideoRewardManager.h"
#include "engine/services/AdService.h"

namespace sv {

void ResetAdsProcessState() {
    // The client first: it holds an ad of the service.
    VideoRewardManager::ResetProcessState();
    AdService::ResetProcessState();
}

}  // namespace sv
