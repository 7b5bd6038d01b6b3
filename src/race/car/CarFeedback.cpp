/*
 * Looks up the race camera and the road's meters afresh on each call, and answers kNoShake or null
 * when a link in the chain is missing.
 */
#include "race/car/CarFeedback.h"

#include "race/GameManager.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/SkidMeter.h"
#include "track/Road.h"
#include "track/RoadTrack.h"

namespace sv::carfeedback {

int ShakeCamera(Shake size, bool loop) {
    CarCamera* rig = CarCamera::GetCarCamera();
    if (!rig || !rig->smallShake()) return kNoShake;  // The shakes exist once the rig has started.
    switch (size) {
        case Shake::Small: return rig->SmallShake(loop);
        case Shake::Medium: return rig->MediumShake(loop);
        case Shake::Big: return rig->BigShake(loop);
    }
    return kNoShake;
}

void StopShake(int ident) {
    // Callers may hand back whatever `ShakeCamera` answered, including kNoShake, without checking
    // it first.
    if (ident == kNoShake) return;
    if (CarCamera* rig = CarCamera::GetCarCamera()) rig->StopShake(ident);
}

SkidMeter* RoadSkidMeter() {
    GameManager* game = GameManager::Current();
    Road* road = game ? game->road.Get() : nullptr;
    // Null without a game, a road or a meter, so callers test the result before use.
    return road ? road->skidMeter.Get() : nullptr;
}

JumpMeter* RoadJumpMeter() {
    GameManager* game = GameManager::Current();
    Road* road = game ? game->road.Get() : nullptr;
    return road ? road->jumpMeter.Get() : nullptr;
}

}  // namespace sv::carfeedback
