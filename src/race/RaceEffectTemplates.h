#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Object.h"

namespace sv {

class EffectsGroup;
class GameObject;
class GamePrefabsManager;
class RoadSurfaceData;
class Transform;

/// Builds the race's small particle effects under `holder` (an inactive object, so the templates never run) and
/// hands them to the registry: the exhaust's spit flame and boost flames, the engine's start and idle smoke, and the
/// sparkle of a collected pick-up and a broken money box. Every one-shot removes itself once it has faded.
void InstallRaceEffectTemplates(GamePrefabsManager& prefabs, Transform& holder);

/// Gives each of the race's surfaces the smoke, spray or dust its wheels throw up while drifting, and on loose
/// ground also while rolling, and a puff of it at a take-off, a landing and a spin, built under `holder`. The records
/// are replaced by copies; the catalogue's stay as they are.
void GiveSurfacesTheirWheelEffects(std::vector<std::shared_ptr<const RoadSurfaceData>>& surfaces, Transform& holder);

/// What a car's hit throws off the props of the road: splinters of a breaking crate, a knocked barrel's sparks and
/// the dust of a sandbag wall. Each is a one-shot group that plays where it is copied and then goes. And the spray
/// that each wheel throws up while it runs through a puddle, which plays until the wheel leaves it.
struct PropHitEffects {
    Ref<EffectsGroup> crate;
    Ref<EffectsGroup> barrel;
    Ref<EffectsGroup> sandbag;
    Ref<EffectsGroup> puddle;
};

/// Builds the four prop effects under `holder` (an inactive object, so the templates never run).
PropHitEffects BuildPropHitEffects(Transform& holder);

/// What a hurt car throws off: the sparks of a guardrail hit, a one-shot group that plays where it is copied and then
/// goes, and the flames and smoke that burn on a destroyed car from then on.
struct CarHurtEffects {
    Ref<EffectsGroup> guardrailSparks;
    Ref<GameObject> fireBase;      ///< Orange flames over the body.
    Ref<GameObject> fireAdditive;  ///< Their hot yellow core.
    Ref<GameObject> smoke;         ///< Dark smoke climbing from them.
};

/// Builds the car's hurt effects under `holder` (an inactive object, so the templates never run).
CarHurtEffects BuildCarHurtEffects(Transform& holder);

}  // namespace sv
