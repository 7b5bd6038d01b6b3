#pragma once

#include <functional>
#include <string>

namespace sv {

/// How a design record (a car skin, a cup) names the asset bundle that holds its models or scenes, and whether that
/// bundle is an on-demand pack of the store instead of a file shipped with the game.
struct AssetBundleConfig {
    std::string bundleName;
    bool isCloud = false;

    /// For the tools that build the on-demand packs.
    bool ShouldBeIncludedInCloudBuild() const { return !bundleName.empty() && isCloud; }
    /// True for an on-demand bundle that is not on the device yet.
    bool IsDownloadBundleNeeded() const {
        return isCloud && !(isCloudBundleDownloaded && isCloudBundleDownloaded(bundleName));
    }
    bool IsBundleLoaded() const { return isBundleLoaded && isBundleLoaded(bundleName); }

    /// Answer whether an on-demand bundle has been delivered and whether a bundle is loaded; the asset bundle
    /// manager sets them while it exists. Unset, no on-demand bundle counts as delivered and none as loaded.
    static inline std::function<bool(const std::string& bundleName)> isCloudBundleDownloaded;
    static inline std::function<bool(const std::string& bundleName)> isBundleLoaded;
};

}  // namespace sv
