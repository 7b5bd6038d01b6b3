#pragma once

#include <functional>
#include <string>

namespace sv {

/// The asset bundle that holds a skin's model or a cup's scenes. A cloud bundle is delivered on demand.
struct AssetBundleConfig {
    std::string bundleName;
    bool isCloud = false;

    /// True for a cloud bundle that is not on the device yet.
    bool IsDownloadBundleNeeded() const {
        return isCloud && !(isCloudBundleDownloaded && isCloudBundleDownloaded(bundleName));
    }

    /// Answers whether an on-demand bundle has been delivered; set by the asset service. While it is unset no
    /// cloud bundle counts as delivered.
    static inline std::function<bool(const std::string& bundleName)> isCloudBundleDownloaded;
};

}  // namespace sv
