#include "menu/garage/GarageCarPreview.h"

#include "engine/platform/Display.h"

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "app/audio/AudioManager.h"
#include "core/EventManager.h"
#include "data/car/CarData.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "menu/garage/GarageCamera.h"
#include "menu/garage/GarageLayers.h"
#include "menu/garage/RenderToDisk.h"
#include "race/car/CarWheel.h"
#include "visuals/CarModel.h"
#include "visuals/CarShadow.h"
#include "visuals/GameQualitySettings.h"

namespace sv {

namespace {

constexpr float kFarPoint = 1000.0f;      ///< Units along the snapshot direction: its closest box point is the front.
constexpr float kPixelTolerance = 1e-3f;  ///< Pixels by which a picture may miss the texels and count as on them.

bool DeclaresKeyword(const Shader& shader, std::string_view keyword) {
    for (const std::vector<std::string>& group : shader.KeywordGroups()) {
        if (std::find(group.begin(), group.end(), keyword) != group.end()) return true;
    }
    return false;
}

}  // namespace

void GarageCarPreview::LeaveOutMirroredGroundQuads(GameObject& shadows) {
    for (Renderer* renderer : shadows.GetComponentsInChildren<Renderer>(true)) {
        const auto& materials = renderer->sharedMaterials;
        const bool backsCulled =
            !materials.empty() && std::all_of(materials.begin(), materials.end(),
                                              [](const auto& m) { return m && m->state.cull == CullMode::Back; });
        if (backsCulled) renderer->SetEnabled(false);
    }
}

namespace {

/// Gives the renderers under `root` their own copies of the materials whose shader can read the sky from its
/// colours, with that keyword on; one copy for each material shared among them. The looks' materials stay as
/// they are for every other view of the car.
void ReadSkyFromColours(GameObject& root) {
    std::map<const Material*, std::shared_ptr<Material>> made;
    for (Renderer* renderer : root.GetComponentsInChildren<Renderer>(true)) {
        for (std::shared_ptr<Material>& slot : renderer->sharedMaterials) {
            if (!slot || !slot->GetShader() ||
                !DeclaresKeyword(*slot->GetShader(), GarageCarPreview::kShowroomSkyKeyword))
                continue;
            std::shared_ptr<Material>& own = made[slot.get()];
            if (!own) {
                own = std::make_shared<Material>(*slot);
                own->EnableKeyword(GarageCarPreview::kShowroomSkyKeyword);
            }
            slot = own;
        }
    }
}

/// Whether `image` shows its texture at one texel a pixel, each pixel's centre on a texel's: unturned and unscaled on
/// an overlay canvas (whose world units are the screen's pixels), with the edge of its first texel on a pixel's.
bool ShowsTexelAPixel(const RawImage& image) {
    const Texture* texture = image.texture.get();
    const auto* rect = dynamic_cast<const RectTransform*>(&image.transform());
    Canvas* canvas = image.GetCanvas();
    if (!texture || !rect || !canvas || canvas->RootCanvas().renderMode != CanvasRenderMode::ScreenSpaceOverlay) {
        return false;
    }
    // Bottom left, top left, top right, bottom right.
    const std::array<glm::vec3, 4> corners = rect->WorldCorners();
    const glm::vec2 low(corners[0]);
    const glm::vec2 high(corners[2]);
    if (std::abs(corners[1].x - low.x) > kPixelTolerance || std::abs(corners[3].y - low.y) > kPixelTolerance) {
        return false;
    }
    const glm::vec2 texels(float(texture->Width()), float(texture->Height()));
    const glm::vec2 scale = (high - low) - texels * image.uvRect.Size();
    const glm::vec2 offset = low - texels * image.uvRect.Min();
    return glm::all(glm::lessThanEqual(glm::abs(scale), glm::vec2(kPixelTolerance))) &&
           glm::all(glm::lessThanEqual(glm::abs(offset - glm::round(offset)), glm::vec2(kPixelTolerance)));
}

}  // namespace

bool GarageCarPreview::PreviewConfig::IsSameConfig(const PreviewConfig* other) const {
    if (!other) return false;
    if (!other->skin && !other->wheelData) return false;
    if (other->skin && (!skin || other->skin->ident != skin->ident)) return false;
    if (other->wheelData && (!wheelData || other->wheelData->ident != wheelData->ident)) return false;
    return true;
}

GarageCarPreview::GarageCarPreview(const GarageCarPreview& other)
    : Component(other),
      _init(other._init),
      _end(other._end),
      _rot(other._rot),
      carRootRef(other.carRootRef),
      garageRoot(other.garageRoot),
      mainCameraRef(other.mainCameraRef),
      frontSnapshotCamera(other.frontSnapshotCamera),
      reflectionRoot(other.reflectionRoot),
      particles(other.particles),
      looks(other.looks),
      defaultSteerDegrees(other.defaultSteerDegrees),
      frontSnapshotCameraDistance(other.frontSnapshotCameraDistance),
      frontSnapshotCameraAngle(other.frontSnapshotCameraAngle),
      frontSnapshotCameraHeight(other.frontSnapshotCameraHeight),
      rotateFriction(other.rotateFriction),
      minRotateSpeedWhoosh(other.minRotateSpeedWhoosh),
      touchToRotationMult(other.touchToRotationMult),
      defaultRotation(other.defaultRotation),
      defaultHeight(other.defaultHeight),
      defaultDistance(other.defaultDistance),
      frameDistanceScale(other.frameDistanceScale),
      lowQualityMaterialReplacements(other.lowQualityMaterialReplacements),
      lowQualityMaterialRemovals(other.lowQualityMaterialRemovals) {}

namespace {
Ref<GarageCarPreview> g_mainPreview;
}  // namespace

GarageCarPreview* GarageCarPreview::Main() {
    return g_mainPreview.Get();
}

void GarageCarPreview::Awake() {
    g_mainPreview = Ref<GarageCarPreview>(this);
}

void GarageCarPreview::OnDestroy() {
    if (g_mainPreview.Get() == this) g_mainPreview.Reset();
}

GarageCamera* GarageCarPreview::mainCamera() const {
    return mainCameraRef.Get();
}

CarModel* GarageCarPreview::currentModel() const {
    return _model.Get();
}

Transform* GarageCarPreview::carRoot() const {
    return carRootRef.Get();
}

void GarageCarPreview::OnEnable() {
    RotateToDefault();
    // Race-only looks are off in the garage.
    Shader::DisableKeyword("GAME_SCENE");
}

void GarageCarPreview::Start() {
    ApplyLowQualityMaterials();
}

void GarageCarPreview::ApplyLowQualityMaterials() {
    const bool low = GameQualitySettings::IsGarageMaterialLowQuality();
    if (low && garageRoot) {
        for (MeshRenderer* r : garageRoot->gameObject().GetComponentsInChildren<MeshRenderer>()) {
            if (r->sharedMaterials.empty()) continue;
            const std::shared_ptr<Material>& shared = r->sharedMaterials.front();
            if (std::find(lowQualityMaterialRemovals.begin(), lowQualityMaterialRemovals.end(), shared) !=
                lowQualityMaterialRemovals.end()) {
                r->gameObject().SetActive(false);
                continue;
            }
            for (const MaterialReplace& swap : lowQualityMaterialReplacements) {
                if (swap.src == shared) {
                    r->sharedMaterials.front() = swap.dst;
                    break;
                }
            }
        }
    }
    if (GameObject* p = particles.Get()) p->SetActive(GameQualitySettings::IsGarageParticlesEnabled());
}

std::shared_ptr<RenderTexture> GarageCarPreview::GetTextureOutput() const {
    GarageCamera* camera = mainCamera();
    return camera ? camera->GetRenderTextureOutput() : nullptr;
}

void GarageCarPreview::ShowTextureOutput(RawImage& image, float hiddenBelow) {
    std::shared_ptr<Texture> output = GetTextureOutput();
    GarageCamera* camera = mainCamera();
    std::shared_ptr<Material> material = camera ? camera->GetPictureMaterial() : nullptr;
    if (image.texture != output) {
        image.texture = std::move(output);
        image.SetVerticesDirty();
    }
    if (image.material != material) image.SetMaterial(std::move(material));
    // The image leaves out the rows it sees hidden, but for the one the interface's edge may only partly cover.
    const float rows = image.texture ? float(image.texture->Height()) * image.uvRect.height : 0.0f;
    image.SetUndrawnBelow(hiddenBelow > 0.0f && rows > 0.0f ? std::max(0.0f, hiddenBelow - 1.0f / rows) : 0.0f);
    // The camera draws the texture's rows that some picture of the frame shows, from uvRect.y up in each.
    if (hiddenBelow > 0.0f) hiddenBelow = image.uvRect.y + hiddenBelow * image.uvRect.height;
    const std::uint64_t frame = Time::FrameCount();
    const bool texelAPixel = ShowsTexelAPixel(image);
    _hiddenBelow = frame == _hiddenBelowFrame ? std::min(_hiddenBelow, hiddenBelow) : hiddenBelow;
    _texelAPixel = frame == _hiddenBelowFrame ? _texelAPixel && texelAPixel : texelAPixel;
    _hiddenBelowFrame = frame;
    if (camera) {
        camera->SetHiddenBelow(_hiddenBelow);
        camera->SetShownTexelAPixel(_texelAPixel);
    }
}

void GarageCarPreview::Clear() {
    Empty([](GameObject& object) { GameObject::Destroy(object); });
}

void GarageCarPreview::Empty(const std::function<void(GameObject&)>& destroy) {
    _current.reset();
    _model = {};
    _wheels.clear();
    for (Transform* holder : {carRoot(), static_cast<Transform*>(reflectionRoot.Get())}) {
        if (!holder) continue;
        for (Transform* child : std::vector<Transform*>(holder->Children())) destroy(child->gameObject());
    }
}

void GarageCarPreview::Preview(CarStats* stats, const CarSkin* skinPreview, const CarWheelData* wheelDataPreview,
                               bool allowAnimation) {
    const PreviewConfig candidate(stats, skinPreview, wheelDataPreview);
    if (_current && _current->IsSameConfig(&candidate)) return;
    if (!stats) return;
    const CarData* carData = stats->GetCarData();
    Transform* root = carRoot();
    if (!carData || !root || !looks.buildModel) return;
    const CarSkin* skin = skinPreview ? skinPreview : carData->GetSkinBySkinIdent(stats->selectedSkinIdent, true);
    if (!skin) return;
    const CarWheelData* wheels =
        wheelDataPreview ? wheelDataPreview : carData->GetWheelDataByWheelIdent(stats->selectedWheelsIdent, skin, true);
    bool bounce = false;
    if (allowAnimation) {
        bounce = (skinPreview && _current) ? _current->skin->ident != skinPreview->ident : !_current;
    }
    if (skin->useDefaultWheelOnNonPurchasedPreview && !stats->IsSkinPurchased(skin)) {
        wheels = carData->GetWheelDataByWheelIdent(skin->defaultWheelsIdent, skin, true);
    }
    const glm::vec3 noteScale = root->LocalScale();
    const glm::quat noteRotation = root->Rotation();
    root->SetPosition(glm::vec3(0.0f));
    root->SetLocalScale(glm::vec3(1.0f));
    root->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // The model is built straight under the car root; a skin without a model keeps the car on show.
    GameObject& holder = GameObject::Create("Building", root, false);
    CarModel* model = looks.buildModel(*carData, *skin, holder.transform());
    if (!model) {
        GameObject::DestroyImmediate(holder);
        root->SetLocalScale(noteScale);
        root->SetRotation(noteRotation);
        return;
    }
    _current.reset();
    _model = {};
    _wheels.clear();
    for (Transform* child : std::vector<Transform*>(root->Children())) {
        if (child != &holder.transform()) GameObject::DestroyImmediate(child->gameObject());
    }
    _current.emplace(stats, skin, wheels);
    model->transform().SetParent(root, false);
    model->transform().SetLocalPosition(glm::vec3(0.0f));
    GameObject::DestroyImmediate(holder);
    _model = *model;

    if (GarageCamera* camera = mainCamera()) {
        camera->SetCameraDistance(FrameDistance());
        camera->ShowNextFrameAtOnce();
    }
    model->SetEnabled(false);
    if (wheels && looks.buildWheels) {
        for (CarWheel* wheel : looks.buildWheels(*carData, *skin, *wheels, *model, *root)) {
            wheel->SetEnabled(false);
            _wheels.emplace_back(*wheel);
        }
    }
    SetSteer(defaultSteerDegrees);

    const Bounds all = MeshRendererBounds(root->gameObject());
    const glm::vec3 shift{all.center.x, 0.0f, all.center.z};
    model->transform().SetLocalPosition(model->transform().LocalPosition() - shift);
    for (const Ref<CarWheel>& wheel : _wheels) {
        if (CarWheel* w = wheel.Get()) w->transform().SetLocalPosition(w->transform().LocalPosition() - shift);
    }
    root->SetLocalScale(noteScale);
    root->SetRotation(noteRotation);
    root->gameObject().SetLayerRecursively(garage::kPreviewLayer);
    // The paint's sky is worked out from the showroom's colours rather than sampled from the cube made of them,
    // whose reads cost the rasteriser's threads some 2.5 ms a frame at home for the car and as much for its mirror
    // image: the picture moves by three levels in 255 at most, on the glass (the cube's rounding, and its blurred
    // levels on rough surfaces). The mirror image shares the copies.
    ReadSkyFromColours(root->gameObject());
    RebuildReflection();
    // The car shown before is gone with its reflection, and its looks go too (its body's texture alone takes some
    // 5.6 MB in the driver), rather than those of every car, skin and wheel set looked at staying until the menu is
    // left, and then beside the race's track and cars while they load.
    if (looks.releaseUnshown) looks.releaseUnshown();
    PlaceSnapshotCamera();
    if (bounce) model->PlayGarageAnimation(kBounceHeight, kBounceSeconds);
    EventManager::Raise(&EventManager::onGarageCarLoadFinish);
}

void GarageCarPreview::SetSteer(float degrees) {
    for (const Ref<CarWheel>& wheel : _wheels) {
        CarWheel* w = wheel.Get();
        if (w && w->isFrontWheel) w->SetSteerDegrees(degrees);
    }
}

void GarageCarPreview::RebuildReflection() {
    Transform* mirror = reflectionRoot.Get();
    Transform* root = carRoot();
    if (!mirror || !root) return;
    for (Transform* child : std::vector<Transform*>(mirror->Children()))
        GameObject::DestroyImmediate(child->gameObject());
    // The glossy floor shows the car upside down below it: a copy under a root scaled -1 in height. It belongs to
    // the set's layer, so that views that hide the set hide it too. Seen through the floor's lacquer, its body draws
    // the lighter build, which cannot be told apart there; the parts' and wheels' lighter builds show their facets.
    for (Transform* child : std::vector<Transform*>(root->Children())) {
        GameObject& copy = GameObject::Instantiate(child->gameObject(), mirror);
        for (CarModel* m : copy.GetComponentsInChildren<CarModel>(true)) {
            m->SetEnabled(false);
            MeshFilter* body = m->opaqueBody.Get();
            if (body && !body->farLevels.empty()) {
                body->sharedMesh = body->farLevels.front().mesh;
                body->farLevels.clear();
            }
        }
        // The copy's blob shadows add their last quad as they initialise: they are left out once they have.
        for (CarShadow* shadow : copy.GetComponentsInChildren<CarShadow>(true))
            _unbuiltMirroredShadows.emplace_back(*shadow);
        for (CarWheel* w : copy.GetComponentsInChildren<CarWheel>(true)) w->SetEnabled(false);
        copy.SetLayerRecursively(mirror->gameObject().Layer());
    }
}

void GarageCarPreview::PreviewAsync(CarStats* stats, const CarSkin* skinPreview, const CarWheelData* wheelDataPreview) {
    if (_asyncPreview) StopRoutine(_asyncPreview);
    _asyncPreview = {};
    if (!stats || !stats->GetCarData()) return;
    const CarData& car = *stats->GetCarData();
    const CarSkin* skin = skinPreview ? skinPreview : car.GetSkinBySkinIdent(stats->selectedSkinIdent, true);
    const CarWheelData* wheels =
        wheelDataPreview ? wheelDataPreview : car.GetWheelDataByWheelIdent(stats->selectedWheelsIdent, skin, true);
    _asyncPreview = StartRoutine(PreviewAsyncRoutine(stats, skin, wheels));
}

Routine GarageCarPreview::PreviewAsyncRoutine(CarStats* stats, const CarSkin* skin, const CarWheelData* wheels) {
    // The car looks are built from the model sources at hand: there is no bundle to wait for.
    Preview(stats, skin, wheels, true);
    EventManager::Raise(&EventManager::onGarageCarLoadAsyncFinish);
    co_return;
}

void GarageCarPreview::Update() {
    GarageCamera* camera = mainCamera();
    if (camera) camera->RotateCamera(_rotateSpeed);
    const glm::ivec2 screen{Screen::Width(), Screen::Height()};
    if (screen != _framedScreen) {
        if (camera && _framedScreen != glm::ivec2(0) && _model.Get()) camera->SetCameraDistance(FrameDistance());
        _framedScreen = screen;
    }
    _rotateSpeed *= rotateFriction;
    const float dt = Time::DeltaTime();
    _timeSinceLastWhoosh += dt;
    const float s = std::abs(_rotateSpeed);
    if (dt > 0.0f && s > minRotateSpeedWhoosh && _timeSinceLastWhoosh > 360.0f / (s / dt)) {
        const float hi = minRotateSpeedWhoosh * kWhooshRangeFactor;
        const float volume = std::clamp((s - minRotateSpeedWhoosh) / (hi - minRotateSpeedWhoosh), 0.0f, 1.0f);
        _timeSinceLastWhoosh = 0.0f;
        PlayWhoosh(volume);
    }
    if (Transform* mirror = reflectionRoot.Get()) {
        if (Transform* root = carRoot()) mirror->SetRotation(root->Rotation());
    }
    std::erase_if(_unbuiltMirroredShadows, [](const Ref<CarShadow>& ref) {
        CarShadow* shadow = ref.Get();
        if (shadow && !shadow->IsInitialized()) return false;
        if (shadow) LeaveOutMirroredGroundQuads(shadow->gameObject());
        return true;
    });
}

void GarageCarPreview::PlayWhoosh(float volume) {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    AudioManager::PlayOneShot(audio->audioClipUICarPreviewWhoosh, volume, audio->guiSource.Get(),
                              AudioManager::AudioGroup::None);
}

void GarageCarPreview::PlayInterfaceClip(bool big) {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    AudioManager::PlayOneShot(big ? audio->audioClipUIPurchaseCarBig : audio->audioClipUIPurchaseCarSmall,
                              audio->guiSource.Get(), AudioManager::AudioGroup::None);
}

float GarageCarPreview::FrameDistance() const {
    const CarModel* model = _model.Get();
    const Transform* body = model ? model->opaqueBodywork.Get() : nullptr;
    if (!body) return defaultDistance;
    const Bounds b = MeshRendererBounds(body->gameObject());
    const float height = float(std::max(1, Screen::Height()));
    const float aspect = Screen::Width() > 0 ? float(Screen::Width()) / height : kFrameAspect;
    const float narrow = std::max(1.0f, kFrameAspect / aspect);
    return std::clamp(b.Size().z * kFrameDistancePerLength, kMinFrameDistance, kMaxFrameDistance) * narrow *
           frameDistanceScale;
}

void GarageCarPreview::FrameCar() {
    GarageCamera* camera = mainCamera();
    if (!camera) return;
    camera->SetCameraRotation(defaultRotation);
    camera->SetCameraHeight(defaultHeight);
    camera->SetCameraDistance(FrameDistance());
}

void GarageCarPreview::RotateToDefault() {
    _rotateSpeed = 0.0f;
    GarageCamera* camera = mainCamera();
    if (!camera) return;
    camera->SetCameraRotation(defaultRotation);
    camera->SetCameraHeight(defaultHeight);
    camera->SetCameraDistance(FrameDistance());
    camera->rotateAutoEnabled = true;
}

float GarageCarPreview::GetRotationFromDelta(glm::vec2 delta) const {
    return std::clamp(-touchToRotationMult * delta.x, -kMaxDragDegrees, kMaxDragDegrees);
}

float GarageCarPreview::GetHeightFromDelta(glm::vec2 delta) const {
    return touchToRotationMult * delta.y * -kHeightPerDrag;
}

void GarageCarPreview::Rotate(glm::vec2 delta) {
    GarageCamera* camera = mainCamera();
    if (!camera) return;
    camera->RotateCamera(GetRotationFromDelta(delta));
    camera->AddCameraHeight(GetHeightFromDelta(delta));
}

void GarageCarPreview::RotateElastic(glm::vec2 delta) {
    Rotate(delta);
    _rotateSpeed = GetRotationFromDelta(delta);
    _timeSinceLastWhoosh = std::numeric_limits<float>::infinity();
}

void GarageCarPreview::RotateZoom(float delta) {
    if (GarageCamera* camera = mainCamera()) camera->AddCameraDistance(delta);
}

void GarageCarPreview::EnableAutoRotate(bool enable) {
    GarageCamera* camera = mainCamera();
    if (!camera) return;
    camera->rotateAutoEnabled = enable;
    if (enable) {
        camera->StartRoutine(camera->AnimateDistanceRoutine(FrameDistance(), kAutoRotateResetSeconds));
        camera->StartRoutine(camera->AnimateHeightRoutine(defaultHeight, kAutoRotateResetSeconds));
    }
}

void GarageCarPreview::PlaceSnapshotCamera() {
    RenderToDisk* snapshot = frontSnapshotCamera.Get();
    Transform* root = carRoot();
    if (!snapshot || !root) return;
    const glm::vec3 dir = EulerToQuat({0.0f, frontSnapshotCameraAngle, 0.0f}) * root->Forward();
    const Bounds b = MeshRendererBounds(root->gameObject());
    const glm::vec3 p = b.ClosestPoint(dir * kFarPoint);
    const glm::vec3 aim{p.x, frontSnapshotCameraHeight, p.z};
    Transform& camera = snapshot->transform();
    camera.SetPosition(aim + dir * frontSnapshotCameraDistance);
    camera.SetRotation(LookRotation(aim - camera.Position()));
}

void GarageCarPreview::TakeSnapshot(const std::string& overridePath) {
    if (!_current || !_current->carStats) return;
    RenderToDisk* snapshot = frontSnapshotCamera.Get();
    if (!snapshot) return;
    const bool wasActive = gameObject().ActiveSelf();
    if (CarModel* model = _model.Get()) model->StopGarageAnimation();
    const std::string path = overridePath.empty() ? _current->carStats->GetSnapshotPath() : overridePath;
    std::shared_ptr<Sprite> sprite = snapshot->TakeSnapshot(path);
    const std::string ident = _current->carStats->carIdent;
    EventManager::Raise(&EventManager::onSnapshotTake, ident, sprite.get());
    gameObject().SetActive(wasActive);
}

void GarageCarPreview::EnsureAllSnapshotsExist(bool forceRetake) {
    std::optional<PreviewConfig> noted = _current;
    for (const std::shared_ptr<CarStats>& car : PlayerStats::instance().carsStats) {
        if (!car || !car->GetCarData()) continue;
        if (!forceRetake && RenderToDisk::SnapshotExists(car->GetSnapshotPath())) continue;
        Preview(car.get(), car->GetSelectedSkin(), car->GetSelectedWheelData(), true);
        // A picture that cannot be written is logged; the others are still taken.
        TakeSnapshot("");
        // Each car is assembled only for its picture: its model goes at once, and with it its meshes and textures
        // (some 10 MB, half of it in the driver) and the heap's pages that building it left free, before the next
        // is built, rather than two cars standing together or all of them piling up until the end.
        Empty([](GameObject& object) { GameObject::DestroyImmediate(object); });
        if (looks.releaseUnused) looks.releaseUnused();
        malloc_trim(0);
    }
    if (noted) Preview(noted->carStats, noted->skin, noted->wheelData, true);
}

void GarageCarPreview::RemoveAllSnapshots() {
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return;
    for (const auto& car : inventory->cars) {
        if (car) RenderToDisk::RemoveSnapshot(car->GetSnasphotPath());
    }
}

std::shared_ptr<Sprite> GarageCarPreview::GetSnapshotAsSprite(const std::string& carIdent) const {
    return RenderToDisk::GetSnapshotAsSprite(CarData::GetSnapshotPath(carIdent));
}

}  // namespace sv
