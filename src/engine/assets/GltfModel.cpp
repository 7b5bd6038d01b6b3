/*
 * Converts glTF 2.0 models to and from the flat GltfModel the engine works with, using tinygltf
 * for parsing and nlohmann::json for writing. Read lets tinygltf parse the bytes, fetches
 * companion files through the caller's reader, then walks the node tree and bakes each node's
 * world transform into its vertices. Write goes the other way and returns the files as bytes by
 * name, so nothing here touches the disk. Both directions mirror x, reverse triangle winding and
 * flip the texture's v, and the two must change together or a model will not survive a round trip.
 * Input that cannot be used raises GltfError.
 */
#include "engine/assets/GltfModel.h"

#include <cstring>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.h"

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>

namespace sv {

namespace {

// Read skips primitives of other modes, and Write emits only this one.
constexpr int kModeTriangles = 4;
constexpr int kTargetArrayBuffer = 34962;
constexpr int kTargetElementArrayBuffer = 34963;
constexpr std::size_t kBufferAlignment = 4;  ///< glTF wants accessors aligned to their component size.

/// glTF's frame is ours mirrored in x.
glm::vec3 Mirror(glm::vec3 v) {
    // Applying it twice gives the value back, so reading and writing share this function. It suits
    // positions and directions alike, but reverses triangle winding, which callers correct
    // themselves.
    return {-v.x, v.y, v.z};
}

// ---- reading ---------------------------------------------------------------------------------------------------

struct ReadContext {
    // Borrowed from the caller of Read; it has to live until tinygltf has finished loading.
    const GltfModel::FileReader* readFile = nullptr;
    std::string folder;  ///< The model's folder as tinygltf joins paths; stripped again before reading.
};

// tinygltf asks this before it reads a file. Saying yes every time leaves the answer to
// ReadWholeFile, which knows the caller's reader and can name the missing file.
bool FileExists(const std::string&, void*) {
    return true;
}
// Paths go to the caller's reader as written, with no expansion of home folders or variables.
std::string ExpandFilePath(const std::string& path, void*) {
    return path;
}

// Hands tinygltf a companion file from the caller's reader. The joined folder is removed first, so
// "./body.bin" is asked for as "body.bin", just as the model names it.
bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
    auto* context = static_cast<ReadContext*>(user);
    std::string uri = path;
    if (!context->folder.empty() && uri.starts_with(context->folder)) uri = uri.substr(context->folder.size());
    // An empty reader counts as a file that cannot be read; calling an empty std::function would
    // throw std::bad_function_call instead.
    std::optional<std::vector<std::uint8_t>> bytes =
        *context->readFile ? (*context->readFile)(uri) : std::optional<std::vector<std::uint8_t>>{};
    if (!bytes) {
        if (err) *err += "cannot read " + uri + "\n";
        return false;
    }
    out->assign(bytes->begin(), bytes->end());
    return true;
}

// Fills tinygltf's slot for writing. GltfModel::Write builds its output in memory and does not go
// through tinygltf.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
    if (err) *err += "writing is not supported\n";
    return false;
}

/// Keeps a picture's bytes undecoded (see GltfImage).
bool KeepImageBytes(tinygltf::Image* image, const int, std::string* err, std::string*, int, int,
                    const unsigned char* bytes, int size, void*) {
    if (size <= 0) {
        if (err) *err += "picture " + image->name + " is empty\n";
        return false;
    }
    // The size stays zero because nothing is decoded: the pixel array carries the encoded file,
    // which Read copies into GltfImage::encoded.
    image->width = 0;
    image->image.assign(bytes, bytes + size);
    return true;
}

/// Reads accessor `index` as floats, `width` per element (shorter elements are filled from `fill`), normalising
/// integer components when the accessor says so.
std::vector<float> ReadFloats(const tinygltf::Model& m, int index, int width, glm::vec4 fill, const std::string& what) {
    // An index of -1 is how tinygltf marks an absent reference, so it is refused here together
    // with indices past the end.
    if (index < 0 || index >= int(m.accessors.size())) throw GltfError(what + ": no such accessor");
    const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
    if (a.sparse.isSparse) throw GltfError(what + ": sparse accessors are not supported");
    int components = tinygltf::GetNumComponentsInType(std::uint32_t(a.type));
    int componentBytes = tinygltf::GetComponentSizeInBytes(std::uint32_t(a.componentType));
    if (components <= 0 || componentBytes <= 0) throw GltfError(what + ": unknown accessor type");
    // The output is always count times width floats, whatever the element's own width. A
    // three-component colour read with width 4 and a fill of ones keeps 1 as its alpha.
    std::vector<float> out(a.count * std::size_t(width));
    for (std::size_t i = 0; i < a.count; ++i) {
        for (int c = 0; c < width; ++c) out[i * std::size_t(width) + std::size_t(c)] = fill[c];
    }
    if (a.bufferView < 0) return out;  // all zeros by the standard; the fill stands in
    if (a.bufferView >= int(m.bufferViews.size())) throw GltfError(what + ": no such buffer view");
    const tinygltf::BufferView& view = m.bufferViews[std::size_t(a.bufferView)];
    if (view.buffer < 0 || view.buffer >= int(m.buffers.size())) throw GltfError(what + ": no such buffer");
    const std::vector<unsigned char>& data = m.buffers[std::size_t(view.buffer)].data;
    std::size_t elementBytes = std::size_t(components) * std::size_t(componentBytes);
    // A stride of zero means the elements are packed tightly; a larger one steps over other
    // attributes interleaved with this one.
    std::size_t stride = view.byteStride ? view.byteStride : elementBytes;
    std::size_t start = view.byteOffset + a.byteOffset;
    // Every element takes at least one byte, so a count above the buffer's size cannot fit. Both
    // factors are capped before they are multiplied below.
    if (a.count > data.size() || stride > data.size()) throw GltfError(what + ": accessor runs past its buffer");
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at a
    // stride of 20 end at 2 * 20 + 12 = 52, not 60. The end must lie inside the buffer and also
    // inside the view, or the accessor would read a neighbouring view's data.
    if (a.count > 0 && (start + (a.count - 1) * stride + elementBytes > data.size() ||
                        a.byteOffset + (a.count - 1) * stride + elementBytes > view.byteLength)) {
        throw GltfError(what + ": accessor runs past its buffer");
    }
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        // Components beyond the requested width are ignored, and missing ones keep the fill.
        for (int c = 0; c < std::min(components, width); ++c) {
            const unsigned char* q = p + std::size_t(c) * std::size_t(componentBytes);
            float v = 0.0f;
            switch (a.componentType) {
                // Copied with memcpy because the bytes may not be aligned for a float.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = a.normalized ? float(*q) / 255.0f : float(*q); break;
                case TINYGLTF_COMPONENT_TYPE_BYTE: {
                    auto s = std::int8_t(*q);
                    // Signed values have one more step below zero than above: -128 / 127 is about
                    // -1.008, so the result is clamped to -1.
                    v = a.normalized ? std::max(float(s) / 127.0f, -1.0f) : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s;
                    std::memcpy(&s, q, 2);
                    v = a.normalized ? float(s) / 65535.0f : float(s);
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_SHORT: {
                    std::int16_t s;
                    std::memcpy(&s, q, 2);
                    v = a.normalized ? std::max(float(s) / 32767.0f, -1.0f) : float(s);
                    break;
                }
                // Reached by component types whose size tinygltf knows but which have no
                // conversion here, such as 32-bit integers.
                default: throw GltfError(what + ": unsupported component type");
            }
            out[i * std::size_t(width) + std::size_t(c)] = v;
        }
    }
    return out;
}

// Returns indices as the file has them, relative to their primitive. AppendPrimitive checks them
// against the vertex count and adds the offset.
std::vector<std::uint32_t> ReadIndices(const tinygltf::Model& m, int index, const std::string& what) {
    if (index < 0 || index >= int(m.accessors.size())) throw GltfError(what + ": no such accessor");
    const tinygltf::Accessor& a = m.accessors[std::size_t(index)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        throw GltfError(what + ": indices must be unsigned integers");
    }
    if (a.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        // Floats cannot hold every 32-bit index: read those directly.
        if (a.bufferView < 0 || a.bufferView >= int(m.bufferViews.size()) || a.sparse.isSparse)
            throw GltfError(what + ": bad index accessor");
        const tinygltf::BufferView& view = m.bufferViews[std::size_t(a.bufferView)];
        if (view.buffer < 0 || view.buffer >= int(m.buffers.size())) throw GltfError(what + ": no such buffer");
        const std::vector<unsigned char>& data = m.buffers[std::size_t(view.buffer)].data;
        std::size_t stride = view.byteStride ? view.byteStride : 4;
        std::size_t start = view.byteOffset + a.byteOffset;
        // The same bounds rules as in ReadFloats, with a fixed element size of 4 bytes.
        if (a.count > data.size() || stride > data.size()) throw GltfError(what + ": indices run past their buffer");
        if (a.count > 0 && (start + (a.count - 1) * stride + 4 > data.size() ||
                            a.byteOffset + (a.count - 1) * stride + 4 > view.byteLength))
            throw GltfError(what + ": indices run past their buffer");
        std::vector<std::uint32_t> out(a.count);
        for (std::size_t i = 0; i < a.count; ++i) std::memcpy(&out[i], data.data() + start + i * stride, 4);
        return out;
    }
    // The 8- and 16-bit indices can go through floats without loss: the largest is 65535, and a
    // float holds whole numbers exactly up to 16777216.
    std::vector<float> values = ReadFloats(m, index, 1, glm::vec4(0.0f), what);
    return std::vector<std::uint32_t>(values.begin(), values.end());
}

// The node's transform relative to its parent, still in glTF's frame. A full matrix wins over
// separate parts, and parts that are absent keep their identity values.
glm::mat4 LocalMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m;
        // Both glTF and glm store matrices by column, so the sixteen numbers are copied in order
        // without transposing.
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = float(n.matrix[std::size_t(i)]);
        return m;
    }
    glm::vec3 t(0.0f);
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 s(1.0f);
    if (n.translation.size() == 3) t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first: [0, 0, 0, 1]
    // becomes glm::quat(1, 0, 0, 0), no rotation.
    if (n.rotation.size() == 4)
        r = glm::quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]));
    if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
    // Scale applies first, then rotation, then translation, as glTF prescribes. Another order
    // would, for example, scale the offset too.
    return glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
}

/// Smooth normals where a file gives none: area-weighted over the triangles sharing each vertex.
void FillNormals(GltfMesh& mesh) {
    // Starts from zero for the whole mesh, so normals that some primitives did supply are replaced
    // as well.
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec3 a = mesh.positions[mesh.indices[i]];
        glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
        glm::vec3 n = glm::cross(b - a, c - a);
        // The cross product is left unnormalised on purpose: its length is twice the triangle's
        // area. Triangles of area 3 and 1 sharing a vertex therefore count 6 to 2.
        for (std::size_t k = 0; k < 3; ++k) mesh.normals[mesh.indices[i + k]] += n;
    }
    for (glm::vec3& n : mesh.normals) {
        float length = glm::length(n);
        // A vertex in no triangle, or only in degenerate ones, has a sum of zero. It gets an
        // upward normal, since dividing by zero would spread NaN.
        n = length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
}

/// Appends a primitive's triangles, transformed by `world` (glTF space) and mirrored into the engine's frame.
void AppendPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& p, const glm::mat4& world, GltfMesh& mesh,
                     bool& anyMissingNormals, const std::string& what) {
    // The position count sets the vertex count that every other attribute must match.
    auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) throw GltfError(what + ": a primitive has no POSITION");
    std::vector<float> pos = ReadFloats(m, position->second, 3, glm::vec4(0.0f), what);
    std::size_t count = pos.size() / 3;
    // An absent attribute comes back as an empty array, which the code below takes to mean "not
    // given". One that is present must have an element for each position, or the loop would read
    // past its end.
    auto attribute = [&](const char* name, int width, glm::vec4 fill) {
        auto it = p.attributes.find(name);
        if (it == p.attributes.end()) return std::vector<float>{};
        std::vector<float> values = ReadFloats(m, it->second, width, fill, what);
        if (values.size() != count * std::size_t(width)) throw GltfError(what + ": " + name + " count mismatch");
        return values;
    };
    std::vector<float> nor = attribute("NORMAL", 3, glm::vec4(0.0f));
    std::vector<float> tex = attribute("TEXCOORD_0", 2, glm::vec4(0.0f));
    std::vector<float> col = attribute("COLOR_0", 4, glm::vec4(1.0f));

    // Vertices already in the mesh. This primitive's indices count from zero and are shifted by
    // this much.
    std::size_t base = mesh.positions.size();
    // For the first primitive there is nothing to backfill, so an empty array counts as already
    // present.
    bool hadUv = !mesh.uv.empty() || base == 0;
    bool hadColors = !mesh.colors.empty() || base == 0;
    // Earlier primitives without the attribute get a neutral value, so that arrays stay one per position.
    if (!tex.empty() && !hadUv) mesh.uv.assign(base, glm::vec2(0.0f));
    // If the first primitive has 100 vertices and no colours and the second has colours, 100 white
    // entries go in first. Without them the second primitive's colours would land on the first
    // one's vertices.
    if (!col.empty() && !hadColors) mesh.colors.assign(base, glm::vec4(1.0f));

    // Normals need the inverse transpose so that they stay perpendicular to the surface under
    // uneven scale: with x doubled, a normal's x is halved, not doubled.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    // A negative determinant means the node's transform mirrors the geometry, which already
    // reverses the winding once.
    bool flips = glm::determinant(glm::mat3(world)) < 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec3 v(pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]);
        mesh.positions.push_back(Mirror(glm::vec3(world * glm::vec4(v, 1.0f))));
        if (!nor.empty()) {
            glm::vec3 n = normalMatrix * glm::vec3(nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]);
            float length = glm::length(n);
            // Normalised again because scale in the transform changes the length. A zero normal
            // becomes the up vector.
            mesh.normals.push_back(Mirror(length > 0.0f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f)));
        } else {
            // A placeholder that keeps one normal per position until FillNormals runs, which the
            // flag set after this loop asks for.
            mesh.normals.push_back(glm::vec3(0.0f));
        }
        if (!tex.empty()) {
            // glTF counts v from the top of the picture and the engine from the bottom, so 0.25
            // becomes 0.75. Write applies the same flip to undo it.
            mesh.uv.emplace_back(tex[i * 2], 1.0f - tex[i * 2 + 1]);
        } else if (!mesh.uv.empty()) {
            mesh.uv.emplace_back(0.0f);
        }
        if (!col.empty()) {
            mesh.colors.emplace_back(col[i * 4], col[i * 4 + 1], col[i * 4 + 2], col[i * 4 + 3]);
        } else if (!mesh.colors.empty()) {
            mesh.colors.emplace_back(1.0f);
        }
    }
    if (nor.empty()) anyMissingNormals = true;

    std::vector<std::uint32_t> indices;
    if (p.indices >= 0) {
        indices = ReadIndices(m, p.indices, what);
    } else {
        // A primitive without indices uses its vertices in order, three to a triangle.
        indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) indices[i] = std::uint32_t(i);
    }
    if (indices.size() % 3 != 0) throw GltfError(what + ": a triangle list is not a multiple of three");
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            // Checked before the offset is added; otherwise a bad index could quietly point at a
            // vertex of another primitive.
            if (indices[i + k] >= count) throw GltfError(what + ": an index is out of range");
        }
        // With 100 vertices already in the mesh, the local triangle 0, 1, 2 becomes 100, 101, 102,
        // and is stored as 100, 102, 101 unless the transform mirrors.
        std::uint32_t a = std::uint32_t(base) + indices[i];
        std::uint32_t b = std::uint32_t(base) + indices[i + 1];
        std::uint32_t c = std::uint32_t(base) + indices[i + 2];
        // glTF's front faces run counter-clockwise, ours clockwise; a mirroring node transform turns them again.
        if (!flips) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
}

// Copies a parsed tinygltf value into the JSON type that GltfNode keeps, descending through arrays
// and objects. Kinds without a case, such as binary data, become null.
nlohmann::json ToJson(const tinygltf::Value& v) {
    switch (v.Type()) {
        case tinygltf::BOOL_TYPE: return v.Get<bool>();
        case tinygltf::INT_TYPE: return v.Get<int>();
        case tinygltf::REAL_TYPE: return v.Get<double>();
        case tinygltf::STRING_TYPE: return v.Get<std::string>();
        case tinygltf::ARRAY_TYPE: {
            nlohmann::json a = nlohmann::json::array();
            for (std::size_t i = 0; i < v.ArrayLen(); ++i) a.push_back(ToJson(v.Get(int(i))));
            return a;
        }
        case tinygltf::OBJECT_TYPE: {
            nlohmann::json o = nlohmann::json::object();
            for (const std::string& key : v.Keys()) o[key] = ToJson(v.Get(key));
            return o;
        }
        default: return nullptr;
    }
}

// ---- writing ---------------------------------------------------------------------------------------------------

class BufferWriter {
public:
    // The accessors, the views and the bytes grow together: accessors refer to views by position,
    // and views refer to the bytes by offset. Entries must not be removed or reordered once an
    // index has been handed out.
    nlohmann::json accessors = nlohmann::json::array();
    nlohmann::json views = nlohmann::json::array();
    std::vector<std::uint8_t> bytes;

    // Appends tightly packed floats and returns the index of their accessor, which the caller puts
    // in the primitive's attributes. The bytes must go in first, because the view needs their
    // offset.
    int Floats(const float* data, std::size_t count, int width, const char* type, int target, bool bounds) {
        std::size_t offset = Append(data, count * std::size_t(width) * sizeof(float));
        nlohmann::json accessor = {{"bufferView", View(offset, count * std::size_t(width) * sizeof(float), target)},
                                   {"componentType", TINYGLTF_COMPONENT_TYPE_FLOAT},
                                   {"count", count},
                                   {"type", type}};
        if (bounds && count > 0) {
            // POSITION must carry its bounds.
            std::vector<float> lo(data, data + width);
            std::vector<float> hi(lo);
            for (std::size_t i = 0; i < count; ++i) {
                for (int c = 0; c < width; ++c) {
                    lo[std::size_t(c)] = std::min(lo[std::size_t(c)], data[i * std::size_t(width) + std::size_t(c)]);
                    hi[std::size_t(c)] = std::max(hi[std::size_t(c)], data[i * std::size_t(width) + std::size_t(c)]);
                }
            }
            accessor["min"] = lo;
            accessor["max"] = hi;
        }
        accessors.push_back(accessor);
        return int(accessors.size()) - 1;
    }

    // Indices are written as 32-bit values whatever their size, so ReadIndices takes its direct
    // path when the file is read back.
    int Indices(const std::vector<std::uint32_t>& indices) {
        std::size_t offset = Append(indices.data(), indices.size() * sizeof(std::uint32_t));
        accessors.push_back({{"bufferView", View(offset, indices.size() * 4, kTargetElementArrayBuffer)},
                             {"componentType", TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                             {"count", indices.size()},
                             {"type", "SCALAR"}});
        return int(accessors.size()) - 1;
    }

private:
    // Returns where the data starts after padding: with 6 bytes in the buffer, two zeros are added
    // and the data starts at 8.
    std::size_t Append(const void* data, std::size_t size) {
        while (bytes.size() % kBufferAlignment != 0) bytes.push_back(0);
        std::size_t offset = bytes.size();
        bytes.resize(offset + size);
        // An empty array may pass a null pointer, which memcpy must not be given even for a size
        // of zero.
        if (size) std::memcpy(bytes.data() + offset, data, size);
        return offset;
    }
    // Buffer 0 is the single .bin file that Write produces. No stride is recorded, as the data is
    // packed tightly.
    int View(std::size_t offset, std::size_t size, int target) {
        views.push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", size}, {"target", target}});
        return int(views.size()) - 1;
    }
};

}  // namespace

// The arrays are already in the engine's frame and winding, so they pass on unchanged. Optional
// attributes are set only when the model has them.
std::shared_ptr<Mesh> GltfMesh::ToMesh(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->SetVertices(positions);
    mesh->SetNormals(normals);
    if (!uv.empty()) mesh->SetUV(uv);
    if (!colors.empty()) mesh->SetColors(colors);
    mesh->SetTriangles(indices);
    return mesh;
}

GltfModel GltfModel::Read(std::span<const std::uint8_t> bytes, const std::string& source, const FileReader& readFile) {
    // The folder matches the "." given to the loader below, which tinygltf joins to file names as
    // "./". Changing one without the other would leave the prefix on the names the reader gets.
    ReadContext context{&readFile, "./"};
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(KeepImageBytes, nullptr);
    loader.SetFsCallbacks({FileExists, ExpandFilePath, ReadWholeFile, WriteWholeFile, &context});
    tinygltf::Model m;
    std::string err;
    std::string warn;
    // Binary glTF files start with these four characters; anything else is parsed as JSON text.
    bool binary = bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
    bool ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, bytes.data(), unsigned(bytes.size()), ".")
                     : loader.LoadASCIIFromString(&m, &err, &warn, reinterpret_cast<const char*>(bytes.data()),
                                                  unsigned(bytes.size()), ".");
    if (!ok) {
        while (!err.empty() && err.back() == '\n') err.pop_back();
        throw GltfError(source + ": " + (err.empty() ? "not a glTF file" : err));
    }

    GltfModel model;
    // Images are kept in file order and converted before the materials, whose image indices are
    // checked against this list.
    for (const tinygltf::Image& image : m.images) {
        GltfImage out;
        out.name = image.name;
        out.uri = image.uri;
        out.encoded.assign(image.image.begin(), image.image.end());
        model.images.push_back(std::move(out));
    }
    for (const tinygltf::Material& material : m.materials) {
        GltfMaterial out;
        out.name = material.name;
        const auto& factor = material.pbrMetallicRoughness.baseColorFactor;
        if (factor.size() == 4)
            out.baseColor = {float(factor[0]), float(factor[1]), float(factor[2]), float(factor[3])};
        // A material names a texture and the texture names an image. Only the image is kept, and a
        // broken link leaves the material without a picture instead of failing the load.
        int texture = material.pbrMetallicRoughness.baseColorTexture.index;
        if (texture >= 0 && texture < int(m.textures.size())) {
            int image = m.textures[std::size_t(texture)].source;
            if (image >= 0 && image < int(model.images.size())) out.image = image;
        }
        model.materials.push_back(std::move(out));
    }

    // Walk the default scene (or every root) depth first, in file order.
    std::vector<int> roots;
    if (!m.scenes.empty()) {
        // A missing or invalid default scene falls back to the first one.
        int scene = m.defaultScene >= 0 && m.defaultScene < int(m.scenes.size()) ? m.defaultScene : 0;
        roots = m.scenes[std::size_t(scene)].nodes;
    } else {
        // Without scenes, the roots are the nodes that no other node lists as a child.
        std::vector<bool> child(m.nodes.size(), false);
        for (const tinygltf::Node& n : m.nodes) {
            for (int c : n.children) {
                if (c >= 0 && c < int(child.size())) child[std::size_t(c)] = true;
            }
        }
        for (std::size_t i = 0; i < m.nodes.size(); ++i) {
            if (!child[i]) roots.push_back(int(i));
        }
    }
    std::vector<bool> visited(m.nodes.size(), false);
    // A std::function because the lambda calls itself for the children. Parents are appended
    // before their children, and the tree is flattened: each node keeps only its world transform's
    // effect.
    std::function<void(int, const glm::mat4&)> visit = [&](int index, const glm::mat4& parent) {
        if (index < 0 || index >= int(m.nodes.size())) throw GltfError(source + ": a node index is out of range");
        // glTF nodes form strict trees, so reaching a node twice is an error. The check also stops
        // a cycle from recursing without end.
        if (visited[std::size_t(index)]) throw GltfError(source + ": the node tree has a cycle or a shared node");
        visited[std::size_t(index)] = true;
        const tinygltf::Node& n = m.nodes[std::size_t(index)];
        glm::mat4 world = parent * LocalMatrix(n);
        GltfNode out;
        out.name = n.name;
        // The fourth column of the world matrix is the node's origin.
        out.position = Mirror(glm::vec3(world[3]));
        if (n.extras.IsObject()) out.extras = ToJson(n.extras);
        if (n.mesh >= 0) {
            if (n.mesh >= int(m.meshes.size())) throw GltfError(source + ": a mesh index is out of range");
            bool missingNormals = false;
            std::string what = source + ": node \"" + n.name + "\"";
            for (const tinygltf::Primitive& p : m.meshes[std::size_t(n.mesh)].primitives) {
                if (p.mode != kModeTriangles) continue;
                // All the node's triangle primitives merge into one mesh with one material, taken
                // from the first primitive that has a valid one.
                if (out.material < 0 && p.material >= 0 && p.material < int(model.materials.size()))
                    out.material = p.material;
                AppendPrimitive(m, p, world, out.mesh, missingNormals, what);
            }
            // Runs after every primitive has been added. One primitive without normals is enough
            // to recompute them for the whole node.
            if (missingNormals) FillNormals(out.mesh);
        }
        model.nodes.push_back(std::move(out));
        for (int c : n.children) visit(c, world);
    };
    for (int root : roots) visit(root, glm::mat4(1.0f));
    return model;
}

// Returns the .gltf text, the .bin data when there is any, and the pictures, keyed by file name.
// Every node becomes a root of the scene, matching the flat list that Read builds.
std::map<std::string, std::vector<std::uint8_t>> GltfModel::Write(const std::string& baseName) const {
    using json = nlohmann::json;
    BufferWriter buffer;
    json jsonNodes = json::array();
    json jsonMeshes = json::array();
    json sceneNodes = json::array();
    for (const GltfNode& node : nodes) {
        json n = {{"name", node.name}};
        if (!node.mesh.IsEmpty()) {
            const GltfMesh& mesh = node.mesh;
            std::vector<glm::vec3> positions(mesh.positions.size());
            std::vector<glm::vec3> normals(mesh.normals.size());
            std::transform(mesh.positions.begin(), mesh.positions.end(), positions.begin(), Mirror);
            std::transform(mesh.normals.begin(), mesh.normals.end(), normals.begin(), Mirror);
            json attributes;
            attributes["POSITION"] =
                buffer.Floats(glm::value_ptr(positions[0]), positions.size(), 3, "VEC3", kTargetArrayBuffer, true);
            // Taking the first element's address needs a non-empty array, hence the check before
            // each optional attribute.
            if (!normals.empty()) {
                attributes["NORMAL"] =
                    buffer.Floats(glm::value_ptr(normals[0]), normals.size(), 3, "VEC3", kTargetArrayBuffer, false);
            }
            if (!mesh.uv.empty()) {
                std::vector<glm::vec2> uv(mesh.uv.size());
                std::transform(mesh.uv.begin(), mesh.uv.end(), uv.begin(),
                               [](glm::vec2 t) { return glm::vec2(t.x, 1.0f - t.y); });
                attributes["TEXCOORD_0"] =
                    buffer.Floats(glm::value_ptr(uv[0]), uv.size(), 2, "VEC2", kTargetArrayBuffer, false);
            }
            if (!mesh.colors.empty()) {
                attributes["COLOR_0"] = buffer.Floats(glm::value_ptr(mesh.colors[0]), mesh.colors.size(), 4, "VEC4",
                                                      kTargetArrayBuffer, false);
            }
            std::vector<std::uint32_t> indices(mesh.indices);
            // Back to glTF's counter-clockwise order: 0, 1, 2 becomes 0, 2, 1. It works on a copy
            // because the model is const.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
            json primitive = {
                {"attributes", attributes}, {"indices", buffer.Indices(indices)}, {"mode", kModeTriangles}};
            if (node.material >= 0) primitive["material"] = node.material;
            jsonMeshes.push_back({{"name", node.name}, {"primitives", json::array({primitive})}});
            n["mesh"] = int(jsonMeshes.size()) - 1;
        } else if (node.position != glm::vec3(0.0f)) {
            glm::vec3 t = Mirror(node.position);
            n["translation"] = {t.x, t.y, t.z};
        }
        if (node.extras.is_object()) n["extras"] = node.extras;
        jsonNodes.push_back(n);
        sceneNodes.push_back(int(jsonNodes.size()) - 1);
    }

    std::map<std::string, std::vector<std::uint8_t>> files;
    json jsonImages = json::array();
    json jsonTextures = json::array();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const GltfImage& image = images[i];
        // An unnamed picture is called after the model and its place in the list: the third one of
        // "car" becomes "car-2.png".
        std::string uri = image.uri.empty() ? fmt::format("{}-{}.png", baseName, i) : image.uri;
        // A decoded bitmap takes precedence and is encoded as PNG; otherwise the bytes kept at
        // load are passed on as they are.
        files[uri] = image.bitmap.IsEmpty() ? image.encoded : image.bitmap.EncodePng();
        jsonImages.push_back({{"name", image.name}, {"uri", uri}, {"mimeType", "image/png"}});
        // One texture is written per image in the same order, so a material can use its image
        // index as the texture index below.
        jsonTextures.push_back({{"source", int(i)}, {"sampler", 0}});
    }
    json jsonMaterials = json::array();
    for (const GltfMaterial& material : materials) {
        json pbr = {{"baseColorFactor",
                     {material.baseColor.x, material.baseColor.y, material.baseColor.z, material.baseColor.w}},
                    {"metallicFactor", 0.0},
                    {"roughnessFactor", 0.5}};
        if (material.image >= 0) pbr["baseColorTexture"] = {{"index", material.image}};
        jsonMaterials.push_back({{"name", material.name}, {"pbrMetallicRoughness", pbr}});
    }

    std::string binName = baseName + ".bin";
    json root = {{"asset", {{"version", "2.0"}, {"generator", "Sorvanta baker"}}},
                 {"scene", 0},
                 {"scenes", json::array({{{"nodes", sceneNodes}}})},
                 {"nodes", jsonNodes}};
    if (!jsonMeshes.empty()) root["meshes"] = jsonMeshes;
    if (!buffer.accessors.empty()) {
        root["accessors"] = buffer.accessors;
        root["bufferViews"] = buffer.views;
        // The length has to be read before the next line moves the bytes away.
        root["buffers"] = json::array({{{"uri", binName}, {"byteLength", buffer.bytes.size()}}});
        files[binName] = std::move(buffer.bytes);
    }
    if (!jsonMaterials.empty()) root["materials"] = jsonMaterials;
    if (!jsonImages.empty()) {
        // Bilinear with mipmaps, clamped: the body pictures are atlases.
        root["samplers"] =
            json::array({{{"magFilter", 9729}, {"minFilter", 9987}, {"wrapS", 33071}, {"wrapT", 33071}}});
        root["images"] = jsonImages;
        root["textures"] = jsonTextures;
    }
    // nlohmann::json throws here if a name or an extra holds text that is not valid UTF-8.
    std::string text = root.dump(1);
    files[baseName + ".gltf"] = std::vector<std::uint8_t>(text.begin(), text.end());
    return files;
}

// The first node with exactly this name, or null. The pointer leads into the model's own list, so
// it is valid only while that list is unchanged.
const GltfNode* GltfModel::FindNode(std::string_view name) const {
    for (const GltfNode& n : nodes) {
        if (n.name == name) return &n;
    }
    return nullptr;
}

// The first match wins. The -1 for no match agrees with the negative index that marks a node
// without a material.
int GltfModel::FindMaterial(std::string_view name) const {
    for (std::size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == name) return int(i);
    }
    return -1;
}

}  // namespace sv
