/*
 * Edits and searches a transform's subtree through its child lists: some methods look at direct
 * children only, while the layer methods recurse through every descendant. Methods that detach
 * children change the list they work on, so they take the first child again each time or walk a
 * copy.
 */
#include "core/TransformExtension.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {

void TransformExtension::DestroyChildren(Transform& t) {
    // Detaching is what ends this loop: Destroy waits for the end of the frame, so without
    // SetParent(nullptr) the count would not fall and child 0 would keep coming up.
    while (t.ChildCount() > 0) {
        Transform& child = t.GetChild(0);
        child.SetParent(nullptr);
        GameObject::Destroy(child.gameObject());
    }
}

void TransformExtension::DestroyChildrenImmediate(Transform& t) {
    while (t.ChildCount() > 0) {
        Transform& child = t.GetChild(0);
        child.SetParent(nullptr);
        GameObject::DestroyImmediate(child.gameObject());
    }
}

Transform* TransformExtension::GetChildByName(const Transform& t, std::string_view name) {
    for (Transform* child : t.Children()) {
        if (child->gameObject().name == name) return child;
    }
    return nullptr;
}

void TransformExtension::DestroyChildSafe(Transform& t, std::string_view name) {
    Transform* child = GetChildByName(t, name);
    if (!child) return;
    child->SetParent(nullptr);
    GameObject::Destroy(child->gameObject());
}

void TransformExtension::DestroyChildWithName(Transform& t, std::string_view nameOrPath) {
    if (Transform* found = t.Find(nameOrPath)) GameObject::Destroy(found->gameObject());
}

void TransformExtension::DestroyObjectSafe(Transform& /*t*/, Object& object) {
    GameObject::Destroy(object);
}

// Each call builds its own list, which the caller appends to its own: with t and a grandchild on
// the layer, the result is t, then the grandchild, even when the child between them is on another
// layer.
std::vector<Transform*> TransformExtension::GetChildrenByLayerIndex(Transform& t, int layer) {
    std::vector<Transform*> found;
    if (t.gameObject().Layer() == layer) found.push_back(&t);
    for (Transform* child : t.Children()) {
        std::vector<Transform*> below = GetChildrenByLayerIndex(*child, layer);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

void TransformExtension::SetParentForAllChildren(Transform& t, Transform* parent) {
    // Moving a child changes the list being walked: take a copy first.
    for (Transform* child : std::vector<Transform*>(t.Children())) child->SetParent(parent, true);
}

void TransformExtension::SetChildrenLayer(Transform& t, int layer) {
    t.gameObject().SetLayer(layer);
    for (Transform* child : t.Children()) SetChildrenLayer(*child, layer);
}

void TransformExtension::ReplaceChildrenLayer(Transform& t, int oldLayer, int newLayer) {
    if (t.gameObject().Layer() == oldLayer) t.gameObject().SetLayer(newLayer);
    for (Transform* child : t.Children()) ReplaceChildrenLayer(*child, oldLayer, newLayer);
}

}  // namespace sv
