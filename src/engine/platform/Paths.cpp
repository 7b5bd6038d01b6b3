#include "engine/platform/Paths.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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
        // As the cache's: a data home that is unset, empty or relative names no place, and the home's own stands in
        // (the platform's own lookup would take an empty one for the root folder).
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
            gData = std::filesystem::path(xdg) / "Sorvanta" / "";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            gData = std::filesystem::path(home) / ".local" / "share" / "Sorvanta" / "";
        } else if (char* pref = SDL_GetPrefPath("", "Sorvanta")) {
            gData = std::filesystem::path(pref);
            SDL_free(pref);
        } else {
            Log::Error("[Paths] No data folder: {}", SDL_GetError());
            gData = std::filesystem::temp_directory_path() / "Sorvanta";
        }
    }
    std::error_code ec;
    if (!std::filesystem::exists(*gData, ec)) {
        // The player's progress and preferences live here: readable by the owner alone.
        std::filesystem::create_directories(*gData, ec);
        std::filesystem::permissions(*gData, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                     ec);
    }
    return *gData;
}

void Paths::SetDataFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(gMutex);
    gData = folder;
}

std::filesystem::path Paths::CacheFolder() {
    std::filesystem::path folder;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        folder = std::filesystem::path(xdg) / "Sorvanta";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::filesystem::path(home) / ".cache" / "Sorvanta";
    } else {
        folder = std::filesystem::temp_directory_path() / "Sorvanta-cache";
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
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

namespace {
bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}
}  // namespace

bool Paths::WriteFileAtomically(const std::filesystem::path& path, std::string_view data, bool ownerOnly,
                                std::string* error) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    mode_t mode = ownerOnly ? 0600 : 0644;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return Fail(error, fmt::format("cannot create {}: {}", temp.string(), std::strerror(errno)));
    if (ownerOnly) ::fchmod(fd, 0600);
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail(error, fmt::format("cannot write {}: {}", temp.string(), why));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        std::string why = std::strerror(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, fmt::format("cannot flush {}: {}", temp.string(), why));
    }
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return Fail(error, fmt::format("cannot close {}: {}", temp.string(), std::strerror(errno)));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(errno);
        ::unlink(temp.c_str());
        return Fail(error, fmt::format("cannot replace {}: {}", path.string(), why));
    }
    // The rename itself lives in the folder: flush it too, so that the new name survives a power cut.
    std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace sv
