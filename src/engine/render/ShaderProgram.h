// Internal to the drawing code: one compiled shader variant and how its uniforms are filled.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sv {

class Material;
class PropertySheet;
class Shader;

namespace gpu {

/// A uniform that takes a property value.
struct UniformSlot {
    int propertyId = -1;
    GLint location = -1;
    GLenum type = 0;
    GLint count = 1;       ///< Elements of an array uniform.
    int textureUnit = -1;  ///< For samplers.
    enum class Auto : std::uint8_t { None, TexelSize, ScaleOffset } automatic = Auto::None;
    int textureProperty = -1;  ///< For "<tex>_TexelSize": the texture it describes.
};

struct Program {
    GLuint handle = 0;
    std::uint32_t generation = 0;  ///< The context it was made in.
    std::vector<UniformSlot> slots;
    GLint objectToWorld = -1;
    GLint worldToObject = -1;
    bool failed = false;
    /// The texts it was linked from, kept only where the load's draws are recorded for `DrawCodePrefill`.
    std::shared_ptr<const std::string> vertexText;
    std::shared_ptr<const std::string> fragmentText;

    // What was uploaded last, so that a run of draws with one material uploads its values once.
    const void* lastMaterial = nullptr;
    std::uint32_t lastMaterialVersion = 0;
    const void* lastBlock = nullptr;
    std::uint32_t lastBlockVersion = 0;
    std::uint32_t lastGlobalVersion = 0;
    /// The shader whose defaults filled the values no one sets: programs are shared between shaders of one text.
    const Shader* lastShader = nullptr;

    ~Program();
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
};

/// The program of these stages: the one linked already in the current context from the same two stage texts, or a
/// new one, when `linked` is set. Shaders whose variants compile alike (an opaque and a see-through surface of one
/// code, a keyword that neither stage names) then share one program, where each linked program holds some megabytes
/// of the driver's and takes it some tens of milliseconds on the software rasteriser. A program that does not compile
/// is not shared, so that each shader that has one reports it; it logs the error and draws with the error colour.
std::shared_ptr<Program> ShareProgram(const Shader& shader, const std::string& defines, const std::string& common,
                                      const std::string& vertex, const std::string& fragment, bool& linked);

/// Uploads values (block over material over global over shader default) and binds textures. Values are uploaded
/// only when they may have changed since this program's last upload; textures are always bound (cheaply).
void ApplyProperties(Program& program, const Shader& shader, const Material* material, const PropertySheet* block);

/// Uploads the object matrices of one draw.
void ApplyObjectMatrices(const Program& program, const float* objectToWorld, const float* worldToObject);

/// Compiles and links a program of two stage texts in the current context; 0, with the compiler's or the linker's
/// log in `error`, when one fails.
GLuint LinkStages(const std::string& vertexText, const std::string& fragmentText, std::string& error);

/// The prelude every stage starts with.
const char* PreludeSource();

/// The text a stage compiles from: the stage's define, those of `defines` ("#define NAME 1" lines) that the stage's
/// own text names, the prelude, `common` and `body`.
std::string StageSource(bool vertex, const std::string& defines, const std::string& common, const std::string& body);

}  // namespace gpu
}  // namespace sv
