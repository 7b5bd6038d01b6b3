/*
 * Checks that cars and wheels are the same whether they come from the baked bundle or are
 * generated from the sources, and that an artist's glTF file takes the place of a generated model.
 * The first two tests open one library of each kind and compare meshes, textures, exhausts and
 * finally rendered pictures. The other two copy a few sources to a temporary folder and write glTF
 * files into it before a library loads it. One of them also runs the bake tool on that folder, and
 * the last shows that an unusable file falls back to the generated model.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "content/visuals/CarVisualTemplates.h"
#include "engine/assets/AssetBundle.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "visuals/CarModel.h"
#include "visuals/CarShotsSupport.h"
#include "visuals/CarVisualLibrary.h"
#include "visuals/model/CarModelFile.h"
#include "visuals/model/CarShape.h"

namespace sv::test {
namespace {

namespace fs = std::filesystem;

// The sources come from the source tree and the bundle from the asset directory, so a bundle baked
// before a source was changed makes the comparisons fail.
const fs::path kSourceModels = fs::path(SORVANTA_SOURCE_DIR) / "assets" / "models";

// Gives null when the bundle cannot be opened, so callers have to check the result before using
// it.
std::shared_ptr<CarVisualLibrary> ShippedLibrary() {
    auto bundle = AssetBundle::Open(fs::path(SORVANTA_ASSET_DIR) / "bundles" / "carmodels.bundle");
    return bundle ? CarVisualLibrary::LoadBundle(bundle) : nullptr;
}

/// A picture as the GPU holds it: a shipped body's pixels stay only there once it is uploaded.
Bitmap Drawn(Texture2D& picture) {
    RenderTextureDescriptor d;
    // The target has the size of the picture, so the blit maps texel to texel and no filtering
    // between different sizes alters the colours.
    d.width = picture.Width();
    d.height = picture.Height();
    d.depthBufferBits = 0;
    auto target = std::make_shared<RenderTexture>(d);
    Graphics::Blit(&picture, target.get());
    return target->ReadPixels();
}

// Vertices are compared by index, so both meshes need the same order as well as the same shape.
// Normals, colours and UVs are read up to the vertex count and must be filled that far. The ASSERT
// leaves only this helper: it keeps the loop from reading past the shorter mesh, while the calling
// test goes on.
void ExpectSameMesh(const Mesh& a, const Mesh& b, const std::string& what) {
    ASSERT_EQ(a.VertexCount(), b.VertexCount()) << what;
    EXPECT_EQ(a.Triangles(), b.Triangles()) << what;
    // The largest difference over all four attributes is kept, so a bad mesh gives one message
    // instead of one for each vertex.
    float worst = 0.0f;
    for (int i = 0; i < a.VertexCount(); ++i) {
        worst = std::max(worst, glm::length(a.Vertices()[std::size_t(i)] - b.Vertices()[std::size_t(i)]));
        worst = std::max(worst, glm::length(a.Normals()[std::size_t(i)] - b.Normals()[std::size_t(i)]));
        worst = std::max(worst, glm::length(a.Colors()[std::size_t(i)] - b.Colors()[std::size_t(i)]));
        worst = std::max(worst, glm::length(a.UV()[std::size_t(i)] - b.UV()[std::size_t(i)]));
    }
    EXPECT_LT(worst, 1e-5f) << what;
}

using ModelFilesTest = PhotoStudio;

constexpr int kPixelTolerance = 3;  ///< Levels of 255 by which a channel of the same picture may differ.

// The shipped bundle draws the baked glTF files; building from the sources must give the very same car.
TEST_F(ModelFilesTest, TheBakedModelsAreTheModelsOfTheSources) {
    auto shipped = ShippedLibrary();
    ASSERT_NE(shipped, nullptr);
    auto sources = CarVisualLibrary::LoadFolder(kSourceModels);
    // Both libraries must know equally many models. From here on the sources lead and the bundle
    // is asked by ident, so the order of its models does not matter.
    ASSERT_EQ(shipped->Models().size(), sources->Models().size());
    for (const CarShape& shape : sources->Models()) {
        for (const Livery& livery : shape.skins) {
            auto baked = shipped->SkinAssets(livery.ident);
            auto built = sources->SkinAssets(livery.ident);
            ASSERT_TRUE(baked && built) << livery.ident;
            ExpectSameMesh(*baked->body, *built->body, livery.ident + " body");
            // A skin may have no separate parts, in which case the pointer is null; both libraries
            // have to agree on that before the meshes are compared.
            ASSERT_EQ(bool(baked->parts), bool(built->parts)) << livery.ident;
            if (built->parts) ExpectSameMesh(*baked->parts, *built->parts, livery.ident + " parts");
            EXPECT_TRUE(baked->bodyTexture->Pixels().empty())
                << livery.ident << ": the file's picture is decoded again";
            // Both pictures take the same way through the GPU, since the baked one has no pixels
            // in memory to compare. Unlike the meshes, they must match byte for byte.
            EXPECT_EQ(Drawn(*baked->bodyTexture).rgba, Drawn(*built->bodyTexture).rgba) << livery.ident;
            ASSERT_EQ(baked->exhausts.size(), built->exhausts.size()) << livery.ident;
            for (std::size_t i = 0; i < built->exhausts.size(); ++i) {
                EXPECT_LT(glm::length(baked->exhausts[i].position - built->exhausts[i].position), 1e-5f);
                EXPECT_LT(glm::length(baked->exhausts[i].direction - built->exhausts[i].direction), 1e-5f);
            }
        }
        for (const WheelStyle& style : sources->Wheels()) {
            // Wheel meshes depend on the car's radius and width, so each style is checked on every
            // shape; the caliper colour of the first skin is enough for that.
            const Livery& livery = shape.skins.front();
            auto baked = shipped->WheelAssets(style.ident, shape.wheelRadius, shape.wheelWidth, livery.caliper);
            auto built = sources->WheelAssets(style.ident, shape.wheelRadius, shape.wheelWidth, livery.caliper);
            ASSERT_TRUE(baked && built) << style.ident;
            ExpectSameMesh(*baked->spinning, *built->spinning, style.ident + " on " + shape.ident);
            ExpectSameMesh(*baked->fixed, *built->fixed, style.ident + " calliper on " + shape.ident);
        }
        // The handles taken above have gone out of scope by now. Releasing after each shape means
        // that the meshes and pictures of all shapes need not be held twice over until the test
        // ends.
        shipped->ReleaseAssets();
        sources->ReleaseAssets();
    }
}

// The same car drawn from the bundle and from its source, for a look at the baked one.
TEST_F(ModelFilesTest, ABakedCarLooksAsItsSource) {
    auto shipped = ShippedLibrary();
    ASSERT_NE(shipped, nullptr);
    auto sources = CarVisualLibrary::LoadFolder(kSourceModels);
    const CarShape& shape = sources->Models().front();
    const Livery& livery = shape.skins.back();
    std::vector<Bitmap> pictures;
    for (CarVisualLibrary* library : {shipped.get(), sources.get()}) {
        GameObject& car = *BuildCarModelObject(livery.ident, nullptr, true, library);
        CarModel& model = *car.GetComponent<CarModel>();
        // Each wheel anchor is paired with whether it lies on the left, which decides below if the
        // wheel is turned.
        for (auto [anchor, left] : {std::pair(model.GetFrontLeftWheelLocalPosition(), true),
                                    std::pair(model.GetFrontRightWheelLocalPosition(), false),
                                    std::pair(model.GetRearLeftWheelLocalPosition(), true),
                                    std::pair(model.GetRearRightWheelLocalPosition(), false)}) {
            // The wheel becomes a child of the car, so its position is local to the car and it
            // goes away with the car.
            GameObject& wheel = *BuildWheelObject(library->Wheels().front().ident, shape.wheelRadius, shape.wheelWidth,
                                                  livery.caliper, &car.transform(), true, library);
            wheel.transform().SetLocalPosition(anchor);
            // An unturned wheel lies below x = 0 with its outer face at x = 0, looking towards +x.
            // On the left side it needs half a turn about y, or the car would show the inner side
            // of its wheels.
            if (left) wheel.transform().SetLocalRotation(EulerToQuat({0.0f, 180.0f, 0.0f}));
        }
        pictures.push_back(Shoot(library == shipped.get() ? "../tools/baked_car.png" : "../tools/source_car.png",
                                 {-5.0f, 2.6f, -9.5f}, {0.0f, 0.9f, 0.0f}));
        // The next library's car stands in the same place, so this one has to be gone before that
        // picture is taken; a delayed removal could leave both cars in it.
        GameObject::DestroyImmediate(car);
    }
    ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
    // The vertices agree to a float's last bits, which may move the pixels along edges; nothing more may differ.
    std::size_t differing = 0;
    // Counts single channels, not pixels, as rgba holds four bytes for each pixel. The bytes are
    // widened to int so that the difference can be negative before abs is taken.
    for (std::size_t i = 0; i < pictures[0].rgba.size(); ++i) {
        if (std::abs(int(pictures[0].rgba[i]) - int(pictures[1].rgba[i])) > kPixelTolerance) ++differing;
    }
    // Allows 0.2 percent of the channels to differ: a picture of 1000 by 500 has 2000000 channel
    // bytes, so fewer than 4000 of them may.
    EXPECT_LT(differing, pictures[0].rgba.size() / 500) << differing << " of " << pictures[0].rgba.size();
}

/// A model folder with two car sources and the wheel list, where a test may put an artist's files.
class ArtistFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = TempPath("sorvanta-artist-models");
        // A run that was broken off may have left files behind, and an old glTF file among them
        // would replace a model in the next test.
        fs::remove_all(folder);
        fs::create_directories(folder / "cars");
        // Made by hand because the tests write into this folder and an output stream does not
        // create missing directories.
        fs::create_directories(folder / "wheels");
        for (const char* model : {"coupe", "hatchback"}) {
            fs::copy_file(kSourceModels / "cars" / (std::string(model) + ".json"),
                          folder / "cars" / (std::string(model) + ".json"));
        }
        fs::copy_file(kSourceModels / "wheels.json", folder / "wheels.json");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps the buffer's bytes unchanged on every platform. The stream is a temporary,
    // so the file is flushed and closed when the statement ends, before a library reads it.
    void Write(const fs::path& relative, const std::string& text) {
        std::ofstream(folder / relative, std::ios::binary) << text;
    }

    fs::path folder;
};

// A flat body (a quad across the car, facing its front) in a red material named after one of the coupe's skins, its
// vertices in a file beside it.
constexpr const char* kArtistCar = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Body", "mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "materials": [{"name": "vireo-azure", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [-1, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 6, "type": "SCALAR"}],
  "bufferViews": [{"buffer": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 12}],
  "buffers": [{"byteLength": 60, "uri": "coupe.bin"}]
})";

// The layout has to match the bufferViews of kArtistCar: 4 vertices of 3 floats take 48 bytes, and
// 6 indices of 2 bytes follow at offset 48 and take 12, which makes the declared 60. The values
// keep the host's byte order, while glTF expects little-endian.
std::string ArtistCarBuffer() {
    const float positions[] = {-1, 0, 0, 1, 0, 0, 1, 1, 0, -1, 1, 0};
    const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    std::string bytes(reinterpret_cast<const char*>(positions), sizeof(positions));
    bytes.append(reinterpret_cast<const char*>(indices), sizeof(indices));
    return bytes;
}

// A wheel of radius 1 from x = 0.2 to 0.7 (two triangles, no colours of its own), which must be fitted to the size a
// car asks for.
constexpr const char* kArtistWheel = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Wheel", "mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 6, "type": "VEC3",
                 "min": [0.2, -1, -1], "max": [0.7, 1, 1]}],
  "bufferViews": [{"buffer": 0, "byteLength": 72}],
  "buffers": [{"byteLength": 72,
               "uri": "data:application/octet-stream;base64,zcxMPgAAgL8AAIC/MzMzPwAAgD8AAIC/zcxMPgAAgD8AAIA/zcxMPgAAgL8AAIC/MzMzPwAAgL8AAIA/MzMzPwAAgD8AAIA/"}]
})";

TEST_F(ArtistFolder, AnArtistsFileReplacesTheGeneratedModel) {
    Write("cars/coupe.gltf", kArtistCar);
    Write("cars/coupe.bin", ArtistCarBuffer());
    Write("wheels/five-silver.gltf", kArtistWheel);
    auto library = CarVisualLibrary::LoadFolder(folder);
    const CarShape* coupe = library->FindModel("coupe");
    ASSERT_NE(coupe, nullptr);

    auto replaced = library->SkinAssets("vireo-azure");
    ASSERT_NE(replaced, nullptr);
    // The vertex count tells where a body came from: the artist's quad has 4, a generated body
    // more than 1000.
    EXPECT_EQ(replaced->body->VertexCount(), 4);
    EXPECT_EQ(replaced->parts, nullptr) << "the file has no parts";
    glm::u8vec4 paint = replaced->bodyTexture->GetPixel(0, 0);
    EXPECT_EQ(glm::ivec3(paint), glm::ivec3(255, 0, 0)) << "a plain material gives the body its colour";
    // Another skin of the same model has no material of its own and takes the body's.
    EXPECT_EQ(library->SkinAssets("vireo-ember")->body->VertexCount(), 4);
    EXPECT_GT(library->SkinAssets(library->FindModel("hatchback")->skins.front().ident)->body->VertexCount(), 1000)
        << "models without a file are still generated";

    auto wheel = library->WheelAssets("five-silver", coupe->wheelRadius, coupe->wheelWidth, {0.0f, 0.0f, 1.0f});
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->spinning->VertexCount(), 6);
    // The file's wheel is 0.5 wide with radius 1, so width and radius need separate scales: for a
    // car asking for a width of 0.25 and a radius of 0.35, x shrinks by half and y to 0.35. It is
    // also moved along x, as its own range of 0.2 to 0.7 does not end at 0.
    const Bounds& b = wheel->spinning->GetBounds();
    EXPECT_NEAR(b.Max().x, 0.0f, 1e-5f) << "the outer face at x = 0";
    EXPECT_NEAR(b.Size().x, coupe->wheelWidth, 1e-5f);
    EXPECT_NEAR(b.Max().y, coupe->wheelRadius, 1e-5f);
    // A missing calliper is an empty mesh, not a null pointer, unlike the missing parts of the
    // body.
    EXPECT_EQ(wheel->fixed->VertexCount(), 0) << "the file has no calliper";
    EXPECT_GT(library->WheelAssets("split-black", coupe->wheelRadius, coupe->wheelWidth, {})->spinning->VertexCount(),
              100);

    // The baker leaves those models to the artist's files and generates the others.
    fs::path out = folder / "out";
    // Runs the bake tool with the model folder, the output folder and a stamp file as its
    // arguments. The output lies inside the temporary folder, so TearDown removes it too.
    std::string command = std::string(SORVANTA_BUILD_DIR "/bin/sorvanta-bake-models ") + folder.string() + " " +
                          out.string() + " " + (folder / "stamp").string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Models with an artist's file must not appear in the output, while the others get their glTF
    // file and, for a car, a picture for its skin.
    EXPECT_FALSE(fs::exists(out / "cars" / "coupe.gltf"));
    EXPECT_TRUE(fs::exists(out / "cars" / "hatchback.gltf"));
    EXPECT_TRUE(fs::exists(out / "cars" / (library->FindModel("hatchback")->skins.front().ident + ".png")));
    EXPECT_FALSE(fs::exists(out / "wheels" / "five-silver.gltf"));
    EXPECT_TRUE(fs::exists(out / "wheels" / "split-black.gltf"));
}

TEST_F(ArtistFolder, ABrokenFileIsReportedAndTheModelGenerated) {
    // Valid JSON that names a buffer file which was never written, so the failure comes from
    // loading the data and not from parsing the text.
    Write("cars/coupe.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 60, "uri": "gone.bin"}]})");
    auto library = CarVisualLibrary::LoadFolder(folder);
    // The capture begins after LoadFolder and still has to catch the message, so the broken file
    // is reported when the skin's assets are asked for.
    ExpectLoggedErrors errors;
    auto assets = library->SkinAssets("vireo-azure");
    ASSERT_NE(assets, nullptr);
    EXPECT_GT(assets->body->VertexCount(), 1000);
    // Exactly one message is expected for the broken file, and the check has to stop the test when
    // there is none, as the next line reads the first entry.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("cars/coupe.gltf"), std::string::npos) << errors.lines[0];
}

}  // namespace
}  // namespace sv::test
