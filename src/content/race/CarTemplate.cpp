/*
 * Works out which livery and wheel style a racer's car shows, and prepares the template that race
 * cars are cloned from. CarLookOf and WheelLookOf turn a racer's idents into looks, falling back
 * step by step. InstallCarLooks stores three functions in the prefab registry that lean on these
 * two: one builds the body, one finds or builds a wheel template, and one releases the model files
 * that the racers still to be built don't need. As they resolve looks the same way, the files kept
 * are the ones that will be asked for.
 */
#include "content/race/CarTemplate.h"

#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/audio/SoundBank.h"
#include "content/race/CarLookLibrary.h"
#include "content/visuals/CarVisualTemplates.h"
#include "data/car/CarData.h"
#include "data/catalogue/InventoryData.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "race/GamePrefabsManager.h"
#include "race/RaceEffectTemplates.h"
#include "race/RacerProfile.h"
#include "race/car/Car.h"
#include "race/car/CarAudio.h"
#include "race/car/CarBuilder.h"
#include "race/car/CarDamage.h"
#include "track/EffectsGroup.h"
#include "visuals/CarGhost.h"
#include "visuals/CarModel.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/model/CarShape.h"

namespace sv {

namespace {

/// The wheels of a racer: its set's style, else its skin's default set's, else the first style.
std::string WheelLookOf(const RacerProfile& racer) {
    const InventoryData* inventory = InventoryData::instance();
    const CarData* car = inventory ? inventory->GetCarByIdent(racer.carIdent) : nullptr;
    if (car) {
        const CarSkin* skin = car->GetSkinBySkinIdent(racer.skinIdent, true);
        const CarWheelData* wheels = car->GetWheelDataByWheelIdent(racer.wheelsIdent, skin, true);
        // Only an empty style is passed over here; unlike a livery, the style is not checked
        // against the library.
        if (wheels && !wheels->lookIdent.empty()) return wheels->lookIdent;
    }
    return carlooks::FirstWheelStyle();
}

}  // namespace

std::string CarLookOf(const RacerProfile& racer) {
    const InventoryData* inventory = InventoryData::instance();
    const CarData* car = inventory ? inventory->GetCarByIdent(racer.carIdent) : nullptr;
    if (car) {
        const CarSkin* skin = car->GetSkinBySkinIdent(racer.skinIdent, true);
        // A skin's look counts only if the library has that livery. When the skin names an unknown
        // one and the default skin a known one, the default's is drawn.
        if (skin && carlooks::IsLivery(skin->lookIdent)) return skin->lookIdent;
        const CarSkin* fallback = car->GetDefaultSkin();
        if (fallback && carlooks::IsLivery(fallback->lookIdent)) return fallback->lookIdent;
    }
    return carlooks::FirstLivery();
}

GameObject& BuildCarTemplate(Transform& parent) {
    GameObject& car = BuildCarObject(&parent);
    if (CarAudio* audio = car.GetComponent<CarAudio>()) SoundBank::Shipped().FillCar(*audio);
    // Opponents fade to ghosts while they overlap another car: all cars start on one point.
    if (Car* component = car.GetComponent<Car>()) car.AddComponent<CarGhostOpacityUpdater>().car = *component;
    // The sparks of a guardrail hit and a wreck's fire and smoke: templates beside the car's, shared by every clone.
    CarHurtEffects hurt = BuildCarHurtEffects(parent);
    // The sound is set on the template itself, so that sparks cloned from it later bring it along.
    if (EffectsGroup* sparks = hurt.guardrailSparks.Get()) {
        sparks->audioEffect = EffectsGroup::AudioEffect::CustomSingle;
        sparks->audioEffectClipSingle = SoundBank::Shipped().Effect(SoundBank::kGuardrailHit);
        if (Car* component = car.GetComponent<Car>()) component->effectsGroupImpactGuardrail = sparks->gameObject();
    }
    if (CarDamage* damage = car.GetComponent<CarDamage>()) {
        damage->damagedFireBaseParticlesPrefab = hurt.fireBase;
        damage->damagedFireAdditiveParticlesPrefab = hurt.fireAdditive;
        damage->damagedSmokeParticlesPrefab = hurt.smoke;
    }
    return car;
}

void InstallCarLooks(GamePrefabsManager& prefabs, Transform& templates) {
    prefabs.carModel = [](const RacerProfile& racer, Transform& parent) -> GameObject* {
        std::string look = CarLookOf(racer);
        // Each model has its own engine note; the car's sound takes it before the car starts.
        const CarShape* shape = CarVisualLibrary::Shipped().FindSkin(look).first;
        // The body hangs under `parent`, so the car's sound is sought upwards from there. A look
        // without a shape hands over an empty engine name.
        if (CarAudio* audio = parent.gameObject().GetComponentInParent<CarAudio>(true))
            SoundBank::Shipped().InstallEngine(*audio, shape ? std::string_view(shape->engine) : std::string_view());
        return BuildCarModelObject(look, &parent, true, nullptr, CarModelViews::Race);
    };
    // The function outlives this call inside the registry, so it keeps a Ref to the holder and
    // tests it on each use.
    Ref<Transform> holder = templates;
    prefabs.carWheel = [holder](const RacerProfile& racer, const CarModel& model) -> GameObject* {
        Transform* under = holder.Get();
        if (!under) return nullptr;
        std::string style = WheelLookOf(racer);
        glm::vec3 caliper = carlooks::CaliperOf(CarLookOf(racer));
        // One template per style, size and caliper, shared by every car that shows it.
        std::string name = fmt::format("Wheel {} {:.3f} {:.3f} {:.2f} {:.2f} {:.2f}", style, model.wheelRadius,
                                       model.wheelWidth, caliper.x, caliper.y, caliper.z);
        // The name is the cache key, so the search comes before the build. Radii of 0.3401 and
        // 0.3404 both print as 0.340 and share one template.
        if (Transform* found = under->Find(name)) return &found->gameObject();
        GameObject* wheel = BuildWheelObject(style, model.wheelRadius, model.wheelWidth, caliper, under, true, nullptr,
                                             CarModelViews::Race);
        // This name is what the next search finds; a failed build gets none, so the next request
        // tries again.
        if (wheel) wheel->name = name;
        return wheel;
    };
    prefabs.keepLookFilesFor = [](std::span<const Racer> stillToBuild) {
        std::vector<std::string> skins;
        std::vector<std::string> wheelStyles;
        for (const Racer& racer : stillToBuild) {
            skins.push_back(CarLookOf(racer.profile));
            wheelStyles.push_back(WheelLookOf(racer.profile));
        }
        CarVisualLibrary::Shipped().ReleaseModelFilesExcept(skins, wheelStyles);
    };
}

}  // namespace sv
