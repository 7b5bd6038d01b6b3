#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Geometry.h"
#include "engine/scene/Component.h"

namespace sv {

class Camera;
class CarCamera;
class GameObject;
class Material;
class MeshFilter;
class Renderer;
class RenderTexture;
class Shader;

/// Square texture sizes, the value in texels.
enum class TextureSize : int {
    SIZE_64 = 64,
    SIZE_128 = 128,
    SIZE_256 = 256,
    SIZE_512 = 512,
    SIZE_1024 = 1024,
    SIZE_2048 = 2048
};
/// Size divisors.
enum class DownsamplingRatio : int { None = 1, X2 = 2, X4 = 4, X8 = 8 };

/// Soft real-time sun shadows: a camera on the sun renders the shadow-casting layers from the light's direction
/// into a variance shadow map over a box of the world around where the race camera looks, blurs it, and
/// publishes it with the matrix that maps world positions into it.
class VSMLight : public Component {
public:
    Ref<CarCamera> _carCamera;
    Ref<Camera> _eyeCamera;
    /// A view to follow in place of the race camera's (picture tools that show a world without a race).
    Ref<Camera> eyeCameraOverride;
    bool isAutoUpdateEnabled = true;
    bool isRealtimeRefreshing = true;
    float desiredRefreshingInterval = 0.1f;    ///< Seconds of camera travel the footprint is enlarged by.
    glm::vec3 targetBoundsSize{130, 60, 130};  ///< Units, real-time mode.
    TextureSize rtDepthSize = TextureSize::SIZE_1024;
    float shadowBias = 0.0f;
    float shadowVarianceEpsilon = 0.0001f;
    float shadowIntensity = 1.0f;
    bool enableBlur = true;
    float blurRadius = 0.005f;
    DownsamplingRatio rtBlurDownsampling = DownsamplingRatio::X2;

    static constexpr float kRecentreDistance = 20.0f;  ///< Units the look point moves before the box follows.
    static constexpr float kCameraBack = 180.0f;       ///< Units the light camera stands back along the light.
    static constexpr float kLightFar = 360.0f;

    VSMLight() = default;
    VSMLight(const VSMLight& other);

    int DepthSize() const;
    int PongSize() const;
    const Bounds& TargetBounds() const { return _targetBounds; }
    bool IsValid() const { return _valid; }
    bool IsDirty() const { return _isRTDirty; }
    const std::shared_ptr<RenderTexture>& rtDepth() const { return _rtDepth; }
    const std::shared_ptr<RenderTexture>& rtPong() const { return _rtPong; }
    Camera* LightCamera() const;

    void SetTargetBoundsWithRenderers(const std::vector<Renderer*>& renderers);
    void OnGameManagerStarted();
    /// Builds what is missing: the light camera's set-up, the shaders and materials, the two textures. Needs a
    /// view to follow.
    void BuildResources();
    /// Moves the covered box after the view (real-time or footprint rules).
    void UpdateTargetBounds();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    Routine MarkDirtySoon();
    void PlaceLightCamera();
    void ReleaseTextures();
    void OnLightPreRender(Camera& camera);
    void OnLightPostRender(Camera& camera);
    /// What the map is drawn from: the context, the light's view, the blur and every renderer on the shadow layers with
    /// its pose, meshes and materials. Two equal values draw the same map.
    std::uint64_t MapSignature();
    struct SignatureEntry;
    /// Brings the entries up to date with the registered renderers and their layers.
    void UpdateSignatureEntries(std::uint32_t mask);
    /// What a caster's transform and meshes say of its pose and their contents, read from each and marked for
    /// their changes to be counted (Transform::NoticePoseChanges, Mesh::NoticeChanges).
    static std::uint64_t CasterVersions(const SignatureEntry& entry);

    Bounds _targetBounds;
    Ref<Camera> _lightCamera;
    std::shared_ptr<RenderTexture> _rtDepth;
    std::shared_ptr<RenderTexture> _rtPong;
    std::shared_ptr<Shader> _depthShader;
    std::shared_ptr<Material> _blurHMaterial;
    std::shared_ptr<Material> _blurVMaterial;
    bool _isRTDirty = true;
    bool _valid = false;
    std::uint64_t _drawnSignature = 0;    ///< What the map in the texture was drawn from.
    std::uint64_t _pendingSignature = 0;  ///< What the light camera's next draw draws from.
    bool _subscribedToCamera = false;

    /// What the signature reads of a registered renderer that stays as it is while the renderer lives and no
    /// component is added or destroyed: its transform and its mesh filter (none for the particles, trails and lines,
    /// which build their meshes as they draw), and while no object's layer changes, its layer. Found once rather
    /// than every frame, so that the frame's walk reads each caster's changing state alone, and can ask for it ahead.
    /// Beside them, what the walk last read of a caster: its materials and meshes, and the versions of its pose and
    /// meshes, which stand while the counts of noticed changes do.
    struct SignatureEntry {
        const Renderer* renderer = nullptr;
        Transform* transform = nullptr;
        const MeshFilter* filter = nullptr;
        int layer = 0;
        std::uint64_t fields = 0;
        std::uint64_t versions = 0;
        bool read = false;  ///< Whether those two were read of it on the light's layers, since it last came there.
    };
    std::vector<SignatureEntry> _signatureEntries;    ///< One per registered renderer, in the registry's order.
    std::vector<std::uint32_t> _casters;              ///< The entries on the light's layers, in order.
    std::vector<const Renderer*> _signatureRegistry;  ///< The registry as the entries were made.
    /// The components' activity, the objects' layers and the light's layers as the entries were made: while the
    /// activity stands, every renderer listed is the one the entry was made from (a renderer destroyed leaves the
    /// registry, and a destruction or a new component moves the activity on) with the transform and filter found
    /// then, and while the layers stand, each has the layer read then.
    std::uint64_t _signatureActivity = 0;
    std::uint64_t _signatureLayers = 0;
    std::uint32_t _signatureMask = 0;
    /// The counts of noticed changes of poses and meshes at the last walk.
    std::uint64_t _seenPoseChanges = 0;
    std::uint64_t _seenMeshChanges = 0;
};

}  // namespace sv
