/*
 * Fills a GarageCarLooks with four callbacks that build and release the viewer's car models and
 * wheels from a CarVisualLibrary. A car's ident picks a model source through one table, the skin's
 * order picks one of that model's liveries, and the wheel set's ident picks a style through a
 * second table. Both builders run the same car and skin lookup, so the wheels take their size and
 * caliper from the model source that draws the car. The callbacks hold just the library pointer: a
 * given library must outlive them, and with null the shipped one is fetched when a callback runs.
 */
#include "content/garage/GarageCarLooks.h"

#include <string_view>
#include <utility>

#include "content/visuals/CarVisualTemplates.h"
#include "data/car/CarData.h"
#include "engine/math/Quaternions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "race/car/CarWheel.h"
#include "visuals/CarModel.h"
#include "visuals/CarVisualLibrary.h"

namespace sv {

namespace {

/// Which model source draws each catalogue car.
constexpr std::pair<std::string_view, std::string_view> kCarModels[] = {
    {"CarVeltra", "rally"},     {"CarNomad", "hatchback"}, {"CarKestrel", "coupe"},   {"CarRavina", "muscle"},
    {"CarTalon", "sixwheeler"}, {"CarOrsay", "gt"},        {"CarZephra", "electric"}, {"CarVantor", "supercar"},
};

/// Which wheel style draws each catalogue wheel set.
constexpr std::pair<std::string_view, std::string_view> kWheelStyles[] = {
    {"WheelVeltraRally", "rally-white"}, {"WheelStreet", "five-silver"},      {"WheelMeshSport", "mesh-gold"},
    {"WheelTurbine", "turbine-aero"},    {"WheelSplit", "split-black"},       {"WheelBlade", "multi-gunmetal"},
    {"WheelForged", "dish-chrome"},      {"WheelCarbon", "offroad-beadlock"},
};

// Scans the table from the front for an exact match; a key that is not listed gives an empty view,
// which callers must be ready for.
template <std::size_t N>
std::string_view Lookup(const std::pair<std::string_view, std::string_view> (&table)[N], std::string_view key) {
    for (const auto& [from, to] : table) {
        if (from == key) return to;
    }
    return {};
}

// A car with no table entry or no matching model falls back to the library's first model, so null
// comes back just when the library holds no models.
const CarShape* ModelOf(CarVisualLibrary& library, const CarData& car) {
    const CarShape* shape = library.FindModel(Lookup(kCarModels, car.ident));
    if (!shape && !library.Models().empty()) shape = &library.Models().front();
    return shape;
}

// Skin orders beyond the liveries wrap round: with three liveries, order 4 gives 4 % 3 = 1, the
// second one. A negative order counts as 0, which keeps the cast to an unsigned index from
// becoming huge.
const Livery* LiveryOf(const CarShape& shape, const CarSkin& skin) {
    if (shape.skins.empty()) return nullptr;
    return &shape.skins[std::size_t(std::max(0, skin.order)) % shape.skins.size()];
}

}  // namespace

GarageCarLooks MakeGarageCarLooks(CarVisualLibrary* given) {
    GarageCarLooks looks;
    looks.buildModel = [given](const CarData& car, const CarSkin& skin, Transform& parent) -> CarModel* {
        CarVisualLibrary& library = given ? *given : CarVisualLibrary::Shipped();
        const CarShape* shape = ModelOf(library, car);
        const Livery* livery = shape ? LiveryOf(*shape, skin) : nullptr;
        if (!livery) return nullptr;
        GameObject* model = BuildCarModelObject(livery->ident, &parent, true, &library);
        return model ? model->GetComponent<CarModel>() : nullptr;
    };
    looks.releaseUnused = [given] { (given ? *given : CarVisualLibrary::Shipped()).ReleaseAssets(); };
    looks.releaseUnshown = [given] { (given ? *given : CarVisualLibrary::Shipped()).ReleaseUnshownAssets(); };
    looks.buildWheels = [given](const CarData& car, const CarSkin& skin, const CarWheelData& wheels,
                                const CarModel& model, Transform& parent) {
        std::vector<CarWheel*> built;
        CarVisualLibrary& library = given ? *given : CarVisualLibrary::Shipped();
        const CarShape* shape = ModelOf(library, car);
        const Livery* livery = shape ? LiveryOf(*shape, skin) : nullptr;
        std::string_view style = Lookup(kWheelStyles, wheels.ident);
        // Unlike cars, wheel sets have no fallback: an unlisted ident gives an empty list and no
        // wheels are built.
        if (!shape || !livery || style.empty()) return built;
        struct Place {
            glm::vec3 anchor;
            bool left;
            bool front;
        };
        std::vector<Place> places = {{model.GetFrontLeftWheelLocalPosition(), true, true},
                                     {model.GetFrontRightWheelLocalPosition(), false, true},
                                     {model.GetRearLeftWheelLocalPosition(), true, false},
                                     {model.GetRearRightWheelLocalPosition(), false, false}};
        // A middle axle adds a fifth and a sixth wheel, spaced like the rear pair, with the left
        // one at negative x.
        if (shape->middleAxleZ) {
            places.push_back({{-model.wheelXSpacingRear * 0.5f, model.wheelRadius, *shape->middleAxleZ}, true, false});
            places.push_back({{model.wheelXSpacingRear * 0.5f, model.wheelRadius, *shape->middleAxleZ}, false, false});
        }
        for (const Place& place : places) {
            GameObject* object = BuildWheelObject(style, shape->wheelRadius, shape->wheelWidth, livery->caliper,
                                                  &parent, true, &library);
            if (!object) continue;
            // Wheels are made under `parent`, not under the model, so the model's own local
            // position is added to the anchor.
            object->transform().SetLocalPosition(model.transform().LocalPosition() + place.anchor);
            CarWheel* wheel = object->GetComponent<CarWheel>();
            wheel->isLeftWheel = place.left;
            wheel->isFrontWheel = place.front;
            wheel->Initialize(shape->wheelRadius, shape->wheelWidth);
            wheel->SetSteerDegrees(0.0f);
            built.push_back(wheel);
        }
        return built;
    };
    return looks;
}

}  // namespace sv
