#include "racehud/hud/HUDCrossLine.h"

#include "core/TimeUtil.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/hud/PlayerInfoRacePosition.h"
#include "ui/Label.h"

namespace sv {

void HUDCrossLine::Awake() {
    GameManager* game = GameManager::Current();
    Car* local = game ? game->GetLocalPlayerCar() : nullptr;
    bool finishOnly = game && game->isTutorial() && local && local->GetRacePosition() != 1;
    if (PlayerInfoRacePosition* p = racePosition.Get()) p->gameObject().SetActive(!finishOnly);
    if (Label* l = finishLabel.Get()) l->gameObject().SetActive(finishOnly);
}

void HUDCronometer::Update() {
    GameManager* game = GameManager::Current();
    if (Label* l = label.Get(); l && game) l->SetText(TimeUtil::FormatTime(game->elapsedPlayedTime));
}

}  // namespace sv
