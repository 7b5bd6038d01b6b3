#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/WallClock.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"

namespace sv {
namespace SaveGame {

enum class SynchronizationState : int { SYNC = 0, TIME_OUT = 1, SUCCESS = 2, FAILED = 3 };
enum class SynchronizationResult : int { SUCCESS = 0, FAILED = 1, TIME_OUT = 2, NOT_REQUIRED = 3 };

/// One storage of files: the local data folder, or a remote (cloud) copy behind the same operations.
class StorageUtilsImpl {
public:
    virtual ~StorageUtilsImpl() = default;

    Event<> StorageChanged;
    /// Raised after every write attempt with the file name and whether it succeeded.
    Event<const std::string&, bool> FileWritten;

    virtual std::filesystem::path BuildPath(const std::string& file) const = 0;
    virtual void Init() {}
    virtual bool IsInitialized() const { return true; }
    virtual bool IsAvailable() const = 0;
    virtual void EnableRemoteStorage(bool /*useRemote*/) {}
    virtual bool Exists(const std::string& filename) const;
    virtual bool Delete(const std::string& file);
    /// 0 on success, negative on failure.
    virtual int WriteAllBytes(const std::string& file, const std::string& bytes);
    virtual int WriteAllText(const std::string& file, const std::string& text) { return WriteAllBytes(file, text); }
    /// Throws std::runtime_error when the file cannot be read.
    virtual std::string ReadAllBytes(const std::string& file) const;
    virtual std::string ReadAllText(const std::string& file) const { return ReadAllBytes(file); }
    virtual std::vector<std::string> ReadAllLines(const std::string& file) const;
    virtual void Synchronize(const std::function<void(SynchronizationState)>& callback) = 0;
    /// A sequence that yields its states; `state` holds the last one when it ends.
    virtual Routine Synchronize(SynchronizationState& state) = 0;
    virtual Routine SynchronizeFile(const std::string& file, SynchronizationState& state) = 0;
    /// Writes this storage's `mine` into `storage` under the name `other`.
    virtual bool OverwriteFile(StorageUtilsImpl& storage, const std::string& other, const std::string& mine);
    virtual bool OverwriteFile(const std::string& other, const std::string& mine);
    virtual std::string GetFileOwner(const std::string& file) const;
    virtual DateTime GetFileDate(const std::string& file) const;

protected:
    /// Writes atomically under `lock` and raises FileWritten; the implementations share this body.
    int WriteLocked(std::mutex& lock, const std::string& file, const std::string& bytes);
    /// The actual write; tests replace it to fail on purpose.
    virtual bool WriteFile(const std::filesystem::path& path, const std::string& bytes, std::string& error);
};

/// Files in the user's data folder. Writes replace a file atomically and never delete it first.
class StorageUtilsImplLocal : public StorageUtilsImpl {
public:
    std::filesystem::path BuildPath(const std::string& file) const override;
    bool IsAvailable() const override { return false; }
    int WriteAllBytes(const std::string& file, const std::string& bytes) override;
    void Synchronize(const std::function<void(SynchronizationState)>& callback) override {
        callback(SynchronizationState::FAILED);
    }
    Routine Synchronize(SynchronizationState& state) override;
    Routine SynchronizeFile(const std::string& file, SynchronizationState& state) override;
    bool OverwriteFile(StorageUtilsImpl&, const std::string&, const std::string&) override { return false; }
    bool OverwriteFile(const std::string&, const std::string&) override { return false; }

    static std::mutex locker;
};

/// A stand-in cloud in a local folder ("DataPlayer/Cloud" of the working folder unless given another).
class StorageUtilsImplEditor : public StorageUtilsImpl {
public:
    explicit StorageUtilsImplEditor(std::filesystem::path root = "DataPlayer/Cloud") : _root(std::move(root)) {}

    bool cloudAvailable = true;

    std::filesystem::path BuildPath(const std::string& file) const override { return _root / file; }
    void Init() override;
    bool IsAvailable() const override { return cloudAvailable; }
    void EnableRemoteStorage(bool useRemote) override { cloudAvailable = useRemote; }
    bool Delete(const std::string& file) override;
    int WriteAllBytes(const std::string& file, const std::string& bytes) override;
    void Synchronize(const std::function<void(SynchronizationState)>& callback) override {
        callback(SynchronizationState::SUCCESS);
    }
    Routine Synchronize(SynchronizationState& state) override;
    Routine SynchronizeFile(const std::string& file, SynchronizationState& state) override;

    static std::mutex locker;

private:
    std::filesystem::path _root;
};

/// The storage facade of the save pipeline: the local storage, always there, and an optional remote one.
class StorageUtils {
public:
    static constexpr const char* EXTRAMEMO_FILE = "mem0";
    static constexpr std::size_t EXTRAMEMO_SIZE = 2'000'000;  ///< Bytes kept in reserve for a full disk.

    static StorageUtilsImpl& LocalStorage();
    static StorageUtilsImpl* RemoteStorage() { return State().remote.get(); }
    /// Attaches a remote storage (none by default); null detaches it.
    static void SetRemoteStorage(std::unique_ptr<StorageUtilsImpl> remote);
    /// Replaces the local storage (tests); the reserve is prepared again.
    static void SetLocalStorage(std::unique_ptr<StorageUtilsImpl> local);
    static Event<> RemoteStorageChanged;
    static void OnRemoteStorageChanged() { RemoteStorageChanged.Raise(); }

    static std::filesystem::path BuildLocalPath(const std::string& file) { return LocalStorage().BuildPath(file); }
    static bool ExistsLocal(const std::string& filename) { return LocalStorage().Exists(filename); }
    static bool DeleteLocal(const std::string& file) { return LocalStorage().Delete(file); }
    static std::string ReadAllBytesLocal(const std::string& file) { return LocalStorage().ReadAllBytes(file); }
    static std::vector<std::string> ReadAllLinesLocal(const std::string& file) {
        return LocalStorage().ReadAllLines(file);
    }
    static std::string ReadAllTextLocal(const std::string& file) { return LocalStorage().ReadAllText(file); }
    /// Writes; after a failure gives up part of the reserve and tries once more. 0 on success, negative on
    /// failure; the old file stays whole either way.
    static int WriteAllBytesLocal(const std::string& file, const std::string& bytes);
    static int WriteAllTextLocal(const std::string& file, const std::string& text);
    static std::string GetLocalFileOwner(const std::string& file) { return LocalStorage().GetFileOwner(file); }
    static DateTime GetLocalFileDate(const std::string& file) { return LocalStorage().GetFileDate(file); }

    static bool IsRemoteStorageAvailable();
    static void EnableRemoteStorage(bool useRemote);
    static void InitRemoteStorage();
    static bool IsRemoteStorageInitialized();
    static bool ExistsRemote(const std::string& filename);
    static bool DeleteRemote(const std::string& file);
    static std::string ReadAllBytesRemote(const std::string& file);
    static std::string ReadAllTextRemote(const std::string& file);
    static int WriteAllBytesRemote(const std::string& file, const std::string& bytes);
    static int WriteAllTextRemote(const std::string& file, const std::string& text);
    static void SynchronizeRemoteData(const std::function<void(SynchronizationState)>& callback);
    static Routine SynchronizeFileCoroutine(const std::string& file, SynchronizationState& state);
    static Routine GetRemoteDataSynchronizationCoroutine(SynchronizationState& state);
    static std::string GetRemoteFileOwner(const std::string& file);
    static DateTime GetRemoteFileDate(const std::string& file);
    static bool OverwriteLocalFile(const std::string& file);

private:
    struct Facade {
        std::unique_ptr<StorageUtilsImpl> local;
        std::unique_ptr<StorageUtilsImpl> remote;
        bool isRemoteStorageInitialized = false;
    };
    static Facade& State();
    static void PrepareReserve();
    static int WriteWithReserve(StorageUtilsImpl& storage, const std::string& file, const std::string& bytes,
                                std::size_t needed);
};

}  // namespace SaveGame

/// Small file helpers.
class FileUtils {
public:
    /// Creates the folder when missing and returns the same path.
    static std::string CreateFolderIfNotExists(const std::string& folder);
};

}  // namespace sv
