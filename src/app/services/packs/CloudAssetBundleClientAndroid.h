#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/assets/ICloudAssetBundleClient.h"

namespace sv {

struct PackFetch;

/// The client of the store's on-demand packs: sizes, downloads with a pollable progress record, cancellation, and
/// every pack it has opened kept for the process so that the bundle manager hands it out first.
class CloudAssetBundleClientAndroid : public ICloudAssetBundleClient {
public:
    std::shared_ptr<CloudAssetBundleInfoRequest> RequestAssetBundleInfo(const std::string& bundleName) override;
    std::shared_ptr<CloudAssetBundleDownloadRequest> DownloadAssetBundle(const std::string& bundleName) override;
    /// Downloads several packs under one record, one after the other.
    std::shared_ptr<CloudAssetBundleDownloadRequest> DownloadAssetBundles(std::vector<std::string> bundleNames);
    bool IsAssetBundleDownloaded(const std::string& bundleName) override;
    void CancelDownload(const std::shared_ptr<CloudAssetBundleDownloadRequest>& request) override;
    void CancelAllDownloads() override;
    void LoadAssetBundleAsync(const std::string& bundleName, BundleCallback callback) override;
    bool IsAssetBundleLoaded(const std::string& bundleName) override { return _loadedBundles.contains(bundleName); }
    std::shared_ptr<AssetBundle> GetAssetBundle(const std::string& bundleName) override;

    CloudAssetBundleClientAndroid() = default;
    /// A copy starts with nothing loaded and nothing under way.
    CloudAssetBundleClientAndroid(const CloudAssetBundleClientAndroid& other) : ICloudAssetBundleClient(other) {}

private:
    struct DownloadEntry {
        std::shared_ptr<CloudAssetBundleDownloadRequest> request;
        RoutineHandle sequence;
        std::shared_ptr<PackFetch> op;
    };
    Routine DownloadSequence(std::shared_ptr<DownloadEntry> entry);
    Routine LoadSequence(std::string bundleName, BundleCallback callback);
    void Remove(const std::shared_ptr<DownloadEntry>& entry);

    std::map<std::string, std::shared_ptr<AssetBundle>> _loadedBundles;
    std::vector<std::shared_ptr<DownloadEntry>> _downloadRequests;
};

}  // namespace sv
