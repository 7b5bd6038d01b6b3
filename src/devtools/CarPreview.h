#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "menu/garage/GarageCarPreview.h"
#include "visuals/CarModel.h"

namespace sv {

class CarModel;
class CarSkin;
class CarStats;
class CarWheel;
struct CarWheelData;

/// Builds one car of the picture tool at the world origin: a skin's model, a set of wheels steered a little, and
/// its ground shadow, with none of their own per-frame behaviour running.
class CarPreview : public Component {
public:
    /// What is shown; the skin and wheels are the resolved ones.
    struct PreviewConfig {
        PreviewConfig(CarStats* stats, const CarSkin* skin_, const CarWheelData* wheels)
            : carStats(stats), skin(skin_), wheelData(wheels) {}
        CarStats* carStats = nullptr;
        const CarSkin* skin = nullptr;
        const CarWheelData* wheelData = nullptr;

        /// Whether a request asks for what this shows: by skin and wheel idents; a request naming neither always
        /// rebuilds. The car is not compared.
        bool IsSameConfig(const PreviewConfig* request) const;
    };

    float steerWheelsDegrees = 15.0f;  ///< Yaw of the front wheels, degrees.
    /// How a car's model and wheels are made (the scene fills it with the car visuals).
    GarageCarLooks looks;

    const PreviewConfig* currentPreviewConfig() const { return _current ? &*_current : nullptr; }
    CarModel* model() const { return _model.Get(); }

    /// Shows a car; `skinPreview` and `wheelDataPreview` may be null (the car's selected ones).
    void Preview(CarStats* stats, const CarSkin* skinPreview, const CarWheelData* wheelDataPreview);
    /// Forgets the configuration and destroys every child at once.
    void Clear();

private:
    std::optional<PreviewConfig> _current;
    Ref<CarModel> _model;
};

}  // namespace sv
