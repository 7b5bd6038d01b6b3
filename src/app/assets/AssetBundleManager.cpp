/*
 * Finds asset bundles by name, reads them from disk into named groups, and turns the assets inside
 * into bytes, textures and sprites. A load first asks the pack client, then the group that already
 * holds the bundle, and last the group the caller names, which is created on demand. Asynchronous
 * requests for one name in one group share a single read, and their callbacks run in request order
 * when it ends. `Awake` must run before the rest is useful: it publishes the shared instance,
 * connects the bundle configuration to it, creates the pack client and loads the common and flags
 * bundles. The last functions walk the design data and list bundle names for downloading.
 */
#include "app/assets/AssetBundleManager.h"

#include <algorithm>

#include "app/assets/ICloudAssetBundleClient.h"
#include "app/services/packs/CloudAssetBundleClientAndroid.h"
#include "data/car/CarData.h"
#include "data/catalogue/AssetBundleConfig.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/Cups.h"
#include "data/progress/Leagues.h"
#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace sv {

Ref<AssetBundleManager> AssetBundleManager::instance;

namespace {

constexpr const char* kBundleExtension = ".bundle";
constexpr const char* kNoFlagName = "Noflag";
// Counted in bytes of the file stem, which is how `GetAllCountryFlagNames` tells a country flag
// from other pictures.
constexpr std::size_t kCountryCodeLength = 2;

/// Adds a name once, keeping the order of first sight; a record without a bundle name has nothing to fetch.
void AddDistinct(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

// Forwards with a zero cover, so both overloads share one path for decoding, naming and upload.
std::shared_ptr<Texture2D> BundleAssetLoader<Texture2D>::Load(std::shared_ptr<BundleAsset> asset) {
    return Load(std::move(asset), glm::ivec2(0));
}

// Returns nullptr for a missing asset, for empty bytes and for bytes that do not decode, so
// callers need just one test. The lambda holds the asset by shared pointer: the texture can decode
// the picture again after the bundle and the caller's pointer are gone.
std::shared_ptr<Texture2D> BundleAssetLoader<Texture2D>::Load(std::shared_ptr<BundleAsset> asset, glm::ivec2 cover) {
    if (!asset || asset->bytes.empty()) return nullptr;
    // Pictures are only drawn: the decoded pixels go once uploaded, the compressed ones stay for a new display.
    auto decode = [asset, cover] {
        Bitmap bitmap = Bitmap::Decode(asset->bytes.data(), asset->bytes.size());
        Bitmap shrunk = bitmap.ShrunkToCover(cover.x, cover.y);
        // An empty result from shrinking means there is no smaller picture to use, so the full one
        // stands. If decoding itself failed both are empty, and the caller's check catches that.
        return shrunk.IsEmpty() ? bitmap : shrunk;
    };
    Bitmap bitmap = decode();
    if (bitmap.IsEmpty()) return nullptr;
    std::shared_ptr<Texture2D> texture = Texture2D::FromBitmap(std::move(bitmap));
    // An asset at `cars/red.png` gives a texture named `red`.
    texture->name = std::filesystem::path(asset->path).stem().string();
    texture->KeepOnlyOnGpu(decode);
    return texture;
}

std::shared_ptr<Sprite> BundleAssetLoader<Sprite>::Load(std::shared_ptr<BundleAsset> asset) {
    std::shared_ptr<Texture2D> texture = BundleAssetLoader<Texture2D>::Load(std::move(asset));
    return texture ? Sprite::Whole(texture) : nullptr;
}

// --- Groups -------------------------------------------------------------------------------------------------------

std::filesystem::path AssetBundleManager::BundlePathLocal() {
    return Paths::AssetFolder() / "bundles";
}

// The bundle `flagsbundle` is looked for at `bundles/flagsbundle.bundle` in the asset folder. The
// name goes into the path unchanged, so it must match the file name exactly.
std::filesystem::path AssetBundleManager::AssetBundleGroup::GetBundlePath(const std::string& name) {
    return BundlePathLocal() / (name + kBundleExtension);
}

AssetBundleManager::BundlePtr AssetBundleManager::AssetBundleGroup::GetAssetBundle(const std::string& name) const {
    auto it = _bundles.find(name);
    return it == _bundles.end() ? nullptr : it->second;
}

// A failure is not remembered: nullptr leaves no entry in `_bundles`, and the next call looks at
// the disk again.
AssetBundleManager::BundlePtr AssetBundleManager::AssetBundleGroup::LoadBundle(const std::string& name) {
    if (BundlePtr held = GetAssetBundle(name)) return held;
    std::filesystem::path path = GetBundlePath(name);
    // A bundle that is not shipped is simply not there; the engine would report it as an error.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    // Counted before the file is opened, so a file that turns out to be unreadable still counts as
    // a read.
    ++_fileLoads;
    BundlePtr bundle = AssetBundle::Open(path);
    if (bundle) _bundles[name] = bundle;
    return bundle;
}

// A held bundle is delivered before this returns; in the other cases the callback waits in
// `_loadingBundles` until `FinishLoad`. Callers must therefore be ready for the callback to run
// inside the call.
void AssetBundleManager::AssetBundleGroup::LoadBundleAsync(const std::string& name, const Object& owner,
                                                           BundleCallback callback) {
    if (BundlePtr held = GetAssetBundle(name)) {
        if (callback) callback(held);
        return;
    }
    // A second request adds its callback and starts no read. The `owner` of the first request
    // stays the one that governs the load.
    if (auto it = _loadingBundles.find(name); it != _loadingBundles.end()) {
        it->second->callbacks.push_back(std::move(callback));
        return;
    }
    auto loading = std::make_shared<AssetLoadingAsync>();
    loading->bundleName = name;
    loading->callbacks.push_back(std::move(callback));
    // Registered before the read starts: later requests find it and join, and `FinishLoad` does
    // nothing for a name without an entry.
    _loadingBundles[name] = loading;

    std::filesystem::path path = GetBundlePath(name);
    std::error_code error;
    // The group lives as long as the manager that owns it, and the continuation ends with the manager.
    auto finish = [this, name](BundlePtr bundle) { FinishLoad(name, std::move(bundle)); };
    if (!std::filesystem::is_regular_file(path, error)) {
        // The miss goes through the main thread's queue and the same `FinishLoad`, so requests
        // that joined meanwhile are answered with nullptr too and the entry is removed.
        MainThread::Post(owner.Id(), [finish] { finish(nullptr); });
        return;
    }
    ++_fileLoads;
    AssetBundle::OpenAsync(path, owner, finish);
}

// Ends a load for everyone who joined it: takes the entry out, settles which bundle is kept, then
// calls back in request order. On failure the callbacks get nullptr and `_bundles` stays as it
// was.
void AssetBundleManager::AssetBundleGroup::FinishLoad(const std::string& name, BundlePtr bundle) {
    auto it = _loadingBundles.find(name);
    if (it == _loadingBundles.end()) return;
    std::shared_ptr<AssetLoadingAsync> loading = it->second;
    // Erased before the callbacks run, so a callback that asks for the same name again after a
    // failure starts a new load and does not join a finished one. The local shared pointer keeps
    // the callback list alive meanwhile.
    _loadingBundles.erase(it);
    // A synchronous request may have read the same file meanwhile: one bundle of a name is handed out.
    if (BundlePtr held = GetAssetBundle(name)) {
        // In this case the file was read twice and `_fileLoads` rose by 2; the bundle from the
        // synchronous read wins, because callers may already hold it.
        bundle = held;
    } else if (bundle) {
        _bundles[name] = bundle;
    }
    for (BundleCallback& callback : loading->callbacks) {
        if (callback) callback(bundle);
    }
}

// Drops the group's own reference; anyone still holding the `BundlePtr` keeps the bundle alive. A
// load under way is not cancelled and will put its bundle into the group when it finishes.
void AssetBundleManager::AssetBundleGroup::UnloadBundle(const std::string& name) {
    // Assets read from a bundle own their bytes, so dropping the bundle leaves them valid.
    _bundles.erase(name);
}

void AssetBundleManager::AssetBundleGroup::UnloadAllBundles() {
    // The names are copied first because `UnloadBundle` erases from `_bundles`, which would
    // invalidate the iterator of a loop running over that map.
    std::vector<std::string> names;
    names.reserve(_bundles.size());
    for (const auto& [name, bundle] : _bundles) names.push_back(name);
    for (const std::string& name : names) UnloadBundle(name);
}

// --- Manager ------------------------------------------------------------------------------------------------------

void AssetBundleManager::Awake() {
    // A second manager removes its own game object and returns before it touches the shared hooks
    // or loads anything.
    if (instance && instance.Get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<AssetBundleManager>(this);
    // The hooks look the manager up through `instance` at each call and do not capture `this`, so
    // they answer false when there is no manager.
    AssetBundleConfig::isCloudBundleDownloaded = [](const std::string& name) {
        AssetBundleManager* manager = instance.Get();
        ICloudAssetBundleClient* client = manager ? manager->cloudClient() : nullptr;
        return client && client->IsAssetBundleDownloaded(name);
    };
    AssetBundleConfig::isBundleLoaded = [](const std::string& name) {
        AssetBundleManager* manager = instance.Get();
        return manager && manager->IsBundleLoaded(name);
    };
    // On-demand packs come from the store folder shipped beside the game.
    _cloudClient = Ref<ICloudAssetBundleClient>(gameObject().AddComponent<CloudAssetBundleClientAndroid>());
    // Loaded after the pack client is set, since `LoadBundle` asks that client first. Both bundles
    // go into the "common" group, which `UnloadAllBundles` passes over.
    LoadCommonBundle();
    LoadFlagsBundle();
}

ICloudAssetBundleClient* AssetBundleManager::cloudClient() const {
    return _cloudClient.Get();
}

void AssetBundleManager::OnDestroy() {
    // A duplicate that destroyed itself in `Awake` also arrives here; it must not clear the hooks
    // and the instance of the manager in use.
    if (instance.Get() != this) return;
    instance.Reset();
    AssetBundleConfig::isCloudBundleDownloaded = nullptr;
    AssetBundleConfig::isBundleLoaded = nullptr;
}

// Groups sit behind unique pointers, so a returned reference stays valid when the vector grows.
// The search before the insertion keeps group names unique.
AssetBundleManager::AssetBundleGroup& AssetBundleManager::GetOrCreateAssetBundleGroup(const std::string& groupName) {
    if (AssetBundleGroup* group = FindGroup(groupName)) return *group;
    _bundlesGroups.push_back(std::make_unique<AssetBundleGroup>(groupName));
    return *_bundlesGroups.back();
}

AssetBundleManager::AssetBundleGroup* AssetBundleManager::FindGroup(const std::string& groupName) const {
    for (const auto& group : _bundlesGroups) {
        if (group->groupName() == groupName) return group.get();
    }
    return nullptr;
}

// Finished loads count here; a bundle still being read is not found, whichever group is reading
// it.
AssetBundleManager::AssetBundleGroup* AssetBundleManager::FindGroupContainingLoadedAssetBundle(
    const std::string& bundleName) const {
    for (const auto& group : _bundlesGroups) {
        if (group->ContainsAssetBundle(bundleName)) return group.get();
    }
    return nullptr;
}

// With `flagsbundle` loaded in "common", a request naming "menu" gets the "common" group, so the
// bundle is not read twice. For a bundle not loaded yet the named group is created at once, and it
// remains even if the load then fails.
AssetBundleManager::AssetBundleGroup& AssetBundleManager::GroupFor(const std::string& bundleName,
                                                                   const std::string& groupName) {
    // A bundle stays in the first group it was loaded into, whatever group a later caller names.
    if (AssetBundleGroup* holder = FindGroupContainingLoadedAssetBundle(bundleName)) return *holder;
    return GetOrCreateAssetBundleGroup(groupName);
}

// The pack client comes first: a bundle it holds is returned without creating or touching a group.
AssetBundleManager::BundlePtr AssetBundleManager::LoadBundle(const std::string& bundleName,
                                                             const std::string& groupName) {
    if (ICloudAssetBundleClient* client = cloudClient(); client && client->IsAssetBundleLoaded(bundleName)) {
        return client->GetAssetBundle(bundleName);
    }
    return GroupFor(bundleName, groupName).LoadBundle(bundleName);
}

void AssetBundleManager::LoadBundleAsync(const std::string& bundleName, const std::string& groupName,
                                         BundleCallback callback) {
    if (ICloudAssetBundleClient* client = cloudClient(); client && client->IsAssetBundleLoaded(bundleName)) {
        if (callback) callback(client->GetAssetBundle(bundleName));
        return;
    }
    // The manager passes itself as owner, which ends the continuation with it; the continuation's
    // pointer to the group depends on that.
    GroupFor(bundleName, groupName).LoadBundleAsync(bundleName, *this, std::move(callback));
}

// Needs no group name, because the holder is searched for. A name that no group holds is ignored,
// and bundles held by the pack client are not affected.
void AssetBundleManager::UnloadBundle(const std::string& bundleName) {
    if (AssetBundleGroup* holder = FindGroupContainingLoadedAssetBundle(bundleName)) holder->UnloadBundle(bundleName);
}

void AssetBundleManager::UnloadAllBundlesFromGroup(const std::string& groupName) {
    if (AssetBundleGroup* group = FindGroup(groupName)) group->UnloadAllBundles();
}

void AssetBundleManager::UnloadAllBundles() {
    // `UnloadFlagsBundle` can still drop a bundle of the "common" group, since it goes by bundle
    // name.
    for (const auto& group : _bundlesGroups) {
        if (group->groupName() != GROUPCOMMON) group->UnloadAllBundles();
    }
}

bool AssetBundleManager::IsBundleLoading(const std::string& bundleName, const std::string& groupName) const {
    AssetBundleGroup* group = FindGroup(groupName);
    return group && group->IsBundleLoading(bundleName);
}

bool AssetBundleManager::IsBundleLoading(const std::string& bundleName) const {
    return std::any_of(_bundlesGroups.begin(), _bundlesGroups.end(),
                       [&](const auto& group) { return group->IsBundleLoading(bundleName); });
}

// When the pack client holds the bundle the answer is true whatever group is named, since such a
// bundle has no group.
bool AssetBundleManager::IsBundleLoaded(const std::string& bundleName, const std::string& groupName) const {
    if (ICloudAssetBundleClient* client = cloudClient(); client && client->IsAssetBundleLoaded(bundleName)) {
        return true;
    }
    AssetBundleGroup* group = FindGroup(groupName);
    return group && group->IsBundleLoaded(bundleName);
}

bool AssetBundleManager::IsBundleLoaded(const std::string& bundleName) const {
    return std::any_of(_bundlesGroups.begin(), _bundlesGroups.end(),
                       [&](const auto& group) { return IsBundleLoaded(bundleName, group->groupName()); });
}

namespace {

// Resolves the short name to a path inside the bundle, then copies the bytes out. An unknown name
// and a failed read both give nullptr. The result refers to nothing in the bundle, which is why
// the callers may unload right after.
std::shared_ptr<BundleAsset> ReadAsset(const AssetBundle& bundle, const std::string& assetName) {
    std::optional<std::string> path = bundle.Resolve(assetName);
    if (!path) return nullptr;
    std::optional<std::vector<std::uint8_t>> bytes = bundle.ReadBytes(*path);
    if (!bytes) return nullptr;
    auto asset = std::make_shared<BundleAsset>();
    asset->path = *path;
    asset->bytes = std::move(*bytes);
    return asset;
}

}  // namespace

// The unload applies to the bundle wherever it is held, even if it was loaded long before this
// call, and it also happens when the asset is missing. Pass true only when nobody else counts on
// the bundle staying loaded.
std::shared_ptr<BundleAsset> AssetBundleManager::LoadAsset(const std::string& bundleName, const std::string& assetName,
                                                           const std::string& groupName, bool unloadBundleWhenFinish) {
    BundlePtr bundle = LoadBundle(bundleName, groupName);
    if (!bundle) return nullptr;
    std::shared_ptr<BundleAsset> asset = ReadAsset(*bundle, assetName);
    if (unloadBundleWhenFinish) UnloadBundle(bundleName);
    return asset;
}

void AssetBundleManager::LoadAssetAsync(const std::string& bundleName, const std::string& assetName,
                                        const std::string& groupName,
                                        std::function<void(std::shared_ptr<BundleAsset>)> callback,
                                        bool unloadBundleWhenFinish) {
    // The continuation may run later, so it goes through this reference and not through `this`.
    Ref<AssetBundleManager> self(this);
    LoadBundleAsync(
        bundleName, groupName,
        [self, bundleName, assetName, callback = std::move(callback), unloadBundleWhenFinish](BundlePtr bundle) {
            if (!bundle) {
                if (callback) callback(nullptr);
                return;
            }
            // The bundle's contents are in memory: reading one asset needs no worker.
            std::shared_ptr<BundleAsset> asset = ReadAsset(*bundle, assetName);
            // The callback runs before the unload. It may remove the manager, hence the fresh
            // `Get()` below; the `BundlePtr` parameter keeps the bundle alive throughout.
            if (callback) callback(asset);
            if (unloadBundleWhenFinish) {
                if (AssetBundleManager* manager = self.Get()) manager->UnloadBundle(bundleName);
            }
        });
}

// `flags/us.png` becomes `us`. Two assets with the same stem in different folders give the same
// name twice.
std::vector<std::string> AssetBundleManager::GetAllAssetNamesWithoutPathAndExtension(const AssetBundle& bundle) {
    std::vector<std::string> names;
    names.reserve(bundle.AssetNames().size());
    for (const std::string& path : bundle.AssetNames()) names.push_back(std::filesystem::path(path).stem().string());
    return names;
}

void AssetBundleManager::LogAllAssetNames(const AssetBundle& bundle) {
    for (const std::string& path : bundle.AssetNames()) Log::Info("{}", path);
}

// Loads the bundle if needed and leaves it loaded.
void AssetBundleManager::LogAllAssetNames(const std::string& bundleName, const std::string& groupName) {
    if (BundlePtr bundle = LoadBundle(bundleName, groupName)) LogAllAssetNames(*bundle);
}

// The cache holds weak pointers: a flag is shared while someone shows it and is read again after
// the last holder lets go. A failed load stores an empty pointer, so the next call tries again.
std::shared_ptr<Sprite> AssetBundleManager::LoadCountryFlagWithCode(const std::string& code, bool unloadBundle) {
    std::shared_ptr<Sprite> flag = _flags[code].lock();
    if (!flag) {
        if (BundlePtr bundle = LoadBundle(GetFlagsBundleName(), GetFlagsBundleGroup())) {
            std::shared_ptr<BundleAsset> asset = ReadAsset(*bundle, code);
            // The substitute is cached under the code that was asked for, so two unknown codes
            // each get their own copy of the picture.
            if (!asset) asset = ReadAsset(*bundle, kNoFlagName);
            flag = BundleAssetLoader<Sprite>::Load(asset);
        }
        _flags[code] = flag;
    }
    // Runs even when the flag came from the cache and no bundle was needed; the sprite does not
    // depend on the bundle.
    if (unloadBundle) UnloadFlagsBundle();
    return flag;
}

const std::vector<std::string>& AssetBundleManager::GetAllCountryFlagNames() {
    // The optional separates "not asked yet" from an empty list, so an empty result is kept as
    // well.
    if (!_flagNames) {
        std::vector<std::string> names;
        if (BundlePtr bundle = LoadBundle(GetFlagsBundleName(), GetFlagsBundleGroup())) {
            for (std::string& name : GetAllAssetNamesWithoutPathAndExtension(*bundle)) {
                // `us` has 2 characters and stays, while `Noflag` has 6 and is left out.
                if (name.size() == kCountryCodeLength) names.push_back(std::move(name));
            }
        }
        _flagNames = std::move(names);
    }
    return *_flagNames;
}

// --- On-demand bundles of the design data -------------------------------------------------------------------------

std::vector<std::string> AssetBundleManager::GetAllCloudBundleNames() {
    std::vector<std::string> names;
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return names;
    for (const auto& cup : inventory->cups) {
        if (cup->bundleConfig.ShouldBeIncludedInCloudBuild()) AddDistinct(names, cup->bundleConfig.bundleName);
    }
    for (const auto& car : inventory->cars) {
        for (const auto& skin : car->skins) {
            if (skin->bundleConfig.ShouldBeIncludedInCloudBuild()) AddDistinct(names, skin->bundleConfig.bundleName);
        }
    }
    return names;
}

// Goes over the whole catalogue, and the skin's configuration decides what still has to be
// fetched. Skins sharing a bundle give one name.
std::vector<std::string> AssetBundleManager::GetCloudCarBundleNamesNotDownloaded() {
    std::vector<std::string> names;
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return names;
    for (const auto& car : inventory->cars) {
        for (const auto& skin : car->skins) {
            if (skin->bundleConfig.IsDownloadBundleNeeded()) AddDistinct(names, skin->bundleConfig.bundleName);
        }
    }
    return names;
}

std::vector<std::string> AssetBundleManager::GetCloudCurrentLeagueCupBundleNamesNotDownloaded() {
    std::vector<std::string> names;
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    if (!league) return names;
    for (const CupData* cup : league->cups) {
        // The cup pointers of a league may be null and are skipped.
        if (cup && cup->bundleConfig.IsDownloadBundleNeeded()) AddDistinct(names, cup->bundleConfig.bundleName);
    }
    return names;
}

// Cars giving `a, b` and cups giving `b, c` result in `a, b, c`: the second list is merged through
// `AddDistinct`, so a shared bundle is not requested twice.
std::vector<std::string> AssetBundleManager::GetCloudCarAndCurrentLeagueCupBundleNamesNotDownloaded() {
    std::vector<std::string> names = GetCloudCarBundleNamesNotDownloaded();
    for (const std::string& name : GetCloudCurrentLeagueCupBundleNamesNotDownloaded()) AddDistinct(names, name);
    return names;
}

}  // namespace sv
