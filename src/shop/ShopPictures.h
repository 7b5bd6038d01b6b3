#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class GameObject;
class RectTransform;

/// The scene's picture templates of the shop, found by name: chests by chest ident ("ChestRare"), catalogue packs
/// by item ident ("HardPackSmall"), and the generic pictures named below. Templates are inactive; copies are placed
/// with Place.
class ShopPictures : public Component {
public:
    static Ref<ShopPictures> instance;

    static constexpr std::string_view kBlueprints = "Blueprints";
    static constexpr std::string_view kCarOffer = "CarOffer";
    static constexpr std::string_view kEmptySlot = "EmptySlot";
    static constexpr std::string_view kLandingGlow = "LandingGlow";

    struct Entry {
        std::string name;
        Ref<GameObject> picture;
    };
    std::vector<Entry> pictures;

    /// The template of that name; nullptr when the scene has none.
    static GameObject* Find(std::string_view name);
    /// A copy of the template stretched over `parent`, active; nullptr when there is no such template.
    static GameObject* Place(std::string_view name, RectTransform& parent);
    static GameObject& PlaceCopy(const GameObject& original, RectTransform& parent);
    /// Destroys every child of `parent` at once.
    static void Clear(RectTransform& parent);

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace sv
