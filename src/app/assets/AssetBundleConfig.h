#pragma once

#include <string>

namespace sv {

/// How a design record (a car skin, a cup) names its bundle, and whether that bundle is an on-demand pack of the
/// store instead of a file shipped with the game.
struct AssetBundleConfig {
    std::string bundleName;
    bool isCloud = false;

    /// For the tools that build the on-demand packs.
    bool ShouldBeIncludedInCloudBuild() const { return !bundleName.empty() && isCloud; }
    /// An on-demand pack that the store's client reports as not on the device yet.
    bool IsDownloadBundleNeeded() const;
    bool IsBundleLoaded() const;
};

}  // namespace sv
