/*
 * Builds a HUD and a camera rig on top of the race fixture and wires them together, for tests that
 * follow the camera's states. StartRaceWithCamera comes first: until it has run, rig and hud are
 * null and ChildCamera has nothing to return.
 */
#pragma once

#include "content/racehud/CarCameraRig.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "race/RaceTestSupport.h"
#include "racehud/camera/CameraState.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUDFlash.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDTouchSwallow.h"

namespace sv::test {

/// A race scene with the race camera rig and the HUD's controller, its flash and its tap catcher.
class CameraFixture : public RaceFixture {
public:
    /// The race controller and its cars, then the HUD and the rig, as the race scene creates them.
    CarCamera& StartRaceWithCamera(int opponents, bool tutorial = false) {
        StartRace(opponents, tutorial);
        // Kept inactive until its parts are attached and the manager's references set, so that
        // activation finds them in place. The flash and the tap catcher are created inactive too
        // and are not switched on here.
        GameObject& hudObject = GameObject::Create("HUD", nullptr, false);
        hudObject.AddComponent<Canvas>();
        HUDManager& manager = hudObject.AddComponent<HUDManager>();
        GameObject& flashObject = GameObject::Create("Flash", &hudObject.transform(), false);
        HUDFlash& flash = flashObject.AddComponent<HUDFlash>();
        flash.image = flashObject.AddComponent<Image>();
        flash.fade = flashObject.AddComponent<CanvasGroup>();
        GameObject& catcherObject = GameObject::Create("TouchSwallow", &hudObject.transform(), false);
        manager.touchSwallow = catcherObject.AddComponent<HUDTouchSwallow>();
        manager.flash = flash;
        hudObject.SetActive(true);
        hud = &manager;

        CarCamera& r = BuildCarCameraRig(nullptr);
        // Set before the rig is switched on below: StartRaceWithCamera(3, true) gives
        // TutorialIntro, StartRaceWithCamera(3) gives Intro.
        r.firstStateType = tutorial ? CameraStateType::TutorialIntro : CameraStateType::Intro;
        manager.carCamera = r;
        r.gameObject().SetActive(true);
        rig = &r;
        return r;
    }

    CameraStateType StateType() const {
        // Without a rig, state machine or state the answer is TutorialRace, so that value alone
        // does not prove a state is set.
        CameraState* s = rig && rig->stateMachine() ? rig->stateMachine()->state() : nullptr;
        return s ? s->type() : CameraStateType::TutorialRace;
    }
    Camera& ChildCamera() const { return *rig->childCamera; }

    RaceCatalogue catalogue;
    CarCamera* rig = nullptr;
    HUDManager* hud = nullptr;
};

}  // namespace sv::test
