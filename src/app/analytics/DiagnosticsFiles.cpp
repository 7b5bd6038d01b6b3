/*
 * Keeps three small JSON files in one folder: a log of events that grows by lines, and the crash
 * keys and analytics state, which are rewritten whole. Writers create the folder when needed, and
 * readers treat a missing or broken file as an empty object.
 */
#include "app/analytics/DiagnosticsFiles.h"

#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace sv {

namespace fs = std::filesystem;

fs::path DiagnosticsFiles::Folder() {
    return Paths::DataFolder() / "diagnostics";
}

fs::path DiagnosticsFiles::EventsFile() {
    return Folder() / "analytics-events.jsonl";
}

fs::path DiagnosticsFiles::CrashKeysFile() {
    return Folder() / "crash-keys.json";
}

fs::path DiagnosticsFiles::StateFile() {
    return Folder() / "analytics-state.json";
}

namespace {

// A folder that already exists is no error, so this may run before each write.
bool EnsureFolder() {
    std::error_code error;
    fs::create_directories(DiagnosticsFiles::Folder(), error);
    return !error;
}

// Cuts by bytes, so 1500 become 1024 and a multi-byte character may be split. The replace handler
// in SetCrashKey's dump then keeps such a key from throwing.
std::string Clip(std::string_view text) {
    return std::string(text.substr(0, DiagnosticsFiles::kMaxCrashKeyLength));
}

}  // namespace

void DiagnosticsFiles::AppendEvent(const nlohmann::json& line) {
    if (!EnsureFolder()) return;
    // An indent of -1 gives compact output, and line breaks inside strings are escaped, so one
    // event takes exactly one line.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    fs::path file = EventsFile();
    std::error_code error;
    std::uintmax_t size = fs::exists(file, error) ? fs::file_size(file, error) : 0;
    // The limit is 262144 bytes. A file of 262000 with a line of 200 would reach 262200 and is
    // moved aside first; a line that just reaches the limit still fits.
    if (!error && size + text.size() > kMaxEventsFileBytes) {
        fs::path older = file;
        // Gives analytics-events.1.jsonl; the rename replaces an earlier file of that name.
        older.replace_extension(".1.jsonl");
        fs::rename(file, older, error);
    }
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text;
}

nlohmann::json DiagnosticsFiles::ReadObject(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nlohmann::json::object();
    std::stringstream ss;
    ss << in.rdbuf();
    // Exceptions are off, so broken text gives a discarded value, which fails the object test
    // below just as an array does.
    nlohmann::json parsed = nlohmann::json::parse(ss.str(), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

// Only the diagnostics folder is created here, so a path elsewhere needs an existing parent.
bool DiagnosticsFiles::WriteAtomically(const fs::path& path, std::string_view contents) {
    if (!EnsureFolder()) return false;
    fs::path temporary = path;
    temporary += ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        if (!out) return false;
    }
    std::error_code error;
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
    fs::rename(temporary, path, error);
    if (error) {
        Log::Warning("[Diagnostics] Cannot write {}: {}", path.string(), error.message());
        return false;
    }
    return true;
}

void DiagnosticsFiles::SetCrashKey(std::string_view key, std::string_view value) {
    nlohmann::json keys = ReadCrashKeys();
    std::string name = Clip(key);
    // With 64 keys stored, a known key can still change but a new one is dropped. The test uses
    // the clipped name, the one under which the key is stored.
    if (!keys.contains(name) && keys.size() >= kMaxCrashKeys) return;
    keys[name] = Clip(value);
    WriteAtomically(CrashKeysFile(), keys.dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

nlohmann::json DiagnosticsFiles::ReadCrashKeys() {
    return ReadObject(CrashKeysFile());
}

}  // namespace sv
