/*
 * Drives the race HUD panel: it starts with nearly everything hidden, and other code then switches
 * on the start tachometer, the bars and the meter texts by calling in. Car, camera rig and canvas
 * are looked up once at start and kept as references that are checked at each use, so a missing
 * one turns the feature off instead of failing. Jump and drift readings share a single trick
 * label, which is moved over the car after the frame's updates. The same late step decides whether
 * the car overlay shows.
 */
#include "racehud/hud/HUD.h"

#include <fmt/format.h>

#include "app/boot/SceneLoader.h"
#include "core/UnitSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "race/GameManager.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "racehud/camera/CarCamera.h"
#include "racehud/hud/HUDBoost.h"
#include "racehud/hud/HUDCarOverlay.h"
#include "racehud/hud/HUDCarTrick.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/PlayerInfoBillboard.h"
#include "racehud/hud/PlayerInfoRacePosition.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/animation/CanvasAnimation.h"

namespace sv {

namespace {

void SetActive(Transform* t, bool active) {
    if (t) t->gameObject().SetActive(active);
}

}  // namespace

void HUD::Start() {
    GameManager* game = GameManager::Current();
    _car = game ? game->GetLocalPlayerCar() : nullptr;
    _carCamera = CarCamera::GetCarCamera();
    // Kept for placing widgets; without a parent canvas PlaceRectTransformInWorldSpace leaves its
    // target where it is.
    if (Canvas* canvas = GetComponentInParent<Canvas>(true)) _canvasRect = canvas->Rect();
    SetActive(topBar.Get(), false);
    SetActive(leftBar.Get(), false);
    SetActive(bottomBar.Get(), false);
    if (HUDCarTrick* t = carTrick.Get()) t->gameObject().SetActive(false);
    if (HUDCarOverlay* o = carOverlay.Get()) o->gameObject().SetActive(false);
    if (HUDBoostButton* b = boostButton.Get()) b->gameObject().SetActive(false);
    if (PlayerInfoRacePosition* p = carRacePosition.Get()) p->SetCar(_car.Get());
    // Hidden here, the "in" animations stay out of sight until ActivateStartTachometer switches
    // them on and starts them.
    for (CanvasAnimationInOutWrapper* w : StartTachometerWrappers()) {
        if (CanvasAnimation* in = w ? w->inAnimation.Get() : nullptr) in->gameObject().SetActive(false);
    }
}

std::array<CanvasAnimationInOutWrapper*, 3> HUD::StartTachometerWrappers() const {
    return {startTachometerBackgroundAnimations.Get(), startTachometerAnimations.Get(),
            startTachometerGasPedalAnimations.Get()};
}

void HUD::EnablePlayerInfoBillboards(bool enable) {
    Transform* container = playerInfoBillboardContainer.Get();
    if (!container) return;
    for (Transform* child : container->Children()) {
        if (PlayerInfoBillboard* b = child->gameObject().GetComponent<PlayerInfoBillboard>()) {
            b->gameObject().SetActive(enable);
        }
    }
}

void HUD::ActivateStartTachometer() {
    for (CanvasAnimationInOutWrapper* w : StartTachometerWrappers()) {
        if (CanvasAnimation* in = w ? w->inAnimation.Get() : nullptr) {
            in->gameObject().SetActive(true);
            in->Starting();
        }
    }
    SetActive(startTachometerGasPedalGlowWarning.Get(), true);
    StartRoutine(WatchGas());
}

// Polls once a frame and ends at the first frame with the gas held, so letting go again does not
// bring the glow back; only another ActivateStartTachometer does. A missing car or engine counts
// as no gas and the polling goes on.
Routine HUD::WatchGas() {
    while (true) {
        co_await NextFrame{};
        Car* car = _car.Get();
        if (car && car->engine && car->engine->gas) {
            SetActive(startTachometerGasPedalGlowWarning.Get(), false);
            co_return;
        }
    }
}

void HUD::DisableStartTachometer() {
    for (CanvasAnimationInOutWrapper* w : StartTachometerWrappers()) {
        if (CanvasAnimation* out = w ? w->outAnimation.Get() : nullptr) out->Starting();
    }
}

void HUD::ShowRaceHUD() {
    SetActive(topBar.Get(), true);
    SetActive(leftBar.Get(), true);
    SetActive(bottomBar.Get(), true);
    if (HUDCarOverlay* o = carOverlay.Get()) o->gameObject().SetActive(false);
}

// The title is looked up only when enabling, so while fading out the label keeps the title it had.
// Both fades run between fixed alphas, 0 and 0.75, not from the label's present one.
void HUD::EnableTextMeter(bool enable, const char* titleKey) {
    HUDCarTrick* trick = carTrick.Get();
    if (!trick) return;
    if (enable) {
        trick->FadeTo(0.0f, kTrickLabelAlpha, kTrickLabelFadeInSeconds);
        if (Label* title = trick->labelTitle.Get()) title->SetText(LocalizationUtil::Get(titleKey));
    } else {
        trick->FadeTo(kTrickLabelAlpha, 0.0f, kTrickLabelFadeOutSeconds);
    }
}

void HUD::EnableTextJumpMeter(bool enable) {
    EnableTextMeter(enable, "TrickJumpDistance");
}

void HUD::EnableTextSkidMeter(bool enable) {
    EnableTextMeter(enable, "TrickDrift");
}

void HUD::UpdateTextMeter(int distance) {
    HUDCarTrick* trick = carTrick.Get();
    Label* value = trick ? trick->labelValue.Get() : nullptr;
    if (!value) return;
    GameManager* game = GameManager::Current();
    UnitSystem* units = game ? game->unitSystem() : nullptr;
    // The unit follows the number at half the label's font size: with size 40 it is written at 20.
    // The number is printed as passed in; only the unit's text comes from the unit system, and it
    // stays blank without a race controller.
    value->SetText(fmt::format("{0}<size={1}>{2}</size>", distance, value->GetFontSize() * 0.5f,
                               units ? units->GetDistanceText() : std::string()));
}

void HUD::UpdateTextJumpMeter(int distance) {
    UpdateTextMeter(distance);
}

void HUD::UpdateTextSkidMeter(int distance) {
    UpdateTextMeter(distance);
}

void HUD::PlaceRectTransformInWorldSpace(RectTransform& target, glm::vec3 worldPosition, const CarCamera& rig) {
    RectTransform* canvas = _canvasRect.Get();
    if (!canvas) return;
    glm::vec3 v = rig.ShownWorldToViewportPoint(worldPosition);
    glm::vec2 size = canvas->Size();
    // Viewport fractions count from the bottom left, anchored positions here from the canvas
    // centre: on a canvas 1920 wide, x = 0.75 gives 1440 - 960 = 480, and 0.5 gives 0.
    target.SetAnchoredPosition({v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f});
}

void HUD::StartLowGripSequence() {
    // Ends an earlier pulse first, so that two never write the same alpha.
    _lowGripSequence.Kill();
    CanvasGroup* group = carLowGripCanvasGroup.Get();
    if (!group) return;
    group->alpha = 0.0f;
    Ref<CanvasGroup> ref = *group;
    // The closures run long after this method has returned, so they hold their own copy of the
    // reference.
    auto fade = [ref](float to) {
        return Tween::To<float>(
            *ref, [ref] { return ref->alpha; }, [ref](float a) { ref->alpha = a; }, to, kLowGripPulseSeconds);
    };
    // One pulse is half a second up and half a second down, repeated until StopLowGripSequence or
    // a new start kills it.
    _lowGripSequence = Sequence::Create(*group).Append(fade(1.0f)).Append(fade(0.0f)).SetLoops(-1);
}

void HUD::StopLowGripSequence() {
    _lowGripSequence.Kill();
}

void HUD::OnPauseButtonPressed() {
    if (HUDManager* manager = HUDManager::Current()) manager->EnablePause(true);
}

void HUD::OnBoostButtonPressed() {
    Car* car = _car.Get();
    if (car && car->canNitro) car->TryEnableBoostCoroutine(CarEngine::BoostType::Input);
}

void HUD::OnResetButtonPressed() {
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadGameScenes();
}

void HUD::LateUpdate() {
    Car* car = _car.Get();
    CarCamera* rig = _carCamera.Get();
    Camera* camera = rig ? rig->childCamera.Get() : nullptr;
    HUDCarTrick* trick = carTrick.Get();
    // A hidden label is not moved; it is placed again in the first late update that finds it
    // active.
    if (trick && car && camera && trick->gameObject().ActiveSelf()) {
        if (auto* rect = dynamic_cast<RectTransform*>(&trick->transform())) {
            PlaceRectTransformInWorldSpace(*rect, car->transform().Position(), *rig);
        }
    }
    // Set anew each frame, so this outlasts what Start or ShowRaceHUD chose: the overlay shows in
    // the chase view only, and not at all without a rig.
    if (HUDCarOverlay* overlay = carOverlay.Get()) overlay->gameObject().SetActive(rig && rig->IsCameraOnRace());
}

}  // namespace sv
