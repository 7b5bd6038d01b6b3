/*
 * Reads, writes and synchronises save files in a local folder and, when one is attached, in a
 * remote storage behind the same interface. Callers enter through the static StorageUtils
 * functions, which pick a storage from the one Facade built on first use. The facade's write
 * functions pass through WriteWithReserve, which can shrink a local filler file and try once more,
 * and then through the storage's WriteAllBytes to the disk. A remote has to be attached with
 * SetRemoteStorage before InitRemoteStorage has any effect; without one, remote reads throw and
 * the other remote calls do nothing or give a fallback value.
 */
#include "data/save/StorageUtils.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "data/save/PlayerPrefsHelper.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace sv {
namespace SaveGame {

// One mutex per class, not per object: two instances of the same storage type still write one at a
// time, while a local write and an editor write may overlap.
std::mutex StorageUtilsImplLocal::locker;
std::mutex StorageUtilsImplEditor::locker;
Event<> StorageUtils::RemoteStorageChanged;

// ---- Shared bodies ----

bool StorageUtilsImpl::Exists(const std::string& filename) const {
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception; a folder
    // of that name also counts as not existing.
    return std::filesystem::is_regular_file(BuildPath(filename), ec);
}

bool StorageUtilsImpl::Delete(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(BuildPath(file), ec);
    return true;
}

int StorageUtilsImpl::WriteAllBytes(const std::string& file, const std::string& bytes) {
    // Shared by every storage that keeps this base body; the local and editor storages override
    // the method to pass their own locker.
    static std::mutex lock;
    return WriteLocked(lock, file, bytes);
}

bool StorageUtilsImpl::WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    return Paths::WriteFileAtomically(path, bytes, true, &error);
}

int StorageUtilsImpl::WriteLocked(std::mutex& lock, const std::string& file, const std::string& bytes) {
    // Held until the method returns, so FileWritten is raised inside the lock and notices come in
    // the order of the writes. The mutex is not recursive: a handler must not write through the
    // same lock on this thread.
    std::lock_guard guard(lock);
    std::string error;
    bool success = WriteFile(BuildPath(file), bytes, error);
    if (!success) Log::Warning("[StorageUtils] Write of {} failed: {}", file, error);
    FileWritten.Raise(file, success);
    return success ? 0 : -1;
}

std::string StorageUtilsImpl::ReadAllBytes(const std::string& file) const {
    std::ifstream in(BuildPath(file), std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + BuildPath(file).string());
    std::stringstream buffer;
    // An empty file makes this insertion set the fail bit of `buffer`, but str() still returns "",
    // so an empty file reads as empty text and only an unopened one throws.
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<std::string> StorageUtilsImpl::ReadAllLines(const std::string& file) const {
    std::istringstream in(ReadAllText(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // getline splits at '\n' alone, so a file with Windows line ends leaves a '\r' on each
        // line: "a\r\nb\r\n" gives "a" and "b", with no empty third line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool StorageUtilsImpl::OverwriteFile(StorageUtilsImpl& storage, const std::string& other, const std::string& mine) {
    // Throws when `mine` cannot be read, before the target storage is touched; false means that
    // only the write failed.
    return storage.WriteAllText(other, ReadAllText(mine)) >= 0;
}

bool StorageUtilsImpl::OverwriteFile(const std::string& other, const std::string& mine) {
    std::string error;
    // Here `other` is used as a path as it stands, without BuildPath, and neither a lock nor
    // FileWritten is involved.
    return WriteFile(other, ReadAllText(mine), error);
}

std::string StorageUtilsImpl::GetFileOwner(const std::string&) const {
    // The file name plays no part: whatever the file, the owner is the user id of this
    // installation's preferences.
    return PlayerPrefsHelper::GetUniqueUserID();
}

DateTime StorageUtilsImpl::GetFileDate(const std::string& file) const {
    std::error_code ec;
    auto time = std::filesystem::last_write_time(BuildPath(file), ec);
    // A file whose time cannot be read, such as a missing one, is dated with the present moment,
    // so this date alone does not show that the file exists.
    if (ec) return WallClock::Now();
    auto system = std::chrono::file_clock::to_sys(time);
    return WallClock::FromSystemTime(system);
}

// ---- Local ----

std::filesystem::path StorageUtilsImplLocal::BuildPath(const std::string& file) const {
    return Paths::DataFolder() / file;
}

int StorageUtilsImplLocal::WriteAllBytes(const std::string& file, const std::string& bytes) {
    return WriteLocked(locker, file, bytes);
}

Routine StorageUtilsImplLocal::Synchronize(SynchronizationState& state) {
    // The local folder has nothing to synchronise with; the verdict is set before the one-frame
    // wait, so it is already in place when the sequence ends.
    state = SynchronizationState::FAILED;
    co_await NextFrame{};
}

Routine StorageUtilsImplLocal::SynchronizeFile(const std::string&, SynchronizationState& state) {
    state = SynchronizationState::FAILED;
    co_await NextFrame{};
}

// ---- Editor cloud ----

void StorageUtilsImplEditor::Init() {
    std::error_code ec;
    std::filesystem::create_directories(_root, ec);
}

bool StorageUtilsImplEditor::Delete(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(BuildPath(file), ec);
    return true;
}

int StorageUtilsImplEditor::WriteAllBytes(const std::string& file, const std::string& bytes) {
    // Repeated before each write so that the folder exists even if nobody called Init; for an
    // existing folder it changes nothing.
    Init();
    return WriteLocked(locker, file, bytes);
}

Routine StorageUtilsImplEditor::Synchronize(SynchronizationState& state) {
    state = SynchronizationState::SUCCESS;
    co_await NextFrame{};
}

Routine StorageUtilsImplEditor::SynchronizeFile(const std::string&, SynchronizationState& state) {
    state = SynchronizationState::SUCCESS;
    co_await NextFrame{};
}

// ---- Facade ----

StorageUtils::Facade& StorageUtils::State() {
    static Facade facade;
    static bool prepared = false;
    if (!prepared) {
        // Set before PrepareReserve, which calls State() again: the nested call must find the flag
        // up and the local storage in place, or it would recurse without end.
        prepared = true;
        facade.local = std::make_unique<StorageUtilsImplLocal>();
        PrepareReserve();
    }
    return facade;
}

void StorageUtils::PrepareReserve() {
    StorageUtilsImpl& local = *State().local;
    // A reserve that was shrunk earlier still exists and is left at its smaller size; only a
    // missing one is written anew.
    if (local.Exists(EXTRAMEMO_FILE)) return;
    std::ofstream out(local.BuildPath(EXTRAMEMO_FILE), std::ios::binary | std::ios::trunc);
    std::string zeros(EXTRAMEMO_SIZE, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    // Closing flushes the last buffered bytes, so the check below also sees a disk that filled up
    // at the very end. A partial file is removed, since the existence test above would otherwise
    // take it for a finished reserve.
    out.close();
    if (!out) local.Delete(EXTRAMEMO_FILE);
}

StorageUtilsImpl& StorageUtils::LocalStorage() {
    return *State().local;
}

void StorageUtils::SetRemoteStorage(std::unique_ptr<StorageUtilsImpl> remote) {
    // The previous remote is destroyed here, together with the subscriptions to its events, so
    // pointers taken from RemoteStorage() must not be kept across this call.
    State().remote = std::move(remote);
    // Cleared so that the next InitRemoteStorage runs Init on the new object; listeners are told
    // only after both fields are up to date.
    State().isRemoteStorageInitialized = false;
    OnRemoteStorageChanged();
}

void StorageUtils::SetLocalStorage(std::unique_ptr<StorageUtilsImpl> local) {
    State().local = local ? std::move(local) : std::make_unique<StorageUtilsImplLocal>();
    PrepareReserve();
}

int StorageUtils::WriteWithReserve(StorageUtilsImpl& storage, const std::string& file, const std::string& bytes,
                                   std::size_t needed) {
    // Each attempt raises FileWritten on its own, so a save that succeeds on the retry is
    // announced first with false and then with true.
    if (storage.WriteAllBytes(file, bytes) >= 0) return 0;
    // Give up part of the reserve, so that the retry finds room; the old file is never deleted for it.
    StorageUtilsImpl& local = LocalStorage();
    // The filler is always the local one, even when `storage` is the remote, which helps when both
    // share a disk.
    if (local.Exists(EXTRAMEMO_FILE)) {
        std::error_code ec;
        std::filesystem::path reserve = local.BuildPath(EXTRAMEMO_FILE);
        std::uintmax_t size = std::filesystem::file_size(reserve, ec);
        if (!ec) {
            // With a full reserve of 2,000,000 bytes and 30,000 needed, 1,970,000 remain; a need
            // of 2,000,000 or more leaves 1 byte. Keeping that byte avoids wrapping the unsigned
            // subtraction and leaves the file in existence.
            std::uintmax_t keep = needed < size ? size - needed : 1;
            std::filesystem::resize_file(reserve, keep, ec);
        }
    }
    // Tried even when there was no reserve or the resize failed, so a passing fault gets a second
    // chance too.
    int result = storage.WriteAllBytes(file, bytes);
    if (result < 0) Log::Error("[StorageUtils] {} could not be written; the previous copy is kept", file);
    return result;
}

int StorageUtils::WriteAllBytesLocal(const std::string& file, const std::string& bytes) {
    Log::Debug("[WriteAllBytesLocal]");
    return WriteWithReserve(LocalStorage(), file, bytes, bytes.size());
}

int StorageUtils::WriteAllTextLocal(const std::string& file, const std::string& text) {
    Log::Debug("[WriteAllTextLocal]: {}", file);
    // The reserve gives up two bytes per character of text.
    return WriteWithReserve(LocalStorage(), file, text, 2 * text.size());
}

bool StorageUtils::IsRemoteStorageAvailable() {
    return State().remote && State().remote->IsAvailable();
}

void StorageUtils::EnableRemoteStorage(bool useRemote) {
    if (State().remote) State().remote->EnableRemoteStorage(useRemote);
}

void StorageUtils::InitRemoteStorage() {
    Facade& f = State();
    // This flag records only that Init was called, once per attached remote; whether the remote
    // has finished is asked of the remote itself in IsRemoteStorageInitialized.
    if (f.isRemoteStorageInitialized || !f.remote) return;
    f.isRemoteStorageInitialized = true;
    Log::Info("[StorageUtils] Initializing remote storage");
    f.remote->Init();
}

bool StorageUtils::IsRemoteStorageInitialized() {
    // Without a remote there is nothing to wait for, so a caller polling this goes straight on.
    return !State().remote || State().remote->IsInitialized();
}

bool StorageUtils::ExistsRemote(const std::string& filename) {
    return State().remote ? State().remote->Exists(filename) : false;
}

bool StorageUtils::DeleteRemote(const std::string& file) {
    return State().remote ? State().remote->Delete(file) : false;
}

std::string StorageUtils::ReadAllBytesRemote(const std::string& file) {
    if (!State().remote) throw std::runtime_error("no remote storage");
    return State().remote->ReadAllBytes(file);
}

std::string StorageUtils::ReadAllTextRemote(const std::string& file) {
    if (!State().remote) throw std::runtime_error("no remote storage");
    return State().remote->ReadAllText(file);
}

int StorageUtils::WriteAllBytesRemote(const std::string& file, const std::string& bytes) {
    Log::Info("[WriteAllBytesRemote] {}", file);
    if (!State().remote) {
        Log::Info("[WriteAllBytesRemote] no remote data");
        return -1;
    }
    Log::Info("[WriteAllBytesRemote] writing remote data");
    return WriteWithReserve(*State().remote, file, bytes, bytes.size());
}

int StorageUtils::WriteAllTextRemote(const std::string& file, const std::string& text) {
    if (!State().remote) return -1;
    // Text also goes out through the storage's WriteAllBytes, and the reserve gives up one byte
    // per byte here, unlike the doubled amount for local text.
    return WriteWithReserve(*State().remote, file, text, text.size());
}

void StorageUtils::SynchronizeRemoteData(const std::function<void(SynchronizationState)>& callback) {
    if (State().remote) {
        State().remote->Synchronize(callback);
    } else {
        callback(SynchronizationState::FAILED);
    }
}

// Both parameters are references held across suspensions: the caller keeps `file` and `state`
// alive, and the remote attached, until the sequence ends.
Routine StorageUtils::SynchronizeFileCoroutine(const std::string& file, SynchronizationState& state) {
    if (State().remote) {
        co_await State().remote->SynchronizeFile(file, state);
    } else {
        state = SynchronizationState::FAILED;
        co_await NextFrame{};
    }
}

Routine StorageUtils::GetRemoteDataSynchronizationCoroutine(SynchronizationState& state) {
    if (State().remote) {
        co_await State().remote->Synchronize(state);
    } else {
        state = SynchronizationState::FAILED;
        co_await NextFrame{};
    }
}

std::string StorageUtils::GetRemoteFileOwner(const std::string& file) {
    return State().remote ? State().remote->GetFileOwner(file) : std::string();
}

DateTime StorageUtils::GetRemoteFileDate(const std::string& file) {
    // The fallback is the current time, not an empty date, so check ExistsRemote before comparing
    // it with the local date.
    return State().remote ? State().remote->GetFileDate(file) : WallClock::Now();
}

bool StorageUtils::OverwriteLocalFile(const std::string& file) {
    if (!State().remote) return false;
    Log::Info("[OverwriteLocalFile]");
    // The copy runs from the remote to the local storage under the same name. It throws if the
    // remote file cannot be read, and it writes to the local storage directly, without the retry
    // of WriteWithReserve.
    return State().remote->OverwriteFile(LocalStorage(), file, file);
}

}  // namespace SaveGame

std::string FileUtils::CreateFolderIfNotExists(const std::string& folder) {
    std::error_code ec;
    // Creates missing parent folders as well; a folder that already exists is no error.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace sv
