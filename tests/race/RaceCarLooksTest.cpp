#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RaceTestSupport.h"
#include "content/race/CarLookLibrary.h"
#include "content/race/CarTemplate.h"
#include "content/visuals/CarVisualTemplates.h"
#include "race/GamePrefabsManager.h"
#include "visuals/CarVisualLibrary.h"

namespace sv {
namespace {

/// A livery of the shipped models other than `other`; empty when there is none.
std::string LiveryOtherThan(const CarVisualLibrary& library, const std::string& other) {
    for (const CarShape& shape : library.Models()) {
        for (const Livery& livery : shape.skins) {
            if (livery.ident != other) return livery.ident;
        }
    }
    return {};
}

TEST(RaceCarLooksTest, TheRaceLetsGoOfTheMenusCarLooksAndKeepsThoseItsCarsDrive) {
    test::RaceFixture race;
    test::RaceCatalogue catalogue;
    race.BuildDefaultTrack();
    CarVisualLibrary& library = CarVisualLibrary::Shipped();
    // Racers with no car of the catalogue drive the first livery; the menu showed another.
    const std::string raced = carlooks::FirstLivery();
    const std::string shown = LiveryOtherThan(library, raced);
    ASSERT_FALSE(shown.empty());
    const WheelStyle& style = library.Wheels().front();
    constexpr float kShownWheelRadius = 0.37f;  ///< Metres: a size no racer's model has.

    std::weak_ptr<const CarVisualAssets> menuLooks = library.SkinAssets(shown);
    std::weak_ptr<const WheelVisualAssets> menuWheels =
        library.WheelAssets(style.ident, kShownWheelRadius, 0.3f, glm::vec3(0.8f, 0.1f, 0.1f));
    // Built before the race, as when the menu showed the skin the player then races: the race takes it as it is.
    std::weak_ptr<const CarVisualAssets> raceLooks = library.SkinAssets(raced);
    {
        // The menu's showroom car goes with the menu's scene, before the race's is built.
        GameObject* showroomCar = BuildCarModelObject(shown, nullptr, true, &library);
        ASSERT_NE(showroomCar, nullptr);
        GameObject::DestroyImmediate(*showroomCar);
    }
    ASSERT_FALSE(menuLooks.expired());
    ASSERT_FALSE(menuWheels.expired());

    GameObject& registry = GameObject::Create("Prefabs", nullptr, false);
    GamePrefabsManager& prefabs = registry.AddComponent<GamePrefabsManager>();
    InstallCarLooks(prefabs, GameObject::Create("Templates", &registry.transform(), false).transform());
    registry.SetActive(true);
    GameManager& game = race.StartRace(3);
    ASSERT_EQ(game.cars.size(), 4u);

    EXPECT_TRUE(menuLooks.expired()) << "the looks of the menu's car stay in the cache through the race";
    EXPECT_TRUE(menuWheels.expired()) << "the wheels of the menu's car stay in the cache through the race";
    ASSERT_FALSE(raceLooks.expired()) << "the looks the race's cars drive are let go";
    EXPECT_EQ(library.SkinAssets(raced), raceLooks.lock()) << "the race's cars' looks are built again";
}

}  // namespace
}  // namespace sv
