#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class AssetBundle;

/// A size query for on-demand packs, polled by its caller once a frame. Only the client writes it.
struct CloudAssetBundleInfoRequest {
    explicit CloudAssetBundleInfoRequest(std::string bundleName) : bundleNames{std::move(bundleName)} {}
    explicit CloudAssetBundleInfoRequest(std::vector<std::string> names) : bundleNames(std::move(names)) {}

    float size = 0.0f;  ///< Megabytes of 1,000,000 bytes.
    std::vector<std::string> bundleNames;
    bool isDone = false;
    bool isError = false;
    std::string error;
};

/// A download of on-demand packs, polled by its caller once a frame. Only the client writes it.
struct CloudAssetBundleDownloadRequest {
    explicit CloudAssetBundleDownloadRequest(std::string bundleName) : bundleNames{std::move(bundleName)} {}
    explicit CloudAssetBundleDownloadRequest(std::vector<std::string> names) : bundleNames(std::move(names)) {}

    float progress = 0.0f;  ///< 0..1.
    bool isDone = false;
    bool isError = false;
    std::string error;
    std::vector<std::string> bundleNames;
};

/// The client of the store's on-demand asset packs. This base is what a platform without such a store gets: no
/// pack is ever on the device, nothing is held, and requests are not made. A store client derives from it.
class ICloudAssetBundleClient : public Component {
public:
    using BundleCallback = std::function<void(std::shared_ptr<AssetBundle>)>;

    virtual std::shared_ptr<CloudAssetBundleInfoRequest> RequestAssetBundleInfo(const std::string& /*bundleName*/) {
        return nullptr;
    }
    virtual std::shared_ptr<CloudAssetBundleDownloadRequest> DownloadAssetBundle(const std::string& /*bundleName*/) {
        return nullptr;
    }
    virtual bool IsAssetBundleDownloaded(const std::string& /*bundleName*/) { return false; }
    virtual void CancelDownload(const std::shared_ptr<CloudAssetBundleDownloadRequest>& /*request*/) {}
    virtual void CancelAllDownloads() {}
    /// Calls back with the pack's bundle, or null.
    virtual void LoadAssetBundleAsync(const std::string& /*bundleName*/, BundleCallback callback) {
        if (callback) callback(nullptr);
    }
    virtual bool IsAssetBundleLoaded(const std::string& /*bundleName*/) { return false; }
    virtual std::shared_ptr<AssetBundle> GetAssetBundle(const std::string& /*bundleName*/) { return nullptr; }
};

}  // namespace sv
