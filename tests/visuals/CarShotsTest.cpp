/*
 * Photographs each car model in each of its skins, wheels fitted, from a front quarter, the side
 * and the rear, with close-ups of nose and tail for a model's first skin. Assemble builds one car
 * from the library, Shoot takes the pictures, and the car is destroyed before the next is built.
 * Only the rear shot is checked by code, through its centre pixel.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "CarShotsSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/render/Renderer.h"
#include "visuals/CarModel.h"
#include "visuals/CarVisualLibrary.h"

namespace sv::test {
namespace {

using CarShotsTest = PhotoStudio;

/// A whole car as the race shows it: the model and four (or six) wheels at its anchors.
GameObject& Assemble(CarVisualLibrary& library, const CarShape& shape, const Livery& livery, std::size_t wheelIndex) {
    GameObject& model = *BuildCarModelObject(livery.ident, nullptr, true, &library);
    CarModel& m = *model.GetComponent<CarModel>();
    // The index wraps, so a caller can pass a counter that keeps rising.
    const WheelStyle& style = library.Wheels()[wheelIndex % library.Wheels().size()];
    std::vector<std::pair<glm::vec3, bool>> anchors = {{m.GetFrontLeftWheelLocalPosition(), true},
                                                       {m.GetFrontRightWheelLocalPosition(), false},
                                                       {m.GetRearLeftWheelLocalPosition(), true},
                                                       {m.GetRearRightWheelLocalPosition(), false}};
    if (shape.middleAxleZ) {
        anchors.push_back({{-m.wheelXSpacingRear * 0.5f, m.wheelRadius, *shape.middleAxleZ}, true});
        anchors.push_back({{m.wheelXSpacingRear * 0.5f, m.wheelRadius, *shape.middleAxleZ}, false});
    }
    for (auto [anchor, left] : anchors) {
        GameObject& wheel = *BuildWheelObject(style.ident, shape.wheelRadius, shape.wheelWidth, livery.caliper,
                                              &model.transform(), true, &library);
        wheel.transform().SetLocalPosition(anchor);
        // A wheel is built with its face toward +x, so those on the -x side need half a turn to
        // face outward.
        if (left) wheel.transform().SetLocalRotation(EulerToQuat({0.0f, 180.0f, 0.0f}));
    }
    return model;
}

TEST_F(CarShotsTest, EveryModelFromTheFrontQuarterTheSideAndTheRear) {
    auto library = CarVisualLibrary::LoadFolder(std::filesystem::path(SORVANTA_SOURCE_DIR) / "assets" / "models");
    ASSERT_FALSE(library->Models().empty());
    // Counts on across models, so successive skins wear successive wheel styles.
    std::size_t wheel = 0;
    for (const CarShape& shape : library->Models()) {
        for (const Livery& livery : shape.skins) {
            GameObject& car = Assemble(*library, shape, livery, wheel++);
            std::string base = shape.ident + "_" + livery.ident;
            Shoot(base + "_front.png", {6.0f, 2.4f, 9.0f}, {0.0f, 0.8f, 0.0f});
            Shoot(base + "_side.png", {14.0f, 1.5f, 0.0f}, {0.0f, 0.95f, 0.0f});
            Bitmap rear = Shoot(base + "_rear.png", {-4.0f, 3.2f, -10.5f}, {0.0f, 0.9f, 0.0f});
            // Compares addresses, so both loops must go by reference.
            if (&livery == &shape.skins.front()) {
                Shoot(shape.ident + "_nose.png", {1.6f, 1.2f, 8.5f}, {0.0f, 0.75f, 3.0f}, 24.0f);
                Shoot(shape.ident + "_tail.png", {-1.4f, 1.4f, -8.5f}, {0.0f, 0.85f, -3.0f}, 24.0f);
            }
            // The car fills the middle of the rear view: the centre is not the ground's grey.
            glm::u8vec4 c = rear.At(rear.width / 2, rear.height / 2);
            // A pixel of (100, 102, 99) counts as ground and fails; (100, 40, 40) passes on its
            // colour, (20, 20, 20) on its darkness.
            EXPECT_FALSE(std::abs(int(c.x) - int(c.z)) < 6 && std::abs(int(c.x) - int(c.y)) < 6 && c.x > 80 &&
                         c.x < 120)
                << base;
            GameObject::DestroyImmediate(car);
        }
        // Comes after the model's last car is destroyed, so none still shows these assets.
        library->ReleaseAssets();
    }
}

}  // namespace
}  // namespace sv::test
