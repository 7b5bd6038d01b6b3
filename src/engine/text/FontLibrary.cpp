/*
 * Resolves a bare face name to a font file and keeps the loaded font, so a later request for that
 * name returns the same object without touching the disk. A miss searches the folders in order. A
 * failed search or load is not remembered, so the next request tries again.
 */
#include "engine/text/FontLibrary.h"

#include "engine/platform/Log.h"

namespace sv {

namespace {

constexpr const char* kExtensions[] = {".ttf", ".otf"};

std::optional<std::filesystem::path> FindIn(const std::filesystem::path& folder, std::string_view name) {
    // The order of the extensions decides when both files exist: the .ttf is taken before the
    // .otf.
    for (const char* extension : kExtensions) {
        std::filesystem::path candidate = folder / (std::string(name) + extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<Font> FontLibrary::Get(std::string_view name) {
    const std::string key(name);
    if (auto it = _loaded.find(key); it != _loaded.end()) return it->second;
    // A bare file name only: a name cannot lead outside the folders.
    const bool plainName =
        !name.empty() && name.find_first_of("/\\") == std::string_view::npos && name != "." && name != "..";
    std::optional<std::filesystem::path> file;
    for (const std::filesystem::path& folder : _folders) {
        if (!plainName) break;
        file = FindIn(folder, name);
        if (file) break;
        std::error_code error;
        // With the error code, a folder that cannot be opened gives an empty range instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!entry.is_directory(error)) continue;
            file = FindIn(entry.path(), name);
            if (file) break;
        }
        if (file) break;
    }
    if (!file) {
        Log::Error("No font named \"{}\" in the font folders", name);
        return nullptr;
    }
    std::shared_ptr<Font> font = Font::Load(*file);
    if (!font) return nullptr;
    if (_sharing == AtlasSharing::AllFaces) {
        // The first face loaded supplies the atlas; later faces are switched to it before Get
        // returns them.
        if (!_atlas) _atlas = font->SharedAtlas();
        font->UseAtlas(_atlas);
    }
    _loaded.emplace(key, font);
    return font;
}

}  // namespace sv
