#include "track/authoring/PrefabInstance.h"

#include <vector>

#include "engine/render/StaticBatch.h"
#include "engine/scene/GameObject.h"

namespace sv {

void PrefabInstance::BakeInstance(PrefabInstance& instance) {
    GameObject* original = instance.prefab.Get();
    if (!original || !instance.IsEnabled()) return;
    instance.SetEnabled(false);
    GameObject& copy = GameObject::Instantiate(*original);
    glm::quat rotation = copy.transform().LocalRotation();
    glm::vec3 scale = copy.transform().LocalScale();
    copy.transform().SetParent(&instance.transform(), true);
    copy.transform().SetLocalPosition(glm::vec3(0.0f));
    copy.transform().SetLocalScale(scale);
    copy.transform().SetLocalRotation(rotation);
    instance.prefab = Ref<GameObject>();
    // Nested placeholders: a copy's placeholders already baked themselves when the copy was created, unless it
    // was built inactive; gather them first, since baking adds objects.
    std::vector<Ref<PrefabInstance>> nested;
    for (PrefabInstance* p : copy.GetComponentsInChildren<PrefabInstance>(true)) nested.emplace_back(*p);
    for (Ref<PrefabInstance>& p : nested) {
        if (PrefabInstance* pi = p.Get()) BakeInstance(*pi);
    }
    // Templates are kept inactive in their scene; the copy is meant to be seen.
    copy.SetActive(true);
}

void StaticBatching::Start() {
    StaticBatch::Combine(gameObject());
}

}  // namespace sv
