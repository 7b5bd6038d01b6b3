#include "engine/assets/AssetBundle.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"

namespace sv {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string BareName(std::string_view path) {
    std::size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

constexpr std::size_t kCheckChunkBytes = 64 * 1024;

}  // namespace

void AssetBundle::ZipCloser::operator()(zip_t* archive) const {
    if (archive) zip_discard(archive);
}

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::Open(const std::filesystem::path& path) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip) {
        Log::Error("[AssetBundle] Cannot open {}", path.string());
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->_name = path.stem().string();
    bundle->_path = path.string();
    bundle->_zip.reset(zip);
    // Every entry is inflated once through a small buffer, so a damaged file is refused here, as before, without
    // keeping its bytes.
    std::vector<std::uint8_t> chunk(kCheckChunkBytes);
    zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0) continue;
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_uint64_t total = 0;
        bool ok = file != nullptr;
        while (ok) {
            const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
            if (got < 0) ok = false;
            if (got <= 0) break;
            total += static_cast<zip_uint64_t>(got);
        }
        if (file) zip_fclose(file);
        if (!ok || total != stat.size) {
            Log::Error("[AssetBundle] {} is damaged at {}", path.string(), stat.name);
            return nullptr;
        }
        bundle->_names.emplace_back(stat.name);
    }
    return bundle;
}

void AssetBundle::OpenAsync(const std::filesystem::path& path, const Object& owner,
                            std::function<void(std::shared_ptr<AssetBundle>)> done) {
    ObjectId ownerId = owner.Id();
    MainThread::RunWorker(
        ownerId, [path] { return Open(path); },
        [done = std::move(done)](std::shared_ptr<AssetBundle> bundle) { done(std::move(bundle)); });
}

std::optional<std::string> AssetBundle::Resolve(std::string_view nameOrPath) const {
    std::string wanted = Lower(nameOrPath);
    for (const std::string& n : _names) {
        if (Lower(n) == wanted) return n;
    }
    for (const std::string& n : _names) {
        if (Lower(BareName(n)) == wanted) return n;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> AssetBundle::ReadBytes(std::string_view nameOrPath) const {
    auto path = Resolve(nameOrPath);
    if (!path) return std::nullopt;
    std::lock_guard lock(_zipMutex);
    zip_stat_t stat;
    if (zip_stat(_zip.get(), path->c_str(), 0, &stat) != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
    zip_file_t* file = zip_fopen_index(_zip.get(), stat.index, 0);
    const bool ok = file && zip_fread(file, bytes.data(), bytes.size()) == static_cast<zip_int64_t>(bytes.size());
    if (file) zip_fclose(file);
    if (!ok) {
        Log::Error("[AssetBundle] {} is damaged at {}", _path, *path);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> AssetBundle::ReadText(std::string_view nameOrPath) const {
    auto bytes = ReadBytes(nameOrPath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace sv
