/*
 * Turns a car shape or a wheel style into a glTF model, and reads such a model, or one made
 * elsewhere, back into meshes and pictures for the car shaders. The two directions meet through
 * node and material names: generation writes parts under fixed names, with a prefix for lighter
 * twins and a livery or size as suffix, and reading looks the same names up before trying looser
 * matches. A missing body or wheel mesh raises GltfError, while missing parts, exhausts and twins
 * are tolerated.
 */
#include "visuals/model/CarModelFile.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/render/Mesh.h"
#include "visuals/model/CarBody.h"
#include "visuals/model/CarPainter.h"
#include "visuals/model/CarShape.h"
#include "visuals/model/CarSurface.h"
#include "visuals/model/WheelShape.h"

namespace sv {

namespace {

constexpr int kPaletteSize = 2;  ///< Texels on a side of the picture made from a plain material colour.

enum class Keep { Uv = 1, Colors = 2 };

// Leaves an attribute's list empty unless its bit is set in `keep`. ToCarMesh takes an empty list
// as absent and fills it, so a body can be stored without its white colours and the parts without
// texture coordinates.
GltfMesh FromBuilder(const CarMeshBuilder& builder, int keep) {
    GltfMesh mesh;
    for (const CarMeshBuilder::Vertex& v : builder.Vertices()) {
        mesh.positions.push_back(v.position);
        mesh.normals.push_back(v.normal);
        if (keep & int(Keep::Uv)) mesh.uv.push_back(v.uv);
        if (keep & int(Keep::Colors)) mesh.colors.push_back(v.color);
    }
    mesh.indices = builder.Indices();
    return mesh;
}

/// A mesh for the car shaders: every vertex with texture coordinates and a colour, `color` where the file has none.
std::shared_ptr<Mesh> ToCarMesh(GltfMesh mesh, glm::vec4 color, const std::string& name) {
    // A list whose length differs from that of the positions is replaced whole, not topped up, as
    // there must be one entry per vertex. The mesh came by value, so the file's own stays as it
    // was.
    if (mesh.uv.size() != mesh.positions.size()) mesh.uv.assign(mesh.positions.size(), glm::vec2(0.0f));
    if (mesh.colors.size() != mesh.positions.size()) mesh.colors.assign(mesh.positions.size(), color);
    return mesh.ToMesh(name);
}

/// The colour a material gives vertices without their own: its base colour as glossy paint.
glm::vec4 MaterialColor(const GltfModel& file, int material) {
    // A negative index means no material and gives glossy white; any other must be valid. The base
    // colour's own alpha is dropped, because alpha carries the surface code in these meshes.
    if (material < 0) return glm::vec4(1.0f, 1.0f, 1.0f, CarSurface::kGloss);
    return glm::vec4(glm::vec3(file.materials[std::size_t(material)].baseColor), CarSurface::kGloss);
}

// Tries the exact name, then the bare prefix, then the first non-empty node whose name is the
// prefix, a dot and anything more. The dot keeps out longer words that merely start the same. The
// result points into `file` and lasts only as long as its node list.
const GltfNode* FindPrefixed(const GltfModel& file, const std::string& exact, const char* prefix) {
    if (const GltfNode* node = file.FindNode(exact)) return node;
    if (const GltfNode* node = file.FindNode(prefix)) return node;
    std::string dotted = std::string(prefix) + ".";
    for (const GltfNode& n : file.nodes) {
        if (n.name.starts_with(dotted) && !n.mesh.IsEmpty()) return &n;
    }
    return nullptr;
}

/// How a wheel made at another size goes onto (radius, width): a scale, after moving its outer face to x = 0.
struct WheelFit {
    glm::vec3 scale{1.0f};
    float outerX = 0.0f;

    WheelFit(const GltfMesh& wheel, float radius, float width) {
        if (wheel.positions.empty()) return;
        glm::vec3 lo = wheel.positions.front();
        glm::vec3 hi = lo;
        for (glm::vec3 p : wheel.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The wheel is taken to turn about the x axis, so its furthest reach in y or z is its
        // radius. One of radius 0.4 spanning x from -0.1 to 0.1, asked for at radius 0.3 and width
        // 0.25, gets the scale (1.25, 0.75, 0.75) and outerX 0.1.
        float ownRadius = std::max({std::abs(lo.y), std::abs(hi.y), std::abs(lo.z), std::abs(hi.z)});
        float ownWidth = hi.x - lo.x;
        float round = ownRadius > 0.0f ? radius / ownRadius : 1.0f;
        scale = glm::vec3(ownWidth > 0.0f ? width / ownWidth : 1.0f, round, round);
        outerX = hi.x;
    }

    GltfMesh Apply(GltfMesh mesh) const {
        // The shift comes before the scale because outerX is in the file's units: with outerX 0.1
        // and an x scale of 1.25, a vertex at x = -0.1 lands at -0.2 * 1.25 = -0.25, a full width
        // in from the outer face.
        for (glm::vec3& p : mesh.positions) p = glm::vec3(p.x - outerX, p.y, p.z) * scale;
        // Dividing by the scale keeps normals perpendicular to a surface that is stretched
        // unevenly; they are then brought back to unit length.
        for (glm::vec3& n : mesh.normals) n = glm::normalize(n / scale);
        return mesh;
    }
};

}  // namespace

// Writing and reading both build their suffix here, so sizes match by text: 0.34 and 0.2 give
// "0.340x0.200", and sizes that agree to three decimals share one name.
std::string CarModelFile::SizeName(float radius, float width) {
    return fmt::format("{:.3f}x{:.3f}", radius, width);
}

GltfModel CarModelFile::GenerateCar(const CarShape& shape, int textureSize) {
    GltfModel file;
    CarBody body = CarBody::Build(shape);
    GltfNode bodyNode;
    bodyNode.name = kBodyNode;
    bodyNode.mesh = FromBuilder(body.mesh, int(Keep::Uv));
    // All the body builds name material 0, which is the first skin's, because materials are
    // appended in skin order below. They can share its picture since each build keeps the full
    // one's atlas coordinates.
    bodyNode.material = 0;
    file.nodes.push_back(std::move(bodyNode));
    GltfNode middleBodyNode;
    middleBodyNode.name = std::string(kMiddlePrefix) + kBodyNode;
    middleBodyNode.mesh = FromBuilder(CarBody::Build(shape, CarBody::Detail::Middle).mesh, int(Keep::Uv));
    middleBodyNode.material = 0;
    file.nodes.push_back(std::move(middleBodyNode));
    GltfNode farBodyNode;
    farBodyNode.name = std::string(kFarPrefix) + kBodyNode;
    farBodyNode.mesh = FromBuilder(CarBody::Build(shape, CarBody::Detail::Light).mesh, int(Keep::Uv));
    farBodyNode.material = 0;
    file.nodes.push_back(std::move(farBodyNode));
    GltfNode distantBodyNode;
    distantBodyNode.name = std::string(kDistantPrefix) + kBodyNode;
    distantBodyNode.mesh = FromBuilder(CarBody::Build(shape, CarBody::Detail::Distant).mesh, int(Keep::Uv));
    distantBodyNode.material = 0;
    file.nodes.push_back(std::move(distantBodyNode));
    GltfNode remoteBodyNode;
    remoteBodyNode.name = std::string(kRemotePrefix) + kBodyNode;
    remoteBodyNode.mesh = FromBuilder(CarBody::Build(shape, CarBody::Detail::Remote).mesh, int(Keep::Uv));
    remoteBodyNode.material = 0;
    file.nodes.push_back(std::move(remoteBodyNode));
    for (const Livery& livery : shape.skins) {
        CarPainter painter(shape, livery);
        // Each skin appends one image and then one material, so the material refers to the last
        // image in the list. The skin's ident names both, and ReadCar finds the material by it.
        file.images.push_back({livery.ident, livery.ident + ".png", painter.Bake(body, textureSize), {}});
        file.materials.push_back({livery.ident, glm::vec4(1.0f), int(file.images.size()) - 1});
        CarParts parts = CarParts::Build(shape, livery);
        if (!parts.mesh.IsEmpty()) {
            GltfNode partsNode;
            partsNode.name = fmt::format("{}.{}", kPartsNode, livery.ident);
            partsNode.mesh = FromBuilder(parts.mesh, int(Keep::Colors));
            GltfNode farPartsNode;
            farPartsNode.name = kFarPrefix + partsNode.name;
            farPartsNode.mesh = FromBuilder(CarParts::Build(shape, livery, true).mesh, int(Keep::Colors));
            file.nodes.push_back(std::move(partsNode));
            file.nodes.push_back(std::move(farPartsNode));
        }
        // Exhausts are written once, from the first skin: ReadCar collects exhaust nodes whatever
        // the livery, so writing them per skin would repeat them. Comparing addresses works
        // because the loop holds references into shape.skins.
        if (&livery == &shape.skins.front()) {
            for (std::size_t i = 0; i < parts.exhausts.size(); ++i) {
                GltfNode exhaust;
                exhaust.name = fmt::format("{}.{}", kExhaustNode, i);
                exhaust.position = parts.exhausts[i].position;
                glm::vec3 d = parts.exhausts[i].direction;
                // Extras are data, not a transform: written in the file's frame like its positions.
                exhaust.extras = {{"direction", {-d.x, d.y, d.z}}};
                file.nodes.push_back(std::move(exhaust));
            }
        }
    }
    return file;
}

GltfModel CarModelFile::GenerateWheels(const WheelStyle& style, std::span<const glm::vec2> sizes) {
    GltfModel file;
    for (glm::vec2 size : sizes) {
        // The calliper is white here; the skin's colour multiplies it when it is read.
        WheelMeshes meshes = WheelMeshes::Build(style, size.x, size.y, glm::vec3(1.0f));
        std::string suffix = SizeName(size.x, size.y);
        // Each size yields six nodes: a wheel and a calliper, their far twins, and a distant and a
        // remote wheel. The last two keep only the spinning part.
        GltfNode wheel;
        wheel.name = fmt::format("{}.{}", kWheelNode, suffix);
        wheel.mesh = FromBuilder(meshes.spinning, int(Keep::Colors));
        file.nodes.push_back(std::move(wheel));
        GltfNode calliper;
        calliper.name = fmt::format("{}.{}", kCalliperNode, suffix);
        calliper.mesh = FromBuilder(meshes.fixed, int(Keep::Colors));
        WheelMeshes far = WheelMeshes::Build(style, size.x, size.y, glm::vec3(1.0f), WheelMeshes::Detail::Light);
        GltfNode farWheel;
        farWheel.name = fmt::format("{}{}.{}", kFarPrefix, kWheelNode, suffix);
        farWheel.mesh = FromBuilder(far.spinning, int(Keep::Colors));
        GltfNode farCalliper;
        // The calliper is moved into the file only at the end, because its name is still needed
        // here.
        farCalliper.name = kFarPrefix + calliper.name;
        farCalliper.mesh = FromBuilder(far.fixed, int(Keep::Colors));
        GltfNode distantWheel;
        distantWheel.name = fmt::format("{}{}.{}", kDistantPrefix, kWheelNode, suffix);
        distantWheel.mesh = FromBuilder(
            WheelMeshes::Build(style, size.x, size.y, glm::vec3(1.0f), WheelMeshes::Detail::Distant).spinning,
            int(Keep::Colors));
        GltfNode remoteWheel;
        remoteWheel.name = fmt::format("{}{}.{}", kRemotePrefix, kWheelNode, suffix);
        remoteWheel.mesh = FromBuilder(
            WheelMeshes::Build(style, size.x, size.y, glm::vec3(1.0f), WheelMeshes::Detail::Remote).spinning,
            int(Keep::Colors));
        file.nodes.push_back(std::move(calliper));
        file.nodes.push_back(std::move(farWheel));
        file.nodes.push_back(std::move(farCalliper));
        file.nodes.push_back(std::move(distantWheel));
        file.nodes.push_back(std::move(remoteWheel));
    }
    return file;
}

CarModelFile::CarMeshes CarModelFile::ReadCar(const GltfModel& file, const Livery& livery, const std::string& source) {
    const GltfNode* body = file.FindNode(kBodyNode);
    if (!body) {
        // A file from elsewhere may not name its body: take its first mesh that is not a part.
        for (const GltfNode& n : file.nodes) {
            if (!n.mesh.IsEmpty() && !n.name.starts_with(kPartsNode)) {
                body = &n;
                break;
            }
        }
    }
    // A node with the body's name but no mesh fails here too; the search above runs only when the
    // name is absent.
    if (!body || body->mesh.IsEmpty()) throw GltfError(source + ": has no \"Body\" mesh");

    CarMeshes out;
    out.body = ToCarMesh(body->mesh, glm::vec4(1.0f), "body");
    int material = file.FindMaterial(livery.ident);
    // A file without a material for this livery falls back on the one its body names; if there is
    // none either, the picture below becomes glossy white.
    if (material < 0) material = body->material;
    if (material >= 0 && file.materials[std::size_t(material)].image >= 0) {
        const GltfImage& image = file.images[std::size_t(file.materials[std::size_t(material)].image)];
        out.picture = image.Decode();
        if (out.picture.IsEmpty())
            throw GltfError(source + ": the picture of \"" + livery.ident + "\" does not decode");
        // The reload function holds its own shared copy of the encoded bytes, so it still works
        // once the file is gone. An image that already has its pixels gets no such function.
        if (image.bitmap.IsEmpty()) {
            // The compressed bytes are a tenth of the pixels: a texture can drop its pixels and decode these.
            auto encoded = std::make_shared<const std::vector<std::uint8_t>>(image.encoded);
            out.reloadPicture = [encoded] { return Bitmap::Decode(encoded->data(), encoded->size()); };
        }
    } else {
        glm::vec4 c = MaterialColor(file, material) * 255.0f;
        out.picture = Bitmap(kPaletteSize, kPaletteSize);
        for (int y = 0; y < kPaletteSize; ++y) {
            for (int x = 0; x < kPaletteSize; ++x) out.picture.Set(x, y, glm::u8vec4(glm::round(c)));
        }
    }

    std::string partsName = fmt::format("{}.{}", kPartsNode, livery.ident);
    const GltfNode* parts = file.FindNode(partsName);
    // Parts named for this livery win over a node under the bare name. Parts named for another
    // livery are not taken.
    if (!parts) parts = file.FindNode(kPartsNode);
    if (parts && !parts->mesh.IsEmpty())
        out.parts = ToCarMesh(parts->mesh, MaterialColor(file, parts->material), "parts");
    // The twins belong to the node with the standard name. When another mesh was taken as the body
    // they are not looked up, as nothing ties them to that mesh.
    if (body->name == kBodyNode) {
        if (const GltfNode* far = file.FindNode(std::string(kFarPrefix) + kBodyNode); far && !far->mesh.IsEmpty())
            out.farBody = ToCarMesh(far->mesh, glm::vec4(1.0f), "body (far)");
        const GltfNode* middle = file.FindNode(std::string(kMiddlePrefix) + kBodyNode);
        if (middle && !middle->mesh.IsEmpty())
            out.middleBody = ToCarMesh(middle->mesh, glm::vec4(1.0f), "body (middle)");
        const GltfNode* distant = file.FindNode(std::string(kDistantPrefix) + kBodyNode);
        if (distant && !distant->mesh.IsEmpty())
            out.distantBody = ToCarMesh(distant->mesh, glm::vec4(1.0f), "body (distant)");
        const GltfNode* remote = file.FindNode(std::string(kRemotePrefix) + kBodyNode);
        if (remote && !remote->mesh.IsEmpty())
            out.remoteBody = ToCarMesh(remote->mesh, glm::vec4(1.0f), "body (remote)");
    }
    if (out.parts) {
        const GltfNode* farParts = file.FindNode(kFarPrefix + parts->name);
        if (farParts && !farParts->mesh.IsEmpty())
            out.farParts = ToCarMesh(farParts->mesh, MaterialColor(file, farParts->material), "parts (far)");
    }

    std::string exhaustPrefix = std::string(kExhaustNode) + ".";
    for (const GltfNode& n : file.nodes) {
        if (!n.name.starts_with(exhaustPrefix) && n.name != kExhaustNode) continue;
        ExhaustPoint point;
        point.position = n.position;
        if (n.extras.is_object() && n.extras.contains("direction")) {
            const nlohmann::json& d = n.extras.at("direction");
            if (d.is_array() && d.size() == 3 && d[0].is_number() && d[1].is_number() && d[2].is_number()) {
                // The x sign is turned back from how GenerateCar wrote it: 0.6 is stored as -0.6
                // and comes back as 0.6. A malformed or zero vector leaves the point's default
                // direction, and the exhaust still counts.
                glm::vec3 dir(-d[0].get<float>(), d[1].get<float>(), d[2].get<float>());
                if (glm::length(dir) > 0.0f) point.direction = glm::normalize(dir);
            }
        }
        out.exhausts.push_back(point);
    }
    return out;
}

CarModelFile::FileWheel CarModelFile::ReadWheel(const GltfModel& file, float radius, float width, glm::vec3 caliper,
                                                const std::string& source) {
    std::string suffix = SizeName(radius, width);
    const GltfNode* wheel = FindPrefixed(file, fmt::format("{}.{}", kWheelNode, suffix), kWheelNode);
    if (!wheel || wheel->mesh.IsEmpty()) throw GltfError(source + ": has no \"Wheel\" mesh");
    bool exact = wheel->name == fmt::format("{}.{}", kWheelNode, suffix);
    const GltfNode* calliper = FindPrefixed(file, fmt::format("{}.{}", kCalliperNode, suffix), kCalliperNode);

    // One fit, measured on the full wheel, serves the calliper and the twins too, which keeps them
    // in place against each other; a calliper measured by itself would be stretched to the size of
    // the whole wheel. A wheel found under the exact size name skips the fit.
    WheelFit fit(wheel->mesh, radius, width);
    auto fitted = [&](const GltfMesh& mesh) { return exact ? mesh : fit.Apply(mesh); };
    auto readCalliper = [&](const GltfNode* node, const char* what) {
        GltfMesh fixed;
        if (node) fixed = fitted(node->mesh);
        // Missing colours become white, so that the multiplication below gives exactly the
        // calliper colour. The fourth component passes through unchanged, as it is the surface
        // code. With no calliper node the mesh simply stays empty.
        if (fixed.colors.size() != fixed.positions.size())
            fixed.colors.assign(fixed.positions.size(), glm::vec4(1.0f, 1.0f, 1.0f, CarSurface::kGloss));
        for (glm::vec4& c : fixed.colors) c = glm::vec4(glm::vec3(c) * caliper, c.w);
        return ToCarMesh(std::move(fixed), glm::vec4(caliper, CarSurface::kGloss), what);
    };
    FileWheel out;
    out.spinning = ToCarMesh(fitted(wheel->mesh), MaterialColor(file, wheel->material), "wheel");
    out.fixed = readCalliper(calliper, "calliper");
    // The lighter twins of the very nodes read, fitted the same way.
    const GltfNode* farWheel = file.FindNode(kFarPrefix + wheel->name);
    if (farWheel && !farWheel->mesh.IsEmpty()) {
        out.farSpinning = ToCarMesh(fitted(farWheel->mesh), MaterialColor(file, farWheel->material), "wheel (far)");
        const GltfNode* farCalliper = calliper ? file.FindNode(kFarPrefix + calliper->name) : nullptr;
        if (farCalliper && !farCalliper->mesh.IsEmpty()) out.farFixed = readCalliper(farCalliper, "calliper (far)");
    }
    const GltfNode* distantWheel = file.FindNode(kDistantPrefix + wheel->name);
    if (distantWheel && !distantWheel->mesh.IsEmpty()) {
        out.distantSpinning =
            ToCarMesh(fitted(distantWheel->mesh), MaterialColor(file, distantWheel->material), "wheel (distant)");
    }
    const GltfNode* remoteWheel = file.FindNode(kRemotePrefix + wheel->name);
    if (remoteWheel && !remoteWheel->mesh.IsEmpty()) {
        out.remoteSpinning =
            ToCarMesh(fitted(remoteWheel->mesh), MaterialColor(file, remoteWheel->material), "wheel (remote)");
    }
    return out;
}

}  // namespace sv
