/*
 * Exercises a component that turns one group opacity into an "_Opacity" value for each material in
 * its records. SetOpacity stores the clamped value and marks the group dirty; LateUpdate, called
 * directly or through an engine frame, writes to the materials and clears the mark. A record pairs
 * a material with its own range, and the tests also cover how records are gathered from child
 * renderers, copied on activation and swapped along with the renderers' materials.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderTestSupport.h"
#include "visuals/MaterialOpacityGroup.h"

namespace sv::test {
namespace {

class MaterialOpacityGroupTest : public RenderTest {
protected:
    std::shared_ptr<Material> NewMaterial() { return std::make_shared<Material>(Shader::Find("Unlit")); }

    /// A group on an object whose children draw with the given materials, one child each.
    MaterialOpacityGroup& MakeGroup(const std::vector<std::shared_ptr<Material>>& materials, bool active = true) {
        // The root starts inactive so that the component does not start before its children exist.
        // With active false the caller can still set fields, such as makeMaterialCopy, that are
        // read on activation.
        GameObject& root = GameObject::Create("Group", nullptr, false);
        for (const auto& m : materials) {
            GameObject& child = GameObject::Create("Part", &root.transform());
            child.AddComponent<MeshFilter>(Mesh::Quad());
            child.AddComponent<MeshRenderer>(m);
        }
        MaterialOpacityGroup& g = root.AddComponent<MaterialOpacityGroup>();
        if (active) root.SetActive(true);
        return g;
    }
};

TEST_F(MaterialOpacityGroupTest, OpacityIsClampedAndOnlyARealChangeMarksItDirty) {
    MaterialOpacityGroup& g = MakeGroup({});
    // Clears the mark a new group starts with, so that later checks see the effect of SetOpacity
    // alone.
    g.LateUpdate();
    EXPECT_FALSE(g.IsDirty());
    g.SetOpacity(1.5f);
    EXPECT_FLOAT_EQ(g.opacity(), 1.0f);
    g.LateUpdate();
    g.SetOpacity(1.0000001f);
    EXPECT_FALSE(g.IsDirty()) << "approximately the current value";
    // Clamps to 0, which differs from the current 1, so this one counts as a change.
    g.SetOpacity(-2.0f);
    EXPECT_FLOAT_EQ(g.opacity(), 0.0f);
    EXPECT_TRUE(g.IsDirty());
}

TEST_F(MaterialOpacityGroupTest, EachMaterialMapsTheOpacityIntoItsOwnRange) {
    auto a = NewMaterial();
    auto b = NewMaterial();
    MaterialOpacityGroup& g = MakeGroup({a, b});
    g.materials = {{a, 0.2f, 0.6f}, {b, 0.0f, 1.0f}};
    engine.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(a->GetFloat("_Opacity"), 0.6f) << "a new group starts dirty at opacity 1";
    // The range is interpolated: for the first material 0.2 + 0.5 * (0.6 - 0.2) = 0.4, for the
    // second simply 0.5.
    g.SetOpacity(0.5f);
    engine.Frame(1.0 / 60.0);
    EXPECT_FLOAT_EQ(a->GetFloat("_Opacity"), 0.4f);
    EXPECT_FLOAT_EQ(b->GetFloat("_Opacity"), 0.5f);
    EXPECT_FALSE(g.IsDirty());
}

TEST_F(MaterialOpacityGroupTest, PopulatingKeepsOneRecordPerMaterialAndTheRangesItHad) {
    auto m1 = NewMaterial();
    auto m2 = NewMaterial();
    auto old = NewMaterial();
    MaterialOpacityGroup& g = MakeGroup({m1, m2, m1});
    // One record is for a material that no child draws with and must go; the other has a custom
    // range that must survive. The material used by two children still gets a single record, and
    // the new one starts from a minimum of 0.
    g.materials = {{old, 0.0f, 1.0f}, {m1, 0.3f, 0.9f}};
    g.PopulateMaterials();
    ASSERT_EQ(g.materials.size(), 2u);
    EXPECT_EQ(g.materials[0].material, m1);
    EXPECT_FLOAT_EQ(g.materials[0].minOpacity, 0.3f);
    EXPECT_FLOAT_EQ(g.materials[0].maxOpacity, 0.9f);
    EXPECT_EQ(g.materials[1].material, m2);
    EXPECT_FLOAT_EQ(g.materials[1].minOpacity, 0.0f);
    EXPECT_EQ(g.GetMaterialOpacityByMaterial(old.get()), nullptr);
}

TEST_F(MaterialOpacityGroupTest, CopiesReplaceTheSourcesAndTheLaterRecordWins) {
    auto source = NewMaterial();
    MaterialOpacityGroup& g = MakeGroup({source}, false);
    g.makeMaterialCopy = true;
    // Two records share one source. Each gets its own copy, but the renderer has one slot, which
    // ends up with the copy of the second record.
    g.materials = {{source, 0.0f, 1.0f}, {source, 0.5f, 1.0f}};
    g.gameObject().SetActive(true);
    ASSERT_NE(g.materials[0].material, source);
    ASSERT_NE(g.materials[1].material, source);
    EXPECT_NE(g.materials[0].material, g.materials[1].material);
    auto* renderer = g.gameObject().transform().Children()[0]->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterials[0], g.materials[1].material);
    // Fading the group leaves the shared source alone.
    g.SetOpacity(0.0f);
    // Opacity 0 maps to the second record's minimum, 0.5. The source never had the property
    // written, so it does not even have it.
    g.LateUpdate();
    EXPECT_FLOAT_EQ(g.materials[1].material->GetFloat("_Opacity"), 0.5f);
    EXPECT_FALSE(source->HasProperty("_Opacity"));
}

TEST_F(MaterialOpacityGroupTest, ReplaceMaterialSwapsRenderersAndRecords) {
    auto a = NewMaterial();
    auto b = NewMaterial();
    MaterialOpacityGroup& g = MakeGroup({a});
    g.materials = {{a, 0.1f, 0.9f}};
    // Renderer and record must change together, or later fades would write to a material that is
    // no longer drawn. The record keeps its range.
    g.ReplaceMaterial(a, b);
    EXPECT_EQ(g.materials[0].material, b);
    EXPECT_FLOAT_EQ(g.materials[0].minOpacity, 0.1f);
    auto* renderer = g.gameObject().transform().Children()[0]->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterials[0], b);
}

}  // namespace
}  // namespace sv::test
