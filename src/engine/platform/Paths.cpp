#include "engine/platform/Paths.h"

#include <SDL.h>

#include <mutex>
#include <optional>

#include "engine/platform/Log.h"

namespace sv {
namespace {
std::mutex gMutex;
std::optional<std::filesystem::path> gData;
std::optional<std::filesystem::path> gAssets;
}  // namespace

std::filesystem::path Paths::DataFolder() {
    std::lock_guard lock(gMutex);
    if (!gData) {
        char* pref = SDL_GetPrefPath("", "Sorvanta");
        if (pref) {
            gData = std::filesystem::path(pref);
            SDL_free(pref);
        } else {
            Log::Error("[Paths] No data folder: {}", SDL_GetError());
            gData = std::filesystem::temp_directory_path() / "Sorvanta";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(*gData, ec);
    return *gData;
}

void Paths::SetDataFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(gMutex);
    gData = folder;
}

std::filesystem::path Paths::AssetFolder() {
    std::lock_guard lock(gMutex);
    if (!gAssets) {
        char* base = SDL_GetBasePath();
        std::filesystem::path bin = base ? std::filesystem::path(base) : std::filesystem::current_path();
        if (base) SDL_free(base);
        gAssets = (bin / ".." / "share" / "sorvanta").lexically_normal();
    }
    return *gAssets;
}

void Paths::SetAssetFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(gMutex);
    gAssets = folder;
}

void Paths::Reset() {
    std::lock_guard lock(gMutex);
    gData.reset();
    gAssets.reset();
}

}  // namespace sv
