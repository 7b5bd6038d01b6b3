/*
 * Turns the two stage texts of a shader variant into a linked GL program and fills that program's
 * uniforms for a draw. ShareProgram builds the stage texts, looks the pair up in a table for the
 * current context and, on a miss, has them compiled, linked and reflected into a list of uniform
 * slots. ApplyProperties walks those slots for property values and textures, while
 * ApplyObjectMatrices sets the two matrices that reflection keeps apart. The uniform calls act on
 * the program in use, and neither Apply function selects it, so the caller must do so first.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/platform/Log.h"
#include "engine/render/DrawCodePrefill.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace sv::gpu {
namespace {

constexpr int kMaxLoggedLines = 12;

// Opaque magenta, whatever the material holds. Neither error text declares the sv_ names it uses,
// so both compile only behind the prelude that StageSource adds.
const char* kErrorFragment = "void main() { sv_Target = vec4(1.0, 0.0, 1.0, 1.0); }\n";
const char* kErrorVertex = "void main() { gl_Position = sv_MatrixVP * (sv_ObjectToWorld * vec4(sv_Position, 1.0)); }\n";

// Flattens the start of a text into one log line: newlines become spaces and the copy stops at the
// twelfth, so a log of 30 lines yields its first 12.
std::string FirstLines(const std::string& text) {
    std::string out;
    int lines = 0;
    for (char c : text) {
        if (c == '\n' && ++lines >= kMaxLoggedLines) break;
        out.push_back(c == '\n' ? ' ' : c);
    }
    return out;
}

/// The compiler's or the linker's log of a stage or a program, read through that kind's two queries.
std::string InfoLog(GLuint object, void (*query)(GLuint, GLenum, GLint*),
                    void (*read)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    GLint length = 0;
    query(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero and is 0 when there is no log; at least one byte is
    // kept so that the read has room for the terminator.
    std::string log(std::size_t(std::max(length, 1)), '\0');
    read(object, length, nullptr, log.data());
    return log;
}

// Returns a shader object that the caller must delete, or 0 with the log in `error`, which is left
// untouched on success.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log belongs to the shader object, so it has to be read before the delete.
        error = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

/// Whether `text` holds `name` as a whole word.
bool NamesWord(std::string_view text, std::string_view name) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    auto inWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    // A rejected hit does not end the search: for FOG in "FOG_ON FOG", the hit at 0 fails on the
    // underscore after it and the one at 7 succeeds at the end of the text.
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        if ((at == 0 || !inWord(text[at - 1])) && (end == text.size() || !inWord(text[end]))) return true;
    }
    return false;
}

// Fills the program's slots and matrix locations from its active uniforms. It runs once, right
// after linking, and leaves the program in use.
void Reflect(Program& p) {
    GLuint block = glGetUniformBlockIndex(p.handle, "SvFrame");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(p.handle, block, kFrameBlockBinding);

    // The sampler units below are set with glUniform1i, which writes to the program in use.
    Device::Get().UseProgram(p.handle);
    GLint count = 0;
    glGetProgramiv(p.handle, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        GLuint index = GLuint(i);
        GLint blockIndex = -1;
        glGetActiveUniformsiv(p.handle, 1, &index, GL_UNIFORM_BLOCK_INDEX, &blockIndex);
        // Members of a uniform block have no location of their own; their values come from the
        // buffer bound to the block.
        if (blockIndex >= 0) continue;
        char nameBuffer[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.handle, index, sizeof(nameBuffer), &length, &size, &type, nameBuffer);
        std::string uniformName(nameBuffer, std::size_t(length));
        // GL reports an array as "_Weights[0]"; without the suffix the name matches the
        // property's, and it still gives the location of the first element.
        if (uniformName.ends_with("[0]")) uniformName.resize(uniformName.size() - 3);
        GLint location = glGetUniformLocation(p.handle, uniformName.c_str());
        // The object matrices get no slot: they change with each draw and are not looked up as
        // properties.
        if (uniformName == "sv_ObjectToWorld") {
            p.objectToWorld = location;
            continue;
        }
        if (uniformName == "sv_WorldToObject") {
            p.worldToObject = location;
            continue;
        }
        UniformSlot slot;
        slot.propertyId = Shader::PropertyToID(uniformName);
        slot.location = location;
        slot.type = type;
        slot.count = size;
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW) {
            // A sampler past the limit gets no slot, so ApplyProperties passes it by; the loop
            // goes on, as later uniforms may be plain values.
            if (unit >= kTextureUnits) {
                Log::Error("a shader uses more than {} textures; {} is left unbound", kTextureUnits, uniformName);
                continue;
            }
            // Units are handed out from 0 in the order GL lists the samplers. The number stays in
            // the program, so later draws only bind textures to the units.
            slot.textureUnit = unit++;
            glUniform1i(location, slot.textureUnit);
        } else if (uniformName.ends_with("_TexelSize")) {
            slot.automatic = UniformSlot::Auto::TexelSize;
            // Cuts the 10 characters of "_TexelSize": "_MainTex_TexelSize" has 18, and the first 8
            // leave "_MainTex".
            slot.textureProperty =
                Shader::PropertyToID(std::string_view(uniformName).substr(0, uniformName.size() - 10));
        } else if (uniformName.ends_with("_ST")) {
            // Still looked up under its own name; the mark only changes the fallback, to a scale
            // of 1 and an offset of 0 instead of zeros.
            slot.automatic = UniformSlot::Auto::ScaleOffset;
        }
        p.slots.push_back(slot);
    }
}

// Stands in where no texture is set or its dimension does not fit the sampler. For 2D samplers the
// x of the shader's default selects the texture: 1 black, 2 bump, anything else white.
Texture& DefaultTexture(const Shader& shader, const UniformSlot& slot) {
    Device& device = Device::Get();
    if (slot.type == GL_SAMPLER_CUBE) return device.GreyCube();
    if (const PropertyValue* d = shader.PropertyDefault(slot.propertyId)) {
        switch (int(d->vector.x)) {
            case 1: return device.BlackTexture();
            case 2: return device.BumpTexture();
            default: return device.WhiteTexture();
        }
    }
    return device.WhiteTexture();
}

// Writes one value in the form the uniform's type asks for. Without a value, numbers become 0 and
// matrices the identity; scalars and short vectors take the leading components of the same vec4.
void Upload(const UniformSlot& slot, const PropertyValue* value) {
    glm::vec4 v = value ? value->vector : glm::vec4(0.0f);
    switch (slot.type) {
        case GL_FLOAT: glUniform1f(slot.location, v.x); break;
        case GL_FLOAT_VEC2: glUniform2f(slot.location, v.x, v.y); break;
        case GL_FLOAT_VEC3: glUniform3f(slot.location, v.x, v.y, v.z); break;
        case GL_FLOAT_VEC4:
            if (value && value->type == PropertyType::VectorArray) {
                // The smaller of the two sizes wins: 10 vectors for an array of 16 set the first
                // 10 elements and leave the other 6 as they were. An empty list writes nothing,
                // since front() needs an element.
                const auto count = std::min<std::size_t>(std::size_t(slot.count), value->vectors.size());
                if (count > 0) glUniform4fv(slot.location, GLsizei(count), glm::value_ptr(value->vectors.front()));
            } else {
                glUniform4f(slot.location, v.x, v.y, v.z, v.w);
            }
            break;
        case GL_INT:
        case GL_BOOL: glUniform1i(slot.location, int(v.x)); break;
        case GL_FLOAT_MAT4: {
            // A value of another type counts as none here and gives the identity. glm stores
            // matrices by column, as GL expects, so nothing is transposed.
            glm::mat4 m = value && value->type == PropertyType::Matrix ? value->matrix : glm::mat4(1.0f);
            glUniformMatrix4fv(slot.location, 1, GL_FALSE, glm::value_ptr(m));
            break;
        }
        case GL_FLOAT_MAT3: {
            glm::mat3 m = value && value->type == PropertyType::Matrix ? glm::mat3(value->matrix) : glm::mat3(1.0f);
            glUniformMatrix3fv(slot.location, 1, GL_FALSE, glm::value_ptr(m));
            break;
        }
        default: break;
    }
}

}  // namespace

GLuint LinkStages(const std::string& vertexText, const std::string& fragmentText, std::string& error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexText, error);
    if (!vs) return 0;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentText, error);
    if (!fs) {
        // No program owns the vertex stage yet, so it has to be deleted here.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Detached, the stages are deleted now rather than with the program: the driver keeps each one's source and
    // compiled form while it is attached, and the linked program needs neither.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    // The link status and log belong to the program, so they can still be read once the stages are
    // gone.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

Program::~Program() {
    // A handle from an earlier context may by now name a different program in the current one, so
    // it is deleted only in the generation that made it.
    if (handle && generation == Device::CurrentGeneration()) {
        // The device is told before the delete, because GL may give the freed name to a later
        // program.
        Device::Get().ForgetProgram(handle);
        glDeleteProgram(handle);
    }
}

namespace {

/// The text of a stage before the prelude: the version, the stage's define and those of `defines` that the stage
/// names.
std::string StageHead(bool vertex, const std::string& defines, const std::string& common, const std::string& body) {
    // GLSL ES requires the version directive ahead of everything else, so the head must open the
    // stage text.
    std::string s = "#version 300 es\n";
    s += vertex ? "#define SV_VERTEX 1\n" : "#define SV_FRAGMENT 1\n";
    // The software rasteriser keys the machine code it generates for a stage by the stage's source, so that two
    // programs whose vertex stages compile alike (the post-process passes', a shader's variants that differ in the
    // fragment stage alone) share that code only when their texts are alike: a stage takes only the keywords its
    // own text names, since one it never names changes nothing in it.
    const std::string_view prelude = PreludeSource();
    std::size_t line = 0;
    while (line < defines.size()) {
        // Each define is taken with its newline, so the kept ones can be appended as they are; the
        // last line may lack one.
        std::size_t end = defines.find('\n', line);
        end = end == std::string::npos ? defines.size() : end + 1;
        const std::string_view define = std::string_view(defines).substr(line, end - line);
        constexpr std::string_view kDirective = "#define ";
        // From "#define FOG 1" this leaves "FOG 1", and the next step "FOG". The min keeps substr
        // from throwing on a line shorter than the directive.
        std::string_view name = define.substr(std::min(define.size(), kDirective.size()));
        name = name.substr(0, name.find_first_of(" \n"));
        // Lines that are not defines are kept untested. The prelude is searched too, since a
        // keyword may matter only there.
        if (!define.starts_with(kDirective) || NamesWord(prelude, name) || NamesWord(common, name) ||
            NamesWord(body, name)) {
            s += define;
        }
        line = end;
    }
    return s;
}

std::unique_ptr<Program> LinkProgram(const Shader& shader, const std::string& defines, const std::string& vertexText,
                                     const std::string& fragmentText) {
    auto program = std::make_unique<Program>();
    program->generation = Device::Get().Generation();
    std::string error;
    program->handle = LinkStages(vertexText, fragmentText, error);
    if (!program->handle) {
        Log::Error("shader {} does not compile{}: {}", shader.name,
                   defines.empty() ? "" : " (" + FirstLines(defines) + ")", FirstLines(error));
        std::string ignored;
        // The error stages take no defines, so the keywords of the failed variant cannot affect
        // them.
        program->handle =
            LinkStages(StageSource(true, "", "", kErrorVertex), StageSource(false, "", "", kErrorFragment), ignored);
        program->failed = true;
    } else if (DrawCodePrefill::Wanted()) {
        program->vertexText = std::make_shared<const std::string>(vertexText);
        program->fragmentText = std::make_shared<const std::string>(fragmentText);
    }
    // The error program is reflected as well, since its vertex stage needs the location of the
    // object matrix.
    Reflect(*program);
    return program;
}

/// The programs linked in the current context, each by the text of its two stages less the prelude that every
/// stage starts with; held weakly, a program going with the last shader variant that uses it.
struct LinkedPrograms {
    std::uint32_t generation = 0;
    std::unordered_map<std::string, std::weak_ptr<Program>> byText;
};

LinkedPrograms& Linked() {
    // The table holds weak pointers alone, so its destruction at exit destroys no program and
    // makes no GL call.
    static LinkedPrograms linked;
    return linked;
}

}  // namespace

std::string StageSource(bool vertex, const std::string& defines, const std::string& common, const std::string& body) {
    // ShareProgram joins its texts in this same order, so a change here has to be made there too.
    // The defines go ahead of the prelude so that it can test them.
    std::string s = StageHead(vertex, defines, common, body);
    s += PreludeSource();
    s += common;
    s += body;
    return s;
}

std::shared_ptr<Program> ShareProgram(const Shader& shader, const std::string& defines, const std::string& common,
                                      const std::string& vertex, const std::string& fragment, bool& linked) {
    // The heads are built apart from the full texts so that the key can leave out the prelude,
    // which is the same for all.
    const std::string vertexHead = StageHead(true, defines, common, vertex);
    const std::string fragmentHead = StageHead(false, defines, common, fragment);
    // Both stages take the same common text after the prelude: once in the key is enough to tell them apart.
    std::string key = vertexHead + common + vertex + '\0' + fragmentHead + fragment;
    LinkedPrograms& table = Linked();
    const std::uint32_t generation = Device::Get().Generation();
    // Variants may still hold programs of the old generation; clearing the weak entries does not
    // affect those, and their destructors skip the GL delete.
    if (table.generation != generation) {
        // The programs of a context that has gone mean nothing in this one.
        table.byText.clear();
        table.generation = generation;
    }
    if (auto found = table.byText.find(key); found != table.byText.end()) {
        // An entry can outlive its program; the lock then fails and the pair is linked anew.
        if (std::shared_ptr<Program> program = found->second.lock()) {
            linked = false;
            return program;
        }
    }
    std::shared_ptr<Program> program = LinkProgram(shader, defines, vertexHead + PreludeSource() + common + vertex,
                                                   fragmentHead + PreludeSource() + common + fragment);
    linked = true;
    // Expired entries hold whole stage texts as keys. They are swept only after a link, beside
    // whose cost the pass over the table is small.
    std::erase_if(table.byText, [](const auto& entry) { return entry.second.expired(); });
    if (!program->failed) table.byText.insert_or_assign(std::move(key), program);
    return program;
}

void ApplyProperties(Program& program, const Shader& shader, const Material* material, const PropertySheet* block) {
    const PropertySheet& globals = Shader::Globals();
    const PropertySheet* own = material ? &material->Properties() : nullptr;
    std::uint32_t materialVersion = own ? own->Version() : 0;
    std::uint32_t blockVersion = block ? block->Version() : 0;
    // Sheets are told apart by version number alone, so two sheets with different values must not
    // share one. A missing sheet counts as version 0. The shader is compared because a shared
    // program may last have been filled with another shader's defaults.
    bool upload = program.lastMaterialVersion != materialVersion || program.lastBlockVersion != blockVersion ||
                  program.lastGlobalVersion != globals.Version() || program.lastShader != &shader;
    program.lastMaterialVersion = materialVersion;
    program.lastBlockVersion = blockVersion;
    program.lastGlobalVersion = globals.Version();
    program.lastShader = &shader;

    // The first sheet that has the property wins: block, material, then globals. The shader's
    // default is left to the callers, as each kind of slot falls back differently.
    auto lookup = [&](int id) -> const PropertyValue* {
        if (block) {
            if (const PropertyValue* v = block->Find(id)) return v;
        }
        if (own) {
            if (const PropertyValue* v = own->Find(id)) return v;
        }
        if (const PropertyValue* v = globals.Find(id)) return v;
        return nullptr;
    };

    Device& device = Device::Get();
    for (const UniformSlot& slot : program.slots) {
        // Textures are bound even when no value changed, because the units are shared by all
        // programs and another draw may have rebound them.
        if (slot.textureUnit >= 0) {
            const PropertyValue* v = lookup(slot.propertyId);
            Texture* texture = v && v->texture ? v->texture.get() : nullptr;
            bool cube = slot.type == GL_SAMPLER_CUBE;
            // A cube map set on a 2D sampler, or the reverse, is replaced by the default, since
            // the bind target below follows the sampler's type.
            if (!texture || (texture->Dimension() == TextureDimension::Cube) != cube) {
                texture = &DefaultTexture(shader, slot);
            }
            GLuint handle = texture->NativeHandle();
            device.BindTexture(slot.textureUnit, cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, handle);
            continue;
        }
        if (!upload) continue;
        switch (slot.automatic) {
            case UniformSlot::Auto::TexelSize: {
                const PropertyValue* t = lookup(slot.textureProperty);
                PropertyValue size;
                size.type = PropertyType::Vector;
                // With no texture set the size reads as 1 in all four components, so a shader that
                // divides by it does not meet a zero.
                size.vector = t && t->texture ? t->texture->TexelSize() : glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
                Upload(slot, &size);
                break;
            }
            case UniformSlot::Auto::ScaleOffset: {
                const PropertyValue* v = lookup(slot.propertyId);
                PropertyValue st;
                st.type = PropertyType::Vector;
                st.vector = v ? v->vector : glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
                Upload(slot, &st);
                break;
            }
            case UniformSlot::Auto::None: {
                const PropertyValue* v = lookup(slot.propertyId);
                // If the shader has no default either, `v` stays null and Upload writes zeros or
                // the identity.
                if (!v) v = shader.PropertyDefault(slot.propertyId);
                Upload(slot, v);
                break;
            }
        }
    }
}

void ApplyObjectMatrices(const Program& program, const float* objectToWorld, const float* worldToObject) {
    // A location of -1 means the linked program does not use that matrix. Each pointer must lead
    // to 16 floats stored by column.
    if (program.objectToWorld >= 0) glUniformMatrix4fv(program.objectToWorld, 1, GL_FALSE, objectToWorld);
    if (program.worldToObject >= 0) glUniformMatrix4fv(program.worldToObject, 1, GL_FALSE, worldToObject);
}

}  // namespace sv::gpu
