/*
 * Imitates a download by copying pack files from one folder to another, a slice per frame. Fetch
 * answers at once when the request fails or the pack is installed, and otherwise queues a job;
 * Advance moves the bytes, and Finish closes the files and renames or deletes the part. Caller and
 * job share one PackFetch, through which progress and outcome are read. Only unfinished retrievals
 * stay in _jobs. Nothing here locks, so calls must not overlap across threads.
 */
#include "engine/services/PackStore.h"

#include <algorithm>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace sv {

namespace {

constexpr const char* kStoreFolder = "store";
constexpr const char* kInstallFolder = "packs";
constexpr const char* kPackExtension = ".bundle";
constexpr const char* kPartExtension = ".bundle.part";
/// Bytes copied at most per frame whatever the rate, so that a long frame does not stall on one huge copy.
constexpr std::uint64_t kMaxSliceBytes = 16u * 1024u * 1024u;

// Holds the store behind a pointer, so that ResetProcessState can destroy it and Instance can
// build a new one. References from an earlier Instance call are dead after a reset.
std::unique_ptr<PackStore>& Slot() {
    static std::unique_ptr<PackStore> store;
    return store;
}

}  // namespace

// The switch has no default, so a compiler can warn when a new code lacks a case; a value outside
// the enumerators falls through to INTERNAL_ERROR.
const char* ToString(PackErrorCode code) {
    switch (code) {
        case PackErrorCode::NoError: return "NO_ERROR";
        case PackErrorCode::PackUnavailable: return "PACK_UNAVAILABLE";
        case PackErrorCode::InvalidRequest: return "INVALID_REQUEST";
        case PackErrorCode::InstallFailed: return "INSUFFICIENT_STORAGE";
    }
    return "INTERNAL_ERROR";
}

PackStore& PackStore::Instance() {
    if (!Slot()) Slot() = std::make_unique<PackStore>();
    return *Slot();
}

// Jobs are dropped without Finish: their part files stay on disk until the new store's first Fetch
// sweeps them, and a PackFetch still held by a caller keeps its last status.
void PackStore::ResetProcessState() {
    Slot().reset();
}

// Names become file names, so this check is what keeps paths inside the two folders: "maps-1.2"
// passes, while "a/b" and "a..b" do not. The lambda takes unsigned char because std::isalnum is
// undefined for negative values.
bool PackStore::IsValidPackName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; });
}

std::filesystem::path PackStore::StoreFolder() const {
    return _storeFolder.empty() ? Paths::AssetFolder() / kStoreFolder : _storeFolder;
}

std::filesystem::path PackStore::InstallFolder() const {
    return _installFolder.empty() ? Paths::DataFolder() / kInstallFolder : _installFolder;
}

void PackStore::SetFolders(std::filesystem::path store, std::filesystem::path install) {
    _storeFolder = std::move(store);
    _installFolder = std::move(install);
    // Makes the next Fetch sweep the new install folder too.
    _cleaned = false;
}

std::filesystem::path PackStore::InstalledPath(const std::string& name) const {
    if (!IsValidPackName(name)) return {};
    return InstallFolder() / (name + kPackExtension);
}

std::optional<std::uint64_t> PackStore::DownloadSize(const std::string& name, PackErrorCode* error) const {
    auto fail = [&](PackErrorCode code) -> std::optional<std::uint64_t> {
        if (error) *error = code;
        return std::nullopt;
    };
    // Comes before the name is joined to a path; Fetch relies on this check as well.
    if (!IsValidPackName(name)) return fail(PackErrorCode::InvalidRequest);
    std::error_code ec;
    std::uint64_t size = std::filesystem::file_size(StoreFolder() / (name + kPackExtension), ec);
    if (ec) return fail(PackErrorCode::PackUnavailable);
    if (error) *error = PackErrorCode::NoError;
    return size;
}

bool PackStore::IsInstalled(const std::string& name) const {
    std::filesystem::path path = InstalledPath(name);
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Runs at the start of the first Fetch, before that call opens a part of its own, and then not
// again until SetFolders clears the flag.
void PackStore::RemoveStrayParts() {
    if (_cleaned) return;
    _cleaned = true;
    std::error_code ec;
    if (!std::filesystem::is_directory(InstallFolder(), ec)) return;
    for (const auto& entry : std::filesystem::directory_iterator(InstallFolder(), ec)) {
        std::string file = entry.path().filename().string();
        // The length test spares a file named just ".bundle.part", which has no pack name in
        // front.
        if (file.size() > std::string(kPartExtension).size() && file.ends_with(kPartExtension)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

std::shared_ptr<PackFetch> PackStore::Fetch(const std::string& name) {
    RemoveStrayParts();
    // Two writers on one part file would spoil it, so a second request shares the running fetch.
    // Finished jobs have left the list, so a failed or cancelled pack can be asked for again.
    for (const auto& job : _jobs) {
        if (job->fetch->name == name) return job->fetch;
    }
    auto fetch = std::make_shared<PackFetch>();
    fetch->name = name;
    PackErrorCode error = PackErrorCode::NoError;
    std::optional<std::uint64_t> size = DownloadSize(name, &error);
    if (!size) {
        fetch->status = PackFetchStatus::Failed;
        fetch->error = error;
        return fetch;
    }
    fetch->totalBytes = *size;
    if (IsInstalled(name)) {
        fetch->bytesDownloaded = fetch->totalBytes;
        fetch->status = PackFetchStatus::Completed;
        return fetch;
    }
    auto job = std::make_unique<Job>();
    job->fetch = fetch;
    std::error_code ec;
    std::filesystem::create_directories(InstallFolder(), ec);
    job->partPath = InstallFolder() / (name + kPartExtension);
    job->source.open(StoreFolder() / (name + kPackExtension), std::ios::binary);
    job->part.open(job->partPath, std::ios::binary | std::ios::trunc);
    // A failure to create the folder also shows up here, as a part file that does not open. If the
    // source did open, the part is at fault. The job is not in _jobs yet, so Finish is enough to
    // clean up.
    if (!job->source || !job->part) {
        Finish(*job, PackFetchStatus::Failed,
               job->source ? PackErrorCode::InstallFailed : PackErrorCode::PackUnavailable);
        return fetch;
    }
    fetch->status = PackFetchStatus::Downloading;
    _jobs.push_back(std::move(job));
    return fetch;
}

// Leaves the job in _jobs; callers erase it afterwards.
void PackStore::Finish(Job& job, PackFetchStatus status, PackErrorCode error) {
    // Both files are closed before the rename or removal, since Windows refuses either on a file
    // that is open in this way.
    job.source.close();
    job.part.close();
    std::error_code ec;
    if (status == PackFetchStatus::Completed) {
        std::filesystem::rename(job.partPath, InstalledPath(job.fetch->name), ec);
        if (ec) {
            // A failed rename turns the outcome into a failure, so the part is removed below.
            status = PackFetchStatus::Failed;
            error = PackErrorCode::InstallFailed;
        }
    }
    if (status != PackFetchStatus::Completed) std::filesystem::remove(job.partPath, ec);
    job.fetch->status = status;
    job.fetch->error = error;
}

void PackStore::Cancel(const std::shared_ptr<PackFetch>& fetch) {
    // Matches the object, not the name, so a fetch that has already finished is not found and
    // keeps its status.
    auto it = std::find_if(_jobs.begin(), _jobs.end(), [&](const auto& job) { return job->fetch == fetch; });
    if (it == _jobs.end()) return;
    Finish(**it, PackFetchStatus::Canceled, PackErrorCode::NoError);
    _jobs.erase(it);
}

void PackStore::Advance(double realSeconds) {
    if (_jobs.empty()) return;
    double rate = std::max(1.0, Settings::Current().Get<double>("packs.bytesPerSecond", kDefaultBytesPerSecond));
    // At the default rate a frame of 0.016 s gives 4,000,000 * 0.016 = 64,000 bytes. The floor of
    // one byte keeps a retrieval moving even when the frame time is zero. Each job gets the whole
    // budget, so two retrievals together copy twice as much.
    auto budget = static_cast<std::uint64_t>(std::max(1.0, rate * std::max(0.0, realSeconds)));
    budget = std::min(budget, kMaxSliceBytes);
    std::vector<char> buffer;
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        Job& job = **it;
        PackFetch& fetch = *job.fetch;
        std::uint64_t left = fetch.totalBytes - fetch.bytesDownloaded;
        // Never asks for more than is left, so a short read means the source ended early or
        // failed. An empty pack gets a slice of 0 and completes on its first pass.
        std::uint64_t slice = std::min(left, budget);
        buffer.resize(static_cast<std::size_t>(slice));
        job.source.read(buffer.data(), static_cast<std::streamsize>(slice));
        std::uint64_t got = static_cast<std::uint64_t>(job.source.gcount());
        job.part.write(buffer.data(), static_cast<std::streamsize>(got));
        fetch.bytesDownloaded += got;
        bool broken = !job.part || (got < slice);
        if (broken) {
            Finish(job, PackFetchStatus::Failed, PackErrorCode::InstallFailed);
            // Destroys the job, and with it the references above; the caller's shared pointer
            // keeps the PackFetch alive.
            it = _jobs.erase(it);
        } else if (fetch.bytesDownloaded >= fetch.totalBytes) {
            job.part.flush();
            Finish(job, PackFetchStatus::Completed, PackErrorCode::NoError);
            it = _jobs.erase(it);
        } else {
            ++it;
        }
    }
}

void PackStoreModule::EndOfFrame() {
    PackStore::Instance().Advance(Time::UnscaledDeltaTime());
}

}  // namespace sv
