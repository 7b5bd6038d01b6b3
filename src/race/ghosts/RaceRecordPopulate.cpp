// Sampling a car into a ghost tick; apart from the record itself so that reading and writing records needs no car.
#include "engine/scene/GameObject.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/ghosts/RaceRecord.h"

namespace sv {

void RaceRecord::Tick::Populate(const Car& car, float elapsedPlayedTime) {
    glm::vec3 p = car.transform().Position();
    px = p.x;
    py = p.y;
    pz = p.z;
    const Transform* yawTransform = car.yaw.Get();
    glm::quat q = yawTransform ? yawTransform->Rotation() : car.transform().Rotation();
    qx = q.x;
    qy = q.y;
    qz = q.z;
    qw = q.w;
    if (const CarEngine* engine = car.engine.Get()) {
        speedUnits = engine->speedUnits();
        gear = engine->gear();
    }
    raceLocation = car.raceLocation();
    timestamp = elapsedPlayedTime;
}

}  // namespace sv
