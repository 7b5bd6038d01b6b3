#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

struct zip;

namespace sv {

/// A baked archive of assets. Assets are listed in the bundle's order and found by path or by bare name (the file
/// name without folders or extension) in any case. Bytes read from a bundle stay valid after it is unloaded.
class AssetBundle : public Object {
public:
    /// Opens a bundle; nullptr (with an error in the log) when the file is missing or damaged.
    static std::shared_ptr<AssetBundle> Open(const std::filesystem::path& path);
    /// Opens on a worker thread; `done` runs on the main thread in a later frame unless `owner` is gone by then.
    static void OpenAsync(const std::filesystem::path& path, const Object& owner,
                          std::function<void(std::shared_ptr<AssetBundle>)> done);

    ~AssetBundle() override;

    const std::string& Name() const { return _name; }
    /// Paths inside the bundle, in the bundle's order.
    const std::vector<std::string>& AssetNames() const { return _names; }
    bool Contains(std::string_view nameOrPath) const { return Resolve(nameOrPath).has_value(); }
    /// The path of an asset given by path or bare name, any case.
    std::optional<std::string> Resolve(std::string_view nameOrPath) const;
    /// The asset's bytes; empty optional when absent.
    std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view nameOrPath) const;
    std::optional<std::string> ReadText(std::string_view nameOrPath) const;

private:
    AssetBundle() = default;
    std::string _name;
    std::string _path;
    std::vector<std::string> _names;
    // The archive stays open and each asset is inflated when asked for: holding every bundle's bytes cost the menu
    // about a hundred megabytes of copies its loaders had already made their own. An open handle also keeps reading
    // the file that was opened even when a newer one replaces it on disk.
    struct ZipCloser {
        void operator()(::zip* archive) const;
    };
    std::unique_ptr<::zip, ZipCloser> _zip;
    mutable std::mutex _zipMutex;  ///< libzip handles are not safe to read from two threads at once.
};

}  // namespace sv
