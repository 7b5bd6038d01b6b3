/*
 * Answers size, download and load requests for store packs, and keeps each pack it opens in a map
 * by name. A download becomes an entry in a list plus a routine that fetches its packs one by one,
 * while the caller polls the shared request record. An entry leaves the list either when its
 * routine ends or when it is cancelled. Loading a pack that is installed but not yet open goes
 * through the same download path, so the map is filled in one place only.
 */
#include "app/services/packs/CloudAssetBundleClientAndroid.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/services/PackStore.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {
/// Megabytes of 1,000,000 bytes per byte.
constexpr double kMegabytesPerByte = 0.000001;
}  // namespace

// The answer is complete on return: either isError with a text, or isDone with the size. For
// example, 52,428,800 bytes give 52.4288.
std::shared_ptr<CloudAssetBundleInfoRequest> CloudAssetBundleClientAndroid::RequestAssetBundleInfo(
    const std::string& bundleName) {
    auto request = std::make_shared<CloudAssetBundleInfoRequest>(bundleName);
    PackErrorCode error = PackErrorCode::NoError;
    std::optional<std::uint64_t> bytes = PackStore::Instance().DownloadSize(bundleName, &error);
    if (!bytes) {
        request->isError = true;
        request->error = fmt::format("Error getting download size for {0}: {1}", bundleName, ToString(error));
        return request;
    }
    request->size = static_cast<float>(static_cast<double>(*bytes) * kMegabytesPerByte);
    request->isDone = true;
    return request;
}

std::shared_ptr<CloudAssetBundleDownloadRequest> CloudAssetBundleClientAndroid::DownloadAssetBundle(
    const std::string& bundleName) {
    return DownloadAssetBundles({bundleName});
}

std::shared_ptr<CloudAssetBundleDownloadRequest> CloudAssetBundleClientAndroid::DownloadAssetBundles(
    std::vector<std::string> bundleNames) {
    auto entry = std::make_shared<DownloadEntry>();
    entry->request = std::make_shared<CloudAssetBundleDownloadRequest>(std::move(bundleNames));
    // The entry is listed before its routine starts, so that CancelDownload can find it and the
    // routine's closing Remove has something to erase.
    _downloadRequests.push_back(entry);
    entry->sequence = StartRoutine(DownloadSequence(entry));
    return entry->request;
}

// The entry is taken by value, so the coroutine shares ownership and the request reference stays
// valid across frames.
Routine CloudAssetBundleClientAndroid::DownloadSequence(std::shared_ptr<DownloadEntry> entry) {
    CloudAssetBundleDownloadRequest& request = *entry->request;
    const std::vector<std::string> names = request.bundleNames;
    // Each pack counts for an equal part of the progress, whatever its size. With four packs the
    // share is 0.25, and the third pack half fetched shows 2 * 0.25 + 0.5 * 0.25 = 0.625. An empty
    // list skips the loop and ends as done.
    float share = names.empty() ? 1.0f : 1.0f / static_cast<float>(names.size());
    PackStore& store = PackStore::Instance();
    for (std::size_t i = 0; i < names.size() && !request.isError; ++i) {
        const std::string& name = names[i];
        entry->op = store.Fetch(name);
        while (!entry->op->IsDone()) {
            request.progress = static_cast<float>(i) * share + entry->op->Progress() * share;
            co_await NextFrame{};
        }
        std::shared_ptr<AssetBundle> bundle;
        if (entry->op->status == PackFetchStatus::Completed) bundle = AssetBundle::Open(store.InstalledPath(name));
        if (!bundle) {
            // A fetch that completed but whose pack would not open is reported as InstallFailed;
            // otherwise the fetch's own error is passed on.
            PackErrorCode code =
                entry->op->status == PackFetchStatus::Completed ? PackErrorCode::InstallFailed : entry->op->error;
            request.isError = true;
            request.error = fmt::format("Error downloading {0}: {1}", name, ToString(code));
            break;
        }
        // Packs opened before a later one fails stay in the map, so a failed request may still
        // have made some of its packs available.
        _loadedBundles[name] = std::move(bundle);
    }
    request.isDone = !request.isError;
    // Progress reaches 1 after a failure too, so callers must look at isDone and isError to learn
    // the outcome.
    request.progress = 1.0f;
    Remove(entry);
}

void CloudAssetBundleClientAndroid::Remove(const std::shared_ptr<DownloadEntry>& entry) {
    std::erase(_downloadRequests, entry);
}

bool CloudAssetBundleClientAndroid::IsAssetBundleDownloaded(const std::string& bundleName) {
    return PackStore::Instance().IsInstalled(bundleName);
}

void CloudAssetBundleClientAndroid::CancelDownload(const std::shared_ptr<CloudAssetBundleDownloadRequest>& request) {
    auto it = std::find_if(_downloadRequests.begin(), _downloadRequests.end(),
                           [&](const auto& e) { return e->request == request; });
    if (it == _downloadRequests.end()) return;
    // This copy keeps the entry, and the request that CancelAllDownloads passes by reference,
    // alive after Remove erases the list's own pointer.
    std::shared_ptr<DownloadEntry> entry = *it;
    if (entry->op) PackStore::Instance().Cancel(entry->op);
    entry->request->isDone = false;
    entry->request->isError = true;
    entry->request->error = LocalizationUtil::Get("DownloadCancelled");
    // A stopped routine never reaches its own Remove, so the entry is erased here. The error is
    // already set by then, which also ends the wait in LoadSequence.
    StopRoutine(entry->sequence);
    Remove(entry);
}

void CloudAssetBundleClientAndroid::CancelAllDownloads() {
    while (!_downloadRequests.empty()) CancelDownload(_downloadRequests.front()->request);
}

// The callback runs before this returns when the pack is not installed (with null) or is already
// open; otherwise it runs from a routine, possibly frames later.
void CloudAssetBundleClientAndroid::LoadAssetBundleAsync(const std::string& bundleName, BundleCallback callback) {
    if (!IsAssetBundleDownloaded(bundleName)) {
        if (callback) callback(nullptr);
        return;
    }
    if (auto it = _loadedBundles.find(bundleName); it != _loadedBundles.end()) {
        if (callback) callback(it->second);
        return;
    }
    StartRoutine(LoadSequence(bundleName, std::move(callback)));
}

Routine CloudAssetBundleClientAndroid::LoadSequence(std::string bundleName, BundleCallback callback) {
    // Retrieving a pack that is on the device opens it.
    std::shared_ptr<CloudAssetBundleDownloadRequest> request = DownloadAssetBundle(bundleName);
    while (!request->isDone && !request->isError) co_await NextFrame{};
    if (callback) callback(GetAssetBundle(bundleName));
}

std::shared_ptr<AssetBundle> CloudAssetBundleClientAndroid::GetAssetBundle(const std::string& bundleName) {
    auto it = _loadedBundles.find(bundleName);
    return it == _loadedBundles.end() ? nullptr : it->second;
}

}  // namespace sv
