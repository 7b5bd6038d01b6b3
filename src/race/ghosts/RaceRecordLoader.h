#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sv {

class RaceRecord;

/// Converts ghost records to and from their byte form, the one format of shipped, backend and tool ghosts: a gzip
/// stream around one MS-NRBF stream of the record's object graph. Also finds ghost files: the shipped ones among
/// the game's resources, and the development tools' ones in the working folder.
class RaceRecordLoader {
public:
    /// Bytes a recording may inflate to: a ten-minute race takes under one MiB.
    static constexpr std::size_t kMaxInflatedBytes = 8u * 1024u * 1024u;
    /// Bytes of a recording file read at most; a gzip stream is never much longer than its content.
    static constexpr std::size_t kMaxFileBytes = kMaxInflatedBytes + 64u * 1024u;

    static std::vector<std::uint8_t> ToBytes(const RaceRecord& raceRecord);
    /// The record in the bytes; null for anything else, with `error` (when given) set to one line saying why.
    /// Never throws.
    static std::shared_ptr<RaceRecord> FromBytes(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    /// The same over a stream, read to its end (at most `kMaxFileBytes`).
    static std::shared_ptr<RaceRecord> LoadFromStream(std::istream& s, std::string* error = nullptr);
    /// A shipped ghost by name (always for a name ending ".bytes", and for any name outside the development
    /// tools), else a tools' file; null when there is none or it cannot be read.
    static std::shared_ptr<RaceRecord> LoadFromFile(const std::string& fileName);
    /// The development tools' path: a ".bytes" name into the resource sources, any other into the tools' folder.
    static bool SaveToFile(const RaceRecord& race, const std::string& fileName);

    /// Whether file names refer to the development tools' folder (as inside an editor) rather than to the
    /// shipped resources.
    static void SetEditorMode(bool editor) { _editorMode = editor; }
    static bool IsEditorMode() { return _editorMode; }

    /// "DataPlayer/Ghosts" in the working folder, created when missing.
    static std::string GetOrCreateEditorFolder();
    /// "assets/resources/Ghosts" (the sources, from the working folder) when full, else "Ghosts".
    static std::string GetResourcesFolder(bool isFullPath);
    static std::string GetEditorPath(const std::string& fileName);
    static std::string GetResourcesPath(const std::string& fileName, bool isFullPath);
    /// Names with extension of the ".dat" files in the tools' folder, sorted.
    static std::vector<std::string> GetEditorGhostFileNames();
    static std::vector<std::string> GetEditorGhostFileNamesWithoutExtension();
    /// The shipped ghosts listed by the resource index, as "name.ext"; empty without an index.
    static std::vector<std::string> GetResourcesGhostFileNames();
    /// The performance rating written between the first "[" and "]" of a ghost name after its first character;
    /// 0 without one or when the text there is not an integer.
    static int GetPRFromFileName(const std::string& fileName);
    static bool IsCarDamagedFromFile(const std::string& fileName);

    /// Where the game's resources are: `resources` in the shipped assets.
    static std::filesystem::path ResourcesRoot();

private:
    static inline bool _editorMode = false;
};

}  // namespace sv
