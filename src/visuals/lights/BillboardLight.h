#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace sv {

class Camera;
class Material;
class MeshRenderer;

/// A lamp drawn without a real light: a glow quad (and optionally a flare) that turns to the main camera and
/// shows as brightly as the lamp points at it. Its quads are its children "Glow" and "Lens flare".
class BillboardLight : public Component {
public:
    enum class LightType : int {
        White = 0,
        WhiteYellowed = 5,
        Red = 10,
        Yellow = 20,
        Blue = 30,
        Green = 40,
        Orange = 50
    };

    struct LightInfo {
        Ref<Transform> transform;
        Ref<MeshRenderer> renderer;
        MaterialPropertyBlock propBlock;
        glm::vec4 color{1.0f};  ///< The material's colour; the alpha is the opacity.
    };

    LightType lightType = LightType::Red;
    bool glow = true;
    bool lensFlare = false;
    float scale = 1.0f;               ///< Units of the glow quad's shorter side.
    float offset = 0.5f;              ///< Units from the lamp toward the camera.
    float intensity = 1.0f;           ///< Opacity factor, for the animations.
    float startDecayAtAngle = 90.0f;  ///< Degrees off the lamp's axis at which it starts to fade.

    void UpdateResources();
    void UpdateBillboards(const Camera& camera);
    /// 0 seen from behind, rising to `intensity` as the lamp turns toward the camera.
    float OpacityFor(glm::vec3 cameraForward) const;
    const std::optional<LightInfo>& GlowInfo() const { return _glowInfo; }
    const std::optional<LightInfo>& LensFlareInfo() const { return _lensFlareInfo; }
    void SetDirty() { _dirty = true; }

    /// The glow or flare material of a lamp colour, shared by every lamp; nullptr for an unknown name.
    static std::shared_ptr<Material> LoadMaterial(const std::string& name);
    static std::string GlowMaterialName(LightType type);
    static std::string LensFlareMaterialName(LightType type);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Transform& CreateChildQuad(const char* name);
    std::optional<LightInfo> MakeInfo(Transform& quad, const std::string& materialName, float quadScale);
    void Refresh(std::optional<LightInfo>& info, const Camera& camera, float opacity);

    std::optional<LightInfo> _glowInfo;
    std::optional<LightInfo> _lensFlareInfo;
    bool _dirty = false;
};

}  // namespace sv
