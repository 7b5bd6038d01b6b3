#include "engine/render/DrawCodePrefill.h"

#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <map>
#include <optional>
#include <thread>
#include <utility>

#include "engine/platform/Display.h"
#include "engine/platform/Log.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/HeapGiveBack.h"

namespace sv {
namespace {

// From GL_EXT_texture_format_BGRA8888: the sized form a driver may report for a BGRA texture.
constexpr GLenum kBgra8 = 0x93A1;
// From OpenGL ES 3.1, for glGetTexLevelParameteriv.
constexpr GLenum kTextureWidth = 0x1000;
constexpr GLenum kTextureHeight = 0x1001;
constexpr GLenum kTextureInternalFormat = 0x1003;
constexpr int kMaxLevels = 16;
/// Vertices of a replayed draw: one primitive of any kind. Its positions are all zero, so it covers no pixel; the
/// driver generates the code of a draw's state before it looks at what the draw covers.
constexpr GLsizei kReplayVertices = 3;

constexpr GLenum kSamplingParameters[] = {
    GL_TEXTURE_MIN_FILTER,   GL_TEXTURE_MAG_FILTER,   GL_TEXTURE_WRAP_S,     GL_TEXTURE_WRAP_T,    GL_TEXTURE_WRAP_R,
    GL_TEXTURE_COMPARE_MODE, GL_TEXTURE_COMPARE_FUNC, GL_TEXTURE_BASE_LEVEL, GL_TEXTURE_MAX_LEVEL, GL_TEXTURE_SWIZZLE_R,
    GL_TEXTURE_SWIZZLE_G,    GL_TEXTURE_SWIZZLE_B,    GL_TEXTURE_SWIZZLE_A,
};
static_assert(std::size(kSamplingParameters) == std::tuple_size_v<decltype(DrawRecord::Picture::sampling)>);

constexpr GLenum kCapabilities[] = {
    GL_BLEND,
    GL_DEPTH_TEST,
    GL_STENCIL_TEST,
    GL_CULL_FACE,
    GL_POLYGON_OFFSET_FILL,
    GL_SAMPLE_ALPHA_TO_COVERAGE,
    GL_SAMPLE_COVERAGE,
    GL_SCISSOR_TEST,
    GL_DITHER,
    GL_RASTERIZER_DISCARD,
    GL_PRIMITIVE_RESTART_FIXED_INDEX,
};
static_assert(std::size(kCapabilities) == std::tuple_size_v<decltype(DrawRecord::capabilities)>);

// The last entry holds the colour mask, four bits, read apart.
constexpr GLenum kStateQueries[] = {
    GL_BLEND_SRC_RGB,
    GL_BLEND_DST_RGB,
    GL_BLEND_SRC_ALPHA,
    GL_BLEND_DST_ALPHA,
    GL_BLEND_EQUATION_RGB,
    GL_BLEND_EQUATION_ALPHA,
    GL_DEPTH_FUNC,
    GL_DEPTH_WRITEMASK,
    GL_CULL_FACE_MODE,
    GL_FRONT_FACE,
    GL_STENCIL_FUNC,
    GL_STENCIL_REF,
    GL_STENCIL_VALUE_MASK,
    GL_STENCIL_FAIL,
    GL_STENCIL_PASS_DEPTH_FAIL,
    GL_STENCIL_PASS_DEPTH_PASS,
    GL_STENCIL_WRITEMASK,
    GL_STENCIL_BACK_FUNC,
    GL_STENCIL_BACK_FAIL,
    GL_STENCIL_BACK_PASS_DEPTH_FAIL,
    GL_STENCIL_BACK_PASS_DEPTH_PASS,
};
constexpr std::size_t kColorMaskEntry = std::size(kStateQueries);
static_assert(kColorMaskEntry + 1 == std::tuple_size_v<decltype(DrawRecord::state)>);

template <typename E>
std::size_t IndexOf(const E& table, GLenum value) {
    return std::size_t(std::find(std::begin(table), std::end(table), value) - std::begin(table));
}

/// glGetTexLevelParameteriv, from OpenGL ES 3.1, which the driver offers beside the 3.0 the game asks for.
using TexLevelQuery = void (*)(GLenum, GLint, GLenum, GLint*);
TexLevelQuery LevelQuery() {
    static const TexLevelQuery query =
        reinterpret_cast<TexLevelQuery>(SDL_GL_GetProcAddress("glGetTexLevelParameteriv"));
    return query;
}

/// Binds `texture` on the unit beyond those materials use to read it, and puts the binding and the active unit back
/// as they were, so that the device's cache of bindings stays true.
template <typename F>
void WithTexture(GLenum target, GLuint texture, F&& read) {
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0 + gpu::kTextureUnits);
    GLint bound = 0;
    glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(target, texture);
    read();
    glBindTexture(target, GLuint(bound));
    glActiveTexture(GLenum(active));
}

bool ReadPicture(GLenum target, GLuint texture, DrawRecord::Picture& picture) {
    TexLevelQuery query = LevelQuery();
    if (!query || texture == 0) return false;
    picture.target = target;
    const GLenum face = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : target;
    WithTexture(target, texture, [&] {
        GLint format = 0;
        query(face, 0, kTextureInternalFormat, &format);
        picture.internalFormat = GLenum(format);
        query(face, 0, kTextureWidth, &picture.width);
        query(face, 0, kTextureHeight, &picture.height);
        picture.levels = 0;
        for (GLint width = picture.width; picture.levels < kMaxLevels && width > 0;) {
            ++picture.levels;
            query(face, picture.levels, kTextureWidth, &width);
        }
        for (std::size_t i = 0; i < std::size(kSamplingParameters); ++i) {
            glGetTexParameteriv(target, kSamplingParameters[i], &picture.sampling[i]);
        }
    });
    // Only the size class counts (see `MakePicture`): two pictures that differ in size alone share their code. Of
    // the levels, only whether there are more than one: the code samples a picture of eight levels as it samples
    // one of two, and records of such pictures that the threads made side by side, each missing the other's code
    // in the cache, generated it twice (a race's interface, its car paint and its glows: some 14 % of the threads'
    // work at a first start).
    auto sizeClass = [&](GLint side) { return (side & (side - 1)) == 0 ? 1 : 0; };
    picture.width = sizeClass(picture.width);
    picture.height = sizeClass(picture.height);
    picture.levels = std::min(picture.levels, 2);
    return picture.levels > 0;
}

bool ReadAttachment(GLenum point, DrawRecord::Attachment& attachment, GLint& name) {
    GLint type = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    attachment.kind = GLenum(type);
    name = 0;
    if (type == GL_NONE) return true;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    if (type == GL_RENDERBUFFER) {
        GLint bound = 0;
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(name));
        GLint format = 0;
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &attachment.samples);
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(bound));
        attachment.internalFormat = GLenum(format);
        return true;
    }
    GLint level = 0;
    GLint face = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL, &level);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE,
                                          &face);
    if (type != GL_TEXTURE || level != 0 || face != 0) return false;
    DrawRecord::Picture picture;
    if (!ReadPicture(GL_TEXTURE_2D, GLuint(name), picture)) return false;
    attachment.internalFormat = picture.internalFormat;
    return true;
}

int SideOf(GLint powerOfTwo, GLint levels) {
    // The smallest side of the recorded size class that still has the recorded levels.
    const GLint side = GLint(1) << (levels - 1);
    return powerOfTwo ? side : std::max(3, side + 1);
}

/// Makes a texture of the record's format, size class, levels and sampling; 0 with `error` set when the driver
/// refuses the format.
GLuint MakePicture(const DrawRecord::Picture& picture, std::string& error) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(picture.target, texture);
    const GLint width = SideOf(picture.width, picture.levels);
    const GLint height = picture.target == GL_TEXTURE_CUBE_MAP ? width : SideOf(picture.height, picture.levels);
    if (picture.internalFormat == GL_BGRA_EXT || picture.internalFormat == kBgra8) {
        for (GLint level = 0; level < picture.levels; ++level) {
            const GLint w = std::max(1, width >> level);
            const GLint h = std::max(1, height >> level);
            if (picture.target == GL_TEXTURE_CUBE_MAP) {
                for (GLenum face = 0; face < 6; ++face) {
                    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, level, GL_BGRA_EXT, w, h, 0, GL_BGRA_EXT,
                                 GL_UNSIGNED_BYTE, nullptr);
                }
            } else {
                glTexImage2D(GL_TEXTURE_2D, level, GL_BGRA_EXT, w, h, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
            }
        }
    } else {
        glTexStorage2D(picture.target, picture.levels, picture.internalFormat, width, height);
    }
    for (std::size_t i = 0; i < std::size(kSamplingParameters); ++i) {
        glTexParameteri(picture.target, kSamplingParameters[i], picture.sampling[i]);
    }
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error =
            "a texture of format " + std::to_string(picture.internalFormat) + " is refused (" + std::to_string(e) + ")";
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

/// The programs a thread has linked, by their records' stage texts (shared between the records of one program).
using LinkedTexts = std::map<std::pair<const std::string*, const std::string*>, GLuint>;

void Enable(GLenum capability, GLint on) {
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

void ApplyState(const DrawRecord& r) {
    for (std::size_t i = 0; i < std::size(kCapabilities); ++i) Enable(kCapabilities[i], r.capabilities[i]);
    auto value = [&](GLenum query) { return r.state[IndexOf(kStateQueries, query)]; };
    glBlendFuncSeparate(GLenum(value(GL_BLEND_SRC_RGB)), GLenum(value(GL_BLEND_DST_RGB)),
                        GLenum(value(GL_BLEND_SRC_ALPHA)), GLenum(value(GL_BLEND_DST_ALPHA)));
    glBlendEquationSeparate(GLenum(value(GL_BLEND_EQUATION_RGB)), GLenum(value(GL_BLEND_EQUATION_ALPHA)));
    glDepthFunc(GLenum(value(GL_DEPTH_FUNC)));
    glDepthMask(value(GL_DEPTH_WRITEMASK) ? GL_TRUE : GL_FALSE);
    glCullFace(GLenum(value(GL_CULL_FACE_MODE)));
    glFrontFace(GLenum(value(GL_FRONT_FACE)));
    // The back faces' reference and masks are the front's in everything the engine draws.
    glStencilFuncSeparate(GL_FRONT, GLenum(value(GL_STENCIL_FUNC)), value(GL_STENCIL_REF),
                          GLuint(value(GL_STENCIL_VALUE_MASK)));
    glStencilFuncSeparate(GL_BACK, GLenum(value(GL_STENCIL_BACK_FUNC)), value(GL_STENCIL_REF),
                          GLuint(value(GL_STENCIL_VALUE_MASK)));
    glStencilOpSeparate(GL_FRONT, GLenum(value(GL_STENCIL_FAIL)), GLenum(value(GL_STENCIL_PASS_DEPTH_FAIL)),
                        GLenum(value(GL_STENCIL_PASS_DEPTH_PASS)));
    glStencilOpSeparate(GL_BACK, GLenum(value(GL_STENCIL_BACK_FAIL)), GLenum(value(GL_STENCIL_BACK_PASS_DEPTH_FAIL)),
                        GLenum(value(GL_STENCIL_BACK_PASS_DEPTH_PASS)));
    glStencilMask(GLuint(value(GL_STENCIL_WRITEMASK)));
    const GLint mask = r.state[kColorMaskEntry];
    glColorMask(mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1);
}

/// The target's objects, deleted with it.
struct Target {
    GLuint framebuffer = 0;
    std::vector<GLuint> textures;
    std::vector<GLuint> renderbuffers;
    ~Target() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(GLsizei(textures.size()), textures.data());
        glDeleteRenderbuffers(GLsizei(renderbuffers.size()), renderbuffers.data());
    }
};

bool Attach(Target& target, GLenum point, const DrawRecord::Attachment& a, std::string& error) {
    if (a.kind == GL_NONE) return true;
    if (a.kind == GL_RENDERBUFFER) {
        GLuint buffer = 0;
        glGenRenderbuffers(1, &buffer);
        target.renderbuffers.push_back(buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, a.samples, a.internalFormat, 1, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, buffer);
    } else {
        DrawRecord::Picture picture;
        picture.internalFormat = a.internalFormat;
        picture.sampling = {
            GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_NONE, GL_LEQUAL,
            0,          0,          GL_RED,           GL_GREEN,         GL_BLUE,          GL_ALPHA};
        GLuint texture = MakePicture(picture, error);
        if (!texture) return false;
        target.textures.push_back(texture);
        glFramebufferTexture2D(GL_FRAMEBUFFER, point, GL_TEXTURE_2D, texture, 0);
    }
    return true;
}

std::string Replay(const DrawRecord& r, LinkedTexts& linked, bool coverNothing) {
    while (glGetError() != GL_NO_ERROR) {
    }
    std::string error;
    GLuint& program = linked[{r.vertexText.get(), r.fragmentText.get()}];
    if (!program) {
        program = gpu::LinkStages(*r.vertexText, *r.fragmentText, error);
        if (!program) error = "the program does not link: " + error;
    }
    if (!program) return error;
    glUseProgram(program);

    Target target;
    if (!r.screenTarget) {
        glGenFramebuffers(1, &target.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        if (!Attach(target, GL_COLOR_ATTACHMENT0, r.color, error)) return error;
        if (!Attach(target, r.depthHoldsStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, r.depth, error)) {
            return error;
        }
        glDrawBuffers(1, &r.drawBuffer);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return "the target is incomplete";
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    std::vector<GLuint> textures;
    struct DeleteTextures {
        std::vector<GLuint>& names;
        ~DeleteTextures() { glDeleteTextures(GLsizei(names.size()), names.data()); }
    } deleteTextures{textures};
    for (const DrawRecord::Sampler& s : r.samplers) {
        glActiveTexture(GL_TEXTURE0 + GLenum(s.unit));
        GLuint texture = MakePicture(s.picture, error);
        if (!texture) return error;
        textures.push_back(texture);
        glUniform1i(glGetUniformLocation(program, s.uniform.c_str()), s.unit);
    }
    glActiveTexture(GL_TEXTURE0);

    // Every uniform block reads from a buffer of zeros of its size.
    GLint blocks = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    std::vector<GLuint> buffers(std::size_t(blocks) + 2, 0);
    glGenBuffers(GLsizei(buffers.size()), buffers.data());
    for (GLint b = 0; b < blocks; ++b) {
        GLint size = 0;
        glGetActiveUniformBlockiv(program, GLuint(b), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        glUniformBlockBinding(program, GLuint(b), GLuint(b));
        glBindBuffer(GL_UNIFORM_BUFFER, buffers[std::size_t(b)]);
        std::vector<char> zeros(std::size_t(std::max(size, 16)), 0);
        glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(zeros.size()), zeros.data(), GL_STATIC_DRAW);
        glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(b), buffers[std::size_t(b)]);
    }

    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    std::size_t bytes = 64;
    for (const DrawRecord::Attribute& a : r.attributes) {
        bytes = std::max(bytes, std::size_t(a.offset) + std::size_t(std::max(a.stride, 64)) * kReplayVertices);
    }
    const std::vector<char> zeros(bytes, 0);
    const GLuint vertices = buffers[std::size_t(blocks)];
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(zeros.size()), zeros.data(), GL_STATIC_DRAW);
    for (const DrawRecord::Attribute& a : r.attributes) {
        glEnableVertexAttribArray(a.location);
        const void* offset = reinterpret_cast<const void*>(a.offset);
        if (a.integer) {
            glVertexAttribIPointer(a.location, a.size, a.type, a.stride, offset);
        } else {
            glVertexAttribPointer(a.location, a.size, a.type, GLboolean(a.normalized), a.stride, offset);
        }
        glVertexAttribDivisor(a.location, GLuint(a.divisor));
    }
    ApplyState(r);
    // The driver generates a draw's code whatever its viewport: in one of no size even a vertex stage that places
    // its vertices by their numbers (the image steps' triangle over the whole target) covers nothing.
    const GLsizei side = coverNothing ? 0 : 1;
    glViewport(0, 0, side, side);
    glScissor(0, 0, 1, 1);
    if (r.indexType != GL_NONE) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[std::size_t(blocks) + 1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(4 * kReplayVertices), zeros.data(), GL_STATIC_DRAW);
        glDrawElements(r.mode, kReplayVertices, r.indexType, nullptr);
    } else {
        glDrawArrays(r.mode, 0, kReplayVertices);
    }
    const GLenum drawError = glGetError();
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (drawError != GL_NO_ERROR) return "the draw fails (" + std::to_string(drawError) + ")";
    return {};
}

/// The state of the display's context that a replay changes, read before the main thread replays and put back
/// after it, so that the engine's cache of that state (`gpu::Device`: the bound program, vertex array, framebuffer,
/// textures of each unit, the frame's uniform buffer, blend, depth, cull and scissor state, the viewport, the
/// attributes' defaults) holds true again, as does what the engine sets beside the cache (the interface's stencil
/// state). The objects a replay makes are its own and deleted with it; deleting one that is bound unbinds it, which
/// the bindings put back here undo.
class SavedContextState {
public:
    SavedContextState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &_program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &_vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &_arrayBuffer);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &_readFramebuffer);
        glGetIntegerv(GL_RENDERBUFFER_BINDING, &_renderbuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &_activeTexture);
        for (std::size_t unit = 0; unit < _textures.size(); ++unit) {
            glActiveTexture(GL_TEXTURE0 + GLenum(unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &_textures[unit][0]);
            glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &_textures[unit][1]);
        }
        glActiveTexture(GLenum(_activeTexture));
        glGetIntegerv(GL_UNIFORM_BUFFER_BINDING, &_uniformBuffer);
        GLint blocks = 0;
        glGetIntegerv(GL_MAX_UNIFORM_BUFFER_BINDINGS, &blocks);
        _blocks.resize(std::size_t(blocks));
        for (GLuint i = 0; i < GLuint(blocks); ++i) {
            glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, i, &_blocks[i].buffer);
            glGetInteger64i_v(GL_UNIFORM_BUFFER_START, i, &_blocks[i].start);
            glGetInteger64i_v(GL_UNIFORM_BUFFER_SIZE, i, &_blocks[i].size);
        }
        for (std::size_t i = 0; i < std::size(kCapabilities); ++i) _capabilities[i] = glIsEnabled(kCapabilities[i]);
        for (std::size_t i = 0; i < std::size(kStateQueries); ++i) glGetIntegerv(kStateQueries[i], &_state[i]);
        glGetBooleanv(GL_COLOR_WRITEMASK, _colorMask.data());
        glGetIntegerv(GL_STENCIL_BACK_REF, &_stencilBackRef);
        glGetIntegerv(GL_STENCIL_BACK_VALUE_MASK, &_stencilBackMask);
        glGetIntegerv(GL_STENCIL_BACK_WRITEMASK, &_stencilBackWriteMask);
        glGetIntegerv(GL_VIEWPORT, _viewport.data());
        glGetIntegerv(GL_SCISSOR_BOX, _scissor.data());
        GLint attributes = 0;
        glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
        _attributes.resize(std::size_t(attributes));
        for (GLuint i = 0; i < GLuint(attributes); ++i) {
            glGetVertexAttribfv(i, GL_CURRENT_VERTEX_ATTRIB, _attributes[i].data());
        }
    }
    ~SavedContextState() {
        // A program deleted while in use stays in use until another is, but its name is gone: the replays' programs
        // took its place, and the device's cache, which forgot it as it was deleted, binds the next one anew.
        glUseProgram(glIsProgram(GLuint(_program)) ? GLuint(_program) : 0);
        glBindVertexArray(GLuint(_vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(_arrayBuffer));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(_drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(_readFramebuffer));
        glBindRenderbuffer(GL_RENDERBUFFER, GLuint(_renderbuffer));
        for (std::size_t unit = 0; unit < _textures.size(); ++unit) {
            glActiveTexture(GL_TEXTURE0 + GLenum(unit));
            glBindTexture(GL_TEXTURE_2D, GLuint(_textures[unit][0]));
            glBindTexture(GL_TEXTURE_CUBE_MAP, GLuint(_textures[unit][1]));
        }
        glActiveTexture(GLenum(_activeTexture));
        for (GLuint i = 0; i < GLuint(_blocks.size()); ++i) {
            const Block& b = _blocks[i];
            if (b.size > 0) {
                glBindBufferRange(GL_UNIFORM_BUFFER, i, GLuint(b.buffer), GLintptr(b.start), GLsizeiptr(b.size));
            } else {
                glBindBufferBase(GL_UNIFORM_BUFFER, i, GLuint(b.buffer));
            }
        }
        glBindBuffer(GL_UNIFORM_BUFFER, GLuint(_uniformBuffer));
        DrawRecord state;
        state.capabilities = _capabilities;
        std::copy(_state.begin(), _state.end(), state.state.begin());
        state.state[kColorMaskEntry] =
            (_colorMask[0] ? 1 : 0) | (_colorMask[1] ? 2 : 0) | (_colorMask[2] ? 4 : 0) | (_colorMask[3] ? 8 : 0);
        ApplyState(state);
        // What `ApplyState` takes from the front faces for the back ones.
        glStencilFuncSeparate(GL_BACK, GLenum(_state[IndexOf(kStateQueries, GL_STENCIL_BACK_FUNC)]), _stencilBackRef,
                              GLuint(_stencilBackMask));
        glStencilMaskSeparate(GL_BACK, GLuint(_stencilBackWriteMask));
        glViewport(_viewport[0], _viewport[1], _viewport[2], _viewport[3]);
        glScissor(_scissor[0], _scissor[1], _scissor[2], _scissor[3]);
        for (GLuint i = 0; i < GLuint(_attributes.size()); ++i) glVertexAttrib4fv(i, _attributes[i].data());
    }
    SavedContextState(const SavedContextState&) = delete;
    SavedContextState& operator=(const SavedContextState&) = delete;

private:
    struct Block {
        GLint buffer = 0;
        GLint64 start = 0;
        GLint64 size = 0;
    };
    GLint _program = 0;
    GLint _vertexArray = 0;
    GLint _arrayBuffer = 0;
    GLint _drawFramebuffer = 0;
    GLint _readFramebuffer = 0;
    GLint _renderbuffer = 0;
    GLint _activeTexture = GL_TEXTURE0;
    /// The 2D and cube-map bindings of the units materials use and of the one for uploads.
    std::array<std::array<GLint, 2>, gpu::kTextureUnits + 1> _textures{};
    GLint _uniformBuffer = 0;
    std::vector<Block> _blocks;
    decltype(DrawRecord::capabilities) _capabilities{};
    std::array<GLint, std::size(kStateQueries)> _state{};
    std::array<GLboolean, 4> _colorMask{};
    GLint _stencilBackRef = 0;
    GLint _stencilBackMask = 0;
    GLint _stencilBackWriteMask = 0;
    std::array<GLint, 4> _viewport{};
    std::array<GLint, 4> _scissor{};
    std::vector<std::array<GLfloat, 4>> _attributes;
};

DrawCodePrefill* gRecorder = nullptr;

/// Threads for the replay at once. Each holds some 7 to 12 MB while the driver generates code on it (its context, the
/// code generation's working memory, its heap), all on top of the scenes just built: at six a first start's loads
/// peaked at 302 MB (the tutorial's) and 313 MB (the menu's after it), at four at 287 and 290 MB, for some 50 ms
/// more of a race's first load (0.58 s where six took 0.53 s, three 0.65 s).
constexpr int kMostThreads = 4;

}  // namespace

std::weak_ordering DrawRecord::operator<=>(const DrawRecord& o) const {
    auto text = [](const std::shared_ptr<const std::string>& a, const std::shared_ptr<const std::string>& b) {
        if (a == b) return std::weak_ordering::equivalent;
        if (!a || !b) return a ? std::weak_ordering::greater : std::weak_ordering::less;
        return std::compare_weak_order_fallback(*a, *b);
    };
    if (auto c = text(vertexText, o.vertexText); c != 0) return c;
    if (auto c = text(fragmentText, o.fragmentText); c != 0) return c;
    return std::compare_weak_order_fallback(
        std::tie(attributes, samplers, screenTarget, color, depth, depthHoldsStencil, drawBuffer, capabilities, state,
                 mode, indexType),
        std::tie(o.attributes, o.samplers, o.screenTarget, o.color, o.depth, o.depthHoldsStencil, o.drawBuffer,
                 o.capabilities, o.state, o.mode, o.indexType));
}

std::unique_ptr<DrawRecord> RecordDraw(const gpu::Program& program, GLenum mode, GLenum indexType) {
    if (!program.vertexText || !program.fragmentText || program.failed) return nullptr;
    auto r = std::make_unique<DrawRecord>();
    r->vertexText = program.vertexText;
    r->fragmentText = program.fragmentText;
    r->mode = mode;
    r->indexType = indexType;

    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint i = 0; i < attributes; ++i) {
        const GLuint index = GLuint(i);
        GLint enabled = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        if (!enabled) continue;
        DrawRecord::Attribute a;
        a.location = index;
        GLint type = 0;
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        a.type = GLenum(type);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &a.integer);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_DIVISOR, &a.divisor);
        void* offset = nullptr;
        glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        a.offset = reinterpret_cast<std::uintptr_t>(offset);
        r->attributes.push_back(a);
    }

    GLint uniforms = 0;
    glGetProgramiv(program.handle, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint i = 0; i < uniforms; ++i) {
        char name[128];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.handle, GLuint(i), sizeof name, &length, &size, &type, name);
        GLenum target = GL_NONE;
        if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW) target = GL_TEXTURE_2D;
        if (type == GL_SAMPLER_CUBE) target = GL_TEXTURE_CUBE_MAP;
        if (target == GL_NONE) {
            const bool sampler = type == GL_SAMPLER_3D || type == GL_SAMPLER_2D_ARRAY ||
                                 type == GL_SAMPLER_2D_ARRAY_SHADOW || type == GL_SAMPLER_CUBE_SHADOW ||
                                 type == GL_INT_SAMPLER_2D || type == GL_UNSIGNED_INT_SAMPLER_2D;
            if (sampler) return nullptr;
            continue;
        }
        if (size != 1) return nullptr;
        DrawRecord::Sampler s;
        s.uniform.assign(name, std::size_t(length));
        glGetUniformiv(program.handle, glGetUniformLocation(program.handle, s.uniform.c_str()), &s.unit);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE0 + GLenum(s.unit));
        GLint texture = 0;
        glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &texture);
        glActiveTexture(GLenum(active));
        if (!ReadPicture(target, GLuint(texture), s.picture)) return nullptr;
        r->samplers.push_back(std::move(s));
    }

    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    r->screenTarget = framebuffer == 0;
    if (!r->screenTarget) {
        GLint colorName = 0, depthName = 0, stencilName = 0;
        DrawRecord::Attachment stencil;
        if (!ReadAttachment(GL_COLOR_ATTACHMENT0, r->color, colorName)) return nullptr;
        if (!ReadAttachment(GL_DEPTH_ATTACHMENT, r->depth, depthName)) return nullptr;
        if (!ReadAttachment(GL_STENCIL_ATTACHMENT, stencil, stencilName)) return nullptr;
        r->depthHoldsStencil = stencil.kind != GL_NONE;
        // A stencil buffer apart from the depth buffer is not a target the engine makes.
        if (r->depthHoldsStencil && (stencilName != depthName || stencil.kind != r->depth.kind)) return nullptr;
        GLint drawBuffer = GL_NONE;
        glGetIntegerv(GL_DRAW_BUFFER0, &drawBuffer);
        r->drawBuffer = GLenum(drawBuffer);
    }

    for (std::size_t i = 0; i < std::size(kCapabilities); ++i) r->capabilities[i] = glIsEnabled(kCapabilities[i]);
    for (std::size_t i = 0; i < std::size(kStateQueries); ++i) glGetIntegerv(kStateQueries[i], &r->state[i]);
    GLboolean mask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    r->state[kColorMaskEntry] = (mask[0] ? 1 : 0) | (mask[1] ? 2 : 0) | (mask[2] ? 4 : 0) | (mask[3] ? 8 : 0);
    return r;
}

std::string ReplayDraw(const DrawRecord& record, bool coverNothing) {
    LinkedTexts linked;
    std::string error = Replay(record, linked, coverNothing);
    for (const auto& [texts, program] : linked) glDeleteProgram(program);
    return error;
}

DrawCodePrefill::~DrawCodePrefill() {
    StopRecording();
    Finish();
}

bool DrawCodePrefill::Wanted() {
    const Display* display = Display::Current();
    return display && display->StartedOnEmptyShaderCache();
}

void DrawCodePrefill::StartRecording(int threads) {
    gRecorder = this;
    _streamThreads = threads > 0 ? std::min(threads, kMostThreads) : 0;
}

void DrawCodePrefill::StopRecording() {
    if (gRecorder != this) return;
    gRecorder = nullptr;
    _streamThreads = 0;
    {
        std::lock_guard lock(_mutex);
        for (; _handedOver < _known.size(); ++_handedOver) _queue.push_back(_known[_handedOver]);
    }
    _wake.notify_all();
}

bool DrawCodePrefill::Intercept(const gpu::Program& program, GLenum mode, GLenum indexType) {
    if (!gRecorder) return false;
    std::unique_ptr<DrawRecord> record = RecordDraw(program, mode, indexType);
    DrawCodePrefill& self = *gRecorder;
    std::vector<DrawRecord>& known = self._known;
    if (!record || std::find(known.begin(), known.end(), *record) != known.end()) return true;
    known.push_back(std::move(*record));
    if (self._streamThreads == 0) return true;
    // Handed over at once, to a thread started for it while there are fewer threads than draws.
    {
        std::lock_guard lock(self._mutex);
        self._queue.push_back(known.back());
        self._handedOver = known.size();
    }
    self._wake.notify_one();
    Display* display = Display::Current();
    if (display && !self._noContext && int(self._workers.size()) < self._streamThreads &&
        self._workers.size() < self._handedOver) {
        self.AddWorker(*display);
    }
    return true;
}

std::size_t DrawCodePrefill::Waiting() {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void DrawCodePrefill::Start(int threads) {
    Display* display = Display::Current();
    if (!display || Running()) return;
    threads = std::clamp(threads, 1, kMostThreads);
    while (int(_workers.size()) < threads && AddWorker(*display)) {
    }
}

bool DrawCodePrefill::AddWorker(Display& display) {
    std::unique_ptr<WorkerContext> context = display.MakeWorkerContext();
    if (!context) {
        _noContext = true;
        return false;
    }
    WorkerContext& made = *context;
    _contexts.push_back(std::move(context));
    {
        std::lock_guard lock(_mutex);
        _errors.emplace_back();
    }
    const std::size_t self = _workers.size();
    _workers.emplace_back([this, self, &made] { Work(self, made); });
    return true;
}

void DrawCodePrefill::Work(std::size_t self, WorkerContext& context) {
    std::string error;
    if (!context.MakeCurrent(error)) {
        std::lock_guard lock(_mutex);
        _errors[self] = std::move(error);
        return;
    }
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _closed || !_queue.empty(); });
        if (_queue.empty()) break;
        const DrawRecord record = std::move(_queue.front());
        _queue.pop_front();
        lock.unlock();
        // Each draw with a program linked for it alone (from the driver's cache, which the main context's link
        // filled, in well under a millisecond): a program that drew before in other states has the driver generate
        // the code of some later states under other keys than the main context's program, and the main context's
        // draw of them (two see-through draws of a race, some 20 ms each) then makes it again.
        error = ReplayDraw(record);
        lock.lock();
        if (error.empty()) {
            ++_made;
        } else if (_errors[self].empty()) {
            _errors[self] = std::move(error);
        }
    }
    lock.unlock();
    glFinish();
    context.Release();
}

void DrawCodePrefill::MakeOnThisThread() {
    std::optional<SavedContextState> saved;
    for (;;) {
        DrawRecord record;
        {
            std::lock_guard lock(_mutex);
            if (_queue.empty()) break;
            record = std::move(_queue.front());
            _queue.pop_front();
        }
        if (!saved) {
            // A replay reads the context's errors as its own: those of the engine's work before it are told first.
            gpu::CheckErrors("drawing before the draw code prefill");
            saved.emplace();
        }
        // A draw onto the screen would draw into the display's own picture: it covers nothing here.
        std::string error = ReplayDraw(record, record.screenTarget);
        std::lock_guard lock(_mutex);
        if (error.empty()) {
            ++_madeHere;
        } else if (_hereError.empty()) {
            _hereError = std::move(error);
        }
    }
    // What the replays left of their own errors goes with them.
    if (saved) {
        while (glGetError() != GL_NO_ERROR) {
        }
    }
}

int DrawCodePrefill::Finish() {
    const bool ran = !_workers.empty();
    {
        // Each thread's heap keeps the pages that the driver's code generation worked in (some 5 MB a thread
        // at a race's first load): the threads hand back the top of their heaps as they free their last
        // blocks and release their contexts, and the trim after them the free pages below, rather than holding
        // them through the race on top of what it draws and, as the next threads take over those heaps, through
        // every later load.
        std::optional<HeapGiveBack> giveBack;
        if (ran) giveBack.emplace();
        // Rather than wait for the threads, the main thread makes draws of theirs on its own context meanwhile: one
        // more thread's code generation, without the memory of one more context.
        if (ran) MakeOnThisThread();
        {
            std::lock_guard lock(_mutex);
            _closed = true;
        }
        _wake.notify_all();
        for (std::thread& worker : _workers) worker.join();
        _workers.clear();
        _contexts.clear();
    }
    _noContext = false;
    if (ran) malloc_trim(0);
    {
        // What no thread took (none could start) is left to the main context's own draws.
        std::lock_guard lock(_mutex);
        _queue.clear();
        _closed = false;
    }
    for (const std::string& error : _errors) {
        if (!error.empty()) Log::Info("draw code prefill: {}", error);
    }
    if (!_hereError.empty()) Log::Info("draw code prefill: on the main thread: {}", _hereError);
    if (ran) {
        Log::Info("draw code prefill: {} of {} draws made, {} on {} threads of their own and {} on the main thread",
                  _made + _madeHere, _known.size(), _made, _errors.size(), _madeHere);
    }
    _errors.clear();
    _hereError.clear();
    const int made = std::exchange(_made, 0) + std::exchange(_madeHere, 0);
    return made;
}

}  // namespace sv
