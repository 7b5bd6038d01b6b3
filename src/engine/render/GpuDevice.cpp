#include "engine/render/GpuDevice.h"

#include "engine/platform/Display.h"
#include "engine/platform/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace sv::gpu {
namespace {

std::unique_ptr<Device> gDevice;

/// The unit used for uploads, past those that materials use, so that edits never disturb a draw's bindings.
constexpr int kEditUnit = kTextureUnits;

GLenum ToGl(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    }
    return GL_ONE;
}

GLenum ToGl(CompareFunction f) {
    switch (f) {
        case CompareFunction::Never: return GL_NEVER;
        case CompareFunction::Less: return GL_LESS;
        case CompareFunction::Equal: return GL_EQUAL;
        case CompareFunction::LessEqual: return GL_LEQUAL;
        case CompareFunction::Greater: return GL_GREATER;
        case CompareFunction::NotEqual: return GL_NOTEQUAL;
        case CompareFunction::GreaterEqual: return GL_GEQUAL;
        case CompareFunction::Always: return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

/// Whether a colour target in blue-first order can be drawn into: the extension that offers the format promises it as
/// a texture, not as a target, and a driver that cannot draw into it would leave every camera texture incomplete.
/// Called while the context's bindings are known to be none, and leaves them so.
bool BgraIsRenderable() {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, 1, 1, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return complete;
}

}  // namespace

Device& Device::Get() {
    std::uint32_t generation = CurrentGeneration();
    if (generation == 0) throw std::runtime_error("drawing needs a display (none exists)");
    if (!gDevice) gDevice.reset(new Device());
    if (gDevice->_generation != generation) gDevice->Reset(generation);
    return *gDevice;
}

bool Device::Available() {
    return Display::Current() != nullptr;
}

std::uint32_t Device::CurrentGeneration() {
    Display* d = Display::Current();
    return d ? d->ContextGeneration() : 0;
}

Device::Device() = default;
Device::~Device() = default;

void Device::Reset(std::uint32_t generation) {
    // Objects of an older context died with it; forget them without deleting.
    _generation = generation;
    _program = 0;
    _vao = 0;
    _framebuffer = 0;
    _activeUnit = -1;
    _textures.fill(0);
    _textureTargets.fill(0);
    _viewport = glm::ivec4(-1);
    _scissor = false;

    // Put the context into the state the cache assumes.
    _state = RenderState{};
    glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 0.0f);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DITHER);

    // Attribute values read when a mesh lacks the array: normal up, white colour. They are context state.
    glVertexAttrib4f(1, 0.0f, 1.0f, 0.0f, 0.0f);
    glVertexAttrib4f(2, 1.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttrib4f(5, 1.0f, 1.0f, 1.0f, 1.0f);

    glGenBuffers(1, &_frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, _frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kFrameBlockBinding, _frameUbo);
    glGenVertexArrays(1, &_fullScreenVao);

    _maxAnisotropy = 1;
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const auto offered = [&](std::string_view name) {
        return extensions && std::string_view(extensions).find(name) != std::string_view::npos;
    };
    _bgraTargets = offered("GL_EXT_texture_format_BGRA8888") && BgraIsRenderable();
    if (offered("GL_EXT_texture_filter_anisotropic")) {
        float max = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max);
        _maxAnisotropy = std::max(1, int(max));
    }
    _white.reset();
    _black.reset();
    _bump.reset();
    _greyCube.reset();
    CheckErrors("context set-up");
}

void Device::UseProgram(GLuint program) {
    if (_program == program) return;
    _program = program;
    ++counters.programChanges;
    ++Graphics::CurrentFrame().programChanges;
    glUseProgram(program);
}

void Device::BindVertexArray(GLuint vao) {
    if (_vao == vao) return;
    _vao = vao;
    glBindVertexArray(vao);
}

void Device::BindTexture(int unit, GLenum target, GLuint texture) {
    // The unit is made active even when the texture is bound already: uploads that follow act on the active unit.
    if (_activeUnit != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        _activeUnit = unit;
    }
    if (_textures[std::size_t(unit)] == texture && _textureTargets[std::size_t(unit)] == target) return;
    // A unit holds one texture per target; unbind the other target so a name is never left on two targets.
    GLenum previous = _textureTargets[std::size_t(unit)];
    if (previous != 0 && previous != target) glBindTexture(previous, 0);
    glBindTexture(target, texture);
    _textures[std::size_t(unit)] = texture;
    _textureTargets[std::size_t(unit)] = target;
    if (unit < kEditUnit) {
        ++counters.textureBinds;
        ++Graphics::CurrentFrame().textureBinds;
    }
}

void Device::BindTextureForEdit(GLenum target, GLuint texture) {
    BindTexture(kEditUnit, target, texture);
}

void Device::BindFramebuffer(GLuint framebuffer) {
    if (_framebuffer == framebuffer) return;
    _framebuffer = framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, Actual(framebuffer));
}

void Device::SetScreenFramebuffer(GLuint framebuffer) {
    if (_screenFramebuffer == framebuffer) return;
    _screenFramebuffer = framebuffer;
    if (_framebuffer == 0) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void Device::SetViewport(glm::ivec4 rect) {
    if (_viewport == rect) return;
    _viewport = rect;
    glViewport(rect.x, rect.y, rect.z, rect.w);
}

void Device::SetScissor(bool enabled, glm::ivec4 rect) {
    if (enabled != _scissor) {
        _scissor = enabled;
        if (enabled) {
            glEnable(GL_SCISSOR_TEST);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }
    if (enabled && rect != _scissorRect) {
        _scissorRect = rect;
        glScissor(rect.x, rect.y, rect.z, rect.w);
    }
}

void Device::ApplyState(const RenderState& s) {
    if (s == _state) return;
    ++counters.stateChanges;
    ++Graphics::CurrentFrame().stateChanges;
    if (s.blend != _state.blend) {
        if (s.blend) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
    }
    if (s.srcColor != _state.srcColor || s.dstColor != _state.dstColor || s.srcAlpha != _state.srcAlpha ||
        s.dstAlpha != _state.dstAlpha) {
        glBlendFuncSeparate(ToGl(s.srcColor), ToGl(s.dstColor), ToGl(s.srcAlpha), ToGl(s.dstAlpha));
    }
    if (s.zWrite != _state.zWrite) glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    // Always with no write is the same as no depth test, which spares the rasteriser the depth reads. (A
    // disabled test also stops writes, so it is only dropped when nothing is written.)
    auto testEnabled = [](const RenderState& r) { return !(r.zTest == CompareFunction::Always && !r.zWrite); };
    if (testEnabled(s) != testEnabled(_state)) {
        if (testEnabled(s)) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    }
    if (s.zTest != _state.zTest) glDepthFunc(ToGl(s.zTest));
    if (s.cull != _state.cull) {
        if (s.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            if (_state.cull == CullMode::Off) glEnable(GL_CULL_FACE);
            glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    if (s.colorWrite != _state.colorWrite) {
        GLboolean w = s.colorWrite ? GL_TRUE : GL_FALSE;
        glColorMask(w, w, w, w);
    }
    if (s.offsetFactor != _state.offsetFactor || s.offsetUnits != _state.offsetUnits) {
        bool on = s.offsetFactor != 0.0f || s.offsetUnits != 0.0f;
        if (on) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(s.offsetFactor, s.offsetUnits);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }
    _state = s;
}

void Device::ForgetTexture(GLuint texture) {
    for (std::size_t i = 0; i < _textures.size(); ++i) {
        if (_textures[i] == texture) _textures[i] = 0;
    }
}

void Device::ForgetProgram(GLuint program) {
    if (_program == program) _program = 0;
}

void Device::ForgetVertexArray(GLuint vao) {
    if (_vao == vao) _vao = 0;
}

void Device::ForgetFramebuffer(GLuint framebuffer) {
    if (_framebuffer == framebuffer) _framebuffer = 0;
}

void Device::UploadFrameUniforms(const FrameUniforms& frame) {
    glBindBuffer(GL_UNIFORM_BUFFER, _frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameUniforms), &frame);
}

void Device::ReleaseShared() {
    if (!gDevice) return;
    gDevice->_white.reset();
    gDevice->_black.reset();
    gDevice->_bump.reset();
    gDevice->_greyCube.reset();
}

Texture2D& Device::WhiteTexture() {
    if (!_white) _white = Texture2D::Solid({255, 255, 255, 255});
    return *_white;
}

Texture2D& Device::BlackTexture() {
    if (!_black) _black = Texture2D::Solid({0, 0, 0, 0});
    return *_black;
}

Texture2D& Device::BumpTexture() {
    if (!_bump) _bump = Texture2D::Solid({128, 128, 255, 255});
    return *_bump;
}

Cubemap& Device::GreyCube() {
    if (!_greyCube) {
        glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
        // Two texels a side, so that it has mipmaps as the sky's reflection has (see Texture2D::Solid).
        _greyCube = Cubemap::Gradient(grey, grey, grey, 2);
    }
    return *_greyCube;
}

void CheckErrors(const char* where) {
    for (int i = 0; i < 8; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) return;
        Log::Error("GL error 0x{:04x} in {}", unsigned(error), where);
    }
}

}  // namespace sv::gpu
