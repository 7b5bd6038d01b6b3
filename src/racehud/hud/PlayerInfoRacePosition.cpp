/*
 * Keeps a place badge in step with a car's race position. LateUpdate compares the car's position
 * with the one last drawn and starts Flip, which narrows the root to nothing, calls UpdateInfo
 * while nothing can be seen, and widens it again. While _animating is set no second flip starts; a
 * change in the second half of a flip is found by the comparison after it ends.
 */
#include "racehud/hud/PlayerInfoRacePosition.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/math/Maths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/hud/HUDPosition.h"
#include "ui/Label.h"

namespace sv {

std::string PlayerInfoRacePosition::FormatPosition(int position, int sizeLabel, int sizeSuffixLabel) {
    return fmt::format("<size={0}>{1}</size><size={2}> {3}</size>", sizeLabel, position, sizeSuffixLabel,
                       HUDPosition::GetSuffixWithPosition(position));
}

void PlayerInfoRacePosition::SetCar(Car* car) {
    _car = car;
    UpdateInfo();
}

Car* PlayerInfoRacePosition::car() const {
    return _car.Get();
}

void PlayerInfoRacePosition::UpdateInfo() {
    Car* c = _car.Get();
    if (!c) return;
    int p = c->GetRacePosition();
    // Recorded before the label check, so a badge without a label does not start a new flip for
    // the same position again and again.
    _lastRacePosition = p;
    // The four styles serve places 1, 2, 3 and the rest: position 7 clamps to 4 and takes index 3,
    // and position 0 clamps to 1 and takes index 0.
    const PlaceStyle& style = places[static_cast<std::size_t>(std::clamp(p, 1, 4) - 1)];
    Label* l = label.Get();
    if (!l) return;
    if (Text* main = l->GetTextMesh()) main->SetGradient(style.gradientText.top, style.gradientText.bottom);
    if (Text* glow = l->GetGlowMesh()) glow->SetGradient(style.gradientGlow.top, style.gradientGlow.bottom);
    l->SetText(FormatPosition(p, style.sizeLabel, style.sizeSuffixLabel));
}

void PlayerInfoRacePosition::OnEnable() {
    if (setAutoLocalPlayer) {
        GameManager* game = GameManager::Current();
        _car = game ? game->GetLocalPlayerCar() : nullptr;
    }
    // Clears what an unfinished flip may have left behind: a raised flag would block later flips,
    // and the root could still be narrowed.
    _animating = false;
    if (Transform* r = root.Get()) r->SetLocalScale(glm::vec3(1.0f));
    if (_car) UpdateInfo();
}

void PlayerInfoRacePosition::LateUpdate() {
    Car* c = _car.Get();
    if (_animating || !c || c->GetRacePosition() == _lastRacePosition) return;
    _animating = true;
    StartRoutine(Flip());
}

Routine PlayerInfoRacePosition::Flip() {
    auto scaleX = [this](float x) {
        if (Transform* r = root.Get()) r->SetLocalScale({x, 1.0f, 1.0f});
    };
    for (float t = 0.0f; t < kFlipHalfSeconds; t += Time::DeltaTime()) {
        scaleX(1.0f - t / kFlipHalfSeconds);
        co_await NextFrame{};
    }
    // The last step of the loop seldom lands on zero, so the width is set exactly before the text
    // changes.
    scaleX(0.0f);
    UpdateInfo();
    for (float t = 0.0f; t < kFlipHalfSeconds; t += Time::DeltaTime()) {
        scaleX(t / kFlipHalfSeconds);
        co_await NextFrame{};
    }
    if (Transform* r = root.Get()) r->SetLocalScale(glm::vec3(1.0f));
    _animating = false;
}

}  // namespace sv
