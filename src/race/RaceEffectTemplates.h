#pragma once

namespace sv {

class GamePrefabsManager;
class Transform;

/// Builds the race's small particle effects under `holder` (an inactive object, so the templates never run) and
/// hands them to the registry: the exhaust's spit flame and boost flames, the engine's start and idle smoke, and the
/// sparkle of a collected pick-up and a broken money box. Every one-shot removes itself once it has faded.
void InstallRaceEffectTemplates(GamePrefabsManager& prefabs, Transform& holder);

}  // namespace sv
