#include <gtest/gtest.h>

#include "CarShotsSupport.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "visuals/MatrixShadowLight.h"

namespace sv::test {
namespace {

class FlatShadowsTest : public PhotoStudio {
protected:
    /// An unlit quad below `parent` with a floor shadow that fades it; returns the quad's renderer.
    MeshRenderer& FloorShadowUnder(GameObject& parent) {
        MeshRenderer& quad =
            MakeRenderer("Floor shadow", Mesh::Quad(), std::make_shared<Material>(Shader::Find("Unlit")));
        quad.transform().SetParent(&parent.transform(), false);
        FloorShadow& floor = quad.gameObject().AddComponent<FloorShadow>();
        floor.meshRenderer = quad;
        return quad;
    }
};

TEST_F(FlatShadowsTest, TheMatrixPressesPointsOntoTheGroundAlongTheLight) {
    GameObject& sunObject = GameObject::Create("Flat sun");
    sunObject.transform().SetRotation(EulerToQuat({45.0f, 0.0f, 0.0f}));  // down and toward +z
    Light& sun = sunObject.AddComponent<Light>(LightType::Directional);
    MatrixShadowLight& flat = sunObject.AddComponent<MatrixShadowLight>();
    flat.CalculateShadowMatrix(sun, glm::vec3(0.0f), {0, 1, 0});
    glm::vec4 p = flat.ShadowMatrix() * glm::vec4(0, 2, 0, 1);
    glm::vec3 onGround = glm::vec3(p) / p.w;
    EXPECT_NEAR(onGround.y, 0.0f, 1e-4f);
    EXPECT_NEAR(onGround.z, 2.0f, 1e-4f);  // 2 up at 45 degrees lands 2 ahead
    GameObject& lampObject = GameObject::Create("Lamp");
    lampObject.transform().SetPosition({0, 4, 0});
    Light& lamp = lampObject.AddComponent<Light>(LightType::Point);
    flat.CalculateShadowMatrix(lamp, glm::vec3(0.0f), {0, 1, 0});
    glm::vec4 q = flat.ShadowMatrix() * glm::vec4(1, 2, 0, 1);
    EXPECT_NEAR(q.y / q.w, 0.0f, 1e-4f);
    EXPECT_NEAR(q.x / q.w, 2.0f, 1e-4f);  // away from the lamp: half way down, twice as far out

    MeshRenderer& box = MakeRenderer("Box", Mesh::Cube(), std::make_shared<Material>(Shader::Find("Standard")));
    box.gameObject().AddComponent<MatrixShadowCaster>().BuildShadow();
    Transform* shadow = box.transform().Find("Shadow");
    ASSERT_TRUE(shadow);
    const Mesh& copy = *shadow->gameObject().GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_NEAR(copy.GetBounds().Size().x, 3.0f, 1e-4f);  // grown by twice the largest size
    EXPECT_NEAR(box.GetComponent<MeshFilter>()->sharedMesh->GetBounds().Size().x, 1.0f, 1e-4f);
}

TEST_F(FlatShadowsTest, FloorShadowsStayDownAndFadeAsTheParentRises) {
    GameObject& car = GameObject::Create("Car");
    MeshRenderer& quad = FloorShadowUnder(car);
    engine.Frame(Engine::kDefaultFixedStep);
    for (auto [lift, alpha] : {std::pair{1.0f, 0.5f}, {2.0f, 0.0f}, {3.0f, 0.0f}}) {
        car.transform().SetPosition({0, lift, 0});
        engine.Frame(Engine::kDefaultFixedStep);
        EXPECT_NEAR(quad.transform().Position().y, 0.0f, 1e-4f);
        EXPECT_NEAR(quad.PropertyBlock().GetVector("_Color").w, alpha, 1e-4f) << lift;
    }
    MeshRenderer& planar = MakeRenderer("Planar", Mesh::Quad(), std::make_shared<Material>(Shader::Find("Unlit")));
    planar.transform().SetParent(&car.transform(), false);
    PlanarMeshShadow& still = planar.gameObject().AddComponent<PlanarMeshShadow>();
    still.color = {0, 0, 0, 0.8f};
    engine.Frame(Engine::kDefaultFixedStep);
    glm::vec3 before = planar.transform().Position();
    car.transform().SetPosition({0, 5, 0});
    engine.Frame(Engine::kDefaultFixedStep);
    // Not in floor mode: it rides with the car and keeps its colour.
    EXPECT_NEAR(planar.transform().Position().y, before.y + 2.0f, 1e-4f);
    EXPECT_NEAR(planar.PropertyBlock().GetVector("_Color").w, 0.8f, 1e-4f);
}

TEST_F(FlatShadowsTest, AFloorShadowRewritesItsBlockOnlyWhenItsTintChanges) {
    GameObject& coin = GameObject::Create("Coin");
    MeshRenderer& quad = FloorShadowUnder(coin);
    FloorShadow& floor = *quad.GetComponent<FloorShadow>();
    floor.SetTicking(false);  // As its pick-up has it: moved by Follow alone.
    engine.Frame(Engine::kDefaultFixedStep);
    floor.Follow();
    const std::uint32_t drawn = quad.PropertyBlock().Sheet().Version();
    // Turning in place: the fade stays, and so does what the draw last uploaded.
    coin.transform().SetRotation(EulerToQuat({0.0f, 40.0f, 0.0f}));
    floor.Follow();
    EXPECT_EQ(quad.PropertyBlock().Sheet().Version(), drawn);
    EXPECT_NEAR(quad.PropertyBlock().GetVector("_Color").w, 1.0f, 1e-6f);
    // Rising changes the fade.
    coin.transform().SetPosition({0, 1, 0});
    floor.Follow();
    EXPECT_NE(quad.PropertyBlock().Sheet().Version(), drawn);
    EXPECT_NEAR(quad.PropertyBlock().GetVector("_Color").w, 0.5f, 1e-6f);
    // The renderer's own block is what counts: a colour set there by anyone else is put right at the next follow,
    // and the other values in the block are kept.
    ColourTheBlockFromOutside(quad);
    floor.Follow();
    ExpectTheTintPutRight(quad, {1.0f, 1.0f, 1.0f, 0.5f});
}

}  // namespace
}  // namespace sv::test
