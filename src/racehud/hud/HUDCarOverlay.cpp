/*
 * Keeps a UI element over the local car by projecting a point at the top of its collider to the
 * screen each frame. The element stays where it was while the car, the camera or a RectTransform
 * is missing.
 */
#include "racehud/hud/HUDCarOverlay.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/ScreenPlacement.h"
#include "racehud/camera/CarCamera.h"

namespace sv {

void HUDCarOverlay::Start() {
    GameManager* game = GameManager::Current();
    _car = game ? game->GetLocalPlayerCar() : nullptr;
}

void HUDCarOverlay::LateUpdate() {
    Car* car = _car.Get();
    CarCamera* rig = CarCamera::GetCarCamera();
    Camera* camera = rig ? rig->childCamera.Get() : nullptr;
    auto* rect = dynamic_cast<RectTransform*>(&transform());
    if (!car || !camera || !rect) return;
    // The car's one box collider sits on its root; without one, its measured size stands in.
    glm::vec3 local{0.0f, car->size.y, 0.0f};
    // A box centred at height 0.6 and 1.2 tall has its top at 0.6 + 0.6 = 1.2.
    if (const BoxCollider* box = car->GetComponent<BoxCollider>())
        local = box->Center() + glm::vec3(0.0f, box->Size().y * 0.5f, 0.0f);
    // The offset is added in car space, so it turns with the car.
    glm::vec3 world = car->transform().TransformPoint(local + offset);
    SetScreenPosition(*rect, glm::vec2(rig->ShownWorldToScreenPoint(world)));
}

}  // namespace sv
