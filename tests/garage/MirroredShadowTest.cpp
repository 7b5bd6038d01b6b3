#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "menu/garage/GarageCarPreview.h"

namespace sv {
namespace {

constexpr const char* kFlatQuad = R"GLSL(
#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }
#pragma fragment
void main() { sv_Target = vec4(0.0, 0.0, 0.0, 0.5); }
)GLSL";

// A mirrored blob shadow faces down, away from every camera above the floor: what draws only its front faces shows
// nothing there and is left out; what draws its back faces (a glow seen from both sides) still shows and stays.
TEST(MirroredShadows, OnlyWhatDrawsFrontFacesAloneIsLeftOut) {
    Engine engine;
    engine.Scenes().CreateScene("Mirror");
    const std::shared_ptr<Shader> shader = Shader::FromSource("MirroredShadowQuad", kFlatQuad);
    struct Case {
        const char* name;
        std::vector<CullMode> materials;
        bool stays;
    };
    const Case cases[] = {
        {"body shadow", {CullMode::Back}, false},
        {"glow seen from both sides", {CullMode::Off}, true},
        {"back faces only", {CullMode::Front}, true},
        {"a shadow and a glow on one mesh", {CullMode::Back, CullMode::Off}, true},
        {"two shadow materials", {CullMode::Back, CullMode::Back}, false},
        {"no material", {}, true},
    };
    GameObject& shadows = GameObject::Create("Shadow");
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) {
        GameObject& quad = GameObject::Create(c.name, &shadows.transform());
        quad.AddComponent<MeshFilter>(Mesh::Quad());
        MeshRenderer& renderer = quad.AddComponent<MeshRenderer>();
        for (CullMode cull : c.materials) {
            auto material = std::make_shared<Material>(shader);
            material->state.cull = cull;
            renderer.sharedMaterials.push_back(material);
        }
        renderers.push_back(&renderer);
    }
    // One under an inactive child too: a shadow switched off for now is left out all the same.
    GameObject& hidden = GameObject::Create("Hidden wheel shadow", &shadows.transform());
    hidden.AddComponent<MeshFilter>(Mesh::Quad());
    MeshRenderer& hiddenRenderer = hidden.AddComponent<MeshRenderer>(std::make_shared<Material>(shader));
    hiddenRenderer.sharedMaterials.front()->state.cull = CullMode::Back;
    hidden.SetActive(false);

    GarageCarPreview::LeaveOutMirroredGroundQuads(shadows);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(renderers[i]->IsEnabled(), cases[i].stays) << cases[i].name;
    }
    EXPECT_FALSE(hiddenRenderer.IsEnabled());
}

}  // namespace
}  // namespace sv
