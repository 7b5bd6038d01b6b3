/*
 * Switches graphics features across the loaded scenes and remembers what it changed. The shader
 * swap and the hiding of objects work alike: the first call walks the mesh renderers, changes the
 * matches and records them under the shader; the next call with that shader undoes the record and
 * erases it without another search. A record holds only what the call itself changed, so things
 * that were already off are not switched on by the undo. The small components at the end act when
 * called or once a frame and keep no record.
 */
#include "devtools/TestGraphics.h"

#include <algorithm>

#include "engine/math/Quaternions.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "visuals/CarModel.h"
#include "visuals/GameQualitySettings.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv {
namespace {

/// Every mesh renderer of the loaded scenes, inactive ones too.
std::vector<MeshRenderer*> SceneRenderers() {
    std::vector<MeshRenderer*> out;
    SceneManager& scenes = SceneManager::Current();
    for (Scene* scene : scenes.Scenes()) {
        for (GameObject* root : scenes.RootsOf(scene->handle)) {
            for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) out.push_back(r);
        }
    }
    return out;
}

}  // namespace

void TestGraphics::ToggleDirectionalLight() {
    // Flips the object's own flag, not its state in the hierarchy, so the toggle still alternates
    // under an inactive parent.
    if (Light* light = directionalLight.Get()) light->gameObject().SetActive(!light->gameObject().ActiveSelf());
}

void TestGraphics::ToggleShadows() {
    if (Light* light = directionalLight.Get()) light->shadows = !light->shadows;
}

void TestGraphics::ToggleTransparentShaders() {
    ToggleShader(lambertTransparentShader, lambertOpaqueShader);
}

void TestGraphics::ToggleTransparentObjects() {
    ToggleObjectsVisibilityWithShader(lambertTransparentShader);
}

void TestGraphics::SetQualityLevel(int level) {
    GameQualitySettings::SetQualityLevel(static_cast<GameQualitySettings::QualityLevel>(level));
}

// A count above 0 means that the next ToggleShader call for this shader restores; 0 means that it
// searches and swaps.
std::size_t TestGraphics::RememberedMaterials(const std::shared_ptr<Shader>& from) const {
    auto found = _replacedMaterials.find(from.get());
    return found == _replacedMaterials.end() ? 0 : found->second.size();
}

void TestGraphics::ToggleShader(const std::shared_ptr<Shader>& from, const std::shared_ptr<Shader>& to) {
    if (!from || !to) return;
    auto remembered = _replacedMaterials.find(from.get());
    if (remembered != _replacedMaterials.end()) {
        // Records are found by the first shader alone, so the restore does not depend on which
        // replacement is passed this time.
        for (const auto& material : remembered->second) material->SetShader(from);
        _replacedMaterials.erase(remembered);
        return;
    }
    std::vector<std::shared_ptr<Material>> swapped;
    for (MeshRenderer* renderer : SceneRenderers()) {
        for (const auto& material : renderer->sharedMaterials) {
            if (!material || material->GetShader() != from) continue;
            // A material shared by several renderers normally fails the shader test once swapped.
            // This check matters when both shaders are the same, where it would otherwise be
            // recorded once per use.
            if (std::find(swapped.begin(), swapped.end(), material) != swapped.end()) continue;
            material->SetShader(to);
            swapped.push_back(material);
        }
    }
    // An empty record is not stored, or the next call would take the restore path and do nothing
    // instead of searching again.
    if (!swapped.empty()) _replacedMaterials[from.get()] = std::move(swapped);
}

void TestGraphics::ToggleObjectsVisibilityWithShader(const std::shared_ptr<Shader>& shader) {
    if (!shader) return;
    auto hidden = _hiddenObjects.find(shader.get());
    if (hidden != _hiddenObjects.end()) {
        for (const Ref<GameObject>& object : hidden->second) {
            // An object destroyed while hidden no longer resolves and is passed over.
            if (GameObject* o = object.Get()) o->SetActive(true);
        }
        _hiddenObjects.erase(hidden);
        return;
    }
    std::vector<Ref<GameObject>> objects;
    for (MeshRenderer* renderer : SceneRenderers()) {
        bool uses = std::any_of(renderer->sharedMaterials.begin(), renderer->sharedMaterials.end(),
                                [&](const auto& m) { return m && m->GetShader() == shader; });
        // Objects already inactive are left out, so the undo does not show them. It also records
        // an object with two matching renderers once, as the second finds it switched off.
        if (!uses || !renderer->gameObject().ActiveSelf()) continue;
        renderer->gameObject().SetActive(false);
        objects.emplace_back(renderer->gameObject());
    }
    if (!objects.empty()) _hiddenObjects[shader.get()] = std::move(objects);
}

void CarsOpacityTester::ApplyOpacity(float opacity) {
    SceneManager& scenes = SceneManager::Current();
    for (Scene* scene : scenes.Scenes()) {
        for (GameObject* root : scenes.RootsOf(scene->handle)) {
            for (CarModel* model : root->GetComponentsInChildren<CarModel>(true)) {
                // The groups are gathered first because the loop below goes through them, and the
                // opacity is set before each group applies it.
                model->PopulateOpacityGroups();
                model->SetGhostOpacity(opacity);
                for (const Ref<MaterialOpacityGroup>& group : model->OpacityGroups()) {
                    if (MaterialOpacityGroup* g = group.Get()) g->ApplyOpacity();
                }
            }
        }
    }
}

void TestRotate::Update() {
    // The angle comes from the total time, not from adding up steps, so the frame rate does not
    // affect it: 4 seconds give 100 degrees. Any tilt about the other axes is overwritten.
    transform().SetRotation(EulerToQuat({0.0f, static_cast<float>(Time::TimeSinceStart()) * kDegreesPerSecond, 0.0f}));
}

void TestCameraRect::Update() {
    // Assigned every frame, so a target set elsewhere lasts until the next update at most.
    if (Camera* camera = cam.Get(); camera && rt) camera->targetTexture = rt;
}

void DEMO_LightSwitcher::Update() {
    // Each object flips its own state, so the two alternate only if the scene starts with one on
    // and one off; if both start on, Tab turns both off.
    if (!Input::GetKeyDown(Key::Tab)) return;
    if (GameObject* sun = sunLight.Get()) sun->SetActive(!sun->ActiveSelf());
    if (GameObject* spot = spotLight.Get()) spot->SetActive(!spot->ActiveSelf());
}

}  // namespace sv
