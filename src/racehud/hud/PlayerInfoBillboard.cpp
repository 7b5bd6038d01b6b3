/*
 * Places a car's billboard on the screen each frame, with scale and opacity taken from its
 * distance to the local car. SetCar fills in the racer's details, and LateUpdate does the rest
 * once a car is set. Billboards under the same parent read each other's _placed, _distance and
 * screen rectangle to stack without covering one another. A sibling that updates later in the
 * frame is seen with its values from the frame before.
 */
#include "racehud/hud/PlayerInfoBillboard.h"

#include "engine/math/Maths.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/RacerIdentity.h"
#include "racehud/ScreenPlacement.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/PlayerInfoRacePosition.h"

namespace sv {

void PlayerInfoBillboard::SetCar(Car* car) {
    _car = car;
    if (!car) return;
    if (PlayerInfoRacePosition* badge = racePosition.Get()) badge->SetCar(car);
    RacerIdentity identity = RacerIdentity::Of(*car);
    if (Text* name = textPlayerName.Get()) {
        name->SetText(identity.name);
        name->SetColor(car->IsLocalPlayer() ? kLocalNameColor : glm::vec4(1.0f));
    }
    if (Image* flag = imagePlayerCountry.Get()) {
        flag->SetSprite(identity.flag);
        // Without a flag sprite the image is hidden, so no blank or earlier flag shows.
        flag->gameObject().SetActive(bool(identity.flag));
    }
}

Car* PlayerInfoBillboard::car() const {
    return _car.Get();
}

void PlayerInfoBillboard::Start() {
    if (Transform* r = root.Get()) r->gameObject().SetActive(false);
    // Starting at 0 lets the first appearance fade in.
    if (CanvasGroup* g = rootCanvasGroup.Get()) g->alpha = 0.0f;
}

void PlayerInfoBillboard::LateUpdate() {
    // Cleared before the early returns, so that a billboard that is not shown pushes no other one
    // up.
    _placed = false;
    Car* car = _car.Get();
    CanvasGroup* group = rootCanvasGroup.Get();
    if (!car || !group) return;
    GameManager* game = GameManager::Current();
    Car* local = game ? game->GetLocalPlayerCar() : nullptr;
    CarCamera* rig = CarCamera::GetCarCamera();
    Camera* camera = rig ? rig->childCamera.Get() : nullptr;
    // A lower race position is further ahead: with the local car in 3rd, the cars in 1st and 2nd
    // qualify and the 4th does not.
    bool ahead = local && car != local && car->GetRacePosition() < local->GetRacePosition();
    if (ahead && car->isInsideCameraSight && camera) {
        glm::vec3 top = car->transform().Position() + glm::vec3(0.0f, car->size.y + kHeightAboveCar, 0.0f);
        glm::vec3 screen = rig->ShownWorldToScreenPoint(top);
        float distance = glm::length(car->transform().Position() - local->transform().Position());
        // Falls evenly from 1 beside the player to 0.5 at 100 units and beyond; 40 units give 0.8.
        float s = 1.0f + (kFarScale - 1.0f) * Clamp01(distance / kFarDistance);
        transform().SetLocalScale(glm::vec3(s));
        auto* rect = dynamic_cast<RectTransform*>(&transform());
        if (rect) {
            // The pivot is the bottom middle; the rectangle's size in screen pixels follows the canvas scale.
            glm::vec2 size = rect->LocalRect().Size() * glm::vec2(rect->LossyScale());
            glm::vec2 min(screen.x - size.x * rect->Pivot().x, screen.y);
            // Must be set before StackAbove, which compares it with the siblings' distances.
            _distance = distance;
            min.y = StackAbove(min, size);
            // Stored after stacking, so that the siblings avoid the final place and not the one
            // first wanted.
            _screenMin = min;
            _screenMax = min + size;
            SetScreenPosition(*rect, {screen.x, min.y});
        }
        // 1 up to 120 units, 0.5 at 140 and 0 from 160.
        float range = Clamp01((kHideDistance - distance) / (kHideDistance - kHideStartDistance));
        // A full fade takes a third of a second. Losing the lead or leaving the camera's sight
        // skips the fade and cuts to 0 below.
        group->alpha = MoveTowards(group->alpha, car->ghostOpacity * range, kFadeRate * Time::DeltaTime());
        _placed = rect && group->alpha > 0.0f;
        if (CanvasGroup* name = nameAndCountryCanvasGroup.Get()) {
            // With the scale above, the name starts to fade at 40 units, is at half at 50 and gone
            // at 60.
            name->alpha = Clamp01((s - kNameGoneScale) / (kNameFullScale - kNameGoneScale));
        }
    } else {
        group->alpha = 0.0f;
    }
    if (Transform* r = root.Get()) r->gameObject().SetActive(group->alpha > 0.0f);
}

// Returns the new bottom edge; x never changes. Only strictly nearer cars push, so two billboards
// cannot push each other up in turn.
float PlayerInfoBillboard::StackAbove(glm::vec2 min, glm::vec2 size) const {
    Transform* container = transform().Parent();
    if (!container) return min.y;
    // Each pass can only move up, past one more billboard; as many passes as billboards settle any pile.
    const std::vector<Transform*>& siblings = container->Children();
    for (std::size_t pass = 0; pass < siblings.size(); ++pass) {
        bool moved = false;
        for (Transform* sibling : siblings) {
            const PlayerInfoBillboard* other = sibling->gameObject().GetComponent<PlayerInfoBillboard>();
            if (!other || other == this || !other->_placed || other->_distance >= _distance) continue;
            // Worked out anew for each sibling, as an earlier one may have raised min.y.
            glm::vec2 max = min + size;
            bool overlaps = min.x < other->_screenMax.x && max.x > other->_screenMin.x && min.y < other->_screenMax.y &&
                            max.y > other->_screenMin.y;
            if (!overlaps) continue;
            // Screen y grows upward: over a billboard whose top is at 340 this one starts at 344.
            // It may now cover a sibling already checked, hence the further passes.
            min.y = other->_screenMax.y + kStackGap;
            moved = true;
        }
        if (!moved) break;
    }
    return min.y;
}

}  // namespace sv
