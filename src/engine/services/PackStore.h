#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"

namespace sv {

/// How a retrieval of a pack ends, or that it is still under way.
enum class PackFetchStatus { Pending = 0, Downloading = 1, Completed = 2, Failed = 3, Canceled = 4 };

/// Why the store refused or failed a request.
enum class PackErrorCode { NoError = 0, PackUnavailable = 1, InvalidRequest = 2, InstallFailed = 3 };
const char* ToString(PackErrorCode code);

/// One retrieval of a pack: polled by its caller, advanced once a frame by the store.
struct PackFetch {
    std::string name;
    PackFetchStatus status = PackFetchStatus::Pending;
    PackErrorCode error = PackErrorCode::NoError;
    std::uint64_t totalBytes = 0;
    std::uint64_t bytesDownloaded = 0;

    bool IsDone() const {
        return status == PackFetchStatus::Completed || status == PackFetchStatus::Failed ||
               status == PackFetchStatus::Canceled;
    }
    float Progress() const { return totalBytes == 0 ? 0.0f : float(double(bytesDownloaded) / double(totalBytes)); }
};

/// The desktop counterpart of the store's on-demand asset delivery. The "store" is the folder `store/` shipped
/// beside the game (a pack is `<name>.bundle` there); a retrieval copies the pack into `packs/` of the data folder
/// a slice each frame (at `packs.bytesPerSecond` of the settings, default 4 MB/s) as `<name>.bundle.part`, and
/// renames it to `<name>.bundle` only when whole, so that a cancel or a kill leaves nothing half-installed (a
/// stray part is removed when the store starts). A pack name with a separator or ".." is refused.
class PackStore {
public:
    static constexpr double kDefaultBytesPerSecond = 4.0e6;

    static PackStore& Instance();
    /// Forgets every retrieval (a fresh process); the next use looks at the folders again.
    static void ResetProcessState();

    static bool IsValidPackName(const std::string& name);

    /// The pack's size in bytes, or the error why there is none.
    std::optional<std::uint64_t> DownloadSize(const std::string& name, PackErrorCode* error = nullptr) const;
    bool IsInstalled(const std::string& name) const;
    /// Where an installed pack is; empty for an invalid name.
    std::filesystem::path InstalledPath(const std::string& name) const;
    /// Starts (or joins) the retrieval of a pack; an installed pack completes at once.
    std::shared_ptr<PackFetch> Fetch(const std::string& name);
    void Cancel(const std::shared_ptr<PackFetch>& fetch);
    /// Copies the next slices of every retrieval under way.
    void Advance(double realSeconds);

    std::filesystem::path StoreFolder() const;
    std::filesystem::path InstallFolder() const;
    /// Other folders than the game's (tests); empty paths go back to the game's.
    void SetFolders(std::filesystem::path store, std::filesystem::path install);

private:
    struct Job {
        std::shared_ptr<PackFetch> fetch;
        std::ifstream source;
        std::ofstream part;
        std::filesystem::path partPath;
    };
    void Finish(Job& job, PackFetchStatus status, PackErrorCode error);
    void RemoveStrayParts();

    std::vector<std::unique_ptr<Job>> _jobs;
    bool _cleaned = false;
    std::filesystem::path _storeFolder;
    std::filesystem::path _installFolder;
};

/// Advances the process's pack store once a frame by the frame's real time.
class PackStoreModule : public EngineModule {
public:
    void EndOfFrame() override;
};

}  // namespace sv
