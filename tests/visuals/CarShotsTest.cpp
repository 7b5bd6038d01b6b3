#include <gtest/gtest.h>

#include "CarShotsSupport.h"
#include "engine/render/Renderer.h"
#include "visuals/model/CarModeller.h"
#include "visuals/model/CarShape.h"
#include "visuals/model/WheelShape.h"

namespace sv::test {
namespace {

using CarShotsTest = PhotoStudio;

void Place(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const glm::mat4& m) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(glm::vec3(m[3]));
    go.transform().SetRotation(glm::quat_cast(glm::mat3(m)));
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::move(material));
}

TEST_F(CarShotsTest, Hatchback) {
    CarShape shape = CarShape::FromJson(ReadSource("assets/models/cars/hatchback.json"), "hatchback.json");
    std::vector<WheelStyle> wheels = WheelStyle::ListFromJson(ReadSource("assets/models/wheels.json"), "wheels.json");
    for (const Livery& livery : shape.skins) {
        CarVisualAssets a = CarModeller::Build(shape, livery);
        Bitmap texture(a.bodyTexture->Width(), a.bodyTexture->Height());
        texture.rgba = a.bodyTexture->Pixels();
        for (std::size_t i = 3; i < texture.rgba.size(); i += 4) texture.rgba[i] = 255;
        texture.WritePng(std::filesystem::path(SORVANTA_BUILD_DIR) / "shots" / "visuals" / (livery.ident + "_texture.png"));
        Place("Body", a.body, a.bodyMaterial, glm::mat4(1.0f));
        if (a.parts) Place("Parts", a.parts, a.partsMaterial, glm::mat4(1.0f));
        Place("Shadow", a.shadow, a.shadowMaterial, glm::mat4(1.0f));
        WheelVisualAssets w = CarModeller::BuildWheel(wheels[0], shape.wheelRadius, shape.wheelWidth, livery.caliper);
        for (float side : {-1.0f, 1.0f}) {
            for (float end : {-1.0f, 1.0f}) {
                float track = end > 0 ? shape.trackFront : shape.trackRear;
                glm::vec3 p(side * track * 0.5f, shape.wheelRadius, shape.wheelZOffset + end * shape.wheelbase * 0.5f);
                glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
                if (side < 0) m = glm::rotate(m, glm::pi<float>(), glm::vec3(0, 1, 0));
                Place("Wheel", w.spinning, w.material, m);
                Place("Calliper", w.fixed, w.material, m);
            }
        }
        std::string base = shape.ident + "_" + livery.ident;
        Shoot(base + "_front.png", {6.0f, 2.4f, 9.0f}, {0.0f, 0.8f, 0.0f});
        Shoot(base + "_side.png", {14.0f, 1.5f, 0.0f}, {0.0f, 0.95f, 0.0f});
        Shoot(base + "_rear.png", {-4.0f, 3.2f, -10.5f}, {0.0f, 0.9f, 0.0f});
        Shoot(base + "_close.png", {4.5f, 1.6f, 3.0f}, {1.4f, 1.0f, 1.2f});
        for (GameObject* root : std::vector<GameObject*>(scene->roots)) {
            if (root->name == "Body" || root->name == "Parts" || root->name == "Shadow" || root->name == "Wheel" ||
                root->name == "Calliper") {
                GameObject::DestroyImmediate(*root);
            }
        }
    }
}

}  // namespace
}  // namespace sv::test
