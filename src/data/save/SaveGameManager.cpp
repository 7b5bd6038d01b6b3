/*
 * Saves and loads the player's progress as one enciphered text, kept locally and, where available,
 * in remote storage. Save notes the newest text and its targets, a worker thread enciphers it, and
 * a routine writes the result frames later; a pause, quit or destruction writes it at once
 * instead. Two counters tie this together: a request is settled when `_writtenTicket` has reached
 * its ticket. Loading reads both copies, picks one, brings the other side up to date through the
 * same saving path and hands the clear text to the callback, empty if there is none.
 */
#include "data/save/SaveGameManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "app/services/platform/PlatformServices.h"
#include "data/economy/Chests.h"
#include "data/progress/PlayerStats.h"
#include "data/save/PlayerPrefsHelper.h"
#include "data/save/PlayerPrefsRenderPreferences.h"
#include "data/save/StorageUtils.h"
#include "data/save/StringCipher.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "ui/LocalizationUtil.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

const char* GameVersion();

Ref<SaveGameManager> SaveGameManager::instance;

namespace {

using SaveGame::StorageUtils;

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

// Bounds the search for a free name: ".bad", then ".bad.1" up to ".bad.999".
constexpr int kMaxQuarantineNames = 1000;

struct Version {
    int major = 0;
    int mid = 0;
    int minor = 0;

    // Reads up to three parts; missing or non-numeric ones count as 0. "1.4" gives 1.4.0 and
    // "1.x.3" gives 1.0.3.
    static Version Parse(const std::string& text) {
        Version v;
        int* parts[] = {&v.major, &v.mid, &v.minor};
        std::stringstream in(text);
        std::string part;
        for (int i = 0; i < 3 && std::getline(in, part, '.'); ++i) {
            try {
                *parts[i] = std::stoi(part);
            } catch (const std::exception&) {
                *parts[i] = 0;
            }
        }
        return v;
    }
    // Positive if this version is higher. The parts are compared as numbers, so 1.10.0 ranks above
    // 1.9.5, which a comparison of the texts would get wrong.
    int CompareTo(const Version& o) const {
        if (major != o.major) return major - o.major;
        if (mid != o.mid) return mid - o.mid;
        return minor - o.minor;
    }
    std::string ToString() const { return fmt::format("Version {}.{}.{}", major, mid, minor); }
};

}  // namespace

// ---- The encryption job ----

SaveGameManager::EncryptThread::EncryptThread() : _shared(std::make_shared<Shared>()) {}

// Starts enciphering on a detached thread and returns without waiting. The old result is cleared
// first, so nobody can take the previous save's cipher for the new one. A new call does not stop
// an earlier worker; it only makes that worker's generation stale.
void SaveGameManager::EncryptThread::Encrypt(std::string clearString) {
    std::uint64_t generation;
    {
        std::lock_guard lock(_shared->mutex);
        generation = ++_shared->generation;
        _shared->result.clear();
        _shared->running = true;
        _shared->failed = false;
    }
    // The key material is read here, on the main thread: the worker touches nothing but its own copies, so it
    // may outlive everything else at exit.
    std::optional<StringCipher> cipher;
    try {
        cipher = StringCipher::FromSettings();
    } catch (const std::exception&) {
        // Clearing `running` ends the wait in SaveSequence, which then finds an empty result and
        // reports the failure.
        std::lock_guard lock(_shared->mutex);
        _shared->failed = true;
        _shared->running = false;
        return;
    }
    // The worker shares ownership of the state, so the lock and the result stay valid even if the
    // manager is destroyed before the thread ends.
    std::shared_ptr<Shared> shared = _shared;
    std::thread([shared, generation, cipher = std::move(*cipher), clear = std::move(clearString)] {
        std::string result;
        bool failed = false;
        // An exception leaving a thread's function would end the whole program, so it is turned
        // into a flag.
        try {
            result = cipher.Encrypt(clear);
        } catch (const std::exception&) {
            failed = true;
        }
        // The check and the publishing share one lock. If generation 5 finishes after generation 6
        // was started, it leaves without touching `running`, which now speaks for 6.
        std::lock_guard lock(shared->mutex);
        if (shared->generation != generation) return;  // superseded: dropped, never published
        shared->result = std::move(result);
        shared->failed = failed;
        shared->running = false;
    }).detach();
}

std::string SaveGameManager::EncryptThread::encryptedString() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->result;
}

bool SaveGameManager::EncryptThread::IsRunning() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->running;
}

bool SaveGameManager::EncryptThread::HasFailed() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->failed;
}

// Raising the generation makes a worker still under way drop its result when it finishes. Waiting
// routines see `running` as false from now on.
void SaveGameManager::EncryptThread::Discard() {
    std::lock_guard lock(_shared->mutex);
    ++_shared->generation;
    _shared->result.clear();
    _shared->running = false;
}

// ---- Saving ----

std::string SaveGameManager::SaveFile::ToString() const {
    // For the log only; the parts are not zero-padded, so five past nine prints as 9:5:0.
    DateTime::Civil c = date.ToCivil();
    return fmt::format("{}/{}/{} {}:{}:{} - {} - Valid({})", c.day, c.month, c.year, c.hour, c.minute, c.second, owner,
                       TrueFalse(valid));
}

void SaveGameManager::LogInfo(const std::string& line) const {
    if (logInfo) Log::Info("{}", line);
}

// Requests made before the last one is written are merged. If ticket 1 asks for local and ticket 2
// for remote while 1 is still being enciphered, the text of ticket 2 goes to both places. Empty
// text is refused before anything changes, so it can neither replace a save nor use up a ticket.
void SaveGameManager::Save(std::string clearString, bool saveLocal, bool saveRemote) {
    LogInfo(fmt::format("[SaveGameManager] Start saving data (local:{}) (remote:{})", TrueFalse(saveLocal),
                        TrueFalse(saveRemote)));
    if (!saveLocal && !saveRemote) return;
    if (clearString.empty()) {
        Log::Warning("[SaveGameManager] Can't save empty data");
        return;
    }
    // Kept in clear because FlushPendingSaves enciphers it again instead of waiting for the
    // worker.
    _latestClear = clearString;
    _pendingLocal = _pendingLocal || saveLocal;
    _pendingRemote = _pendingRemote || saveRemote;
    ++_saveTicket;
    if (!gameObject().ActiveInHierarchy()) {
        // No frames will run the sequence: write at once.
        FlushPendingSaves();
        return;
    }
    _encryptThread.Encrypt(std::move(clearString));
    StartRoutine(SaveSequence(_saveTicket));
}

// One routine runs per request, but the first to wake after the worker ends does the writing for
// all of them; the others find their ticket settled and stop.
Routine SaveGameManager::SaveSequence(std::uint64_t ticket) {
    co_await WaitUntil{[this, ticket] { return ticket <= _writtenTicket || !_encryptThread.IsRunning(); }};
    // A later sequence, a flush at pause or quit, or a delete has dealt with this request already.
    if (ticket <= _writtenTicket) co_return;
    // From here to the ticket update there is no co_await, so no other routine can come between
    // reading the flags and clearing them. The cipher belongs to the newest request, hence
    // `_saveTicket` and not `ticket`.
    std::string cipher = _encryptThread.encryptedString();
    bool local = _pendingLocal;
    bool remote = _pendingRemote;
    _pendingLocal = _pendingRemote = false;
    _writtenTicket = _saveTicket;
    // The request is already marked as settled at this point, so a failed encryption is logged and
    // not tried again.
    if (cipher.empty()) {
        Log::Error("[SaveGameManager] Can't save encrypted empty data");
        co_return;
    }
    // The remote flag is false because this routine writes the remote copy itself, in order to
    // wait for its confirmation.
    WriteCipher(cipher, local, false);
    if (remote && StorageUtils::IsRemoteStorageAvailable()) {
        // Must be reset before the write starts; a confirmation arriving during the call would
        // otherwise be erased and the loop below would run into its timeout.
        _remoteFileWrittenFinished = false;
        LogInfo("[SaveGameManager] Saving remote data...");
        StorageUtils::WriteAllTextRemote(kFileName, cipher);
        float elapsed = 0.0f;
        while (!_remoteFileWrittenFinished) {
            if (elapsed >= REMOTE_TIME_OUT) {
                Log::Error("[SaveGameManager] Error in saving remote data");
                co_return;
            }
            co_await NextFrame{};
            elapsed += Time::UnscaledDeltaTime();
        }
        if (_remoteFileWrittenSuccess) {
            LogInfo("[SaveGameManager] Remote data saved");
            // Set only after a confirmed remote write. LoadSequence needs this flag before it lets
            // the file dates decide between the two copies.
            PlayerPrefsHelper::SetBool(PlayerPrefsHelper::PrefType::SaveCloudBefore, true);
        } else {
            Log::Error("[SaveGameManager] Error in saving remote data");
        }
    }
    co_await NextFrame{};
}

// Writes one cipher to the wanted places. The remote write is only started here, and its outcome
// is not awaited.
void SaveGameManager::WriteCipher(const std::string& cipher, bool local, bool remote) {
    if (local) {
        if (_localWriteBlocked) {
            Log::Error("[SaveGameManager] Local data not saved: a damaged save that could not be moved aside is kept");
        } else if (StorageUtils::WriteAllTextLocal(kFileName, cipher) >= 0) {
            LogInfo("[SaveGameManager] Local data saved");
        } else {
            Log::Error("[SaveGameManager] Local data could not be saved; the previous save is kept");
        }
    }
    if (remote && StorageUtils::IsRemoteStorageAvailable()) StorageUtils::WriteAllTextRemote(kFileName, cipher);
}

// Writes the waiting request within this call, for moments when no further frame may come. It
// enciphers on the calling thread, then discards the worker's job and settles the tickets, so that
// sleeping routines do not write the same data again.
void SaveGameManager::FlushPendingSaves() {
    if (!HasPendingSave()) return;
    std::string cipher;
    try {
        cipher = StringCipher::FromSettings().Encrypt(_latestClear);
    } catch (const std::exception& e) {
        Log::Error("[SaveGameManager] Can't save encrypted empty data: {}", e.what());
    }
    _encryptThread.Discard();
    bool local = _pendingLocal;
    bool remote = _pendingRemote;
    _pendingLocal = _pendingRemote = false;
    _writtenTicket = _saveTicket;
    // After a failed encryption nothing is written, so the existing files stay as they are.
    if (!cipher.empty()) WriteCipher(cipher, local, remote);
}

// Settling the tickets matters as much as removing the files: a sleeping SaveSequence would
// otherwise wake up and write the deleted progress back.
void SaveGameManager::Delete() {
    StorageUtils::DeleteLocal(kFileName);
    if (StorageUtils::IsRemoteStorageAvailable()) StorageUtils::DeleteRemote(kFileName);
    // Saves still waiting belong to the deleted progress.
    _encryptThread.Discard();
    _pendingLocal = _pendingRemote = false;
    _writtenTicket = _saveTicket;
}

// ---- Loading ----

std::string SaveGameManager::Decipher(const std::string& cipher, bool& ok) const {
    // Stays false on each early return, so callers should test `ok` and not the text.
    ok = false;
    std::string clear;
    try {
        clear = StringCipher::FromSettings().Decrypt(cipher);
    } catch (const std::exception& e) {
        Log::Error("[SaveGameManager] The save cannot be deciphered: {}", e.what());
        return "";
    }
    // With the last argument false, malformed text gives a discarded value instead of an
    // exception. That value is not an object, so the next check covers broken JSON as well as a
    // bare number or an array.
    nlohmann::json root = nlohmann::json::parse(clear, nullptr, false);
    if (!root.is_object()) {
        Log::Error("[SaveGameManager] The deciphered save is not a JSON object");
        return "";
    }
    ok = true;
    return clear;
}

// Moves the damaged local save to a free name, keeping earlier ones. If that fails,
// `_localWriteBlocked` makes WriteCipher refuse local writes, because the next save would
// overwrite the only copy.
void SaveGameManager::QuarantineLocal() {
    std::filesystem::path live = StorageUtils::BuildLocalPath(kFileName);
    for (int n = 0; n < kMaxQuarantineNames; ++n) {
        std::filesystem::path aside = live;
        aside += n == 0 ? std::string(".bad") : fmt::format(".bad.{}", n);
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(live, aside, ec);
        if (!ec) {
            Log::Error("[SaveGameManager] The unreadable save was moved to {}; the progress starts new",
                       aside.string());
            return;
        }
        // A failed rename ends the search; other names are tried only when one is already taken.
        break;
    }
    _localWriteBlocked = true;
    Log::Error(
        "[SaveGameManager] The unreadable save could not be moved aside; it is kept and will not be overwritten");
}

// The callback also runs, with empty text, when no routine can be started, so a caller waiting for
// it is not left hanging.
void SaveGameManager::Load(std::function<void(const std::string&)> callback) {
    if (!gameObject().ActiveInHierarchy()) {
        Log::Error("[SaveGameManager] Load on an inactive manager; the progress starts new");
        if (callback) callback("");
        return;
    }
    StartRoutine(LoadSequence(std::move(callback)));
}

// Collects both copies, rejects a remote one that is undecipherable or comes from a newer game,
// chooses a source, deciphers it and copies it to the other side. The callback comes last, after
// that copy's request has been settled.
Routine SaveGameManager::LoadSequence(std::function<void(const std::string&)> callback) {
    SaveFile local;
    SaveFile remote;
    if (StorageUtils::ExistsLocal(kFileName)) {
        try {
            local.data = StorageUtils::ReadAllTextLocal(kFileName);
        } catch (const std::exception& e) {
            Log::Error("[SaveGameManager] {}", e.what());
        }
        local.owner = StorageUtils::GetLocalFileOwner(kFileName);
        local.date = StorageUtils::GetLocalFileDate(kFileName);
        // A failed read leaves `data` empty, so a file that exists but could not be read counts as
        // not valid.
        local.valid = !local.data.empty();
    }
    // Without a remote storage object the wait is skipped altogether; otherwise it lasts at most
    // about REMOTE_TIME_OUT seconds of unscaled frame time.
    if (StorageUtils::RemoteStorage()) {
        float elapsed = 0.0f;
        while (true) {
            if (StorageUtils::IsRemoteStorageAvailable()) {
                SaveGame::SynchronizationState state = SaveGame::SynchronizationState::SYNC;
                // Synchronize before asking whether the file exists, as the answer and the content
                // are read right afterwards.
                co_await StorageUtils::SynchronizeFileCoroutine(kFileName, state);
                if (StorageUtils::ExistsRemote(kFileName)) {
                    try {
                        remote.data = StorageUtils::ReadAllTextRemote(kFileName);
                    } catch (const std::exception& e) {
                        Log::Error("[SaveGameManager] {}", e.what());
                    }
                    remote.owner = StorageUtils::GetRemoteFileOwner(kFileName);
                    remote.date = StorageUtils::GetRemoteFileDate(kFileName);
                    remote.valid = !remote.data.empty();
                } else {
                    LogInfo("[SaveGameManager] Remote data not exists");
                }
                break;
            }
            elapsed += Time::UnscaledDeltaTime();
            if (elapsed >= REMOTE_TIME_OUT) break;
            co_await NextFrame{};
        }
    }
    if (remote.valid) {
        bool ok = false;
        std::string clear = Decipher(remote.data, ok);
        if (!ok) {
            remote.valid = false;
        } else {
            // Starting from 0.0.0, a save that lists no versions passes the check below.
            Version highest = Version::Parse("0.0.0");
            std::unique_ptr<PlayerStats> stored = PlayerStats::CreateTempPlayerStats(clear);
            for (const std::string& v : stored->installedVersions) {
                Version parsed = Version::Parse(v);
                if (parsed.CompareTo(highest) > 0) highest = parsed;
            }
            Version own = Version::Parse(GameVersion());
            // With versions 1.2.0 and 1.4.0 in the save, a game at 1.3.0 rejects it and switches
            // remote storage off, while one at 1.4.0 accepts it.
            if (highest.CompareTo(own) > 0) {
                StorageUtils::EnableRemoteStorage(false);
                remote.valid = false;
                LogInfo("[SaveGameManager] Game version mismatch. Current: " + own.ToString() +
                        " / Remote: " + highest.ToString());
            }
        }
    }
    bool cloudBefore = PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::SaveCloudBefore);
    LogInfo("[SaveGameManager] Loaded local data: " + local.ToString());
    LogInfo("[SaveGameManager] Loaded remote data: " + remote.ToString());
    LogInfo(std::string("[SaveGameManager] Did save remote data before: ") + TrueFalse(cloudBefore));

    enum class Source { None, Local, Remote };
    Source source = Source::None;
    // The dates decide only if both copies have the same owner and this installation has had a
    // remote save confirmed. Otherwise the copies may hold unrelated progress, and the case is
    // handled as a conflict.
    if (local.valid && remote.valid && cloudBefore && local.owner == remote.owner) {
        // Equal dates keep the local copy.
        if (local.date < remote.date) {
            LogInfo("[SaveGameManager] Remote data is newer");
            source = Source::Remote;
            local.valid = false;
        } else {
            LogInfo("[SaveGameManager] Local data is newer");
            source = Source::Local;
            remote.valid = false;
        }
    } else if (local.valid && remote.valid) {
        LogInfo("[SaveGameManager] Local data conflicts with remote data");
        bool fromRemote = _conflictResolution == SaveGameConflictResolution::LoadFromRemote;
        LogInfo(std::string(fromRemote ? "LoadFromRemote" : "LoadFromLocal") + TrueFalse(_isConflictResolved));
        // No prompt exists to ask the player: an unanswered conflict keeps the copy on this device.
        source = fromRemote ? Source::Remote : Source::Local;
        (fromRemote ? local : remote).valid = false;
    } else if (local.valid) {
        LogInfo("[SaveGameManager] Only local data is valid");
        source = Source::Local;
    } else if (remote.valid) {
        LogInfo("[SaveGameManager] Only remote data is valid");
        source = Source::Remote;
    } else {
        LogInfo("[SaveGameManager] No data is available");
        // With no copy left, the next one found remotely must not be judged by date until a remote
        // save has been confirmed again.
        PlayerPrefsHelper::SetBool(PlayerPrefsHelper::PrefType::SaveCloudBefore, false);
    }

    std::string result;
    if (source != Source::None) {
        bool ok = false;
        // A remote source was already deciphered once above; a local one is tested here for the
        // first time, and only that one is moved aside on failure.
        result = Decipher(source == Source::Local ? local.data : remote.data, ok);
        if (!ok && source == Source::Local) {
            QuarantineLocal();
            source = Source::None;
        } else if (!ok) {
            source = Source::None;
        }
    }

    // The chosen copy is sent to the other side only, since its own side already holds it.
    if (!result.empty() && source == Source::Local && StorageUtils::IsRemoteStorageAvailable()) {
        LogInfo("[SaveGameManager] Syncing local -> remote");
        Save(result, false, true);
        std::uint64_t ticket = _saveTicket;
        // The ticket is settled before the remote confirmation arrives, so loading does not wait
        // for the upload to finish.
        co_await WaitUntil{[this, ticket] { return _writtenTicket >= ticket; }};
    } else if (!result.empty() && source == Source::Remote) {
        // Stores the remote progress on this device, so the next start finds it locally as well.
        Save(result, true, false);
        std::uint64_t ticket = _saveTicket;
        co_await WaitUntil{[this, ticket] { return _writtenTicket >= ticket; }};
    }
    // Empty text tells the caller that there is no usable save.
    if (callback) callback(result);
    co_await NextFrame{};
}

// ---- Remote storage ----

void SaveGameManager::DisableRemoteStorage() {
    StorageUtils::EnableRemoteStorage(false);
}

void SaveGameManager::InitRemoteStorage() {
    if (gameObject().ActiveInHierarchy()) StartRoutine(InitRemoteSequence());
}

// One time budget covers both connecting and synchronizing: what the first loop uses up is no
// longer there for the second step.
Routine SaveGameManager::InitRemoteSequence() {
    LogInfo("[SaveGameManager] Initializing remote storage...");
    float budget = REMOTE_TIME_OUT;
    StorageUtils::InitRemoteStorage();
    while (!StorageUtils::IsRemoteStorageAvailable() && budget > 0.0f) {
        budget -= Time::UnscaledDeltaTime();
        co_await NextFrame{};
    }
    co_await WaitRealSeconds{1.0f};
    // Also true if the storage became available just as the budget ran out; it is switched off in
    // that case too.
    if (budget <= 0.0f) {
        LogInfo("[SaveGameManager] Remote storage timeout connection");
        StorageUtils::EnableRemoteStorage(false);
        co_await NextFrame{};  // the prompt shows nothing
    }
    if (StorageUtils::IsRemoteStorageAvailable()) {
        LogInfo("[SaveGameManager] Remote storage available");
        if (auto* remote = StorageUtils::RemoteStorage()) {
            // OnEnable may have subscribed already. Removing first keeps it to one subscription,
            // so a write is not reported twice.
            remote->FileWritten.Unsubscribe(this, &SaveGameManager::RemoteFileWritten);
            remote->FileWritten.Subscribe(this, &SaveGameManager::RemoteFileWritten);
        }
        double start = Time::RealTime();
        SaveGame::SynchronizationState state = SaveGame::SynchronizationState::SYNC;
        co_await StorageUtils::GetRemoteDataSynchronizationCoroutine(state);
        if (Time::RealTime() - start > budget) {
            LogInfo("[SaveGameManager] Remote storage timeout synchronization");
            StorageUtils::EnableRemoteStorage(false);
        }
    } else {
        LogInfo("[SaveGameManager] Remote storage NOT available");
    }
}

// Records the choice only. LoadSequence reads it when it meets a conflict, so it has to be set
// before that point.
void SaveGameManager::UserSelectedLoadFromLocal() {
    _isConflictResolved = true;
    _conflictResolution = SaveGameConflictResolution::LoadFromLocal;
}

void SaveGameManager::UserSelectedLoadFromRemote() {
    _isConflictResolved = true;
    _conflictResolution = SaveGameConflictResolution::LoadFromRemote;
}

// Ends the waiting loop in SaveSequence, which polls these two flags once per frame.
void SaveGameManager::RemoteFileWritten(const std::string& filename, bool success) {
    LogInfo("[SaveGameManager] Remote file " + filename + " written with " + TrueFalse(success));
    _remoteFileWrittenFinished = true;
    _remoteFileWrittenSuccess = success;
}

// ---- Lifecycle ----

void SaveGameManager::Awake() {
    // A second manager removes itself before any of the setup below runs, so the first one stays
    // in charge.
    if (SaveGameManager* existing = instance.Get(); existing && existing != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<SaveGameManager>(this);
    NotificationManager::instance().Initialize();
    // The graphics quality the player chose (or the device's default) takes effect from the first frame on; it is
    // kept with the other settings, so a choice made in the profile holds after a restart.
    PlayerPrefsRenderPreferences::Install();
    GameQualitySettings::Initialize();
}

void SaveGameManager::OnEnable() {
    if (auto* remote = StorageUtils::RemoteStorage())
        remote->FileWritten.Subscribe(this, &SaveGameManager::RemoteFileWritten);
}

void SaveGameManager::OnDisable() {
    if (auto* remote = StorageUtils::RemoteStorage()) {
        remote->FileWritten.Unsubscribe(this, &SaveGameManager::RemoteFileWritten);
    }
}

void SaveGameManager::OnDestroy() {
    // A duplicate removed in Awake also gets here; it must not clear the reference to the manager
    // in charge.
    if (instance.Get() != this) return;
    // The waiting routines cannot be relied on once the object is gone, so their data is written
    // now.
    FlushPendingSaves();
    instance.Reset();
}

void SaveGameManager::OnApplicationPause(bool paused) {
    // The platform may end a paused game without warning: a waiting save is written now.
    if (paused) FlushPendingSaves();
    // Before the progress is loaded there are no slots to tell of, and the notices scheduled earlier stay.
    PlayerStats& stats = PlayerStats::instance();
    if (!stats.isInitialized()) return;
    // While the game is in the background a notice tells when each unlocking chest slot is open.
    NotificationManager& notifications = NotificationManager::instance();
    // Runs on pausing and on returning alike: old notices are dropped on return, and on pausing
    // the list is built anew without duplicates.
    notifications.CancelAllNotifications();
    if (!paused || !PlayerPrefsHelper::GetBool(PlayerPrefsHelper::PrefType::Notifications)) return;
    // The slot must be taken by reference, because its key is found through its address; a copy
    // would give the key for index -1.
    for (const ChestSlotStats& slot : stats.chestsSlots) {
        std::string key = stats.GetChestSlotDateTriggerKey(&slot);
        if (slot.state != ChestSlotStats::State::Unlocking || !stats.ExistsDateTrigger(key)) continue;
        int seconds = static_cast<int>(stats.GetRemainingTimeForTrigger(key).TotalSeconds());
        notifications.ScheduleNotification("Sorvanta", LocalizationUtil::Get("NotificationChestSlot"), seconds);
    }
}

// No frame may follow to run the waiting routine, so its save is written here.
void SaveGameManager::OnApplicationQuit() {
    FlushPendingSaves();
}

}  // namespace sv
