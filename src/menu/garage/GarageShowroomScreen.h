#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace sv {

class CarSelector;
class CarStats;
class MenuPendingPrizesPanel;
class GarageCarPreview;
class Label;
class RawImage;

/// The garage scene's own screen when it runs by itself: the viewer's picture over the whole screen with the car's
/// name, showing the player's current car. Beside the menu, the menu's panels show the viewer instead and this
/// screen stands down.
class GarageShowroomScreen : public Component {
public:
    static constexpr const char* kSceneName = "Garage";

    Ref<GarageCarPreview> carPreview;
    Ref<RawImage> picture;
    Ref<Label> carNameLabel;
    Ref<Label> carClassLabel;
    Ref<CarSelector> carSelector;
    Ref<MenuPendingPrizesPanel> prizesPanel;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowCar(CarStats* car);
    void OnCarSelect(const std::string& ident);

    /// A player without cars yet is shown the catalogue's first car from a state of its own.
    std::shared_ptr<CarStats> _standIn;
};

}  // namespace sv
