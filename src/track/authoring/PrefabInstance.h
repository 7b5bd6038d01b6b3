#pragma once

#include "engine/scene/Component.h"

namespace sv {

/// A placeholder that stands for a template: when its object is created in the game it becomes a copy of the
/// template below it (nested placeholders too), and is spent.
class PrefabInstance : public Component {
public:
    Ref<GameObject> prefab;
    bool autoUpdateObjectName = true;
    inline static bool showGizmosAlways = false;

    static void BakeInstance(PrefabInstance& instance);

protected:
    void Awake() override { BakeInstance(*this); }
};

/// Combines its object's hierarchy into one static batch when it starts.
class StaticBatching : public Component {
protected:
    void Start() override;
};

}  // namespace sv
