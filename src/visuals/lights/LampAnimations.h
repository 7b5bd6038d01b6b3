#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace sv {

class BillboardLight;
class Renderer;

/// Fades the lamp on its object to `targetIntensity` once, over `duration` seconds of game time.
class BillboardLightAnimation : public Component {
public:
    float targetIntensity = 0.5f;
    float duration = 1.0f;  ///< Seconds.

protected:
    void Start() override;
    void OnDisable() override;

private:
    Routine Fade(float from);
    Ref<BillboardLight> _light;
    bool _started = false;
};

/// Sets a group of lamps to one intensity while it is enabled, and gives them their own back afterwards.
class BillboardLightIntensitySwitch : public Component {
public:
    std::vector<Ref<BillboardLight>> lights;
    float intensityOn = 1.0f;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<float> _oldIntensities;
};

/// Switches a renderer on and off every `duration` seconds while enabled.
class BlinkRenderer : public Component {
public:
    float duration = 0.5f;  ///< Seconds.
    Ref<Renderer> _renderer;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Blink();
    RoutineHandle _routine;
};

/// Alternates two groups of objects every `intervalDuration` seconds while enabled, as police bars do.
class PoliceLights : public Component {
public:
    float intervalDuration = 0.5f;  ///< Seconds.
    std::vector<Ref<GameObject>> lights1;
    std::vector<Ref<GameObject>> lights2;

    static void EnableLights(const std::vector<Ref<GameObject>>& list, bool enable);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine Alternate();
    RoutineHandle _routine;
};

/// Keeps a child turned like the main camera and `offset` units toward it.
class LightBillboard : public Component {
public:
    float offset = 0.0f;
    Ref<Transform> childLight;

protected:
    void Update() override;
};

/// Turns its object like the main camera every frame.
class BillboardRotation : public Component {
protected:
    void Update() override;
};

}  // namespace sv
