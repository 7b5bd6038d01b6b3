/*
 * Three separate race widgets: a finish banner that chooses its content once on waking, a clock
 * that rewrites its label only when the reading changes, and a vignette that fades or switches at
 * once.
 */
#include "racehud/hud/HUDCrossLine.h"

#include "core/TimeUtil.h"
#include "engine/scene/GameObject.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "racehud/hud/PlayerInfoRacePosition.h"
#include "ui/Label.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {

void HUDCrossLine::Awake() {
    GameManager* game = GameManager::Current();
    Car* local = game ? game->GetLocalPlayerCar() : nullptr;
    // Without a game or a local car this is false, so the position is shown.
    bool finishOnly = game && game->isTutorial() && local && local->GetRacePosition() != 1;
    if (PlayerInfoRacePosition* p = racePosition.Get()) p->gameObject().SetActive(!finishOnly);
    if (Label* l = finishLabel.Get()) l->gameObject().SetActive(finishOnly);
}

void HUDCronometer::Update() {
    GameManager* game = GameManager::Current();
    Label* l = label.Get();
    if (!l || !game) return;
    const TimeUtil::ClockReading reading = TimeUtil::ReadClock(game->elapsedPlayedTime);
    // The label's id is compared too, so a newly assigned label gets its text even if the reading
    // is unchanged.
    if (_shown == reading && _shownOn == l->Id()) return;
    l->SetText(TimeUtil::FormatTime(reading));
    _shown = reading;
    _shownOn = l->Id();
}

}  // namespace sv

namespace sv {

void HUDVignetteMask::EnableVignete(bool enable, float transitionDuration) {
    if (transitionDuration > 0.0f) {
        if (CanvasAnimation* a = (enable ? canvasAnimationIn : canvasAnimationOut).Get()) {
            // Set before the animation starts, so that this run uses the requested duration.
            a->TimeAniAlpha = transitionDuration;
            a->Starting(0.0f);
        }
        // The object has to be active for a fade-out to be seen as well.
        gameObject().SetActive(true);
        return;
    }
    gameObject().SetActive(enable);
}

}  // namespace sv
