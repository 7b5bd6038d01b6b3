/*
 * Loads the JSON resource index and rebuilds a searchable folder tree from its flat item list.
 * FromJson fills the items, then OnAfterDeserialize links them under the root; lookups by path or
 * name work only after that step. The items list owns the nodes, while parents and children are
 * raw pointers into it or to the root, so found items are valid only as long as their index.
 * Instance keeps one index for the process, and FindInstance reads the file each time.
 */
#include "race/ghosts/ResourceDB.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "race/ghosts/RaceRecordLoader.h"

namespace sv {

namespace {
constexpr const char* kIndexFile = "ResourceDB.json";
}  // namespace

// Asset types.

bool ResourceAssetType::IsAssignableFrom(const ResourceAssetType* other) const {
    // Types are compared by address, which works because each known type is one static object.
    // Object accepts TextAsset through its base, but not the reverse; a null `other` gives false.
    for (const ResourceAssetType* t = other; t; t = t->base) {
        if (t == this) return true;
    }
    return false;
}

const ResourceAssetType& ResourceAssetType::Object() {
    static const ResourceAssetType type{"Object", nullptr};
    return type;
}

const ResourceAssetType& ResourceAssetType::TextAsset() {
    static const ResourceAssetType type{"TextAsset", &Object()};
    return type;
}

const ResourceAssetType* ResourceAssetType::Find(std::string_view typeName) {
    // Without a comma find gives npos and the whole text is kept. "TextAsset , X" is cut to
    // "TextAsset " and then trimmed, as the match below is exact.
    std::string_view name = typeName.substr(0, typeName.find(','));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    for (const ResourceAssetType* type : {&Object(), &TextAsset()}) {
        if (type->name == name) return type;
    }
    return nullptr;
}

// Items.

ResourceItem::ResourceItem() : type(Type::Folder), childs(std::in_place) {}

ResourceItem::ResourceItem(const std::string& aFileName, std::string aPath, Type aType, std::string aObjectType)
    : path(std::move(aPath)), type(aType), objectTypeName(std::move(aObjectType)) {
    // "a.b.bytes" becomes name "a.b" and extension "bytes"; ".cfg" keeps its whole text as the
    // name, with no extension.
    std::size_t dot = aFileName.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        name = aFileName.substr(0, dot);
        ext = aFileName.substr(dot + 1);
    } else {
        name = aFileName;
    }
    if (type == Type::Folder) childs.emplace();
    objectType = ResourceAssetType::Find(objectTypeName);
}

std::string ResourceItem::ResourcesPath() const {
    return path.empty() ? name : path + "/" + name;
}

ResourceItem* ResourceItem::FindChild(std::string_view childName) const {
    if (!childs) return nullptr;
    for (const auto& [key, child] : *childs) {
        if (key == childName) return child;
    }
    return nullptr;
}

ResourceItem* ResourceItem::GetChild(std::string_view aPath, Type aResourceType) const {
    if (type != Type::Folder) return nullptr;
    std::size_t slash = aPath.find('/');
    std::string_view first = aPath.substr(0, slash);
    ResourceItem* child = FindChild(first);
    if (!child) return nullptr;
    // Takes one path segment per call: "a/b/c" looks up "a" here and passes "b/c" on. The type
    // filter applies to the last segment alone; the ones before it must be folders, or the next
    // call returns null.
    if (slash != std::string_view::npos) return child->GetChild(aPath.substr(slash + 1), aResourceType);
    if (aResourceType == Type::Unknown || aResourceType == child->type) return child;
    return nullptr;
}

// The name is taken by value because the body runs later, when a caller's temporary string would
// be gone. The child lists must not change while the search is in progress.
Generator<ResourceItem*> ResourceItem::GetChilds(std::string aName, Type aResourceType, bool aSearchSubFolders,
                                                 const ResourceAssetType* aAssetType) const {
    if (!childs) co_return;
    for (const auto& entry : *childs) {
        ResourceItem* child = entry.second;
        if (aResourceType != Type::Unknown && aResourceType != child->type) continue;
        if (!aName.empty() && aName != child->name) continue;
        if (aAssetType && !aAssetType->IsAssignableFrom(child->objectType)) continue;
        co_yield child;
    }
    if (!aSearchSubFolders) co_return;
    // This second pass ignores the filters, so a search for assets, which skips folders above,
    // still descends into them. Matches in this folder come before those in its subfolders.
    for (const auto& entry : *childs) {
        ResourceItem* child = entry.second;
        if (child->type != Type::Folder) continue;
        Generator<ResourceItem*> inner = child->GetChilds(aName, aResourceType, true, aAssetType);
        while (inner.MoveNext()) co_yield inner.Current();
    }
}

// The index.

ResourceDB& ResourceDB::Instance() {
    if (!m_Instance) {
        m_Instance = FindInstance();
        // A failed load is cached as an empty index, so the file is not tried again until
        // ResetInstance.
        if (!m_Instance) m_Instance = std::make_shared<ResourceDB>();
    }
    return *m_Instance;
}

void ResourceDB::ResetInstance() {
    // References and item pointers obtained through Instance dangle after this unless something
    // else shares the index.
    m_Instance.reset();
}

std::shared_ptr<ResourceDB> ResourceDB::FindInstance() {
    std::ifstream in(RaceRecordLoader::ResourcesRoot() / kIndexFile, std::ios::binary);
    if (!in) return nullptr;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromJson(text);
}

std::shared_ptr<ResourceDB> ResourceDB::FromJson(std::string_view text) {
    // With exceptions switched off, bad syntax comes back as a discarded value, which the next
    // test catches.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("[ResourceDB] The resource index is not a JSON object");
        return nullptr;
    }
    auto db = std::make_shared<ResourceDB>();
    // Missing keys take their defaults, but a value of the wrong type throws, so one such field
    // refuses the whole index.
    try {
        db->filter = json.value("filter", db->filter);
        db->m_FileCount = json.value("m_FileCount", 0);
        db->m_FolderCount = json.value("m_FolderCount", 0);
        db->UpdateAutomatically = json.value("UpdateAutomatically", false);
        for (const nlohmann::json& entry : json.value("items", nlohmann::json::array())) {
            if (entry.is_null()) {
                // Null entries keep their place in the list; code that walks the items has to skip
                // them.
                db->items.push_back(nullptr);
                continue;
            }
            auto item = std::make_shared<ResourceItem>();
            item->name = entry.value("name", "");
            item->ext = entry.value("ext", "");
            item->path = entry.value("path", "");
            item->type = static_cast<ResourceItem::Type>(entry.value("type", 0));
            item->objectTypeName = entry.value("objectTypeName", "");
            // The default constructor makes a folder with a child list; it is dropped here, and
            // OnAfterDeserialize gives folders a new one.
            item->childs.reset();
            db->items.push_back(std::move(item));
        }
    } catch (const nlohmann::json::exception& e) {
        Log::Error("[ResourceDB] The resource index is malformed: {}", e.what());
        return nullptr;
    }
    db->OnAfterDeserialize();
    return db;
}

void ResourceDB::OnAfterDeserialize() {
    root->childs.emplace();
    for (const std::shared_ptr<ResourceItem>& item : items) {
        if (!item) continue;
        // Works in one pass because folders come first: an item with path "Ghosts/old" needs
        // "Ghosts" and then "old" linked before it, otherwise GetFolder gives null. Within a
        // folder the first item of a name is the one linked.
        ResourceItem* parent = item->path.empty() ? root.get() : GetFolder(item->path);
        item->parent = parent;
        if (item->type == ResourceItem::Type::Folder) item->childs.emplace();
        item->objectType = ResourceAssetType::Find(item->objectTypeName);
        // An item whose folder was not listed before it stays out of the tree.
        if (parent && !parent->FindChild(item->name)) parent->childs->emplace_back(item->name, item.get());
    }
}

ResourceItem* ResourceDB::GetAsset(std::string aName, const ResourceAssetType* aAssetType) const {
    Generator<ResourceItem*> all = GetAllAssets(std::move(aName), aAssetType);
    // The search is lazy, so it stops at the first match.
    return all.MoveNext() ? all.Current() : nullptr;
}

Generator<ResourceItem*> ResourceDB::GetAllAssets(std::string aName, const ResourceAssetType* aAssetType) const {
    return root->GetChilds(std::move(aName), ResourceItem::Type::Asset, true, aAssetType);
}

std::string ResourceDB::ConvertPath(std::string aPath) {
    // GetChild splits on "/" alone, so paths with backslashes need this first.
    std::replace(aPath.begin(), aPath.end(), '\\', '/');
    return aPath;
}

}  // namespace sv
