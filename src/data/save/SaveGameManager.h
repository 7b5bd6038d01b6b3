#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/WallClock.h"
#include "engine/scene/Component.h"

namespace sv {

/// Moves the player's progress between memory and storage: loads the stored save once at start-up (choosing
/// between the local copy and a remote one), and saves by enciphering on a worker thread and writing "sd.dat".
/// A save that cannot be read is moved aside, never overwritten; quitting or pausing writes a waiting save at once.
class SaveGameManager : public Component {
public:
    enum class SaveGameConflictResolution : int { LoadFromLocal = 0, LoadFromRemote = 1 };

    /// One loaded copy of the save.
    struct SaveFile {
        bool valid = false;
        std::string data;
        std::string owner;
        DateTime date;
        std::string ToString() const;
    };

    /// The one encryption job: a newer text supersedes a running one, whose result is then dropped (the thread
    /// runs to its end on its own; nothing waits for it, so it never delays exit).
    class EncryptThread {
    public:
        EncryptThread();
        void Encrypt(std::string clearString);
        /// The latest text's cipher, or "" while it is being made (or when it failed).
        std::string encryptedString() const;
        bool IsRunning() const;
        bool HasFailed() const;
        /// Forgets the running job; its result will not be published.
        void Discard();

    private:
        struct Shared {
            mutable std::mutex mutex;
            std::uint64_t generation = 0;
            std::string result;
            bool running = false;
            bool failed = false;
        };
        std::shared_ptr<Shared> _shared;
    };

    static constexpr const char* kFileName = "sd.dat";
    static constexpr float REMOTE_TIME_OUT = 10.0f;  ///< Seconds of unscaled time.

    static Ref<SaveGameManager> instance;

    bool logInfo = false;  ///< Info lines of the pipeline go to the log only when set.

    /// Starts a save and returns at once.
    void Save(std::string clearString, bool saveLocal, bool saveRemote);
    /// Starts the load; the callback later receives the deciphered JSON, or "" when there is no usable save.
    void Load(std::function<void(const std::string&)> callback);
    /// Deletes the stored save (local and remote) and cancels every waiting save.
    void Delete();
    void DisableRemoteStorage();
    void InitRemoteStorage();
    void UserSelectedLoadFromLocal();
    void UserSelectedLoadFromRemote();
    void RemoteFileWritten(const std::string& filename, bool success);
    /// Writes a waiting save now, on this thread (quit, pause).
    void FlushPendingSaves();
    bool HasPendingSave() const { return _saveTicket > _writtenTicket; }
    /// True once a damaged "sd.dat" could not be moved aside: it is kept, and local saves are refused.
    bool IsLocalSaveBlocked() const { return _localWriteBlocked; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    Routine SaveSequence(std::uint64_t ticket);
    Routine LoadSequence(std::function<void(const std::string&)> callback);
    Routine InitRemoteSequence();
    /// Writes the cipher to the local and/or remote storage as the pending saves asked.
    void WriteCipher(const std::string& cipher, bool local, bool remote);
    /// Deciphers and checks a stored text; "" with `ok` false when it is not a readable save.
    std::string Decipher(const std::string& cipher, bool& ok) const;
    /// Moves a damaged local save to the first free "sd.dat.bad" name; blocks local saves when it cannot.
    void QuarantineLocal();
    void LogInfo(const std::string& line) const;

    EncryptThread _encryptThread;
    std::string _latestClear;
    std::uint64_t _saveTicket = 0;     ///< Counts the saves requested.
    std::uint64_t _writtenTicket = 0;  ///< The latest request whose text has been written (or cancelled).
    bool _pendingLocal = false;
    bool _pendingRemote = false;
    bool _remoteFileWrittenFinished = false;
    bool _remoteFileWrittenSuccess = false;
    bool _isConflictResolved = false;
    SaveGameConflictResolution _conflictResolution = SaveGameConflictResolution::LoadFromLocal;
    bool _localWriteBlocked = false;
};

}  // namespace sv
