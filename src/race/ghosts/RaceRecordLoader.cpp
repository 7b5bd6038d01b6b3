/*
 * Turns race records into compressed bytes and back, and maps ghost names to files. Loading is a
 * chain: LoadFromFile picks a path, LoadFromStream reads it under a size limit, and FromBytes
 * inflates and parses the bytes; a refusal at any of these steps ends in a null record. Saving
 * runs the other way through ToBytes. The static editor mode flag steers loading, while SaveToFile
 * goes by the name alone.
 */
#include "race/ghosts/RaceRecordLoader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <istream>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "race/ghosts/GhostStreamReader.h"
#include "race/ghosts/GhostStreamWriter.h"
#include "race/ghosts/Gzip.h"
#include "race/ghosts/RaceRecord.h"
#include "race/ghosts/ResourceDB.h"

namespace sv {

namespace fs = std::filesystem;

namespace {
constexpr const char* kEditorFolder = "DataPlayer/Ghosts";
constexpr const char* kGhostsSourceFolder = "assets/resources/Ghosts";  ///< From the working folder.
constexpr const char* kGhostsFolder = "Ghosts";
constexpr const char* kShippedExtension = ".bytes";
constexpr const char* kEditorExtension = ".dat";

bool EndsWith(const std::string& text, std::string_view suffix) {
    // The size test must come first: for a shorter text the unsigned subtraction would wrap to a
    // huge position and compare would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::shared_ptr<RaceRecord> LoadPath(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened gives null without a log line; one that opens but is refused is
    // logged with its reason.
    if (!file) return nullptr;
    std::string error;
    std::shared_ptr<RaceRecord> record = RaceRecordLoader::LoadFromStream(file, &error);
    if (!record) Log::Warning("[RaceRecordLoader] {}: {}", path.string(), error);
    return record;
}
}  // namespace

std::vector<std::uint8_t> RaceRecordLoader::ToBytes(const RaceRecord& raceRecord) {
    return Gzip::Compress(GhostStreamWriter::Write(raceRecord));
}

std::shared_ptr<RaceRecord> RaceRecordLoader::FromBytes(std::span<const std::uint8_t> bytes, std::string* error) {
    std::string why;
    std::shared_ptr<RaceRecord> result;
    // Both steps report into `why`, and the second runs only when the first gave a stream. The
    // caller's `error` stays untouched on success.
    if (std::optional<std::vector<std::uint8_t>> stream = Gzip::Decompress(bytes, kMaxInflatedBytes, why)) {
        if (std::optional<RaceRecord> record = GhostStreamReader::Read(*stream, why)) {
            result = std::make_shared<RaceRecord>(std::move(*record));
        }
    }
    if (!result && error) *error = why;
    return result;
}

std::shared_ptr<RaceRecord> RaceRecordLoader::LoadFromStream(std::istream& s, std::string* error) {
    std::vector<std::uint8_t> bytes;
    char buffer[64 * 1024];
    // The limit equals 129 full buffers. A file of exactly that length still passes, as the next
    // read adds nothing; one byte more ends the loop and is refused below, so an endless stream
    // cannot fill memory.
    while (s && bytes.size() <= kMaxFileBytes) {
        s.read(buffer, sizeof(buffer));
        bytes.insert(bytes.end(), buffer, buffer + s.gcount());
    }
    if (bytes.size() > kMaxFileBytes) {
        if (error) *error = fmt::format("longer than {} bytes", kMaxFileBytes);
        return nullptr;
    }
    // Reaching the end sets the fail bit as well, so testing `!s` would refuse good files; the bad
    // bit marks a real read error.
    if (s.bad()) {
        if (error) *error = "cannot be read";
        return nullptr;
    }
    return FromBytes(bytes, error);
}

std::shared_ptr<RaceRecord> RaceRecordLoader::LoadFromFile(const std::string& fileName) {
    if (!_editorMode || EndsWith(fileName, kShippedExtension)) {
        // The stem drops folders and the last extension: "x/Foo.bytes" and "Foo" both lead to
        // "Ghosts/Foo.bytes" under the resources root.
        std::string stem = fs::path(fileName).stem().string();
        return LoadPath(ResourcesRoot() / (GetResourcesPath(stem, false) + kShippedExtension));
    }
    return LoadPath(GetEditorPath(fileName));
}

bool RaceRecordLoader::SaveToFile(const RaceRecord& race, const std::string& fileName) {
    fs::path path = EndsWith(fileName, kShippedExtension) ? fs::path(GetResourcesPath(fileName, true))
                                                          : fs::path(GetEditorPath(fileName));
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows when the file
    // fails to open.
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    std::vector<std::uint8_t> bytes = ToBytes(race);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // One test covers opening, writing and flushing: a failed stream stays failed, and closing
    // first brings out errors of buffered data.
    if (!file) {
        Log::Warning("[RaceRecordLoader] Cannot write {}", path.string());
        return false;
    }
    return true;
}

std::string RaceRecordLoader::GetOrCreateEditorFolder() {
    std::error_code ec;
    fs::create_directories(kEditorFolder, ec);
    return kEditorFolder;
}

std::string RaceRecordLoader::GetResourcesFolder(bool isFullPath) {
    return isFullPath ? kGhostsSourceFolder : kGhostsFolder;
}

std::string RaceRecordLoader::GetEditorPath(const std::string& fileName) {
    // The extension is added whatever the name holds, so "Foo" gives "DataPlayer/Ghosts/Foo.dat".
    return GetOrCreateEditorFolder() + "/" + fileName + kEditorExtension;
}

std::string RaceRecordLoader::GetResourcesPath(const std::string& fileName, bool isFullPath) {
    return GetResourcesFolder(isFullPath) + "/" + fileName;
}

std::vector<std::string> RaceRecordLoader::GetEditorGhostFileNames() {
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder cannot be opened, the iterator starts at its end and the list stays empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(GetOrCreateEditorFolder(), ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == kEditorExtension) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory order is the file system's; sorted, the tools list the same files alike everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> RaceRecordLoader::GetEditorGhostFileNamesWithoutExtension() {
    std::vector<std::string> names = GetEditorGhostFileNames();
    for (std::string& name : names) name = fs::path(name).stem().string();
    return names;
}

std::vector<std::string> RaceRecordLoader::GetResourcesGhostFileNames() {
    std::vector<std::string> names;
    // Reads the index afresh instead of using the cached one; the local pointer keeps its items
    // alive during the loop.
    std::shared_ptr<ResourceDB> db = ResourceDB::FindInstance();
    if (!db) return names;
    for (const std::shared_ptr<ResourceItem>& item : db->items) {
        if (!item) continue;
        if (item->ext.find("bytes") != std::string::npos &&
            item->ResourcesPath().find(kGhostsFolder) != std::string::npos) {
            names.push_back(item->name + "." + item->ext);
        }
    }
    return names;
}

int RaceRecordLoader::GetPRFromFileName(const std::string& fileName) {
    std::size_t open = fileName.find('[');
    std::size_t close = fileName.find(']');
    // Without this order check the length below would wrap: in "a]b[5]" the first "]" is at 1 and
    // the first "[" at 3, which gives 0.
    if (open == std::string::npos || close == std::string::npos || open == 0 || close < open) return 0;
    std::string_view text(fileName.data() + open + 1, close - open - 1);
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    // from_chars accepts neither leading spaces nor a plus sign, hence the trimming. "ab[ +742 ]"
    // gives 742; "[12a]" stops early and a number too large for int sets an error, so both give 0.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

bool RaceRecordLoader::IsCarDamagedFromFile(const std::string& fileName) {
    return fileName.find("Damaged") != std::string::npos;
}

fs::path RaceRecordLoader::ResourcesRoot() {
    return Paths::AssetFolder() / "resources";
}

}  // namespace sv
