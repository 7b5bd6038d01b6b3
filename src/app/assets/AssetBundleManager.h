#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class AssetBundle;
class ICloudAssetBundleClient;
class Texture2D;
struct Sprite;

/// One asset read out of a bundle: its path inside the bundle and its bytes. It stays valid after the bundle is
/// unloaded.
struct BundleAsset {
    std::string path;
    std::vector<std::uint8_t> bytes;
};

/// Turns a bundle asset into a typed one. Specialise it beside a type that bundles carry; `Load` answers nullptr
/// when the bytes are not such an asset.
template <class T>
struct BundleAssetLoader;

template <>
struct BundleAssetLoader<BundleAsset> {
    static std::shared_ptr<BundleAsset> Load(std::shared_ptr<BundleAsset> asset) { return asset; }
};
template <>
struct BundleAssetLoader<Texture2D> {
    static std::shared_ptr<Texture2D> Load(std::shared_ptr<BundleAsset> asset);
    /// The picture made no larger than it is seen stretched over `cover` pixels (`Bitmap::ShrunkToCover`).
    static std::shared_ptr<Texture2D> Load(std::shared_ptr<BundleAsset> asset, glm::ivec2 cover);
};
/// A whole picture as a sprite (the country flags, car pictures).
template <>
struct BundleAssetLoader<Sprite> {
    static std::shared_ptr<Sprite> Load(std::shared_ptr<BundleAsset> asset);
};

/// Asset bundles loaded and unloaded by named group. "common" stays loaded for the life of the process; a caller
/// can drop a whole family (every car model) at once. The store's on-demand packs are asked first: a bundle that
/// the pack client holds is handed out from there and belongs to no group.
class AssetBundleManager : public Component {
public:
    using BundlePtr = std::shared_ptr<AssetBundle>;
    using BundleCallback = std::function<void(BundlePtr)>;

    static constexpr const char* GROUPCOMMON = "common";
    static constexpr const char* GROUPMENU = "menu";
    static constexpr const char* GROUPCARMODEL = "carmodel";
    /// Where the development pack client reads pack files, relative to the asset folder.
    static constexpr const char* BUNDLEPATHCLOUD = "cloud";

    /// The shipped bundle files: `bundles/` in the asset folder.
    static std::filesystem::path BundlePathLocal();

    /// Loaded bundles of one family, by name, and the loads of it under way.
    class AssetBundleGroup {
    public:
        explicit AssetBundleGroup(std::string groupName) : _groupName(std::move(groupName)) {}

        const std::string& groupName() const { return _groupName; }
        /// Loaded (not merely loading).
        bool ContainsAssetBundle(const std::string& name) const { return _bundles.contains(name); }
        BundlePtr GetAssetBundle(const std::string& name) const;
        /// The held bundle, else the file read now and kept; nullptr when it is missing or unreadable.
        BundlePtr LoadBundle(const std::string& name);
        /// Shares a load under way; `owner` ends the continuation when it is gone.
        void LoadBundleAsync(const std::string& name, const Object& owner, BundleCallback callback);
        void UnloadBundle(const std::string& name);
        void UnloadAllBundles();
        bool IsBundleLoading(const std::string& name) const { return _loadingBundles.contains(name); }
        bool IsBundleLoaded(const std::string& name) const { return ContainsAssetBundle(name); }
        static std::filesystem::path GetBundlePath(const std::string& name);
        /// How many times a bundle file was read, for the tests of shared loads.
        int FileLoads() const { return _fileLoads; }

    private:
        struct AssetLoadingAsync {
            std::string bundleName;
            std::vector<BundleCallback> callbacks;  ///< In request order.
        };
        void FinishLoad(const std::string& name, BundlePtr bundle);

        std::string _groupName;
        std::unordered_map<std::string, BundlePtr> _bundles;
        std::unordered_map<std::string, std::shared_ptr<AssetLoadingAsync>> _loadingBundles;
        int _fileLoads = 0;
    };

    /// The manager under the persistent root; empty before it is created.
    static Ref<AssetBundleManager> instance;

    AssetBundleManager() = default;
    /// One per process: it is never cloned.
    AssetBundleManager(const AssetBundleManager&) = delete;

    ICloudAssetBundleClient* cloudClient() const;

    BundlePtr LoadBundle(const std::string& bundleName, const std::string& groupName);
    void LoadBundleAsync(const std::string& bundleName, const std::string& groupName, BundleCallback callback);
    void UnloadBundle(const std::string& bundleName);
    void UnloadAllBundlesFromGroup(const std::string& groupName);
    /// Every group but "common".
    void UnloadAllBundles();
    bool IsBundleLoading(const std::string& bundleName, const std::string& groupName) const;
    bool IsBundleLoading(const std::string& bundleName) const;
    bool IsBundleLoaded(const std::string& bundleName, const std::string& groupName) const;
    bool IsBundleLoaded(const std::string& bundleName) const;

    /// The named asset of a bundle (loaded into the group that holds it, else `groupName`); nullptr when the
    /// bundle or the asset is missing. Unloads the bundle afterwards when asked.
    std::shared_ptr<BundleAsset> LoadAsset(const std::string& bundleName, const std::string& assetName,
                                           const std::string& groupName, bool unloadBundleWhenFinish);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& bundleName, const std::string& assetName,
                                 const std::string& groupName, bool unloadBundleWhenFinish) {
        return BundleAssetLoader<T>::Load(LoadAsset(bundleName, assetName, groupName, unloadBundleWhenFinish));
    }
    /// As LoadAsset, delivered on the main thread in a later frame.
    void LoadAssetAsync(const std::string& bundleName, const std::string& assetName, const std::string& groupName,
                        std::function<void(std::shared_ptr<BundleAsset>)> callback, bool unloadBundleWhenFinish);
    template <class T>
    void LoadAssetAsync(const std::string& bundleName, const std::string& assetName, const std::string& groupName,
                        std::function<void(std::shared_ptr<T>)> callback, bool unloadBundleWhenFinish) {
        LoadAssetAsync(
            bundleName, assetName, groupName,
            [callback = std::move(callback)](std::shared_ptr<BundleAsset> asset) {
                callback(asset ? BundleAssetLoader<T>::Load(std::move(asset)) : nullptr);
            },
            unloadBundleWhenFinish);
    }

    AssetBundleGroup& GetOrCreateAssetBundleGroup(const std::string& groupName);
    AssetBundleGroup* FindGroupContainingLoadedAssetBundle(const std::string& bundleName) const;
    AssetBundleGroup* FindGroup(const std::string& groupName) const;

    /// Asset names without folders and extension, in the bundle's order.
    static std::vector<std::string> GetAllAssetNamesWithoutPathAndExtension(const AssetBundle& bundle);
    static void LogAllAssetNames(const AssetBundle& bundle);
    void LogAllAssetNames(const std::string& bundleName, const std::string& groupName);

    static std::string GetCommonBundleName() { return "common"; }
    static std::string GetFlagsBundleName() { return "flagsbundle"; }
    static std::string GetFlagsBundleGroup() { return GROUPCOMMON; }
    BundlePtr LoadCommonBundle() { return LoadBundle(GetCommonBundleName(), GROUPCOMMON); }
    BundlePtr LoadFlagsBundle() { return LoadBundle(GetFlagsBundleName(), GROUPCOMMON); }
    void UnloadFlagsBundle() { UnloadBundle(GetFlagsBundleName()); }
    /// The flag of a two-letter country code, or the flag "Noflag" when there is none. Callers showing the same
    /// country share one picture while any of them holds it.
    std::shared_ptr<Sprite> LoadCountryFlagWithCode(const std::string& code, bool unloadBundle);
    /// The two-letter names of the flags bundle, cached after the first call.
    const std::vector<std::string>& GetAllCountryFlagNames();

    /// The on-demand bundles of the design data, each name once in first-seen order: every cup's, then every
    /// car skin's (catalogue order).
    static std::vector<std::string> GetAllCloudBundleNames();
    /// The car skins' on-demand bundles not on the device yet.
    static std::vector<std::string> GetCloudCarBundleNamesNotDownloaded();
    /// The on-demand bundles of the current league's cups not on the device yet.
    static std::vector<std::string> GetCloudCurrentLeagueCupBundleNamesNotDownloaded();
    /// The two above, cars first.
    static std::vector<std::string> GetCloudCarAndCurrentLeagueCupBundleNamesNotDownloaded();

    void Awake() override;
    void OnDestroy() override;

private:
    AssetBundleGroup& GroupFor(const std::string& bundleName, const std::string& groupName);

    Ref<ICloudAssetBundleClient> _cloudClient;
    std::vector<std::unique_ptr<AssetBundleGroup>> _bundlesGroups;  ///< In order of creation.
    std::optional<std::vector<std::string>> _flagNames;
    /// Flags handed out, by the code asked for: a race's labels, standings and billboards each ask for every
    /// racer's, and each flag is a texture of some 400 KB.
    std::unordered_map<std::string, std::weak_ptr<Sprite>> _flags;
};

}  // namespace sv
