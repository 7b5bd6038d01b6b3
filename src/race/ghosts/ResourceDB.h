#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Generator.h"

namespace sv {

/// The kind of object a resource holds, by name, with the kind it is a special case of.
struct ResourceAssetType {
    std::string name;
    const ResourceAssetType* base = nullptr;

    /// Whether a reference of this type can hold an object of `other`.
    bool IsAssignableFrom(const ResourceAssetType* other) const;
    /// A known type from a type name (the text before any ","); null when unknown.
    static const ResourceAssetType* Find(std::string_view typeName);
    static const ResourceAssetType& Object();
    static const ResourceAssetType& TextAsset();
};

/// One file or folder of the indexed resource tree.
class ResourceItem {
public:
    enum class Type : std::int32_t { Unknown = 0, Any = 0, Folder = 1, Asset = 2 };

    std::string name;  ///< File name without extension.
    std::string ext;   ///< Extension without the dot; "" when none.
    std::string path;  ///< Folder inside the resource tree, "/" separated; "" at the top.
    Type type = Type::Unknown;
    std::string objectTypeName;                     ///< The stored name of the object's type.
    const ResourceAssetType* objectType = nullptr;  ///< Resolved from the name; null when unknown.
    ResourceItem* parent = nullptr;                 ///< The folder holding it; owned by the index.
    /// Folders only: children by name, in the order they were added.
    std::optional<std::vector<std::pair<std::string, ResourceItem*>>> childs;

    /// A folder with its empty child list.
    ResourceItem();
    /// Splits the file name at its last "." (when that is not the first character).
    ResourceItem(const std::string& aFileName, std::string aPath, Type aType, std::string aObjectType);

    /// `path` + "/" + `name`, or `name` alone at the top.
    std::string ResourcesPath() const;

    /// The item at a "/" separated path below this folder, when it has that type (Unknown accepts any).
    ResourceItem* GetChild(std::string_view aPath, Type aResourceType) const;
    /// The direct children that pass the filters, then, when asked, the same search in each child folder.
    /// Evaluated lazily; an empty name or a null type passes everything.
    Generator<ResourceItem*> GetChilds(std::string aName, Type aResourceType, bool aSearchSubFolders,
                                       const ResourceAssetType* aAssetType) const;

    ResourceItem* FindChild(std::string_view childName) const;
};

/// The index of the game's resource tree, through which the shipped ghosts are listed. Stored as the JSON
/// resource "ResourceDB": its settings and the flat list of items, each folder before what it holds.
class ResourceDB {
public:
    std::string filter = "Ghosts";  ///< Authoring setting.
    std::vector<std::shared_ptr<ResourceItem>> items;
    std::int32_t m_FileCount = 0;
    std::int32_t m_FolderCount = 0;
    bool UpdateAutomatically = false;  ///< Authoring setting.
    std::shared_ptr<ResourceItem> root = std::make_shared<ResourceItem>();

    std::int32_t FileCount() const { return m_FileCount; }
    std::int32_t FolderCount() const { return m_FolderCount; }

    /// The cached index, loaded on first use; an empty one (root only) when the resources have none.
    static ResourceDB& Instance();
    /// The index as the resources hold it; null when there is none or it cannot be read.
    static std::shared_ptr<ResourceDB> FindInstance();
    /// Reads an index from its JSON text; null (with a logged error) when it is malformed.
    static std::shared_ptr<ResourceDB> FromJson(std::string_view text);
    /// Forgets the cached index.
    static void ResetInstance();

    ResourceItem* GetFolder(std::string_view aPath) const { return root->GetChild(aPath, ResourceItem::Type::Folder); }
    ResourceItem* GetAsset(std::string aName, const ResourceAssetType* aAssetType) const;
    Generator<ResourceItem*> GetAllAssets(std::string aName, const ResourceAssetType* aAssetType) const;
    static std::string ConvertPath(std::string aPath);

    void OnBeforeSerialize() {}
    /// Rebuilds parents, children and object types from the stored fields.
    void OnAfterDeserialize();

private:
    static inline std::shared_ptr<ResourceDB> m_Instance;
};

}  // namespace sv
