/*
 * Builds the settings key from the ad format and the build kind: "rewarded" reads
 * "ads.rewarded.testUnit" in development; `format` must not be null.
 */
#include "app/services/ads/AdUnitIds.h"

#include "data/save/PlayerPrefsHelper.h"
#include "engine/platform/Settings.h"

namespace sv {

std::string AdUnitIdFor(const char* format) {
    std::string key = std::string("ads.") + format + (PlayerPrefsHelper::IsDevelopmentBuild() ? ".testUnit" : ".unit");
    return Settings::Current().Get<std::string>(key, "");
}

}  // namespace sv
