/*
 * Hands out copies of badge templates through one shared instance, which Awake registers and
 * OnDestroy releases. PlaceBadge clears the container first, so a null league, an unknown name or
 * a missing instance leaves it empty.
 */
#include "menu/LeagueBadges.h"

#include "data/progress/Leagues.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sv {

Ref<LeagueBadges> LeagueBadges::instance;

void LeagueBadges::Awake() {
    instance = Ref<LeagueBadges>(this);
}

void LeagueBadges::OnDestroy() {
    // If another object has registered itself since, its registration stays.
    if (instance.Get() == this) instance.Reset();
}

GameObject* LeagueBadges::Find(const std::string& name) const {
    for (const Entry& entry : templates) {
        if (entry.name == name) return entry.badge.Get();
    }
    return nullptr;
}

GameObject* LeagueBadges::PlaceBadge(const LeagueData* league, RectTransform& container) {
    // Destroyed at the frame's end: hidden at once so that the old badge never shows beside the new one.
    for (Transform* child : std::vector<Transform*>(container.Children())) {
        // The loop walks a copy of the child list, so changes to the original cannot disturb it.
        child->gameObject().SetActive(false);
        GameObject::Destroy(child->gameObject());
    }
    LeagueBadges* badges = instance.Get();
    GameObject* original = badges && league ? badges->Find(league->uiPrefabAssetName) : nullptr;
    if (!original) return nullptr;
    GameObject& copy = GameObject::Instantiate(*original, &container);
    if (auto* rect = dynamic_cast<RectTransform*>(&copy.transform())) rect->Stretch();
    // Templates are kept inactive, so the copy has to be switched on.
    copy.SetActive(true);
    return &copy;
}

}  // namespace sv
