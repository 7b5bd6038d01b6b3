#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "visuals/VSMLight.h"

namespace sv {

class Camera;
class Car;
class CarWheel;
class Material;
class MeshRenderer;
class RenderTexture;
class Shader;

/// Makes the wheels look spun up at speed without real motion blur: once, it photographs one wheel side-on into
/// a small texture, blurs it round its centre and puts a quad with it on the outer face of every wheel; then it
/// only cross-fades, the blurred quads in and the sharp rims out (down to a floor) as the car speeds up.
class CarWheelMotionBlur : public Component {
public:
    struct CarWheelQuad {
        Ref<CarWheel> wheel;
        Ref<Transform> quad;
        float rimOpacity = -1.0f;  ///< The rim's opacity as last shown; negative before the first frame.
    };

    TextureSize size = TextureSize::SIZE_64;
    Ref<Car> car;
    std::shared_ptr<Shader> quadShader;  ///< Found by name when unset.
    float opacity = 1.0f;

    static constexpr float kMinSpeed = 5.0f;   ///< Units per second below which nothing is blurred.
    static constexpr float kMaxSpeed = 50.0f;  ///< Units per second of full blur.
    static constexpr float kMinRimOpacity = 0.35f;
    /// The name of a rim's see-through twin beside it, shown in its place while the wheel is blurred.
    static constexpr const char* kRimTwinName = "Rim blur twin";

    void UpdateResources();
    void DrawToRenderTexture();
    Transform& CreateWheelQuad(CarWheel& wheel);
    static void ClearOutRenderTexture(RenderTexture& texture);
    const CarWheelQuad* GetQuadByWheel(const CarWheel& wheel) const;
    const std::vector<CarWheelQuad>& WheelQuads() const { return _wheelQuads; }
    const std::shared_ptr<Material>& QuadMaterial() const { return _quadMaterial; }
    const std::shared_ptr<RenderTexture>& BlurredTexture() const { return _rt2; }
    /// The quads' fade for a speed: 0 at kMinSpeed or below, 1 at kMaxSpeed or above.
    static float BlurAmount(float speed);
    /// The sharp rims' opacity at a blur amount.
    float RimOpacity(float amount) const;
    /// Shows a wheel's opaque rim at 1 or more, else its see-through twin at that opacity.
    static void SetMotionBlurRenderersOpacity(CarWheel& wheel, float rimOpacity);

protected:
    void Start() override { UpdateResources(); }
    void LateUpdate() override;

private:
    Ref<Camera> _cam;
    std::shared_ptr<RenderTexture> _rt1;
    std::shared_ptr<RenderTexture> _rt2;
    std::shared_ptr<Material> _quadMaterial;
    std::shared_ptr<Shader> _blurShader;
    std::vector<CarWheelQuad> _wheelQuads;
    bool _initialized = false;
};

}  // namespace sv
