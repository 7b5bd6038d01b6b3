#include "content/visuals/CarVisualTemplates.h"

#include "engine/math/Quaternions.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "race/car/CarWheel.h"
#include "visuals/CarModel.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv {

namespace {

MeshRenderer& AddMesh(const char* name, Transform& parent, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material) {
    GameObject& go = GameObject::Create(name, &parent);
    go.AddComponent<MeshFilter>(std::move(mesh));
    return go.AddComponent<MeshRenderer>(std::move(material));
}

}  // namespace

GameObject& BuildCarModelObject(const CarShape& shape, const CarVisualAssets& a, Transform* parent, bool active) {
    GameObject& root = GameObject::Create(shape.ident, parent, false);
    Transform& t = root.transform();

    GameObject& bodywork = GameObject::Create("Bodywork", &t);
    GameObject& opaque = GameObject::Create("Opaque", &bodywork.transform());
    AddMesh("Body", opaque.transform(), a.body, a.bodyMaterial);
    if (a.parts) AddMesh("Parts", opaque.transform(), a.parts, a.partsMaterial);
    GameObject& ghost = GameObject::Create("Ghost", &bodywork.transform());
    AddMesh("Body", ghost.transform(), a.body, a.ghostBodyMaterial);
    if (a.parts) AddMesh("Parts", ghost.transform(), a.parts, a.ghostPartsMaterial);
    MaterialOpacityGroup& ghostGroup = ghost.AddComponent<MaterialOpacityGroup>();
    ghostGroup.makeMaterialCopy = true;
    ghostGroup.materials.emplace_back(a.ghostBodyMaterial);
    if (a.parts) ghostGroup.materials.emplace_back(a.ghostPartsMaterial);
    ghost.SetActive(false);

    GameObject& shadow = GameObject::Create("Shadow", &t);
    AddMesh("Blob", shadow.transform(), a.shadow, a.shadowMaterial);
    MaterialOpacityGroup& shadowGroup = shadow.AddComponent<MaterialOpacityGroup>();
    shadowGroup.makeMaterialCopy = true;
    shadowGroup.materials.emplace_back(a.shadowMaterial);

    // The light system's component joins this object; the model switches it with the ghost opacity.
    GameObject::Create("Lights", &t);
    GameObject& exhausts = GameObject::Create("Exhausts", &t);
    for (std::size_t i = 0; i < a.exhausts.size(); ++i) {
        GameObject& point = GameObject::Create("Exhaust " + std::to_string(i + 1), &exhausts.transform());
        point.transform().SetLocalPosition(a.exhausts[i].position);
        point.transform().SetLocalRotation(LookRotation(a.exhausts[i].direction));
    }

    CarModel& model = root.AddComponent<CarModel>();
    model.maxBodyworkRoll = shape.maxBodyworkRoll;
    model.wheelRadius = shape.wheelRadius;
    model.wheelWidth = shape.wheelWidth;
    model.wheelZOffset = shape.wheelZOffset;
    model.wheelZSpacing = shape.wheelbase;
    model.wheelXSpacingFront = shape.trackFront;
    model.wheelXSpacingRear = shape.trackRear;
    // The seat: a little behind the middle of the cabin.
    model.driverOffset = glm::vec3(-0.55f, shape.sill.Evaluate(0.0f) + 0.15f, -0.35f);
    model.bodyworkRoot = bodywork.transform();
    model.opaqueBodywork = opaque.transform();
    model.ghostBodywork = ghost.transform();
    model.shadowRoot = shadow.transform();
    model.exhaustsRoot = exhausts.transform();
    BoxCollider& box = root.AddComponent<BoxCollider>();
    box.center = a.bounds.center;
    box.size = a.bounds.Size();
    box.SetEnabled(false);
    model.carCollider = box;

    if (active) root.SetActive(true);
    return root;
}

GameObject* BuildCarModelObject(std::string_view skinIdent, Transform* parent, bool active, CarVisualLibrary* library) {
    CarVisualLibrary& lib = library ? *library : CarVisualLibrary::Shipped();
    auto [shape, livery] = lib.FindSkin(skinIdent);
    std::shared_ptr<const CarVisualAssets> assets = lib.SkinAssets(skinIdent);
    if (!shape || !assets) return nullptr;
    return &BuildCarModelObject(*shape, *assets, parent, active);
}

GameObject& BuildWheelObject(const WheelVisualAssets& a, Transform* parent, bool active) {
    GameObject& root = GameObject::Create("Wheel", parent, false);
    CarWheel& wheel = root.AddComponent<CarWheel>();
    auto makeRoot = [&](const char* name, const std::shared_ptr<Material>& material) -> GameObject& {
        GameObject& r = GameObject::Create(name, &root.transform());
        GameObject& spinning = GameObject::Create("Spinning", &r.transform());
        AddMesh("Rim and tyre", spinning.transform(), a.spinning, material);
        AddMesh("Calliper", r.transform(), a.fixed, material);
        return r;
    };
    GameObject& opaque = makeRoot("Opaque", a.material);
    GameObject& ghost = makeRoot("Ghost", a.ghostMaterial);
    MaterialOpacityGroup& group = ghost.AddComponent<MaterialOpacityGroup>();
    group.makeMaterialCopy = true;
    group.materials.emplace_back(a.ghostMaterial);
    ghost.SetActive(false);
    wheel.opaqueRoot = opaque.transform();
    wheel.opaqueSpinning = *opaque.transform().Children().front();
    wheel.ghostRoot = ghost.transform();
    wheel.ghostSpinning = *ghost.transform().Children().front();
    if (active) root.SetActive(true);
    return root;
}

GameObject* BuildWheelObject(std::string_view wheelIdent, float radius, float width, glm::vec3 caliper,
                             Transform* parent, bool active, CarVisualLibrary* library) {
    CarVisualLibrary& lib = library ? *library : CarVisualLibrary::Shipped();
    std::shared_ptr<const WheelVisualAssets> assets = lib.WheelAssets(wheelIdent, radius, width, caliper);
    if (!assets) return nullptr;
    return &BuildWheelObject(*assets, parent, active);
}

}  // namespace sv
