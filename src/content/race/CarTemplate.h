#pragma once

#include <string>

namespace sv {

class GameObject;
class GamePrefabsManager;
class Transform;
struct RacerProfile;

/// The race's car template: the car's own object chain. The race controller clones it once per racer; each clone
/// then dresses itself through the looks that `InstallCarLooks` hands the registry.
GameObject& BuildCarTemplate(Transform& parent);

/// Gives the registry the race's car looks: each racer's car wears its skin's livery of the car's visual model,
/// and its wheels the style of its wheel set, sized to that model. Wheel templates are kept under `templates`,
/// an inactive holder, one per style and size.
void InstallCarLooks(GamePrefabsManager& prefabs, Transform& templates);

/// The livery that draws a racer's car: its skin's, else its car's default skin's, else the first livery of the
/// first visual model.
std::string CarLookOf(const RacerProfile& racer);

}  // namespace sv
