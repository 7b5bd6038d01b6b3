/*
 * Changes lamps, renderers and game objects through components that test each reference before
 * use, so a missing target is skipped. The blink and the two-group alternation are endless
 * routines, which OnDisable stops through the stored handle, while the fade ends by itself. The
 * intensity switch needs no routine: it saves values on enable and writes them back on disable.
 * The billboard components copy the main camera's rotation in Update.
 */
#include "visuals/lights/LampAnimations.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "visuals/lights/BillboardLight.h"

namespace sv {

void BillboardLightAnimation::Start() {
    _started = true;
    if (BillboardLight* light = GetComponent<BillboardLight>()) _light = *light;
    // With a duration of zero or less no fade starts, and the lamp keeps its intensity until
    // OnDisable sets the target.
    if (duration > 0.0f && _light.Get()) StartRoutine(Fade(_light->intensity));
}

Routine BillboardLightAnimation::Fade(float from) {
    float elapsed = 0.0f;
    while (elapsed < duration) {
        // Looked up again after each suspension, as the lamp may go away mid-fade. From 1.0 to 0.5
        // over 1 s, 0.25 s in gives 0.875.
        if (BillboardLight* light = _light.Get())
            light->intensity = from + (targetIntensity - from) * elapsed / duration;
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
    }
    // The loop ends before writing the final value, so it is set exactly here.
    if (BillboardLight* light = _light.Get()) light->intensity = targetIntensity;
}

void BillboardLightAnimation::OnDisable() {
    if (!_started) return;
    if (BillboardLight* light = _light.Get()) light->intensity = targetIntensity;
}

void BillboardLightIntensitySwitch::OnEnable() {
    _oldIntensities.clear();
    for (const Ref<BillboardLight>& l : lights) {
        BillboardLight* light = l.Get();
        // A missing lamp still gets an entry, keeping indices aligned with `lights`.
        _oldIntensities.push_back(light ? light->intensity : 0.0f);
        if (light) light->intensity = intensityOn;
    }
}

void BillboardLightIntensitySwitch::OnDisable() {
    // Lamps added or lost meanwhile: the list no longer matches, and the switched values stay.
    if (_oldIntensities.size() != lights.size()) return;
    for (std::size_t i = 0; i < lights.size(); ++i) {
        if (BillboardLight* light = lights[i].Get()) light->intensity = _oldIntensities[i];
    }
}

void BlinkRenderer::OnEnable() {
    if (!_renderer.Get()) {
        if (Renderer* r = GetComponent<Renderer>()) _renderer = *r;
    }
    _routine = StartRoutine(Blink());
}

void BlinkRenderer::OnDisable() {
    StopRoutine(_routine);
}

Routine BlinkRenderer::Blink() {
    while (true) {
        // Waiting first delays the first toggle; at 0.5 s a full on-off cycle takes 1 s.
        co_await WaitSeconds{duration};
        if (Renderer* r = _renderer.Get()) r->SetEnabled(!r->IsEnabled());
    }
}

void PoliceLights::EnableLights(const std::vector<Ref<GameObject>>& list, bool enable) {
    for (const Ref<GameObject>& go : list) {
        if (GameObject* g = go.Get()) g->SetActive(enable);
    }
}

void PoliceLights::OnEnable() {
    _routine = StartRoutine(Alternate());
}
void PoliceLights::OnDisable() {
    StopRoutine(_routine);
}

Routine PoliceLights::Alternate() {
    while (true) {
        EnableLights(lights1, true);
        EnableLights(lights2, false);
        co_await WaitSeconds{intervalDuration};
        EnableLights(lights2, true);
        EnableLights(lights1, false);
        co_await WaitSeconds{intervalDuration};
    }
}

void LightBillboard::Update() {
    Camera* camera = Camera::Main();
    Transform* child = childLight.Get();
    if (!camera || !child) return;
    child->SetRotation(camera->transform().Rotation());
    // Needs the rotation set above, since Forward follows it. Starting from this object's position
    // keeps the offset from accumulating.
    child->SetPosition(transform().Position() - child->Forward() * offset);
}

void BillboardRotation::Update() {
    if (Camera* camera = Camera::Main()) transform().SetRotation(camera->transform().Rotation());
}

}  // namespace sv
