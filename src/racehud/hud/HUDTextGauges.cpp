/*
 * Feeds the rpm bar, the speed text, the rpm text and the gear display from the local car's
 * engine. The four components share one pattern: Start looks the car up once through LocalCar, and
 * Update asks EngineOf for its engine and writes nothing when there is none. The speed text also
 * needs the race's unit system, fetched anew on every update.
 */
#include "racehud/hud/HUDTextGauges.h"

#include <string>

#include "core/UnitSystem.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/progress/Cups.h"
#include "engine/math/Maths.h"
#include "engine/scene/Transform.h"
#include "race/GameManager.h"
#include "race/RaceConfig.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/hud/HUDBar.h"
#include "ui/Label.h"

namespace sv {

namespace {

Car* LocalCar() {
    GameManager* game = GameManager::Current();
    return game ? game->GetLocalPlayerCar() : nullptr;
}

CarEngine* EngineOf(const Ref<Car>& car) {
    Car* c = car.Get();
    return c ? c->engine.Get() : nullptr;
}

}  // namespace

void HUDBarTachometer::Start() {
    _car = LocalCar();
    if (HUDBar* b = bar.Get()) b->SetPercentage(0.0f);
}

void HUDBarTachometer::Update() {
    CarEngine* e = EngineOf(_car);
    HUDBar* b = bar.Get();
    if (!e || !b) return;
    float maxRPM = e->skillMaxRPM();
    // The bar shows a share of the engine's own maximum: 6000 of 8000 rpm gives 0.75. A maximum of
    // 0 yields an empty bar instead of a division by zero.
    b->SetPercentage(maxRPM > 0.0f ? e->rpm() / maxRPM : 0.0f);
}

void HUDTextSpeed::Start() {
    _car = LocalCar();
}

void HUDTextSpeed::Update() {
    CarEngine* e = EngineOf(_car);
    GameManager* game = GameManager::Current();
    UnitSystem* units = game ? game->unitSystem() : nullptr;
    if (!e || !units) return;
    std::string text = std::to_string(RoundToInt(units->GetSpeed(e->speedUnits())));
    // Half-size units go into the speed label itself, while unitLabel receives them whatever the
    // flag says.
    if (showUnitsSufix) text += "<size=50%>" + units->GetSpeedText() + "</size>";
    if (Label* l = label.Get()) l->SetTextIfChanged(text);
    if (Label* u = unitLabel.Get()) u->SetTextIfChanged(units->GetSpeedText());
}

void HUDTextTachometer::Start() {
    _car = LocalCar();
}

void HUDTextTachometer::Update() {
    CarEngine* e = EngineOf(_car);
    if (Label* l = label.Get(); l && e) l->SetText(std::to_string(RoundToInt(e->rpm())) + " RPM");
}

void HUDGears::Start() {
    Car* car = LocalCar();
    _car = car;
    // An electric car shows "D" in gear, as its design record says.
    const RacePlayerInfo* entry = car ? car->racePlayerInfo().get() : nullptr;
    const CarStats* stats = entry && entry->playerConfig ? entry->playerConfig->carStats.get() : nullptr;
    // If a link in this chain is null, electricEngine keeps the value it had.
    if (const CarData* data = stats ? stats->GetCarData() : nullptr) electricEngine = data->electricEngine;
}

void HUDGears::Update() {
    CarEngine* e = EngineOf(_car);
    Label* l = label.Get();
    if (!e || !l) return;
    // Neutral wins over the electric mark, so an electric car shows "N" until it is in gear.
    if (e->neutral()) {
        l->SetTextIfChanged("N");
    } else {
        l->SetTextIfChanged(electricEngine ? "D" : std::to_string(e->gear()));
    }
}

}  // namespace sv
