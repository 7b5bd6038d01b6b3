/*
 * Fakes wheel motion blur with one blurred picture of a wheel, shared by quads on all wheels.
 * UpdateResources creates the textures, camera, quad material and quads once the car's wheel
 * system is initialised, and DrawToRenderTexture poses the rear right wheel before that camera,
 * renders it to _rt1 and blurs it into _rt2. LateUpdate requests the picture on its first run,
 * then each frame turns the car's speed into the quads' alpha and the rims' opacity. A wheel
 * showing its ghost gets neither quad nor faded rim.
 */
#include "visuals/CarWheelMotionBlur.h"

#include <algorithm>

#include "engine/math/Maths.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "race/car/Car.h"
#include "race/car/CarEngine.h"
#include "race/car/CarWheel.h"
#include "race/car/CarWheelSystem.h"

namespace sv {

namespace {

// Player numbers keep the wheels apart: number 0 is pictured at a height of 100, number 2 at 300.
constexpr float kPhotoHeight = 100.0f;  ///< Units above the track per player number where a wheel is shown.

/// The renderers of a wheel's opaque root: the ones a picture or a measure sees.
std::vector<Renderer*> OpaqueRenderers(CarWheel& wheel) {
    Transform* root = wheel.opaqueRoot.Get();
    if (!root) return {};
    std::vector<Renderer*> out;
    for (Renderer* r : root->gameObject().GetComponentsInChildren<Renderer>(true)) {
        if (r->gameObject().name != CarWheelMotionBlur::kRimTwinName) out.push_back(r);
    }
    return out;
}

Bounds BoundsOf(const std::vector<Renderer*>& renderers, bool onlyEnabled) {
    Bounds b;
    bool any = false;
    for (Renderer* r : renderers) {
        if (onlyEnabled && (!r->IsEnabled() || !r->gameObject().ActiveInHierarchy())) continue;
        Bounds rb = r->WorldBounds();
        // The first box is taken as it is, because merging it into a default Bounds would pull
        // that default box into the result. With no matching renderer the default is returned.
        if (!any) {
            b = rb;
            any = true;
        } else {
            b.Encapsulate(rb);
        }
    }
    return b;
}

/// The calliper does not spin: it stays out of the picture and the measure of what blurs.
std::vector<Renderer*> NonBlurRenderers(CarWheel& wheel) {
    std::vector<Renderer*> out;
    for (Renderer* r : OpaqueRenderers(wheel)) {
        if (r->gameObject().name == "Calliper") out.push_back(r);
    }
    return out;
}

}  // namespace

float CarWheelMotionBlur::BlurAmount(float speed) {
    // Linear between the two limits: at 27.5 units per second the result is (27.5 - 5) / (50 - 5)
    // = 0.5.
    return InverseLerp(kMinSpeed, kMaxSpeed, speed);
}

float CarWheelMotionBlur::RimOpacity(float amount) const {
    // With opacity at 1, a blur amount of 0.5 gives 0.5, and 0.8 gives the floor of 0.35, which is
    // reached at an amount of 0.65, or about 34 units per second. The opacity field scales the
    // result after the floor is applied.
    return std::max(kMinRimOpacity, 1.0f - amount) * opacity;
}

void CarWheelMotionBlur::SetMotionBlurRenderersOpacity(CarWheel& wheel, float rimOpacity) {
    Transform* spinning = wheel.opaqueSpinning.Get();
    if (!spinning) return;
    Transform* twin = spinning->Find(kRimTwinName);
    // A wheel without a twin counts as not blurred at any opacity, so its solid rim stays visible
    // instead of vanishing with nothing in its place.
    bool blurred = rimOpacity < 1.0f && twin;
    for (Transform* child : spinning->Children()) {
        // The twin is switched through its object's active flag below, so its renderer must not be
        // toggled along with its siblings.
        if (child == twin) continue;
        if (MeshRenderer* r = child->gameObject().GetComponent<MeshRenderer>()) r->SetEnabled(!blurred);
    }
    if (!twin) return;
    twin->gameObject().SetActive(blurred);
    if (MeshRenderer* r = twin->gameObject().GetComponent<MeshRenderer>(); r && blurred) {
        static const int opacityId = Shader::PropertyToID("_Opacity");
        // The block is read, changed and put back, so other properties set on this renderer
        // survive, and the opacity applies to this wheel alone even where the material is shared.
        MaterialPropertyBlock block = r->PropertyBlock();
        block.SetFloat(opacityId, std::clamp(rimOpacity, 0.0f, 1.0f));
        r->SetPropertyBlock(block);
    }
}

void CarWheelMotionBlur::ClearOutRenderTexture(RenderTexture& texture) {
    Graphics::SetRenderTarget(&texture);
    Graphics::ClearRenderTarget(true, true, glm::vec4(0.0f));
    // Back to the screen: nothing else is drawing while the car is set up.
    Graphics::SetRenderTarget(nullptr);
}

const CarWheelMotionBlur::CarWheelQuad* CarWheelMotionBlur::GetQuadByWheel(const CarWheel& wheel) const {
    for (const CarWheelQuad& q : _wheelQuads) {
        if (q.wheel.Get() == &wheel) return &q;
    }
    return nullptr;
}

// Can be called repeatedly: each resource is created only if missing. It runs from Start and again
// before the picture is taken, since the first call does nothing if the wheel system is not yet
// initialised.
void CarWheelMotionBlur::UpdateResources() {
    if (!car.Get()) {
        if (Car* owner = GetComponentInParent<Car>()) car = *owner;
    }
    Car* c = car.Get();
    CarWheelSystem* wheels = c ? c->wheelSystem.Get() : nullptr;
    if (!wheels || !wheels->IsInitialized()) return;
    if (!_blurShader) _blurShader = Shader::Find("WheelRadialMotionBlur");
    if (!quadShader) quadShader = Shader::Find("UnlitTransparent");
    if (!_rt1) {
        RenderTextureDescriptor d;
        d.width = d.height = int(size);
        // The first texture receives the rendered wheel and needs depth for it; the second is only
        // the target of a blit and goes without.
        d.depthBufferBits = 24;
        _rt1 = std::make_shared<RenderTexture>(d);
        d.depthBufferBits = 0;
        _rt2 = std::make_shared<RenderTexture>(d);
        for (auto* t : {_rt1.get(), _rt2.get()}) {
            t->SetFilterMode(FilterMode::Bilinear);
            t->SetWrapMode(TextureWrap::Clamp);
            ClearOutRenderTexture(*t);
        }
    }
    if (!_quadMaterial && quadShader) {
        _quadMaterial = std::make_shared<Material>(quadShader);
        _quadMaterial->SetMainTexture(_rt2);
        // Alpha starts at 0, so the quads are invisible until LateUpdate sets their fade from the
        // speed.
        _quadMaterial->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    if (!_cam.Get()) {
        Camera* camera = GetComponent<Camera>();
        if (!camera) camera = &gameObject().AddComponent<Camera>();
        camera->aspectOverride = 1.0f;
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = glm::vec4(0.0f);
        camera->orthographic = true;
        camera->orthographicSize = 0.5f;
        camera->targetTexture = _rt1;
        // Kept disabled so that it does not render with the frame's other cameras;
        // DrawToRenderTexture calls Render() on it directly.
        camera->SetEnabled(false);
        _cam = *camera;
    }
    // Comes after the material, which CreateWheelQuad hands to each quad's renderer.
    if (_wheelQuads.empty()) {
        for (CarWheel* wheel : wheels->GetAllWheels()) _wheelQuads.push_back({*wheel, CreateWheelQuad(*wheel)});
    }
}

Transform& CarWheelMotionBlur::CreateWheelQuad(CarWheel& wheel) {
    // Measured on the opaque wheel, also while an opponent shows its ghost wheel.
    std::vector<Renderer*> all = OpaqueRenderers(wheel);
    Bounds b1 = BoundsOf(all, false);
    std::vector<Renderer*> fixed = NonBlurRenderers(wheel);
    std::vector<Renderer*> spinning;
    for (Renderer* r : all) {
        if (std::find(fixed.begin(), fixed.end(), r) == fixed.end()) spinning.push_back(r);
    }
    Bounds b2 = spinning.empty() ? b1 : BoundsOf(spinning, false);
    GameObject& quad = GameObject::Create("MotionBlurQuad");
    quad.AddComponent<MeshFilter>(Mesh::Quad());
    MeshRenderer& renderer = quad.AddComponent<MeshRenderer>(_quadMaterial);
    renderer.castShadows = false;
    quad.transform().SetParent(&wheel.transform(), true);
    // The depth comes from the spinning parts alone, so a calliper does not shift the quad along
    // the axle; height and length are centred on the whole wheel. These are world positions, with
    // world x taken as the car's sideways direction.
    quad.transform().SetPosition({b2.center.x, b1.center.y, b1.center.z});
    bool outside = car.Get() && wheel.transform().Position().x > car->transform().Position().x;
    // Wheels on opposite sides of the car get opposite quarter turns about the upright axis, so
    // each quad faces away from the car.
    quad.transform().SetRotation(AngleAxis(outside ? -90.0f : 90.0f, {0, 1, 0}) * car->transform().Rotation());
    return quad.transform();
}

void CarWheelMotionBlur::DrawToRenderTexture() {
    UpdateResources();
    Car* c = car.Get();
    CarWheelSystem* wheels = c ? c->wheelSystem.Get() : nullptr;
    CarWheel* rearRight = wheels ? wheels->rearRightWheel.Get() : nullptr;
    const CarWheelQuad* entry = rearRight ? GetQuadByWheel(*rearRight) : nullptr;
    Camera* camera = _cam.Get();
    if (!entry || !camera || !_rt1 || !_rt2) return;
    Transform* quad = entry->quad.Get();
    const bool quadShown = quad && quad->gameObject().ActiveSelf();
    // The quad is a child of the wheel and would otherwise move with it into its own picture.
    if (quad) quad->gameObject().SetActive(false);
    glm::vec3 home = rearRight->transform().Position();
    glm::quat turn = rearRight->transform().Rotation();
    // Alone in an empty spot, high above the track, one spot per car.
    rearRight->transform().SetPosition({0.0f, kPhotoHeight * float(c->GetPlayerNumber() + 1), 0.0f});
    // With no rotation the axle lies along world x, the direction the camera looks in, so the
    // wheel is seen exactly from the side.
    rearRight->transform().SetRotation(glm::quat(1, 0, 0, 0));
    // Gathered and measured after the move, because the bounds are in world space and aim the
    // camera below.
    std::vector<Renderer*> all = OpaqueRenderers(*rearRight);
    Bounds b = BoundsOf(all, false);
    std::vector<std::pair<Renderer*, bool>> hidden;
    for (Renderer* r : NonBlurRenderers(*rearRight)) {
        // The earlier state is recorded so that a renderer that was already off is not switched on
        // afterwards.
        hidden.emplace_back(r, r->IsEnabled());
        r->SetEnabled(false);
    }
    bool ghostShown = rearRight->ghostRoot.Get() && rearRight->ghostRoot->gameObject().ActiveSelf();
    bool opaqueShown = rearRight->opaqueRoot.Get() && rearRight->opaqueRoot->gameObject().ActiveSelf();
    if (rearRight->opaqueRoot.Get()) rearRight->opaqueRoot->gameObject().SetActive(true);
    if (rearRight->ghostRoot.Get()) rearRight->ghostRoot->gameObject().SetActive(false);
    // The orthographic size is half the visible height, and the picture is square, so the larger
    // of the two extents decides. A wheel 0.68 across gives 0.34 + 0.01 = 0.35, leaving a thin
    // empty border.
    camera->orthographicSize = std::max(b.Size().z, b.Size().y) * 0.5f + 0.01f;
    camera->nearClipPlane = 0.01f;
    // The camera stands 0.1 outside the wheel's face. For a wheel 0.22 wide the far side is 0.32
    // away and the far plane at 0.01 + 0.22 + 0.2 = 0.43, so nothing is cut off.
    camera->farClipPlane = camera->nearClipPlane + b.Size().x + 0.2f;
    camera->transform().SetPosition({b.Max().x + 0.1f, b.center.y, b.center.z});
    camera->transform().SetRotation(LookRotation(b.center - camera->transform().Position()));
    camera->Render();
    // Everything changed for the picture is put back from here on: calliper renderers, the two
    // roots, the quad, and finally the wheel's position and rotation.
    for (auto [r, enabled] : hidden) r->SetEnabled(enabled);
    if (rearRight->opaqueRoot.Get()) rearRight->opaqueRoot->gameObject().SetActive(opaqueShown);
    if (rearRight->ghostRoot.Get()) rearRight->ghostRoot->gameObject().SetActive(ghostShown);
    if (_blurShader) {
        Material blur(_blurShader);
        Graphics::Blit(_rt1.get(), _rt2.get(), &blur);
    }
    if (quad) quad->gameObject().SetActive(quadShown);
    rearRight->transform().SetPosition(home);
    rearRight->transform().SetRotation(turn);
}

void CarWheelMotionBlur::LateUpdate() {
    if (!_initialized) {
        _initialized = true;
        // Taken as the frame draws, before its cameras: at a race's first frame on a first start, the load's prefill
        // then has the code of the picture's draws generated on its threads with the rest, rather than this thread
        // generating it alone first.
        if (RenderModule* render = Engine::Current().GetModule<RenderModule>()) {
            render->DrawBeforeCameras(*this, [this] { DrawToRenderTexture(); });
        } else {
            DrawToRenderTexture();
        }
    }
    if (!_quadMaterial) return;
    Car* c = car.Get();
    CarEngine* engine = c ? c->engine.Get() : nullptr;
    // Without an engine the speed counts as 0, which leaves the rims sharp and the quads off.
    float t = BlurAmount(engine ? engine->speedUnits() : 0.0f);
    // All quads share this material, so one change fades every wheel of the car alike.
    _quadMaterial->SetColor({1.0f, 1.0f, 1.0f, t * opacity});
    for (CarWheelQuad& entry : _wheelQuads) {
        CarWheel* wheel = entry.wheel.Get();
        if (!wheel) continue;
        // A ghost wheel fades by itself: no blur over it.
        bool ghost = wheel->ghostRoot.Get() && wheel->ghostRoot->gameObject().ActiveInHierarchy();
        if (Transform* quad = entry.quad.Get()) quad->gameObject().SetActive(!ghost && t > 0.0f);
        // The rim's renderers and its twin's opacity change only here: below the blur's speeds and at full blur,
        // most of a race, they stay as they are.
        float rim = ghost ? 1.0f : RimOpacity(t);
        // An exact comparison is enough: outside the fading range RimOpacity returns the same
        // value each frame. The initial -1 matches no opacity set here, so the first frame gets
        // applied.
        if (rim == entry.rimOpacity) continue;
        SetMotionBlurRenderersOpacity(*wheel, rim);
        entry.rimOpacity = rim;
    }
}

}  // namespace sv
