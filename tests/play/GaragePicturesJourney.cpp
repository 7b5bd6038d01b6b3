// Every car of the catalogue in the menu's garage, picked from the car list by touch and pictured there.
#include <optional>
#include <set>
#include <string>

#include "Journey.h"
#include "app/boot/SceneLoader.h"
#include "data/car/CarData.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectCensus.h"
#include "engine/scene/SceneManager.h"
#include "menu/MenuManager.h"
#include "menu/garage/GarageCarPreview.h"
#include "visuals/CarModel.h"

namespace sv {
namespace {

constexpr std::size_t kCarCount = 8;
constexpr double kSettleSeconds = 1.0;  ///< For the turntable's entrance to end.
constexpr int kMostScrolls = 6;
/// A drag along the car list (pixels, origin bottom left), which brings the cars further right into view.
constexpr glm::vec2 kListDragFrom{900.0f, 190.0f};
constexpr glm::vec2 kListDragTo{500.0f, 190.0f};
/// Meshes one car may have beyond another (a wing, a third axle, their lighter builds): the cars looked at before
/// would add a dozen each.
constexpr std::size_t kMeshSlack = 12;

std::size_t LiveMeshes() {
    return CountLiveObjects([](const Object& o) { return dynamic_cast<const Mesh*>(&o) != nullptr; });
}

TEST(GaragePictures, EveryCarStandsInTheGarage) {
    Journey journey("garage-pictures");
    ASSERT_TRUE(EnterMenuAsReturningPlayer(journey));
    ASSERT_TRUE(journey.Tap("GarageTab"));
    journey.Seconds(1.5);
    GarageCarPreview* viewer = GarageCarPreview::Main();
    ASSERT_NE(viewer, nullptr);

    const auto& cars = InventoryData::instance()->cars;
    ASSERT_EQ(cars.size(), kCarCount);
    std::set<std::string> shapes;
    std::optional<std::size_t> meshesWithTheFirst;
    for (const auto& car : cars) {
        SCOPED_TRACE(car->ident);
        const std::string button = car->ident + "Button";
        for (int scroll = 0; scroll < kMostScrolls && !journey.WhyNotTappable(button).empty(); ++scroll) {
            journey.Swipe(kListDragFrom, kListDragTo, 0.2);
            journey.Seconds(0.5);
        }
        ASSERT_TRUE(journey.Tap(button));
        journey.Seconds(kSettleSeconds);
        ASSERT_TRUE(viewer->currentPreviewConfig() && viewer->currentPreviewConfig()->carStats);
        EXPECT_EQ(viewer->currentPreviewConfig()->carStats->carIdent, car->ident);
        CarModel* model = viewer->currentModel();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->gameObject().ActiveInHierarchy());
        EXPECT_TRUE(shapes.insert(model->gameObject().name).second) << "each car has its own shape";
        // The looks of the cars shown before go with them: looking through the list piles nothing up.
        if (!meshesWithTheFirst) meshesWithTheFirst = LiveMeshes();
        EXPECT_LE(LiveMeshes(), *meshesWithTheFirst + kMeshSlack);
        journey.Shot(car->ident);
    }
}

}  // namespace
}  // namespace sv
