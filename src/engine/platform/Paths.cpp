/*
 * Works out the data, cache and asset folders and replaces files so that readers find either the
 * old or the new content. The data and asset folders are settled on first use and kept under one
 * mutex until a setter or a reset changes them, while the cache folder is worked out afresh on
 * each call.
 */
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

/// `$<variable>/Sorvanta`, else `$HOME/<underHome>/Sorvanta`, else empty: a folder variable that is unset, empty or
/// relative names no place, and the home's own stands in.
std::filesystem::path UserFolder(const char* variable, const char* underHome) {
    // With XDG_DATA_HOME=/srv/d the result is /srv/d/Sorvanta; with the relative value "d" it is
    // skipped and HOME decides.
    if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') return std::filesystem::path(xdg) / "Sorvanta";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / underHome / "Sorvanta";
    }
    return {};
}
}  // namespace

std::filesystem::path Paths::DataFolder() {
    std::lock_guard lock(gMutex);
    if (!gData) {
        // Worked out here: the platform's own lookup takes an empty data home for the root folder.
        if (std::filesystem::path folder = UserFolder("XDG_DATA_HOME", ".local/share"); !folder.empty()) {
            // Joining an empty name adds a trailing separator, the form SDL_GetPrefPath returns
            // too.
            gData = folder / "";
        } else if (char* pref = SDL_GetPrefPath("", "Sorvanta")) {
            gData = std::filesystem::path(pref);
            SDL_free(pref);
        } else {
            Log::Error("[Paths] No data folder: {}", SDL_GetError());
            gData = std::filesystem::temp_directory_path() / "Sorvanta";
        }
    }
    std::error_code ec;
    // Checked on every call, so a folder deleted while the game runs is made again. Permissions
    // are set only on a folder that was missing; an existing one keeps its own. Errors go into
    // `ec` instead of being thrown, so the returned path does not prove that the folder exists.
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
    if (folder.empty()) {
        gData.reset();
    } else {
        gData = folder;
    }
}

std::filesystem::path Paths::CacheFolder() {
    std::filesystem::path folder = UserFolder("XDG_CACHE_HOME", ".cache");
    if (folder.empty()) folder = std::filesystem::temp_directory_path() / "Sorvanta-cache";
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
        // An executable in /opt/game/bin/ gives /opt/game/share/sorvanta. The ".." is folded in
        // the text of the path alone, without looking at the disk.
        gAssets = (bin / ".." / "share" / "sorvanta").lexically_normal();
    }
    return *gAssets;
}

void Paths::SetAssetFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(gMutex);
    // An empty path is stored as given here, unlike in SetDataFolder; Reset is what brings the
    // default back.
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
    // "prefs.json" is written as "prefs.json.tmp" in the same folder, because a rename replaces a
    // file atomically only within one file system.
    temp += ".tmp";
    mode_t mode = ownerOnly ? 0600 : 0644;
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return Fail(error, fmt::format("cannot create {}: {}", temp.string(), std::strerror(errno)));
    // The mode given to open counts only when it creates the file, so a temporary file left by an
    // earlier crash would keep its old permissions without this.
    if (ownerOnly) ::fchmod(fd, 0600);
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // May take fewer bytes than offered: if 4 of 10 are accepted, the loop goes on with the
        // remaining 6. An interrupted call is simply repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Copied before the clean-up, since close and unlink can overwrite errno.
            std::string why = std::strerror(errno);
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail(error, fmt::format("cannot write {}: {}", temp.string(), why));
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // Has to come before the rename; otherwise the new name could reach the disk ahead of its
    // data, and a power cut would leave a damaged file in place of the old one.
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
