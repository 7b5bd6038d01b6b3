/*
 * Keeps one live instance that serves static lookups of picture templates by name and puts active
 * copies of them under UI parents.
 */
#include "shop/ShopPictures.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sv {

Ref<ShopPictures> ShopPictures::instance;

void ShopPictures::Awake() {
    instance = Ref<ShopPictures>(this);
}

void ShopPictures::OnDestroy() {
    // Cleared only while it still points here, so a later instance that has registered itself
    // stays in place.
    if (instance.Get() == this) instance = {};
}

GameObject* ShopPictures::Find(std::string_view name) {
    ShopPictures* self = instance.Get();
    if (!self) return nullptr;
    for (const Entry& entry : self->pictures) {
        if (entry.name == name) return entry.picture.Get();
    }
    return nullptr;
}

GameObject& ShopPictures::PlaceCopy(const GameObject& original, RectTransform& parent) {
    GameObject& copy = GameObject::Instantiate(original, &parent);
    if (auto* rect = dynamic_cast<RectTransform*>(&copy.transform())) {
        rect->SetLocalScale(glm::vec3(1.0f));
        rect->Stretch();
    }
    copy.SetActive(true);
    return copy;
}

GameObject* ShopPictures::Place(std::string_view name, RectTransform& parent) {
    GameObject* original = Find(name);
    return original ? &PlaceCopy(*original, parent) : nullptr;
}

void ShopPictures::Clear(RectTransform& parent) {
    // The children go into a separate vector first, because destroying them changes the parent's
    // own list during the loop.
    std::vector<Transform*> children = parent.Children();
    for (Transform* child : children) GameObject::DestroyImmediate(child->gameObject());
}

}  // namespace sv
