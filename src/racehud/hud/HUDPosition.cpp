/*
 * Polls the local car's race position and rewrites the labels when it differs from the number last
 * written. Start fills the labels directly; later changes either write them at once or start the
 * wrapper's animation, which does the writing. _lastUpdatedPosition ties the two together, as
 * UpdateLabel alone changes it.
 */
#include "racehud/hud/HUDPosition.h"

#include "race/GameManager.h"
#include "race/car/Car.h"
#include "ui/Label.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {

std::string HUDPosition::GetSuffixWithPosition(int position) {
    switch (position) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

int HUDPosition::GetPlayerPosition() const {
    GameManager* game = GameManager::Current();
    Car* car = game ? game->GetLocalPlayerCar() : nullptr;
    return car ? car->GetRacePosition() : 0;
}

void HUDPosition::UpdateLabel() {
    int p = GetPlayerPosition();
    if (Label* l = position.Get()) l->SetText(std::to_string(p));
    if (Label* l = suffix.Get()) l->SetText(GetSuffixWithPosition(p));
    _lastUpdatedPosition = p;
}

void HUDPosition::Start() {
    UpdateLabel();
    GameManager* game = GameManager::Current();
    std::size_t racers = game ? game->raceCurrentStatus().playerStatus.size() : 0;
    if (Label* l = totalPlayers.Get()) l->SetText("/" + std::to_string(racers));
}

}  // namespace sv

namespace sv {

void HUDPosition::Update() {
    CanvasAnimationInOutWrapper* wrapper = animationWrapper.Get();
    // A change during a running animation waits here and is found by the comparison on the first
    // frame after it.
    if (wrapper && wrapper->IsAnimating()) return;
    if (GetPlayerPosition() == _lastUpdatedPosition) return;
    if (wrapper) {
        wrapper->Play(false);
    } else {
        UpdateLabel();
    }
}

}  // namespace sv
