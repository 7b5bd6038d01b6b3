#pragma once

#include <string_view>
#include <vector>

namespace sv {

class GameObject;
class Object;
class Transform;

/// Operations on a transform and its subtree that many components share.
class TransformExtension {
public:
    /// Detaches every child to the scene root and destroys it at the end of the frame: `t` is childless at once.
    static void DestroyChildren(Transform& t);
    static void DestroyChildrenSafe(Transform& t) { DestroyChildren(t); }
    static void DestroyChildrenImmediate(Transform& t);
    /// The first direct child with exactly that name, or nullptr.
    static Transform* GetChildByName(const Transform& t, std::string_view name);
    /// Detaches and destroys the first direct child with that name; nothing when there is none.
    static void DestroyChildSafe(Transform& t, std::string_view name);
    /// Destroys the object found under `t` by name or path, without detaching it; nothing when there is none.
    static void DestroyChildWithName(Transform& t, std::string_view nameOrPath);
    /// Destroys any object at the end of the frame; `t` is not used.
    static void DestroyObjectSafe(Transform& t, Object& object);
    /// `t` when on the layer, then the same of each child in order, depth first.
    static std::vector<Transform*> GetChildrenByLayerIndex(Transform& t, int layer);
    /// Moves every child of `t` under `parent`, keeping the world placement.
    static void SetParentForAllChildren(Transform& t, Transform* parent);
    /// Puts `t` and every descendant, inactive ones included, on the layer.
    static void SetChildrenLayer(Transform& t, int layer);
    /// Moves `t` and the descendants (inactive included) that are on `oldLayer` to `newLayer`.
    static void ReplaceChildrenLayer(Transform& t, int oldLayer, int newLayer);
};

}  // namespace sv
