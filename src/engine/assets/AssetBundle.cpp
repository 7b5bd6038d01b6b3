#include "engine/assets/AssetBundle.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <span>
#include <system_error>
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
/// Bundles whose check comes to more than this many inflated bytes are checked by several threads at once: the car
/// models' bundle (17.5 MB inflated, 3.8 MB stored) took one thread some 37 ms of the first race's load.
constexpr zip_uint64_t kSharedCheckBytes = 4u << 20;
constexpr unsigned kMaxCheckThreads = 4;
/// How many stored bytes cost as much to check as one inflated byte: a checksum against inflating.
constexpr zip_uint64_t kStoredBytesPerInflated = 8;
constexpr zip_int64_t kToTheFileEnd = -1;  ///< A file source's length that reads to the end of the file.

/// An archive read through a file of its own, and which file it is: a bundle replaced on disk while it opens must
/// not be checked in one file and read from another.
struct OpenedArchive {
    zip_t* zip = nullptr;
    dev_t device = 0;
    ino_t inode = 0;
};

OpenedArchive OpenArchive(const std::filesystem::path& path) {
    OpenedArchive opened;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return opened;
    struct stat identity {};
    if (::fstat(::fileno(file), &identity) != 0) {
        std::fclose(file);
        return opened;
    }
    zip_error_t error;
    zip_error_init(&error);
    // The source owns the file from here on, and the archive the source once it opens.
    zip_source_t* source = zip_source_filep_create(file, 0, kToTheFileEnd, &error);
    if (!source) {
        std::fclose(file);
    } else if (!(opened.zip = zip_open_from_source(source, ZIP_RDONLY, &error))) {
        zip_source_free(source);
    }
    zip_error_fini(&error);
    opened.device = identity.st_dev;
    opened.inode = identity.st_ino;
    return opened;
}

/// Inflates each listed entry through `chunk`; marks in `intact` those whose bytes read back whole (their checksums
/// are checked as they are read).
void CheckEntries(zip_t* zip, const std::vector<zip_uint64_t>& entries, std::span<std::uint8_t> chunk,
                  std::vector<char>& intact) {
    for (zip_uint64_t index : entries) {
        zip_stat_t stat;
        zip_file_t* file = zip_stat_index(zip, index, 0, &stat) == 0 ? zip_fopen_index(zip, index, 0) : nullptr;
        zip_uint64_t total = 0;
        bool ok = file != nullptr;
        while (ok) {
            const zip_int64_t got = zip_fread(file, chunk.data(), chunk.size());
            if (got < 0) ok = false;
            if (got <= 0) break;
            total += static_cast<zip_uint64_t>(got);
        }
        if (file) zip_fclose(file);
        intact[index] = ok && total == stat.size;
    }
}

/// Checks the listed entries of `archive` (opened from `path`); what each costs to check, in inflated bytes, is in
/// `costs`. A large bundle's entries are shared out, dearest first, to whichever share costs least so far; each share
/// past the first is checked on a thread of its own, through its own handle on the same file. Returns, by entry,
/// whether it read back whole.
std::vector<char> CheckAllEntries(const std::filesystem::path& path, const OpenedArchive& archive,
                                  const std::vector<zip_uint64_t>& listed, const std::vector<zip_uint64_t>& costs) {
    zip_uint64_t totalCost = 0;
    for (zip_uint64_t index : listed) totalCost += costs[index];
    const unsigned threads =
        totalCost > kSharedCheckBytes ? std::clamp(std::thread::hardware_concurrency(), 1u, kMaxCheckThreads) : 1u;
    std::vector<std::vector<zip_uint64_t>> shares(threads);
    std::vector<zip_uint64_t> shareCosts(threads, 0);
    std::vector<zip_uint64_t> dearestFirst = listed;
    std::stable_sort(dearestFirst.begin(), dearestFirst.end(),
                     [&](zip_uint64_t a, zip_uint64_t b) { return costs[a] > costs[b]; });
    for (zip_uint64_t index : dearestFirst) {
        const auto least = std::size_t(std::min_element(shareCosts.begin(), shareCosts.end()) - shareCosts.begin());
        shares[least].push_back(index);
        shareCosts[least] += costs[index];
    }
    std::vector<char> intact(costs.size(), 0);
    std::vector<std::uint8_t> chunks(kCheckChunkBytes * threads);
    auto chunkOf = [&](std::size_t share) {
        return std::span<std::uint8_t>(chunks).subspan(share * kCheckChunkBytes, kCheckChunkBytes);
    };
    std::vector<char> checked(threads, 0);
    std::vector<std::thread> helpers;
    for (std::size_t share = 1; share < threads; ++share) {
        // A share whose thread cannot start, or whose file is not the one opened (another renamed over it since),
        // is left to the first handle.
        try {
            helpers.emplace_back([&, share] {
                const OpenedArchive own = OpenArchive(path);
                if (!own.zip) return;
                if (own.device == archive.device && own.inode == archive.inode) {
                    CheckEntries(own.zip, shares[share], chunkOf(share), intact);
                    checked[share] = 1;
                }
                zip_discard(own.zip);
            });
        } catch (const std::system_error&) {
            break;
        }
    }
    CheckEntries(archive.zip, shares[0], chunkOf(0), intact);
    for (std::thread& helper : helpers) helper.join();
    for (std::size_t share = 1; share < threads; ++share) {
        if (!checked[share]) CheckEntries(archive.zip, shares[share], chunkOf(share), intact);
    }
    return intact;
}

}  // namespace

void AssetBundle::ZipCloser::operator()(zip_t* archive) const {
    if (archive) zip_discard(archive);
}

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::Open(const std::filesystem::path& path) {
    const OpenedArchive archive = OpenArchive(path);
    if (!archive.zip) {
        Log::Error("[AssetBundle] Cannot open {}", path.string());
        return nullptr;
    }
    std::shared_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->_name = path.stem().string();
    bundle->_path = path.string();
    bundle->_zip.reset(archive.zip);
    zip_t* zip = archive.zip;
    // Every entry is inflated once through a small buffer, so a damaged file is refused here, as before, without
    // keeping its bytes.
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::vector<zip_uint64_t> listed;
    std::vector<zip_uint64_t> costs(static_cast<std::size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        if (zip_stat_index(zip, index, 0, &stat) != 0) continue;
        listed.push_back(index);
        // What checking the entry costs, in inflated bytes.
        costs[index] = stat.comp_method == ZIP_CM_STORE ? stat.size / kStoredBytesPerInflated : stat.size;
        bundle->_names.emplace_back(stat.name);
    }
    const std::vector<char> intact = CheckAllEntries(path, archive, listed, costs);
    for (zip_uint64_t index : listed) {
        if (!intact[index]) {
            zip_stat_t stat;
            const bool named = zip_stat_index(zip, index, 0, &stat) == 0;
            Log::Error("[AssetBundle] {} is damaged at {}", path.string(), named ? stat.name : "?");
            return nullptr;
        }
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
