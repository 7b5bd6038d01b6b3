#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"

namespace sv {

class Car;
class CarModel;
class CarWheelSystem;
class Light;
class Material;
class Mesh;
class Texture2D;
class MeshFilter;
class MeshRenderer;

/// The blob shadow under a car: a body shadow stretched away from the sun and a shadow under each wheel, all on
/// the ground, fading as the wheels leave it (in a jump) and as the car turns over. Where the cars light up (and
/// in the garage) a neon glow can take the body shadow's place.
class CarShadow : public Component {
public:
    Ref<CarModel> carModel;
    Ref<MeshFilter> bodyShadowMeshFilter;
    Ref<MeshRenderer> rearRightWheelShadowMeshRenderer;
    Ref<MeshRenderer> frontLeftWheelShadowMeshRenderer;
    Ref<MeshRenderer> frontRightWheelShadowMeshRenderer;
    Ref<MeshRenderer> rearLeftWheelShadowMeshRenderer;
    bool autoShadowSize = true;        ///< Size and place the shadows from the measured bodywork.
    glm::vec2 bodyShadowSize{1.0f};    ///< Units: width, length.
    glm::vec2 bodyShadowOffset{0.0f};  ///< Units: x, z in this component's space.
    float bodyShadowHeight = 2.0f;     ///< Units; how far the shadow stretches along a slanting sun.
    glm::vec2 wheelShadowSize{1.0f};
    std::shared_ptr<Material> neonMaterial;  ///< Optional.
    float ghostTransparency = 1.0f;

    static constexpr float MAX_SHADOW_HEIGHT_INV = 1.0f / 1.5f;  ///< Shadows fade over 1.5 units of height.
    static constexpr float kGroundHeight = 0.01f;

    void Initialize();
    void UpdateShadows();
    void UpdateBodyShadowMesh();
    void UpdateLightDirection(bool forceUpdate);
    static std::shared_ptr<Mesh> CreateSimpleQuad(float width, float length);
    /// The soft round patch under a wheel.
    static std::shared_ptr<Texture2D> WheelShadowTexture();

    glm::vec3 LightDirection() const { return _lightDirection; }
    bool IsNeonActive() const { return _isNeonMaterialActive; }
    bool IsInitialized() const { return _initialized; }
    float WheelOpacity(int index) const { return _opacity[std::size_t(index)]; }  ///< RR, FL, FR, RL.
    float BodyworkOpacityFactor() const { return _opacityBodyworkMult; }
    const Mesh* BodyShadowMesh() const { return _shadowMesh.get(); }
    /// The four wheels' patches as one mesh in this component's space, each quad's vertex alpha its fade (RR, FL,
    /// FR, RL); empty before the shadow is set up.
    const Mesh* WheelShadowsMesh() const { return _wheelsMesh.get(); }
    /// What draws the wheels' patches, in one call: the four wheel renderers only place and steer them.
    MeshRenderer* WheelShadowsRenderer() const;
    MeshRenderer* ShadowUnder() const;

    glm::vec3 GetRearRightWheelShadowVertexLocalPosition() const;
    glm::vec3 GetFrontLeftWheelShadowVertexLocalPosition() const;
    glm::vec3 GetFrontRightWheelShadowVertexLocalPosition() const;
    glm::vec3 GetRearLeftWheelShadowVertexLocalPosition() const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    Routine InitializeWhenWheelsAreReady();
    Routine PopulateOpacityGroupNextFrame();
    void CreateBodyShadowMesh();
    void CheckNeon();
    void SetBodyShadowPosition();
    void CreateWheelShadowsRenderer();
    void UpdateWheelShadowsMesh(float upright);
    void UpdatePropBlock(MeshRenderer& renderer, glm::vec4 color);
    std::array<MeshRenderer*, 4> WheelShadows() const;
    glm::vec3 BodyCorner(int index) const;

    /// Lays this object flat on the ground under `parent`, turned with its heading.
    void PlaceOnTheGround(Transform& parent);

    Ref<Car> _car;
    Ref<CarWheelSystem> _carWheelSystem;
    MaterialPropertyBlock _propBlock;
    Ref<MeshRenderer> _wheelsMR;
    std::shared_ptr<Mesh> _wheelsMesh;
    struct WheelPatches {
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec2> uvs;
        std::vector<glm::vec4> colors;
        std::vector<std::uint32_t> indices;
        bool operator==(const WheelPatches&) const = default;
    };
    /// What a wheel's patch is made from, kept from frame to frame: its renderer's filter and a copy of the quad's
    /// arrays, read again only once the filter goes or the quad changes. Looking the filter up among the object's
    /// components and reading the quad's arrays in every frame, after drawing has emptied the caches, cost the
    /// update most of its time.
    struct WheelQuad {
        ObjectId renderer;
        Ref<MeshFilter> filter;
        std::shared_ptr<const Mesh> mesh;  ///< Held, so that a new mesh at the same address is not taken for it.
        std::uint64_t contentVersion = 0;
        std::size_t vertexCount = 0;  ///< Also tells a mesh whose arrays went to the GPU and no longer read.
        bool hasSubMesh = false;
        std::vector<glm::vec3> vertices;
        std::vector<glm::vec2> uvs;
        std::vector<std::uint32_t> indices;
    };
    std::array<WheelQuad, 4> _wheelQuads;
    /// The quad that `renderer` (wheel `index`'s) draws, as its filter holds it now; nullptr when it has none.
    const WheelQuad* WheelQuadOf(std::size_t index, MeshRenderer& renderer);
    bool _wheelsMeshWritten = false;  ///< `_wheelsMesh` holds `_wheelPatches`.
    WheelPatches _wheelPatches;
    WheelPatches _nextWheelPatches;  ///< Built each update; kept to reuse its storage.
    Ref<MeshRenderer> _shadowUnderMR;
    std::shared_ptr<Material> _shadowUnderMaterial;
    glm::vec3 _localPosition{0.0f};
    /// The parent and its pose version when this object was last laid on the ground, and the local pose that left,
    /// which is all the laying reads: while they stand, laying it again would write the same pose.
    struct Placed {
        ObjectId parent;
        std::uint64_t parentVersion = 0;
        glm::vec3 from{0.0f};  ///< `_localPosition` as it was.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    std::optional<Placed> _placed;
    glm::vec3 _lightDirection{0.0f, -1.0f, 0.0f};
    std::array<float, 4> _opacity{1.0f, 1.0f, 1.0f, 1.0f};
    float _opacityBodyworkMult = 1.0f;
    bool _initialized = false;
    bool _isNeonMaterialActive = false;
    Ref<Light> _foundLight;
    std::shared_ptr<Mesh> _shadowMesh;
    bool _shadowMeshWritten = false;  ///< `_shadowMesh` holds the arrays below.
    std::array<glm::vec3, 7> _vertices{};
    std::array<glm::vec2, 7> _uvs{};
    std::array<glm::vec4, 7> _colors{};
    std::array<std::uint32_t, 18> _indices{};
};

}  // namespace sv
