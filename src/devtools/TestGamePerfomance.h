#pragma once

#include <memory>
#include <span>

#include "engine/scene/Component.h"
#include "race/TimeManager.h"

namespace sv {

class Camera;
class Label;

/// The race scene's measuring panel: switches parts of the race off one by one (the HUD, the shadow light, layers
/// of the race camera, the sky, surface reflections, the engine sound), all but freezes the race, and steps the
/// render scale, the multisampling and the anisotropic filtering, so that what each costs can be read off the
/// frame-rate label.
class TestGamePerfomance : public Component {
public:
    /// Time scale and seconds of the freeze.
    static constexpr float kPauseTimeScale = 0.01f;
    static constexpr float kPauseSeconds = 99999.0f;
    static constexpr float kRTScales[] = {1.0f, 0.9f, 0.8f, 0.7f};
    static constexpr float kAntialiasing[] = {1.0f, 2.0f, 4.0f, 8.0f};

    Ref<Label> rtScaleLabel;
    Ref<Label> antialiasingLabel;
    Ref<Label> anisotropicLabel;

    /// The entry after the one nearest to `current` (the first on a tie), wrapping to the first.
    static float StepCycle(std::span<const float> values, float current);

    void PauseValueChanged(bool on);
    void HideUIChanged(bool on);
    void DisableVSM(bool on);
    void HideCars(bool on);
    void HideTerrain(bool on);
    void HideSurface(bool on);
    void HideDefault(bool on);
    void HideSkybox(bool on);
    void SurfaceLowQualityChanged(bool on);
    void TerrainLightmapChanged(bool on);
    void EngineSoundChanged(bool on);
    void OnRTScaleClicked();
    void OnAntialiasingClicked();
    void OnAnisotropicClicked();
    void OnUnloadBundlesClicked();

    /// Whether its freeze request is in the race's time manager.
    bool HasSlowMotion() const { return _slowMotion != nullptr; }

    void OnDestroy() override;

private:
    static Camera* RaceCamera();
    static void ShowLayer(int layer, bool shown);

    std::shared_ptr<TimeManager::SlowMotionConfig> _slowMotion;
    int _anisotropyWhenOn = 0;  ///< The level to go back to; 0 until it is first switched off.
};

}  // namespace sv
