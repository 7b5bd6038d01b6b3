#include "engine/platform/Paths.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

#include "engine/platform/Log.h"

namespace sv {
namespace {

std::mutex gPathsMutex;
std::filesystem::path gDataOverride;
std::filesystem::path gAssetOverride;
std::filesystem::path gDataFolder;  ///< Resolved once.

constexpr const char* kAppName = "Sorvanta";

std::filesystem::path ResolveUserDataFolder() {
    char* pref = SDL_GetPrefPath("", kAppName);
    if (pref) {
        std::filesystem::path p(pref);
        SDL_free(pref);
        return p;
    }
    // SDL could not make the folder; fall back to the same rule by hand.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = xdg && *xdg ? std::filesystem::path(xdg)
                                 : home      ? std::filesystem::path(home) / ".local" / "share"
                                             : std::filesystem::temp_directory_path();
    return base / kAppName;
}

void EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::exists(folder, ec)) return;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("[Paths] Cannot create {}: {}", folder.string(), ec.message());
        return;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
}

bool Fail(std::string* error, std::string what) {
    if (error) *error = std::move(what);
    return false;
}

}  // namespace

std::filesystem::path Paths::DataFolder() {
    std::filesystem::path folder;
    {
        std::lock_guard lock(gPathsMutex);
        if (!gDataOverride.empty()) {
            folder = gDataOverride;
        } else {
            if (gDataFolder.empty()) gDataFolder = ResolveUserDataFolder();
            folder = gDataFolder;
        }
    }
    EnsureFolder(folder);
    return folder;
}

void Paths::SetDataFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(gPathsMutex);
    gDataOverride = folder;
}

std::filesystem::path Paths::AssetFolder() {
    std::lock_guard lock(gPathsMutex);
    if (!gAssetOverride.empty()) return gAssetOverride;
    char* base = SDL_GetBasePath();
    std::filesystem::path exeFolder = base ? std::filesystem::path(base) : std::filesystem::current_path();
    if (base) SDL_free(base);
    return (exeFolder / ".." / "share" / "sorvanta").lexically_normal();
}

void Paths::SetAssetFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(gPathsMutex);
    gAssetOverride = folder;
}

void Paths::Reset() {
    std::lock_guard lock(gPathsMutex);
    gDataOverride.clear();
    gAssetOverride.clear();
}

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
