#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Object.h"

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
    std::vector<std::string> _names;
    std::vector<std::vector<std::uint8_t>> _contents;  ///< Read whole at open: bundles are small and read once.
};

}  // namespace sv
