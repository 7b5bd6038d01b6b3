/*
 * Checks how scene loads and unloads are requested and then carried out at a frame boundary. The
 * fixture registers two scenes by name, each with a builder that makes one root carrying a Marker;
 * Marker callbacks and the sceneLoaded handler write into the shared gOrder, so their relative
 * order can be compared. A request returns an operation object at once, and Engine::Frame is what
 * completes it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {

std::vector<std::string> gOrder;

struct Marker : Component {
    void Awake() override { gOrder.push_back(gameObject().name + ".Awake"); }
    void OnEnable() override { gOrder.push_back(gameObject().name + ".OnEnable"); }
    void Start() override { gOrder.push_back(gameObject().name + ".Start"); }
};

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        gOrder.clear();
        engine.Scenes().Register("Menu", [](Scene&) { GameObject::Create("MenuRoot").AddComponent<Marker>(); });
        engine.Scenes().Register("Garage", [](Scene&) { GameObject::Create("GarageRoot").AddComponent<Marker>(); });
        engine.Scenes().sceneLoaded.Subscribe(probe,
                                              [](Scene& s, LoadSceneMode) { gOrder.push_back("loaded " + s.name); });
    }
    Engine engine;
    // Declared after engine, and so initialised after it: MakeProbe creates an object and needs a
    // living engine. DontDestroyOnLoad keeps the owner of the sceneLoaded subscription through a
    // single-mode load.
    GameObject& probe = MakeProbe();
    GameObject& MakeProbe() {
        GameObject& go = GameObject::Create("Probe");
        GameObject::DontDestroyOnLoad(go);
        return go;
    }
};

TEST_F(SceneLoadingTest, LoadsAtTheFrameBoundaryInLifecycleOrder) {
    auto op = engine.Scenes().LoadSceneAsync("Menu");
    ASSERT_NE(engine.Scenes().GetSceneByName("Menu"), nullptr) << "listed from the request on";
    EXPECT_FALSE(engine.Scenes().GetSceneByName("Menu")->isLoaded);
    EXPECT_FALSE(op->isDone);
    engine.Frame(0.016);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(gOrder,
              (std::vector<std::string>{"MenuRoot.Awake", "MenuRoot.OnEnable", "loaded Menu", "MenuRoot.Start"}));
}

TEST_F(SceneLoadingTest, SingleModeKeepsOnlyPersistentObjects) {
    engine.Scenes().LoadSceneAsync("Menu");
    engine.Scenes().LoadSceneAsync("Garage", LoadSceneMode::Additive);
    engine.Frame(0.016);
    ASSERT_NE(GameObject::Find("MenuRoot"), nullptr);
    ASSERT_NE(GameObject::Find("GarageRoot"), nullptr);
    // The two loads requested together finish in one frame; the additive one leaves Menu as the
    // active scene.
    EXPECT_EQ(engine.Scenes().GetActiveScene()->name, "Menu");

    auto unload = engine.Scenes().UnloadSceneAsync("Garage");
    engine.Frame(0.016);
    EXPECT_TRUE(unload->isDone);
    EXPECT_EQ(GameObject::Find("GarageRoot"), nullptr);

    // Loaded without a mode, Garage replaces Menu, while the probe stays as a persistent object.
    engine.Scenes().LoadSceneAsync("Garage");
    engine.Frame(0.016);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("Probe"), nullptr);
    EXPECT_EQ(engine.Scenes().SceneCount(), 1);
}

TEST_F(SceneLoadingTest, UnknownSceneIsALoudError) {
    test::ExpectLoggedErrors errors;
    auto op = engine.Scenes().LoadSceneAsync("Nowhere");
    // The request itself fails, before a frame has run.
    EXPECT_TRUE(op->failed);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("Nowhere"), std::string::npos);
}

}  // namespace
}  // namespace sv
