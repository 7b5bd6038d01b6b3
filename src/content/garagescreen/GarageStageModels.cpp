/*
 * Turns catalogue positions into names of looks and wheel styles in the shipped visual library,
 * and builds a car model from such names with a wheel at each hub. An empty name means the library
 * has nothing to offer, and a look it does not know gives no car.
 */
#include "content/garagescreen/GarageStageModels.h"

#include <vector>

#include "content/visuals/CarVisualTemplates.h"
#include "engine/math/Quaternions.h"
#include "engine/scene/GameObject.h"
#include "visuals/CarModel.h"
#include "visuals/CarVisualLibrary.h"

namespace sv {

std::string StageLook(int carIndex, int skinIndex) {
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    if (library.Models().empty()) return {};
    // The remainder wraps any place into the library's list: with 4 models, car 5 takes model 1.
    // Indices must not be negative, as the cast would turn them into huge numbers and pick an
    // unrelated entry.
    const CarShape& shape = library.Models()[std::size_t(carIndex) % library.Models().size()];
    if (shape.skins.empty()) return {};
    return shape.skins[std::size_t(skinIndex) % shape.skins.size()].ident;
}

std::string StageWheelStyle(int index) {
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    if (library.Wheels().empty()) return {};
    return library.Wheels()[std::size_t(index) % library.Wheels().size()].ident;
}

glm::vec3 StageFrontRightWheel(GameObject& model) {
    CarModel* m = model.GetComponent<CarModel>();
    return m ? m->GetFrontRightWheelLocalPosition() : glm::vec3(0.0f);
}

GameObject* BuildStageCar(const std::string& look, const std::string& wheelStyle, Transform* parent) {
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    auto [shape, livery] = library.FindSkin(look);
    if (!shape || !livery) return nullptr;
    GameObject* model = BuildCarModelObject(look, parent, true, &library);
    if (!model) return nullptr;
    CarModel* m = model->GetComponent<CarModel>();
    // Without a wheel style the model is returned as built, with no wheels added here.
    if (!m || wheelStyle.empty()) return model;
    // The flag marks the left side, where x is negative.
    std::vector<std::pair<glm::vec3, bool>> anchors = {{m->GetFrontLeftWheelLocalPosition(), true},
                                                       {m->GetFrontRightWheelLocalPosition(), false},
                                                       {m->GetRearLeftWheelLocalPosition(), true},
                                                       {m->GetRearRightWheelLocalPosition(), false}};
    // A shape with a middle axle gets six wheels: the extra pair uses the rear spacing, half to
    // each side, and sits one wheel radius above the model's origin.
    if (shape->middleAxleZ) {
        anchors.push_back({{-m->wheelXSpacingRear * 0.5f, m->wheelRadius, *shape->middleAxleZ}, true});
        anchors.push_back({{m->wheelXSpacingRear * 0.5f, m->wheelRadius, *shape->middleAxleZ}, false});
    }
    for (auto [anchor, left] : anchors) {
        GameObject* wheel = BuildWheelObject(wheelStyle, shape->wheelRadius, shape->wheelWidth, livery->caliper,
                                             &model->transform(), true, &library);
        if (!wheel) continue;
        wheel->transform().SetLocalPosition(anchor);
        // One wheel model serves both sides, so the left ones are turned half round to face
        // outwards.
        if (left) wheel->transform().SetLocalRotation(EulerToQuat({0.0f, 180.0f, 0.0f}));
    }
    return model;
}

}  // namespace sv
