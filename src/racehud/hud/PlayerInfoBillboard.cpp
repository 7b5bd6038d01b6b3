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
        flag->gameObject().SetActive(bool(identity.flag));
    }
}

Car* PlayerInfoBillboard::car() const {
    return _car.Get();
}

void PlayerInfoBillboard::Start() {
    if (Transform* r = root.Get()) r->gameObject().SetActive(false);
    if (CanvasGroup* g = rootCanvasGroup.Get()) g->alpha = 0.0f;
}

void PlayerInfoBillboard::LateUpdate() {
    Car* car = _car.Get();
    CanvasGroup* group = rootCanvasGroup.Get();
    if (!car || !group) return;
    GameManager* game = GameManager::Current();
    Car* local = game ? game->GetLocalPlayerCar() : nullptr;
    CarCamera* rig = CarCamera::GetCarCamera();
    Camera* camera = rig ? rig->childCamera.Get() : nullptr;
    bool ahead = local && car != local && car->GetRacePosition() < local->GetRacePosition();
    if (ahead && car->isInsideCameraSight && camera) {
        glm::vec3 top = car->transform().Position() + glm::vec3(0.0f, car->size.y + kHeightAboveCar, 0.0f);
        glm::vec3 screen = camera->WorldToScreenPoint(top);
        if (auto* rect = dynamic_cast<RectTransform*>(&transform())) SetScreenPosition(*rect, screen);
        float distance = glm::length(car->transform().Position() - local->transform().Position());
        float s = 1.0f + (kFarScale - 1.0f) * Clamp01(distance / kFarDistance);
        transform().SetLocalScale(glm::vec3(s));
        group->alpha = MoveTowards(group->alpha, car->ghostOpacity, kFadeRate * Time::DeltaTime());
        if (CanvasGroup* name = nameAndCountryCanvasGroup.Get()) {
            name->alpha = Clamp01((s - kNameGoneScale) / (kNameFullScale - kNameGoneScale));
        }
    } else {
        group->alpha = 0.0f;
    }
    if (Transform* r = root.Get()) r->gameObject().SetActive(group->alpha > 0.0f);
}

}  // namespace sv
