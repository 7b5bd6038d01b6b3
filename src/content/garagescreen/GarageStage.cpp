/*
 * Shows one car on a turning holder, drawn into a texture, and takes still pictures of skins and
 * wheels in a booth far to the side. Both paths first turn the design record's skin and wheels
 * into names of the visual library, then build a model from those names. The two names joined form
 * a key: the shown car is rebuilt when its key changes, and finished pictures are kept by key
 * until the component is destroyed. One of the two build functions must create the component and
 * its cameras before Connect hands its hooks to a viewer. With the booth alone there is no output
 * texture or turntable, and Update has nothing to do.
 */
#include "content/garagescreen/GarageStage.h"

#include <algorithm>

#include "content/garagescreen/GarageStageModels.h"
#include "data/car/CarStats.h"
#include "data/catalogue/InventoryData.h"
#include "engine/math/Quaternions.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "menu/garagescreen/CustomizePanel.h"
#include "menu/garagescreen/MenuGarage.h"
#include "visuals/CarVisualLibrary.h"

namespace sv {
namespace {

constexpr glm::vec3 kStageEye{9.6f, 3.3f, 12.2f};     ///< Units: the front three-quarter view.
constexpr glm::vec3 kStageTarget{-1.1f, 0.6f, 0.0f};  ///< Looks left of the car, which then sits right of centre.
constexpr float kStageFieldOfView = 30.0f;
// The floor ends 80 units from the origin and the stage's fog is full at 90, so a booth at x = 200
// stays out of the stage camera's view.
constexpr glm::vec3 kPhotoOffset{200.0f, 0.0f, 0.0f};  ///< The picture booth, far off the stage.
constexpr glm::vec3 kPhotoEye{7.0f, 2.4f, 8.2f};
constexpr glm::vec3 kPhotoTarget{0.0f, 0.7f, 0.0f};
// For a wheel picture only x is normally used, as the distance from the hub; the whole vector
// serves when no model could be built.
constexpr glm::vec3 kWheelEye{4.2f, 0.8f, 0.0f};

/// A plain colour: drawn without a picture (the default white one changes nothing).
std::shared_ptr<Material> Paint(glm::vec4 colour, float smoothness) {
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetColor(colour);
    if (material->HasProperty("_Smoothness")) material->SetFloat("_Smoothness", smoothness);
    if (material->HasProperty("_Reflectivity")) material->SetFloat("_Reflectivity", 0.25f);
    return material;
}

GameObject& Piece(std::string_view name, Transform* parent, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material) {
    GameObject& go = GameObject::Create(name, parent);
    go.AddComponent<MeshFilter>(std::move(mesh));
    go.AddComponent<MeshRenderer>(std::move(material));
    return go;
}

// Returns the car's place in the catalogue, or 0 when the car or the catalogue is missing, so
// callers can use the result as an index without a check. Empty entries are passed over but still
// counted.
int IndexOfCar(const std::string& carIdent) {
    const InventoryData* inventory = InventoryData::instance();
    if (!inventory) return 0;
    const auto& cars = inventory->cars;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (cars[i] && cars[i]->ident == carIdent) return int(i);
    }
    return 0;
}

/// The camera that takes the car's pictures on a clear background; it draws only when asked.
void AddPhotoCamera(GarageStage& stage, Transform& root) {
    GameObject& photo = GameObject::Create("PhotoCamera", &root);
    Camera& photoCamera = photo.AddComponent<Camera>();
    photoCamera.clearFlags = CameraClearFlags::SolidColor;
    // Zero alpha leaves the area around the car transparent in the picture.
    photoCamera.backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
    photoCamera.nearClipPlane = 0.1f;
    // Disabled, the camera takes no part in normal frames; Picture calls Render on it directly.
    photoCamera.SetEnabled(false);
    stage.photoCamera = photoCamera;
}

}  // namespace

std::string GarageStage::LookOf(const std::string& carIdent, const CarSkin* skin) {
    // A skin that names its livery is drawn as the race and the showroom draw it; the stand-in livery by the car's
    // place in the catalogue only serves data without looks.
    if (skin && CarVisualLibrary::Shipped().FindSkin(skin->lookIdent).second) return skin->lookIdent;
    int skinIndex = 0;
    const InventoryData* inventory = InventoryData::instance();
    const CarData* data = inventory ? inventory->GetCarByIdent(carIdent) : nullptr;
    // The skin is found by address, so it must be the object held by this car's own record; any
    // other leaves index 0. The third skin of the car at place 5 gives StageLook(5, 2).
    if (data && skin) {
        for (std::size_t i = 0; i < data->skins.size(); ++i) {
            if (data->skins[i].get() == skin) skinIndex = int(i);
        }
    }
    return StageLook(IndexOfCar(carIdent), skinIndex);
}

std::string GarageStage::WheelStyleOf(const std::string& carIdent, const CarWheelData* wheels) {
    if (wheels && CarVisualLibrary::Shipped().FindWheel(wheels->lookIdent)) return wheels->lookIdent;
    const InventoryData* inventory = InventoryData::instance();
    const CarData* data = inventory ? inventory->GetCarByIdent(carIdent) : nullptr;
    int index = 0;
    if (data && wheels) {
        for (std::size_t i = 0; i < data->wheels.size(); ++i) {
            if (data->wheels[i] == wheels) index = int(i);
        }
    }
    return StageWheelStyle(index + IndexOfCar(carIdent));
}

GameObject* GarageStage::BuildCar(const std::string& look, const std::string& wheelStyle, Transform* parent) {
    return BuildStageCar(look, wheelStyle, parent);
}

void GarageStage::Show(const CarStats& car, const CarSkin* skin, const CarWheelData* wheels) {
    std::string look = LookOf(car.carIdent, skin);
    std::string style = WheelStyleOf(car.carIdent, wheels);
    std::string key = look + "|" + style;
    // The key alone is not enough: if the last build failed or the car has since been destroyed,
    // the same request must build again.
    if (key == _shownLook && _car.Get()) return;
    // Clear also empties the stored key, so it has to run before the new key is set.
    Clear();
    _shownLook = key;
    if (GameObject* built = BuildCar(look, style, turntable.Get())) _car = Ref<GameObject>(built);
}

void GarageStage::Clear() {
    if (GameObject* car = _car.Get()) GameObject::Destroy(*car);
    // Dropping the reference here makes the stage count as empty at once, whenever the old object
    // is actually removed.
    _car = nullptr;
    _shownLook.clear();
}

std::shared_ptr<Texture> GarageStage::Picture(const CarStats& car, const CarSkin* skin, const CarWheelData* wheels) {
    Camera* camera = photoCamera.Get();
    if (!camera) return nullptr;
    const CarData* data = car.GetCarData();
    // With no skin given, the request is for a wheel picture; the car then wears its default skin,
    // since a model cannot be built without a look.
    const CarSkin* pictureSkin = skin ? skin : (data ? data->GetDefaultSkin() : nullptr);
    std::string look = LookOf(car.carIdent, pictureSkin);
    std::string style = WheelStyleOf(
        car.carIdent, wheels ? wheels
                             : (data && pictureSkin
                                    ? data->GetWheelDataByWheelIdent(pictureSkin->defaultWheelsIdent, pictureSkin, true)
                                    : nullptr));
    // The prefix keeps the two kinds apart: the same look and wheels can be asked for both as a
    // skin picture of 320 by 200 and as a wheel picture of 320 by 320.
    std::string key = (skin ? "skin:" : "wheel:") + look + "|" + style;
    if (auto it = _pictures.find(key); it != _pictures.end()) return it->second;
    // Everything for the shot hangs under this one object, so destroying it removes the model and
    // its wheels together.
    GameObject& booth = GameObject::Create("PhotoBooth");
    booth.transform().SetPosition(kPhotoOffset);
    GameObject* model = BuildCar(look, style, &booth.transform());
    RenderTextureDescriptor d;
    d.width = kPictureWidth;
    d.height = skin ? kPictureHeight : kPictureWidth;
    d.msaaSamples = 4;
    auto picture = std::make_shared<RenderTexture>(d);
    glm::vec3 eye = kPhotoOffset + (skin ? kPhotoEye : kWheelEye);
    glm::vec3 target = kPhotoOffset + kPhotoTarget;
    if (!skin && model) {
        // A wheel close up: the front right wheel's face, on the side that the key light falls on.
        glm::vec3 hub = kPhotoOffset + StageFrontRightWheel(*model);
        // The wheel's position is local to the model; adding the booth's offset is enough because
        // the booth is moved but never turned or scaled. The eye then sits 4.2 units out along x
        // and 0.2 above the hub.
        target = hub;
        eye = hub + glm::vec3(kWheelEye.x, 0.2f, 0.0f);
    }
    camera->transform().SetPosition(eye);
    camera->transform().SetRotation(LookRotation(target - eye));
    camera->fieldOfView = skin ? 30.0f : 26.0f;
    camera->targetTexture = picture;
    // Render draws at once, so the model may be destroyed and the camera's target released
    // straight afterwards.
    camera->Render();
    camera->targetTexture = nullptr;
    // Removal must be immediate: the next picture can be asked for in the same frame and uses the
    // same spot, where a leftover car would show up in it.
    GameObject::DestroyImmediate(booth);
    _pictures[key] = picture;
    return picture;
}

void GarageStage::Update() {
    glm::ivec2 screen{Screen::Width(), Screen::Height()};
    // A screen size of zero is ignored, which keeps the last valid texture.
    if (output && screen.x > 0 && screen.y > 0 && (output->Width() != screen.x || output->Height() != screen.y)) {
        RenderTextureDescriptor d;
        d.width = screen.x;
        d.height = screen.y;
        output = std::make_shared<RenderTexture>(d);
        // The new texture replaces the old object, so the camera and the screen's image must both
        // be pointed at it; otherwise one would go on using the old size.
        if (Camera* camera = stageCamera.Get()) camera->targetTexture = output;
        if (RawImage* picture = view.Get()) {
            picture->texture = output;
            picture->SetVerticesDirty();
        }
    }
    if (Transform* table = turntable.Get()) {
        glm::vec3 e = QuatToEuler(table->LocalRotation());
        // Only the yaw is carried over, with pitch and roll held at zero. At 6 degrees per second
        // a full turn takes a minute, and unscaled time keeps it turning when game time is paused.
        table->SetLocalRotation(EulerToQuat({0.0f, e.y + kTurnDegreesPerSecond * Time::UnscaledDeltaTime(), 0.0f}));
    }
}

void GarageStage::OnDestroy() {
    // This drops only the stage's own share; a picture still held by a list entry lives on until
    // that entry lets go.
    _pictures.clear();
}

void GarageStage::Connect(GarageViewer& viewer) {
    // The hooks can outlive the stage, so each one captures this Ref and does nothing, or returns
    // an empty picture, once the stage is gone.
    Ref<GarageStage> self(this);
    viewer.preview = [self](CarStats& car, const CarSkin* skin, const CarWheelData* wheels) {
        if (GarageStage* stage = self.Get()) stage->Show(car, skin, wheels);
    };
    viewer.clear = [self] {
        if (GarageStage* stage = self.Get()) stage->Clear();
    };
    viewer.takeSnapshot = [self](CarStats& car) {
        GarageStage* stage = self.Get();
        const CarData* data = car.GetCarData();
        if (!stage || !data) return;
        // The fitted look is drawn again for the car's menu picture.
        const CarSkin* skin = data->GetSkinBySkinIdent(car.selectedSkinIdent, true);
        stage->Picture(car, skin, data->GetWheelDataByWheelIdent(car.selectedWheelsIdent, skin, true));
    };
    // The source is a static member shared by all the list's buttons, so the stage connected last
    // supplies their pictures.
    CustomizePanelButton::pictureSource = [self](CarStats& car, const CarSkin* skin, const CarWheelData* wheels) {
        GarageStage* stage = self.Get();
        return stage ? stage->Picture(car, skin, wheels) : std::shared_ptr<Texture>();
    };
}

// Adds no lights and leaves the render settings alone: pictures taken here are lit by whatever the
// surrounding scene provides.
GarageStage& BuildGaragePictureBooth() {
    GameObject& root = GameObject::Create("GaragePictureBooth");
    GarageStage& stage = root.AddComponent<GarageStage>();
    AddPhotoCamera(stage, root.transform());
    return stage;
}

GarageStage& BuildGarageStage(glm::ivec2 outputSize) {
    // These settings belong to the active scene, not to the stage, and so affect everything else
    // drawn in it.
    if (Scene* scene = SceneManager::Current().GetActiveScene()) {
        RenderSettings& rs = scene->renderSettings;
        rs.ambientColor = {0.34f, 0.40f, 0.54f, 1.0f};
        rs.skyTopColor = {0.02f, 0.04f, 0.10f, 1.0f};
        rs.skyHorizonColor = {0.07f, 0.16f, 0.30f, 1.0f};
        rs.skyGroundColor = {0.02f, 0.03f, 0.06f, 1.0f};
        rs.fog = true;
        // The car is about 16 units from the stage camera and stays clear of the fog, while the
        // far corner of the floor lies beyond 90 and fades out completely.
        rs.fogStart = 30.0f;
        rs.fogEnd = 90.0f;
        rs.fogColor = {0.05f, 0.10f, 0.2f, 1.0f};
    }
    GameObject& root = GameObject::Create("GarageStage");
    GarageStage& stage = root.AddComponent<GarageStage>();

    GameObject& sun = GameObject::Create("KeyLight", &root.transform());
    sun.transform().SetRotation(EulerToQuat({38.0f, -150.0f, 0.0f}));
    Light& key = sun.AddComponent<Light>(LightType::Directional);
    key.color = {1.0f, 0.95f, 0.88f, 1.0f};
    key.intensity = 1.1f;
    GameObject& rim = GameObject::Create("RimLight", &root.transform());
    rim.transform().SetPosition({-6.0f, 4.0f, -6.0f});
    Light& rimLight = rim.AddComponent<Light>(LightType::Point);
    rimLight.color = {0.25f, 0.9f, 0.8f, 1.0f};
    rimLight.intensity = 2.2f;
    // A range of 18 covers the car, about 9.4 units away, but not the booth, so pictures get the
    // directional light without this tint.
    rimLight.range = 18.0f;

    Piece("Floor", &root.transform(), Mesh::Plane({160, 160}, 4), Paint({0.06f, 0.09f, 0.16f, 1.0f}, 0.55f));
    GameObject& disc =
        Piece("Turntable", &root.transform(), Mesh::Sphere(0.5f, 48), Paint({0.12f, 0.2f, 0.32f, 1.0f}, 0.8f));
    // The sphere has a diameter of 1, so the scale is the size in units: a flat disc 11 wide whose
    // top is at 0.06. The ring below is wider but half as high, so it shows only around the disc's
    // rim.
    disc.transform().SetLocalScale({11.0f, 0.12f, 11.0f});
    GameObject& ring =
        Piece("Ring", &root.transform(), Mesh::Sphere(0.5f, 48), Paint({0.1f, 0.75f, 0.64f, 1.0f}, 0.9f));
    ring.transform().SetLocalScale({11.6f, 0.06f, 11.6f});
    for (int i = 0; i < 3; ++i) {
        // Back wall panels of light that the paint reflects.
        GameObject& panel = Piece("LightPanel", &root.transform(), Mesh::Cube(), Paint({0.3f, 0.9f, 1.0f, 1.0f}, 0.2f));
        panel.transform().SetPosition({-14.0f + 9.0f * float(i), 6.0f, -16.0f});
        panel.transform().SetLocalScale({6.0f, 0.25f, 0.25f});
    }

    // The car gets a holder of its own because the disc's uneven scale would flatten any child.
    // Its height of 0.06 matches the top of the disc.
    GameObject& table = GameObject::Create("CarHolder", &root.transform());
    table.transform().SetLocalPosition({0.0f, 0.06f, 0.0f});
    table.transform().SetLocalRotation(EulerToQuat({0.0f, -20.0f, 0.0f}));
    stage.turntable = table.transform();

    RenderTextureDescriptor d;
    // The lower limit keeps the texture valid when the screen reports no size yet: 0 by 0 becomes
    // 64 by 64, and Update replaces it once a real size is known.
    d.width = std::max(outputSize.x, 64);
    d.height = std::max(outputSize.y, 64);
    stage.output = std::make_shared<RenderTexture>(d);
    GameObject& eye = GameObject::Create("StageCamera", &root.transform());
    eye.transform().SetPosition(kStageEye);
    eye.transform().SetRotation(LookRotation(kStageTarget - kStageEye));
    Camera& camera = eye.AddComponent<Camera>();
    camera.fieldOfView = kStageFieldOfView;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 200.0f;
    camera.clearFlags = CameraClearFlags::Skybox;
    camera.targetTexture = stage.output;
    stage.stageCamera = camera;

    AddPhotoCamera(stage, root.transform());
    return stage;
}

}  // namespace sv
