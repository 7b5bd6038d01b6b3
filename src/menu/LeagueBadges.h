#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class GameObject;
class RectTransform;
struct LeagueData;

/// The menu's league badge templates, one per league's UI template name, kept inactive; screens place copies.
class LeagueBadges : public Component {
public:
    struct Entry {
        std::string name;  ///< The league record's `uiPrefabAssetName`.
        Ref<GameObject> badge;
    };
    static Ref<LeagueBadges> instance;

    std::vector<Entry> templates;

    GameObject* Find(const std::string& name) const;
    /// Empties `container` and places a copy of the league's badge in it, stretched to its size; a league without
    /// a badge (or none) leaves it empty.
    static GameObject* PlaceBadge(const LeagueData* league, RectTransform& container);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sv
