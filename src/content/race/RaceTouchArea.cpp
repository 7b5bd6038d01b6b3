/*
 * Passes the pointer events of the race's touch area on to the screen driver of the local player's
 * car.
 */
#include "content/race/RaceTouchArea.h"

#include "engine/platform/Display.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/drivers/ControlHandlerScreen.h"

namespace sv {

// Looked up anew for each event, so a change of car or driver is followed. The result is null, and
// the event dropped, without a game, a car or a driver of this kind.
ControlHandlerScreen* RaceTouchArea::Driver() {
    GameManager* game = GameManager::Current();
    Car* car = game ? game->GetLocalPlayerCar() : nullptr;
    auto* driver = car ? dynamic_cast<ControlHandlerScreen*>(car->controlHandler()) : nullptr;
    if (driver) driver->screenSize = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    return driver;
}

void RaceTouchArea::OnPointerDown(PointerEventData& e) {
    if (ControlHandlerScreen* driver = Driver()) driver->OnPointerDown(e);
}

void RaceTouchArea::OnPointerUp(PointerEventData& e) {
    if (ControlHandlerScreen* driver = Driver()) driver->OnPointerUp(e);
}

void RaceTouchArea::OnDrag(PointerEventData& e) {
    if (ControlHandlerScreen* driver = Driver()) driver->OnDrag(e);
}

}  // namespace sv
