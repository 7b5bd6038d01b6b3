/*
 * Keeps the preferences as one JSON object in memory, loaded from the file on first use and
 * written back whole after each change. Getters and setters go through one helper that locks the
 * store, loads it if needed and runs their step. Holding the lock during the write also keeps two
 * threads from using the same temporary file at once.
 */
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace sv {
namespace {

constexpr const char* kFileName = "prefs.json";

struct Store {
    std::mutex mutex;
    bool loaded = false;
    std::filesystem::path file;  ///< Empty: the data folder's.
    nlohmann::json values = nlohmann::json::object();
};

Store& TheStore() {
    static Store store;
    return store;
}

std::filesystem::path FileOf(Store& s) {
    return s.file.empty() ? Paths::DataFolder() / kFileName : s.file;
}

// The caller holds the store's mutex.
void LoadLocked(Store& s) {
    if (s.loaded) return;
    // Set before reading, so a missing or damaged file is tried once and not again on every
    // access.
    s.loaded = true;
    s.values = nlohmann::json::object();
    std::filesystem::path file = FileOf(s);
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The last argument turns exceptions off: bad syntax yields a discarded value, which is not an
    // object. Valid JSON of another kind, such as [1, 2], ends in the same warning.
    nlohmann::json parsed = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (parsed.is_object()) {
        s.values = std::move(parsed);
    } else {
        // A damaged file loses the preferences, not the game: they fall back to their defaults.
        Log::Warning("[PlayerPrefs] {} is not a JSON object; the preferences start afresh", file.string());
    }
}

void WriteLocked(Store& s) {
    std::string error;
    std::filesystem::path file = FileOf(s);
    // The `replace` handler swaps invalid UTF-8 in a string for a replacement character, where the
    // default would throw.
    if (!Paths::WriteFileAtomically(file, s.values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace), true,
                                    &error)) {
        // The values stay in memory, so the next change tries to write all of them again.
        Log::Error("[PlayerPrefs] Cannot store the preferences: {}", error);
    }
}

// The step must not call back into PlayerPrefs, as the mutex is not recursive. Plain `auto`
// returns by value, so no reference into the store outlives the lock.
template <class F>
auto WithStore(F&& f) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
    return f(s);
}

}  // namespace

bool PlayerPrefs::HasKey(std::string_view key) {
    return WithStore([&](Store& s) { return s.values.contains(std::string(key)); });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    WithStore([&](Store& s) {
        // Deleting an absent key leaves the file alone.
        if (s.values.erase(std::string(key)) > 0) WriteLocked(s);
    });
}

void PlayerPrefs::DeleteAll() {
    WithStore([&](Store& s) {
        s.values = nlohmann::json::object();
        WriteLocked(s);
    });
}

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    return WithStore([&](Store& s) {
        auto it = s.values.find(std::string(key));
        // Types are not converted: a stored 1.5 or "3" gives the fallback.
        if (it == s.values.end() || !it->is_number_integer()) return fallback;
        return it->get<int>();
    });
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    WithStore([&](Store& s) {
        s.values[std::string(key)] = value;
        WriteLocked(s);
    });
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    return WithStore([&](Store& s) {
        auto it = s.values.find(std::string(key));
        // A key stored by SetInt gives the fallback here. A whole float still reads back, since 3
        // is written as 3.0.
        if (it == s.values.end() || !it->is_number_float()) return fallback;
        // Every float fits exactly in a double, so the value returned equals the one stored.
        return static_cast<float>(it->get<double>());
    });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    WithStore([&](Store& s) {
        // Non-finite numbers have no JSON form; they are stored as 0.
        s.values[std::string(key)] = std::isfinite(value) ? static_cast<double>(value) : 0.0;
        WriteLocked(s);
    });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return WithStore([&](Store& s) {
        auto it = s.values.find(std::string(key));
        // Both returns have to be std::string, because the lambda's return type is deduced from
        // them.
        if (it == s.values.end() || !it->is_string()) return std::string(fallback);
        return it->get<std::string>();
    });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    WithStore([&](Store& s) {
        s.values[std::string(key)] = std::string(value);
        WriteLocked(s);
    });
}

void PlayerPrefs::Save() {
    WithStore([&](Store& s) { WriteLocked(s); });
}

// Locks the store directly, since the helper would first load the file being left. Values in
// memory are replaced by the new file's, and an empty path goes back to the data folder's file.
void PlayerPrefs::UseFile(const std::filesystem::path& file) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.file = file;
    s.loaded = false;
    LoadLocked(s);
}

std::filesystem::path PlayerPrefs::File() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return FileOf(s);
}

}  // namespace sv
