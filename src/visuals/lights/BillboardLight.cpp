/*
 * Draws a lamp as one or two camera-facing quads whose alpha follows how directly the lamp points
 * at the camera. UpdateResources matches the child quads to the lamp's settings and fills one
 * optional info per quad; UpdateBillboards then computes a single opacity and lets Refresh turn,
 * place and tint each quad that has an info. Start does both at once, while LateUpdate rebuilds
 * after SetDirty and refreshes every frame that has a main camera. Materials are shared between
 * lamps through a cache, so a lamp's own fading goes through its property block.
 */
#include "visuals/lights/BillboardLight.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/math/Quaternions.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"

namespace sv {

namespace {

// UpdateResources recognises a lamp's existing quads by these names; a child named otherwise is
// destroyed there.
constexpr const char* kGlowName = "Glow";
constexpr const char* kLensFlareName = "Lens flare";
constexpr float kLensFlareAspect = 4.0f;  ///< A flare is a streak four times as wide as it is high.

// The name must match a string from LampTypeName, since LoadMaterial rebuilds the full material
// name from it and compares.
struct LampColor {
    const char* name;
    glm::vec4 color;
};

/// The lamp colours, glows and flares; alpha is the brightness of the glow.
const LampColor kLampColors[] = {
    {"White", {0.92f, 0.95f, 1.0f, 0.9f}}, {"WhiteYellowed", {1.0f, 0.9f, 0.68f, 0.85f}},
    {"Red", {1.0f, 0.12f, 0.08f, 0.9f}},   {"Yellow", {1.0f, 0.78f, 0.2f, 0.9f}},
    {"Blue", {0.25f, 0.5f, 1.0f, 0.9f}},   {"Green", {0.3f, 1.0f, 0.45f, 0.9f}},
    {"Orange", {1.0f, 0.5f, 0.1f, 0.9f}},
};

const char* LampTypeName(BillboardLight::LightType type) {
    using T = BillboardLight::LightType;
    switch (type) {
        case T::White: return "White";
        case T::WhiteYellowed: return "WhiteYellowed";
        case T::Red: return "Red";
        case T::Yellow: return "Yellow";
        case T::Blue: return "Blue";
        case T::Green: return "Green";
        case T::Orange: return "Orange";
    }
    // Reached by a value that is no enumerator, such as a number cast to the enum.
    return "White";
}

// One mesh serves the quads of all lamps, so a change to it would show on each of them.
std::shared_ptr<Mesh> QuadMesh() {
    static std::shared_ptr<Mesh> quad = Mesh::Quad();
    return quad;
}

}  // namespace

std::string BillboardLight::GlowMaterialName(LightType type) {
    return std::string("BillboardLight") + LampTypeName(type) + "Glow";
}

// Flares come in four colours: Orange borrows the yellow one, Blue and Green fall back to white.
// Blue thus gives "BillboardLightWhiteLensFlare".
std::string BillboardLight::LensFlareMaterialName(LightType type) {
    using T = LightType;
    const char* flare = type == T::Red                           ? "Red"
                        : type == T::Yellow || type == T::Orange ? "Yellow"
                        : type == T::WhiteYellowed               ? "WhiteYellowed"
                                                                 : "White";
    return std::string("BillboardLight") + flare + "LensFlare";
}

// Materials are made on first request and kept in the static cache. A failed lookup is not cached,
// so a shader that was not found is looked for again on the next call.
std::shared_ptr<Material> BillboardLight::LoadMaterial(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Material>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    for (const LampColor& c : kLampColors) {
        for (const char* kind : {"Glow", "LensFlare"}) {
            if (name != std::string("BillboardLight") + c.name + kind) continue;
            std::shared_ptr<Shader> shader = Shader::Find("LampGlow");
            if (!shader) return nullptr;
            auto material = std::make_shared<Material>(shader);
            material->name = name;
            glm::vec4 color = c.color;
            // A flare is fainter than the glow of the same colour: white has alpha 0.9 as a glow
            // and 0.9 * 0.6 = 0.54 as a flare.
            if (std::string(kind) == "LensFlare") color.w *= 0.6f;
            material->SetColor(color);
            cache[name] = material;
            return material;
        }
    }
    return nullptr;
}

void BillboardLight::Start() {
    UpdateResources();
    _dirty = false;
    // Places the quads right away instead of leaving them at their creation pose until the first
    // LateUpdate.
    if (Camera* camera = Camera::Main()) UpdateBillboards(*camera);
}

void BillboardLight::LateUpdate() {
    // The rebuild waits until here, so several changed settings followed by SetDirty cost one
    // rebuild per frame.
    if (_dirty) {
        UpdateResources();
        _dirty = false;
    }
    // A frame without a main camera (a scene change, a picture taken by another camera) has nothing to face.
    if (Camera* camera = Camera::Main()) UpdateBillboards(*camera);
}

// The new quad has no material yet; MakeInfo assigns it.
Transform& BillboardLight::CreateChildQuad(const char* name) {
    GameObject& quad = GameObject::Create(name, &transform());
    quad.AddComponent<MeshFilter>(QuadMesh());
    MeshRenderer& renderer = quad.AddComponent<MeshRenderer>();
    renderer.castShadows = false;
    renderer.receiveShadows = false;
    return quad.transform();
}

// Returns an info even when the material is missing, so an empty optional in the fields means that
// the glow or flare is switched off, not that loading failed.
std::optional<BillboardLight::LightInfo> BillboardLight::MakeInfo(Transform& quad, const std::string& materialName,
                                                                  float quadScale) {
    LightInfo info;
    info.transform = quad;
    MeshRenderer* renderer = quad.gameObject().GetComponent<MeshRenderer>();
    if (!renderer) renderer = &quad.gameObject().AddComponent<MeshRenderer>();
    info.renderer = *renderer;
    std::shared_ptr<Material> material = LoadMaterial(materialName);
    if (!material) {
        Log::Error("Can't find material '{}'.mat'", materialName);
        quad.SetLocalScale(glm::vec3(quadScale));
        return info;
    }
    renderer->SetSharedMaterial(material);
    // Kept as the unfaded base colour that Refresh scales anew each time.
    info.color = material->GetColor("_Color");
    bool flare = materialName.ends_with("LensFlare");
    // A flare streak is wider than high; a glow is round.
    float r = flare ? kLensFlareAspect : 1.0f;
    // Either way the shorter side equals quadScale: at 0.5 a glow is 0.5 by 0.5 and a flare 2 by
    // 0.5.
    quad.SetLocalScale(r > 1.0f ? glm::vec3(r, 1.0f, 1.0f) * quadScale : glm::vec3(1.0f, 1.0f / r, 1.0f) * quadScale);
    return info;
}

void BillboardLight::UpdateResources() {
    Transform* glowChild = nullptr;
    Transform* flareChild = nullptr;
    // Destroying children changes the list being walked: walk a copy.
    std::vector<Transform*> children = transform().Children();
    // The first child of each name is reused. Everything else below the lamp goes, duplicates
    // included, so nothing unrelated can be parented to a lamp.
    for (Transform* child : children) {
        const std::string& n = child->gameObject().name;
        if (n == kGlowName && !glowChild) {
            glowChild = child;
        } else if (n == kLensFlareName && !flareChild) {
            flareChild = child;
        } else {
            // Detaching first takes the child out of the lamp's hierarchy whenever the destruction
            // itself happens.
            child->SetParent(nullptr);
            GameObject::Destroy(child->gameObject());
        }
    }
    _glowInfo.reset();
    _lensFlareInfo.reset();
    if (glow) {
        if (!glowChild) glowChild = &CreateChildQuad(kGlowName);
        _glowInfo = MakeInfo(*glowChild, GlowMaterialName(lightType), scale);
    }
    // A quad that is switched off stays as an inactive child, ready for reuse when the setting
    // comes back.
    if (glowChild) glowChild->gameObject().SetActive(_glowInfo.has_value());
    if (lensFlare) {
        if (!flareChild) flareChild = &CreateChildQuad(kLensFlareName);
        _lensFlareInfo = MakeInfo(*flareChild, LensFlareMaterialName(lightType), scale);
    }
    if (flareChild) flareChild->gameObject().SetActive(_lensFlareInfo.has_value());
}

// Compares directions alone; where the camera stands does not matter. With startDecayAtAngle at
// 90, t is 0.5: a camera looking against the lamp's forward (c = -1) or across it (c = 0) gets
// full opacity, c = 0.5 gives 0.25 / 0.5 = 0.5, and c = 1 gives 0. Intensity is applied after the
// clamp, so the result can exceed 1.
float BillboardLight::OpacityFor(glm::vec3 cameraForward) const {
    float c = glm::dot(cameraForward, transform().Forward());
    float facing = (1.0f - c) * 0.5f;
    float t = 1.0f - startDecayAtAngle / 180.0f;
    // An angle of 180 or more would divide by zero or a negative number below.
    if (t <= 0.0f) return 0.0f;
    return std::clamp(facing / t, 0.0f, 1.0f) * intensity;
}

void BillboardLight::UpdateBillboards(const Camera& camera) {
    float opacity = OpacityFor(camera.transform().Forward());
    Refresh(_glowInfo, camera, opacity);
    Refresh(_lensFlareInfo, camera, opacity);
}

void BillboardLight::Refresh(std::optional<LightInfo>& info, const Camera& camera, float opacity) {
    if (!info) return;
    MeshRenderer* renderer = info->renderer.Get();
    Transform* quad = info->transform.Get();
    if (!renderer || !quad) return;
    // An invisible quad is not drawn at all; its pose and colour are brought up to date once it
    // shows again.
    if (opacity <= 0.0f) {
        renderer->SetEnabled(false);
        return;
    }
    renderer->SetEnabled(true);
    glm::vec3 lamp = transform().Position();
    glm::vec3 toCamera = camera.transform().Position() - lamp;
    // With the camera exactly at the lamp there is no direction to normalise, so the quad keeps
    // its last pose.
    if (glm::length(toCamera) > 0.0f) {
        glm::vec3 forward = glm::normalize(toCamera);
        quad->SetRotation(LookRotation(forward));
        // Computed from the lamp's position rather than the quad's, so the offset does not add up
        // over frames.
        quad->SetPosition(lamp + forward * offset);
    }
    glm::vec4 color = info->color;
    // Starts from the stored base colour, so fading does not compound: 0.9 at opacity 0.5 gives
    // 0.45 on every call.
    color.w *= opacity;
    info->propBlock.SetColor("_Color", color);
    renderer->SetPropertyBlock(info->propBlock);
}

}  // namespace sv
