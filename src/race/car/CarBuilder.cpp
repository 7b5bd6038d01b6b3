#include "race/car/CarBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarDamage.h"
#include "race/car/CarEngine.h"
#include "race/car/CarWheelSystem.h"
#include "track/RoadLayers.h"

namespace sv {

namespace {
constexpr glm::vec3 kBodyBoxSize{3.2f, 1.4f, 6.5f};  ///< Units; the car's one box collider.
}

GameObject& BuildCarObject(Transform* parent) {
    // Built inactive so that every reference is filled before any component is created.
    GameObject& root = GameObject::Create("Car", parent, false);
    // The body's layer is how the track's crates and knocked props tell a car, and how the race keeps cars out of
    // contacts with each other and with the road below them.
    root.SetLayer(layers::kCar);
    CarEngine& engine = root.AddComponent<CarEngine>();
    CarAudio& audio = root.AddComponent<CarAudio>();
    CarWheelSystem& wheels = root.AddComponent<CarWheelSystem>();
    CarDamage& damage = root.AddComponent<CarDamage>();
    Car& car = root.AddComponent<Car>();
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.SetKinematic(true);
    body.useGravity = false;
    BoxCollider& box = root.AddComponent<BoxCollider>();
    box.SetSize(kBodyBoxSize);
    box.SetCenter({0.0f, kBodyBoxSize.y * 0.5f, 0.0f});

    GameObject& yaw = GameObject::Create("yaw", &root.transform());
    GameObject& spin = GameObject::Create("spin", &yaw.transform());
    GameObject& pitchAndRoll = GameObject::Create("pitchAndRoll", &spin.transform());
    GameObject& ghost = GameObject::Create("ghost", &root.transform());
    GameObject& wheelRoot = GameObject::Create("wheels", &pitchAndRoll.transform());

    auto source = [&](const char* name, bool loop) -> AudioSource& {
        GameObject& object = GameObject::Create(name, &root.transform());
        AudioSource& s = object.AddComponent<AudioSource>();
        s.playOnAwake = false;
        s.loop = loop;
        s.spatialBlend = 1.0f;
        return s;
    };
    audio.audioSourceEffects = source("AudioEffects", false);
    audio.audioSourceBoost = source("AudioBoost", false);
    audio.audioSourceMoving = source("AudioMoving", true);
    audio.audioSourceSkidding = source("AudioSkidding", true);
    audio.audioSourceBraking = source("AudioBraking", true);
    audio.audioSourceFire = source("AudioFire", true);
    audio.audioSourcePuddle = source("AudioPuddle", false);

    car.engine = engine;
    car.carAudio = audio;
    car.wheelSystem = wheels;
    car.carDamage = damage;
    car.yaw = yaw.transform();
    car.spin = spin.transform();
    car.pitchAndRoll = pitchAndRoll.transform();
    car.ghost = ghost.transform();
    damage.car = car;
    wheels.root = wheelRoot.transform();
    root.SetActive(true);
    return root;
}

}  // namespace sv
