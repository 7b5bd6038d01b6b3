/*
 * Builds a still car for the picture tool and centres it over the world origin. A request is first
 * compared with the configuration on show, then its missing skin or wheels are filled in from the
 * car's selection, the old children are destroyed and the new model and wheels are made. The
 * root's scale and rotation are neutral while this happens and are put back at the end.
 */
#include "devtools/CarPreview.h"

#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "race/car/CarWheel.h"
#include "visuals/CarModel.h"
#include "visuals/CarShadow.h"

namespace sv {
namespace {

void DestroyChildren(Transform& parent) {
    // The loop walks a copy of the child list, so destroying a child cannot disturb the iteration.
    for (Transform* child : std::vector<Transform*>(parent.Children()))
        GameObject::DestroyImmediate(child->gameObject());
}

}  // namespace

// Only the parts the request names are compared: a skin alone matches whatever wheels are on show,
// while a skin and wheels together must both match. Idents are compared, not pointers.
bool CarPreview::PreviewConfig::IsSameConfig(const PreviewConfig* request) const {
    if (!request) return false;
    const bool skinAsked = request->skin != nullptr;
    const bool wheelsAsked = request->wheelData != nullptr;
    if (!skinAsked && !wheelsAsked) return false;
    const bool sameSkin = skin && request->skin && skin->ident == request->skin->ident;
    const bool sameWheels = wheelData && request->wheelData && wheelData->ident == request->wheelData->ident;
    if (skinAsked && wheelsAsked) return sameSkin && sameWheels;
    return skinAsked ? sameSkin : sameWheels;
}

void CarPreview::Clear() {
    _current.reset();
    _model = {};
    DestroyChildren(transform());
}

void CarPreview::Preview(CarStats* stats, const CarSkin* skinPreview, const CarWheelData* wheelDataPreview) {
    const PreviewConfig request(stats, skinPreview, wheelDataPreview);
    if (_current && _current->IsSameConfig(&request)) return;
    const CarData* car = stats ? stats->GetCarData() : nullptr;
    if (!car || !looks.buildModel) return;
    const CarSkin* skin = skinPreview ? skinPreview : car->GetSkinBySkinIdent(stats->selectedSkinIdent, true);
    if (!skin) return;
    const CarWheelData* wheels =
        wheelDataPreview ? wheelDataPreview : car->GetWheelDataByWheelIdent(stats->selectedWheelsIdent, skin, true);
    // For a skin flagged this way that the player has not bought, its default wheels replace even
    // wheels the caller asked for.
    if (skin->useDefaultWheelOnNonPurchasedPreview && !stats->IsSkinPurchased(skin)) {
        wheels = car->GetWheelDataByWheelIdent(skin->defaultWheelsIdent, skin, true);
    }

    Transform& root = transform();
    // With the root unscaled and unrotated at the origin, the bounds measured below can be used
    // directly as local offsets. Scale and rotation are restored afterwards, but the position
    // stays at zero.
    const glm::vec3 scale = root.LocalScale();
    const glm::quat rotation = root.Rotation();
    root.SetPosition(glm::vec3(0.0f));
    root.SetLocalScale(glm::vec3(1.0f));
    root.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // Clear also resets the stored configuration, so it has to come before the new one is stored.
    Clear();
    _current.emplace(stats, skin, wheels);
    CarModel* model = looks.buildModel(*car, *skin, root);
    if (model) {
        model->transform().SetLocalPosition(glm::vec3(0.0f));
        model->SetEnabled(false);
        _model = *model;
        std::vector<CarWheel*> built;
        if (wheels && looks.buildWheels) built = looks.buildWheels(*car, *skin, *wheels, *model, root);
        for (CarWheel* wheel : built) {
            // The steering angle is set once here, before the wheel is disabled, and stays as the
            // pose for the pictures.
            if (wheel->isFrontWheel) wheel->SetSteerDegrees(steerWheelsDegrees);
            wheel->SetEnabled(false);
        }
        if (CarShadow* shadow = model->gameObject().GetComponentInChildren<CarShadow>(true)) shadow->Initialize();
        // Centred on the ground plane: the bounds' middle moves to the origin across, not up.
        const Bounds all = MeshRendererBounds(model->gameObject());
        // A bounds centre of (0.4, 0.7, -0.2) gives a shift of (0.4, 0, -0.2), leaving the height
        // alone. The wheels take the same shift separately, so they keep their place on the body.
        const glm::vec3 shift{all.center.x, 0.0f, all.center.z};
        model->transform().SetLocalPosition(model->transform().LocalPosition() - shift);
        for (CarWheel* wheel : built) wheel->transform().SetLocalPosition(wheel->transform().LocalPosition() - shift);
    }
    root.SetLocalScale(scale);
    root.SetRotation(rotation);
}

}  // namespace sv
