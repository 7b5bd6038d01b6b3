/*
 * Checks that GltfModel writes a model to glTF files and reads it back unchanged, that it turns a
 * file from another tool into the engine's axes, and that it refuses broken files with a
 * GltfError. The files live in a map from name to bytes, which stands in for a folder: Write fills
 * it, and ReaderOf turns it into the callback through which Read fetches buffers and pictures.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/assets/GltfModel.h"

namespace sv {
namespace {

using Files = std::map<std::string, std::vector<std::uint8_t>>;

// The reader holds the map by reference, so the map has to outlive it. A temporary such as
// ReaderOf({}) is good for the one call it is passed to, because it lives until that statement
// ends.
GltfModel::FileReader ReaderOf(const Files& files) {
    return [&files](const std::string& uri) -> std::optional<std::vector<std::uint8_t>> {
        auto it = files.find(uri);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
}

// Returns a view without a copy, so the text must stay alive while it is read. Passing a literal
// creates a temporary string that lasts for the whole Read call.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Compares each component on its own with a tolerance of 0.00001.
bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-5f));
}

/// A lopsided model: a textured, coloured triangle pair, a marker with extras and a picture whose corners differ,
/// so that a swapped axis, a flipped row order or a turned winding shows.
GltfModel SampleModel() {
    GltfModel model;
    GltfNode body;
    body.name = "Body";
    body.mesh.positions = {{0.5f, 0.0f, 2.0f}, {1.5f, 0.0f, 2.0f}, {0.5f, 1.0f, 2.5f}, {1.5f, 1.0f, 3.0f}};
    body.mesh.normals = {{0, 0, -1}, {0, 0, -1}, {0.6f, 0, -0.8f}, {0, 0.6f, -0.8f}};
    body.mesh.uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.25f, 0.75f}};
    // Alphas such as 0.62 and 0.08 are no whole multiples of 1/255. The read-back compares colours
    // exactly, so storing them in 8 bits would fail.
    body.mesh.colors = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.62f}, {0, 0, 1, 0.08f}, {1, 1, 1, 1}};
    body.mesh.indices = {0, 2, 1, 1, 2, 3};
    // An index into the materials, which are filled further down; the material's own last value is
    // in turn the index of its image. Adding entries in front of these would need both changed.
    body.material = 0;
    model.nodes.push_back(body);
    GltfNode marker;
    marker.name = "Exhaust.0";
    marker.position = {-0.4f, 0.3f, -3.1f};
    marker.extras = {{"direction", {0.0, 0.0, -1.0}}};
    model.nodes.push_back(marker);
    Bitmap picture(2, 2);
    // Row 0 is the bottom row. The colours under low or zero alpha have to survive too, since the
    // picture is later compared byte for byte.
    picture.Set(0, 0, {255, 0, 0, 255});    // bottom left
    picture.Set(1, 0, {0, 255, 0, 128});    // bottom right
    picture.Set(0, 1, {0, 0, 255, 20});     // top left
    picture.Set(1, 1, {255, 255, 255, 0});  // top right
    model.images.push_back({"red", "red.png", picture, {}});
    model.materials.push_back({"red", glm::vec4(1.0f), 0});
    return model;
}

TEST(GltfModelTest, WritesAndReadsBackTheSameModel) {
    GltfModel original = SampleModel();
    Files files = original.Write("sample");
    ASSERT_EQ(files.count("sample.gltf"), 1u);
    ASSERT_EQ(files.count("sample.bin"), 1u);
    ASSERT_EQ(files.count("red.png"), 1u);
    EXPECT_EQ(original.Write("sample"), files) << "the same model gives the same bytes";

    const std::vector<std::uint8_t>& text = files.at("sample.gltf");
    GltfModel read = GltfModel::Read(text, "sample.gltf", ReaderOf(files));
    ASSERT_EQ(read.nodes.size(), 2u);
    // Nodes are looked up by name, so the test does not depend on the order in which they are read
    // back.
    const GltfNode* body = read.FindNode("Body");
    ASSERT_NE(body, nullptr);
    const GltfMesh& a = original.nodes[0].mesh;
    const GltfMesh& b = body->mesh;
    ASSERT_EQ(b.positions.size(), a.positions.size());
    for (std::size_t i = 0; i < a.positions.size(); ++i) {
        EXPECT_TRUE(Near(b.positions[i], a.positions[i])) << i;
        EXPECT_TRUE(Near(b.normals[i], a.normals[i])) << i;
        EXPECT_NEAR(b.uv[i].x, a.uv[i].x, 1e-6f);
        EXPECT_NEAR(b.uv[i].y, a.uv[i].y, 1e-6f);
        EXPECT_EQ(b.colors[i], a.colors[i]);
    }
    EXPECT_EQ(b.indices, a.indices);
    ASSERT_EQ(body->material, 0);
    EXPECT_EQ(read.materials[0].name, "red");
    ASSERT_EQ(read.materials[0].image, 0);
    Bitmap picture = read.images[0].Decode();
    ASSERT_EQ(picture.width, 2);
    EXPECT_EQ(picture.rgba, original.images[0].bitmap.rgba) << "rows keep their order";

    const GltfNode* marker = read.FindNode("Exhaust.0");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(Near(marker->position, original.nodes[1].position));
    EXPECT_EQ(marker->extras, original.nodes[1].extras);
    EXPECT_TRUE(marker->mesh.IsEmpty());
}

// A file as a modelling tool writes it: right-handed, counter-clockwise, data in a data URI, a node transform, no
// normals. The triangle faces the asset's front (+z) and lies on its left (+x in glTF).
constexpr const char* kHandWritten = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Holder", "translation": [2, 0, 0], "children": [1]}, {"name": "Plate", "mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                 "min": [0, 0, 0], "max": [1, 1, 0]}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}],
  "buffers": [{"byteLength": 36,
               "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA"}]
})";

TEST(GltfModelTest, ReadsAToolsFileIntoTheEngineFrame) {
    // No reader is passed because the only buffer is inside the file as a data URI.
    GltfModel model = GltfModel::Read(Bytes(kHandWritten), "plate.gltf", {});
    const GltfNode* plate = model.FindNode("Plate");
    ASSERT_NE(plate, nullptr);
    const GltfMesh& m = plate->mesh;
    ASSERT_EQ(m.positions.size(), 3u);
    // Left in the file is left in the game: -x.
    EXPECT_TRUE(Near(m.positions[0], {-2, 0, 0}));
    // The parent's translation is worked into the vertices: x = 1 in the file becomes 1 + 2 = 3
    // under Holder, and -3 once the axis is mirrored.
    EXPECT_TRUE(Near(m.positions[1], {-3, 0, 0}));
    EXPECT_TRUE(Near(m.positions[2], {-2, 1, 0}));
    // Its front still faces +z: clockwise seen from there, and the normals made for it point that way.
    ASSERT_EQ(m.indices.size(), 3u);
    glm::vec3 a = m.positions[m.indices[0]];
    glm::vec3 b = m.positions[m.indices[1]];
    glm::vec3 c = m.positions[m.indices[2]];
    // Mirroring x turns the winding round. With the vertices in the file's order, (-1, 0, 0) x (0,
    // 1, 0) has z = -1, so the reader has to reverse each triangle to get the +1 expected here.
    EXPECT_GT(glm::cross(b - a, c - a).z, 0.0f);
    EXPECT_TRUE(Near(m.normals[0], {0, 0, 1}));
}

TEST(GltfModelTest, RefusesBrokenFilesWithTheirName) {
    struct Case {
        const char* what;
        std::string text;
    };
    std::string outOfRange = kHandWritten;
    // Nine positions of 12 bytes need 108 bytes, but the buffer view has 36. The replaced text
    // must match kHandWritten to the letter: if it is not found, replace throws.
    outOfRange.replace(outOfRange.find("\"count\": 3"), 10, "\"count\": 9");
    std::string missingBuffer = R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": "gone.bin"}]})";
    std::string badIndex = kHandWritten;
    // The file has a single mesh, number 0, so 7 points past the end of the list.
    badIndex.replace(badIndex.find("\"mesh\": 0"), 9, "\"mesh\": 7");
    const Case cases[] = {
        {"not JSON", "{ nope"},
        {"an accessor past its buffer", outOfRange},
        {"a missing external buffer", missingBuffer},
        {"a mesh index out of range", badIndex},
    };
    for (const Case& c : cases) {
        // Only GltfError counts as a refusal. Another kind of exception leaves the test and fails
        // it, and a Read that returns normally is reported by ADD_FAILURE.
        try {
            GltfModel::Read(Bytes(c.text), "broken.gltf", ReaderOf({}));
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const GltfError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.gltf"), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace sv
