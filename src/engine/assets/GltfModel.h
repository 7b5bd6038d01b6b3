#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/render/Bitmap.h"

namespace sv {

class Mesh;

/// A glTF file that cannot be read, with the file's name in the message.
class GltfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Triangles in the engine's frame (left-handed, +x right, +y up, +z forward, clockwise front faces).
struct GltfMesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  ///< One per position.
    std::vector<glm::vec2> uv;       ///< Empty or one per position; v = 0 is the picture's bottom row.
    std::vector<glm::vec4> colors;   ///< Empty or one per position.
    std::vector<std::uint32_t> indices;

    bool IsEmpty() const { return indices.empty(); }
    std::shared_ptr<Mesh> ToMesh(const std::string& name) const;
};

/// One named node of a model. Its mesh is in model space (the node tree's transforms applied); `position` is where
/// the node's origin lies in model space, which is what empty nodes (markers) carry.
struct GltfNode {
    std::string name;
    GltfMesh mesh;
    int material = -1;  ///< Index into GltfModel::materials of the mesh's first primitive; -1 for none.
    glm::vec3 position{0.0f};
    nlohmann::json extras;  ///< The node's "extras" object; null when it has none.
};

struct GltfMaterial {
    std::string name;
    glm::vec4 baseColor{1.0f};
    int image = -1;  ///< Index into GltfModel::images of the base colour texture; -1 for none.
};

/// A picture of a model. Reading keeps its file's bytes and decodes only when asked, since a model may carry more
/// pictures than a scene shows; writing takes the bitmap, else the bytes as they are.
struct GltfImage {
    std::string name;
    std::string uri;  ///< The file the picture is written to or was read from; empty when embedded.
    Bitmap bitmap;
    std::vector<std::uint8_t> encoded;  ///< PNG or JPEG bytes as read.

    /// The bitmap, else the decoded bytes (rows bottom up); empty when they do not decode.
    Bitmap Decode() const { return bitmap.IsEmpty() ? Bitmap::Decode(encoded.data(), encoded.size()) : bitmap; }
};

/// A glTF 2.0 model reduced to what the game draws with: named nodes with triangle meshes, materials with a base
/// colour and texture, and their pictures. glTF is right-handed with +x to the left and counter-clockwise front
/// faces; reading and writing mirror x and turn the triangles, so that a file made in a modelling tool shows its
/// front along +z and keeps its front faces.
class GltfModel {
public:
    /// Reads a file named by a path relative to the model's own folder ("wheel.bin"); empty when it is missing.
    using FileReader = std::function<std::optional<std::vector<std::uint8_t>>(const std::string& uri)>;

    std::vector<GltfNode> nodes;
    std::vector<GltfMaterial> materials;
    std::vector<GltfImage> images;

    /// Reads a .gltf (JSON) or .glb (binary) file. `source` names it in errors. External buffers and pictures come
    /// through `readFile`. Only triangle primitives are kept. Throws GltfError.
    static GltfModel Read(std::span<const std::uint8_t> bytes, const std::string& source, const FileReader& readFile);

    /// The files of a .gltf with its vertex data in `<baseName>.bin` and each picture as PNG under its `uri`:
    /// file name to bytes. The same model gives the same bytes.
    std::map<std::string, std::vector<std::uint8_t>> Write(const std::string& baseName) const;

    const GltfNode* FindNode(std::string_view name) const;
    int FindMaterial(std::string_view name) const;
};

}  // namespace sv
