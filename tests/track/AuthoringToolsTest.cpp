/*
 * Checks the track authoring helpers and the layout validator by building small inputs, running an
 * operation and comparing the result with numbers worked out by hand. Tests that need components
 * open a scene fixture first; objects that must be configured before they wake are created
 * inactive, filled in and then activated. The heightmap tests need no scene, since the conversion
 * takes plain terrain data and returns meshes or an empty result. The validator test also reads
 * the track folder on disk, so it depends on the section names found there.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "TrackTestSupport.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Terrain.h"
#include "engine/scene/GameObject.h"
#include "track/RoadSection.h"
#include "track/authoring/FastMeshToTerrain.h"
#include "track/authoring/PrefabInstance.h"
#include "track/authoring/RoadSectionsPool.h"
#include "track/authoring/TerrainBuilderData.h"
#include "track/authoring/WaterMesh.h"
#include "track/tools/TrackContent.h"
#include "track/tools/TrackValidator.h"

namespace sv {
namespace {

// With each sample at 0.25 and a terrain 40 high, the ground lies at 0.25 * 40 = 10, the height
// the mesh vertices are later compared with. The sample count is multiplied as std::size_t so that
// it is not bound by the range of int.
std::shared_ptr<TerrainData> Heightmap(int resolution) {
    auto data = std::make_shared<TerrainData>();
    data->resolution = resolution;
    data->size = {512, 40, 512};
    data->heights.assign(std::size_t(resolution) * std::size_t(resolution), 0.25f);
    return data;
}

TEST(TerrainBuilderData, GroupsStartWithTheirNamesAndFindElementsExactly) {
    TerrainBuilderData data;
    EXPECT_EQ(data.guardRails.name, "GuardRailLeft");
    EXPECT_EQ(data.guardRails.secondName, "GuardRailRight");
    EXPECT_TRUE(data.guardRails.fillWholeSection);
    EXPECT_FALSE(data.environments.fillWholeSection);
    EXPECT_FALSE(data.lamps.secondName.has_value());
    data.lamps.elements = {{"Lamp", 2, RandomTrackElement::SpecialOption::None}, {"LampTall", 1, {}}};
    RandomTrackGroup copy = data.lamps;
    copy.elements[0].randomWeight = 9;
    ASSERT_TRUE(data.lamps.GetElementByName("LampTall"));
    // The lookup is case-sensitive, so a name that differs only in its first letter finds nothing.
    EXPECT_FALSE(data.lamps.GetElementByName("lamp"));
    EXPECT_EQ(data.lamps.GetElementByName("Lamp")->randomWeight, 2);  // the copy owns its elements
}

TEST(FastMeshToTerrain, SplitsTheHeightmapIntoAGridOfNamedMeshes) {
    FastMeshToTerrain::ConvertInfo info;
    info.terrainData = Heightmap(513);
    // 513 samples make 512 intervals. 65 vertices span 64 cells, and four meshes in a row make 256
    // cells, so the default settings use every second sample.
    ASSERT_EQ(info.GetVertexCountPerDimensionMesh(), 65);
    auto grid = FastMeshToTerrain::Convert(info);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->size(), 4u);
    const Mesh& m = *(*grid)[0][1];
    EXPECT_EQ(m.name, "y0x1");
    // 65 * 65 = 4225 vertices, and 64 * 64 cells * 2 triangles * 3 indices = 24576. Vertices are
    // in terrain space, not relative to their mesh: column 1 starts at 512 / 4 = 128.
    EXPECT_EQ(m.VertexCount(), 4225);
    EXPECT_EQ(m.Triangles().size(), 24576u);
    EXPECT_FLOAT_EQ(m.Vertices()[0].x, 128.0f);
    EXPECT_FLOAT_EQ(m.Vertices()[0].y, 10.0f);
    EXPECT_EQ((*grid)[3][3]->name, "y3x3");
    auto flat = FastMeshToTerrain::ConvertOneDimensional(info);
    ASSERT_TRUE(flat);
    // The flat list is ordered by x first, as x * 4 + y, so 1 * 4 + 0 means x 1, y 0. The nested
    // grid is indexed the other way round, as [y][x], and finds the same cell at [0][1].
    EXPECT_EQ((*flat)[1 * 4 + 0]->name, "y0x1");
}

TEST(FastMeshToTerrain, RefusesImpossibleRequestsAndSkipsUnwantedCells) {
    FastMeshToTerrain::ConvertInfo none;
    EXPECT_FALSE(FastMeshToTerrain::Convert(none));
    FastMeshToTerrain::ConvertInfo huge;
    huge.terrainData = Heightmap(4097);
    // With a vertex for each sample, a single mesh would need 4097 * 4097 = 16,785,409 vertices.
    // The request gives an empty result instead of a coarser mesh.
    huge.meshCount = FastMeshToTerrain::MeshCount::_1;
    huge.meshResolution = FastMeshToTerrain::MeshResolution::One;
    EXPECT_FALSE(FastMeshToTerrain::Convert(huge));
    FastMeshToTerrain::ConvertInfo tiny;  // one sample per mesh: no cell to build
    tiny.terrainData = Heightmap(3);
    EXPECT_FALSE(FastMeshToTerrain::Convert(tiny));
    FastMeshToTerrain::ConvertInfo wrongGrid;
    wrongGrid.terrainData = Heightmap(65);
    // The mask must have the shape of the mesh grid. The default is 4 by 4, so a 2 by 2 mask is
    // refused as a whole and not applied to a corner.
    wrongGrid.matrixMeshConversion = {{true, true}, {true, true}};
    EXPECT_FALSE(FastMeshToTerrain::Convert(wrongGrid));
    FastMeshToTerrain::ConvertInfo some;
    some.terrainData = Heightmap(65);
    some.matrixMeshConversion.assign(4, std::vector<bool>(4, true));
    some.matrixMeshConversion[1][2] = false;
    auto grid = FastMeshToTerrain::Convert(some);
    ASSERT_TRUE(grid);
    // A cell that is switched off stays in the grid as a null pointer. Its neighbours keep their
    // indices, and a caller has to test a cell before using it.
    EXPECT_FALSE((*grid)[1][2]);
    EXPECT_TRUE((*grid)[1][1]);
    // A count of 3 cast to the enum falls back to one mesh per side; the number is not passed
    // through.
    EXPECT_EQ(FastMeshToTerrain::GetNumMeshesPerDimension(FastMeshToTerrain::MeshCount(3)), 1);
}

TEST(WaterMesh, TheGameBuildsOneQuadAndBakingAFinerGridWithGroundHeights) {
    test::SceneFixture scene;
    // The lake starts inactive so that the mesh filter is present and xSize is set before
    // activation and the first frame build the quad.
    GameObject& go = GameObject::Create("Lake", nullptr, false);
    go.AddComponent<MeshFilter>();
    WaterMesh& water = go.AddComponent<WaterMesh>();
    water.xSize = 40.0f;
    go.SetActive(true);
    scene.Frame();
    Mesh* mesh = go.GetComponent<MeshFilter>()->sharedMesh.get();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), 4);
    EXPECT_EQ(mesh->Triangles().size(), 6u);
    EXPECT_EQ(mesh->UV().back(), glm::vec2(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(mesh->Vertices().back().x, 40.0f);
    water.xVerticesForTextureBaking = 1;  // a degenerate bake size builds nothing and keeps the quad
    water.RecreateMesh(true);
    EXPECT_EQ(go.GetComponent<MeshFilter>()->sharedMesh.get(), mesh);
    // 5 by 3 vertices give the 15 checked below. The baked mesh is read through _mesh, and the
    // terrain info is computed after the rebuild so that there is one colour per new vertex.
    water.xVerticesForTextureBaking = 5;
    water.zVerticesForTextureBaking = 3;
    // Lowering the lake to -1 puts the ground level of 0 above the water, and the alpha of the
    // first vertex then reads 0.
    go.transform().SetPosition({0.0f, -1.0f, 0.0f});
    water.RecreateMesh(true);
    water.RecalculateTerrainInfo();
    EXPECT_EQ(water._mesh->VertexCount(), 15);
    ASSERT_EQ(water._mesh->Colors().size(), 15u);
    EXPECT_FLOAT_EQ(water._mesh->Colors()[0].w, 0.0f);  // no terrain: the ground at height 0
    EXPECT_EQ(water.GetTextureName(), "LakeTerrainInfo.png");
}

TEST(Ripple, StepsThroughTheSheetOfFrames) {
    test::SceneFixture scene;
    GameObject& go = GameObject::Create("Water");
    Ripple& ripple = go.AddComponent<Ripple>();
    ripple.mat = std::make_shared<Material>(Shader::Find("Unlit"));
    // 275 frames make 5.5 s at 0.02 s a frame, so the index advances by about one per second. The
    // tolerance takes up the rounding of the summed steps.
    for (int i = 0; i < 275; ++i) scene.Frame();  // 5.5 s
    EXPECT_NEAR(ripple._index, 5.5f, 0.05f);
    EXPECT_FLOAT_EQ(ripple.mat->GetFloat("_RippleU"), 0.25f);
    EXPECT_FLOAT_EQ(ripple.mat->GetFloat("_RippleV"), 0.75f);
}

TEST(PrefabInstance, APlaceholderBecomesACopyAndNestedOnesToo) {
    test::SceneFixture scene;
    GameObject& inner = GameObject::Create("Cone", nullptr, false);
    // Both templates are inactive, so the placeholder nested in this one does not wake while its
    // prefab is still being assigned.
    GameObject& outer = GameObject::Create("Stack", nullptr, false);
    outer.transform().SetLocalScale(glm::vec3(2.0f));
    GameObject& innerSpot = GameObject::Create("Spot", &outer.transform());
    innerSpot.AddComponent<PrefabInstance>().prefab = inner;
    GameObject& spot = GameObject::Create("Placeholder", nullptr, false);
    spot.transform().SetPosition({5, 0, 0});
    PrefabInstance& placeholder = spot.AddComponent<PrefabInstance>();
    placeholder.prefab = outer;
    // Activation does the replacement: the placeholder is disabled, its prefab reference is
    // cleared, and an active copy hangs below it. The cleared reference is what marks it as spent
    // for the later BakeInstance call.
    spot.SetActive(true);
    EXPECT_FALSE(placeholder.IsEnabled());
    EXPECT_FALSE(placeholder.prefab.Get());
    Transform* copy = spot.transform().Find("Stack");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->gameObject().ActiveSelf());
    // The copy takes its place from the placeholder but keeps the scale of its template.
    EXPECT_EQ(copy->Position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(copy->LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(copy->Find("Spot/Cone"));
    PrefabInstance::BakeInstance(placeholder);  // spent: nothing more
    EXPECT_EQ(spot.transform().Children().size(), 1u);
}

TEST(RoadSectionsPool, KeepsEnoughCopiesForTheWindowAndHandsThemOut) {
    // Declared before the scene and therefore destroyed after it, so the catalogue outlives the
    // scene's objects.
    test::ScopedCatalogue catalogue;
    test::SceneFixture scene;
    auto straight = std::make_shared<RoadSectionData>();
    straight->name = "S";
    straight->chunks = {RoadChunkData::ChunkType::Straight};
    auto curve = std::make_shared<RoadSectionData>();
    curve->name = "C";
    curve->chunks = {RoadChunkData::ChunkType::CurveShort45Right};
    auto track = std::make_shared<RoadTrackData>();
    // The sequence is S S C S C C C. Among three neighbours there are at most two S (S S C) but
    // three C (the last three), which gives the pool sizes 2 and 3.
    for (auto& s : {straight, straight, curve, straight, curve, curve, curve}) {
        track->fixedSections.emplace_back(s);
    }
    GameObject& go = GameObject::Create("Pool");
    RoadSectionsPool& pool = go.AddComponent<RoadSectionsPool>();
    pool.Initialize(track, 3);
    EXPECT_EQ(pool.PooledCount(track->fixedSections[0]), 2);
    EXPECT_EQ(pool.PooledCount(track->fixedSections[2]), 3);
    // Taking a section lowers the pooled count by one and hands it out still inactive, so
    // activating it is left to the caller. ReturnSection restores the count.
    RoadSection& out = pool.GetOrInstantiateSection(track->fixedSections[2]);
    EXPECT_FALSE(out.gameObject().ActiveSelf());
    EXPECT_EQ(out.GetAllChunks().size(), 1u);
    EXPECT_EQ(pool.PooledCount(track->fixedSections[2]), 2);
    pool.ReturnSection(out);
    EXPECT_EQ(pool.PooledCount(track->fixedSections[2]), 3);
    track->sectionGeneration = RoadTrackData::RoadSectionGeneration::RandomFinite;
    // With a random order the same section may fill the whole window, so S now needs three copies
    // where the fixed order needed two.
    track->randomFiniteSections = track->fixedSections;
    pool.Initialize(track, 3);
    EXPECT_EQ(pool.PooledCount(track->fixedSections[0]), 3);
}

// One layout given as section names, with the text its first fault must contain.
struct LayoutCase {
    const char* name;
    std::vector<const char*> sections;
    const char* fault;  ///< Part of the expected fault text; empty when the layout is sound.
};

TEST(TrackValidator, RefusesLayoutsThatBreakTheRulesAndNamesTheSection) {
    auto content = TrackContent::LoadFolder(SORVANTA_SOURCE_DIR "/assets/tracks");
    ASSERT_TRUE(content);
    EXPECT_TRUE(TrackValidator::CheckAll(*content).empty());
    // Section numbers in the faults count from 1, so the second "Start" at index 2 is reported as
    // section 3. In "Loop", three right turns of 90 degrees lead the road back across its first
    // section.
    const LayoutCase cases[] = {
        {"Sound", {"RunUp", "Start", "CurveMidLeft90", "Straight2", "Finish"}, ""},
        {"NoStart", {"RunUp", "Straight1", "Finish"}, "has no start"},
        {"NoFinish", {"Start", "Straight1"}, "has no finish"},
        {"TwoStarts", {"Start", "Straight1", "Start", "Finish"}, "section 3 \"Start\" is a second start"},
        {"Loop",
         {"Start", "CurveShortRight90", "CurveShortRight90", "Straight1", "CurveShortRight90", "Straight1", "Finish"},
         "runs into section 1 \"Start\""},
    };
    for (const LayoutCase& c : cases) {
        TrackDescription track;
        track.data = std::make_shared<RoadTrackData>();
        track.data->name = c.name;
        for (const char* s : c.sections)
            track.data->fixedSections.emplace_back(content->catalogue->GetSectionByName(s));
        std::vector<std::string> faults = TrackValidator::Check(*content, track);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults[0]);
        } else {
            ASSERT_FALSE(faults.empty()) << c.name;
            // Only the first fault is compared, and by substring, so the rest of the wording may
            // change. It must also carry the track's name, which is taken from the case.
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
            EXPECT_NE(faults[0].find(c.name), std::string::npos) << faults[0];
        }
    }
}

}  // namespace
}  // namespace sv
