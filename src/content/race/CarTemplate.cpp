#include "content/race/CarTemplate.h"

#include <array>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "race/car/Car.h"
#include "race/car/CarBuilder.h"
#include "race/car/CarWheel.h"
#include "race/car/CarWheelSystem.h"

namespace sv {

namespace {

constexpr const char* kBodyName = "Body";
constexpr glm::vec3 kBodySize{3.2f, 1.2f, 6.5f};  ///< Units: the car's nominal width, body height and length.
constexpr float kBodyClearance = 0.35f;           ///< Units between the ground and the body's underside.
constexpr glm::vec4 kTyreColour{0.07f, 0.07f, 0.08f, 1.0f};
/// Paint of the racers in grid order: the player's teal, then pink, gold and violet.
constexpr std::array<glm::vec4, 4> kRacerColours{
    glm::vec4{0.1f, 0.75f, 0.64f, 1.0f}, glm::vec4{0.93f, 0.25f, 0.48f, 1.0f}, glm::vec4{1.0f, 0.77f, 0.0f, 1.0f},
    glm::vec4{0.52f, 0.36f, 0.9f, 1.0f}};

std::shared_ptr<Material> Paint(glm::vec4 colour, float smoothness) {
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetColor(colour);
    if (material->HasProperty("_Specular")) {
        material->SetFloat("_Specular", 0.6f);
        material->SetFloat("_Smoothness", smoothness);
        material->SetFloat("_Reflectivity", 0.2f);
    }
    return material;
}

/// A wheel as the wheel system clones it: the wheel component on the hub, the tyre drawn on a child.
GameObject& BuildWheelTemplate(Transform& parent, float radius, float width) {
    GameObject& wheel = GameObject::Create("Wheel", &parent);
    wheel.AddComponent<CarWheel>();
    GameObject& tyre = GameObject::Create("Tyre", &wheel.transform());
    tyre.transform().SetLocalScale({width, radius * 2.0f, radius * 2.0f});
    tyre.AddComponent<MeshFilter>(Mesh::Sphere(0.5f, 16));
    tyre.AddComponent<MeshRenderer>(Paint(kTyreColour, 0.2f));
    return wheel;
}

}  // namespace

glm::vec4 RacerColour(int playerNumber) {
    int index = playerNumber >= 1 ? (playerNumber - 1) % static_cast<int>(kRacerColours.size()) : 0;
    return kRacerColours[static_cast<std::size_t>(index)];
}

GameObject& BuildCarTemplate(Transform& parent) {
    GameObject& car = BuildCarObject(&parent);
    Car* component = car.GetComponent<Car>();
    // The body rides on the pose chain, so it leans and pitches with the car's state.
    Transform* pitchAndRoll = component && component->pitchAndRoll ? component->pitchAndRoll.Get() : &car.transform();
    GameObject& body = GameObject::Create(kBodyName, pitchAndRoll);
    body.transform().SetLocalPosition({0.0f, kBodyClearance + kBodySize.y * 0.5f, 0.0f});
    body.transform().SetLocalScale(kBodySize);
    body.AddComponent<MeshFilter>(Mesh::Cube());
    body.AddComponent<MeshRenderer>(Paint(RacerColour(1), 0.8f));

    if (CarWheelSystem* wheels = car.GetComponent<CarWheelSystem>()) {
        // Beside the car under the same inactive holder: templates never run, their clones do.
        wheels->wheelTemplate = BuildWheelTemplate(parent, wheels->geometry.radius, wheels->geometry.width);
    }
    return car;
}

void PaintCar(Car& car, glm::vec4 colour) {
    for (MeshRenderer* renderer : car.gameObject().GetComponentsInChildren<MeshRenderer>(true)) {
        if (renderer->gameObject().name == kBodyName) renderer->SetSharedMaterial(Paint(colour, 0.8f));
    }
}

}  // namespace sv
