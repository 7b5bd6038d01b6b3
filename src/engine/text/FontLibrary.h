#pragma once

#include "engine/text/Font.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sv {

/// Finds faces by file name in the folders it is given and loads each once, so that every text in one face shares
/// one atlas (and one draw batch). With `AtlasSharing::AllFaces` its faces pack into one atlas, and texts in all of
/// them share draws too.
enum class AtlasSharing : std::uint8_t { PerFace, AllFaces };

class FontLibrary {
public:
    FontLibrary() = default;
    explicit FontLibrary(std::vector<std::filesystem::path> folders, AtlasSharing sharing = AtlasSharing::PerFace)
        : _folders(std::move(folders)), _sharing(sharing) {}

    void AddFolder(std::filesystem::path folder) { _folders.push_back(std::move(folder)); }

    /// A face by its file name without extension ("RobotoCondensed-BoldItalic"), looked for as .ttf or .otf in each
    /// folder and the folders directly inside it, in the order given. Logs an error and returns nullptr when absent.
    std::shared_ptr<Font> Get(std::string_view name);

private:
    std::vector<std::filesystem::path> _folders;
    AtlasSharing _sharing = AtlasSharing::PerFace;
    std::shared_ptr<GlyphAtlas> _atlas;  ///< The faces' one atlas, with AtlasSharing::AllFaces.
    std::unordered_map<std::string, std::shared_ptr<Font>> _loaded;
};

}  // namespace sv
