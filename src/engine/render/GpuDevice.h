// Internal to the drawing code: the GL state cache and shared GPU objects of the current context.
// Only engine .cpp files include this header.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/RenderState.h"

// From GL_EXT_texture_filter_anisotropic, which the ES 3.0 headers leave out.
#ifndef GL_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_TEXTURE_MAX_ANISOTROPY_EXT 0x84FE
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif
// From GL_EXT_texture_format_BGRA8888.
#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace sv {

class Texture2D;
class Cubemap;

namespace gpu {

/// Texture units the cache follows; materials bind from unit 0 upward.
constexpr int kTextureUnits = 16;
/// Uniform block binding of the per-camera values (SvFrame in the shader prelude).
constexpr GLuint kFrameBlockBinding = 0;

/// Per-camera values shared by every shader through one uniform buffer (std140 layout; see Prelude.glsl).
struct FrameUniforms {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::mat4 inverseView{1.0f};
    glm::vec4 cameraPosition{0.0f};                 ///< xyz world position, w 1 for orthographic.
    glm::vec4 projectionParams{0.0f};               ///< near, far, 1/far, 0.
    glm::vec4 screenParams{0.0f};                   ///< width, height, 1/width, 1/height of the target, pixels.
    glm::vec4 time{0.0f};                           ///< t, t/20, t*2, scaled delta, seconds.
    glm::vec4 sunDirection{0.0f};                   ///< xyz toward the sun, w 1 when there is a sun.
    glm::vec4 sunColor{0.0f};                       ///< rgb times intensity.
    std::array<glm::vec4, 2> pointLightPosition{};  ///< xyz, w = 1/range^2 (0 when unused).
    std::array<glm::vec4, 2> pointLightColor{};     ///< rgb times intensity.
    glm::vec4 ambientColor{0.0f};
    glm::vec4 fogColor{0.0f};
    glm::vec4 fogParams{0.0f};  ///< mode (0 none, 1 linear, 2 exp, 3 exp2), density, start, end.
    glm::vec4 skyTopColor{0.0f};
    glm::vec4 skyHorizonColor{0.0f};
    glm::vec4 skyGroundColor{0.0f};
    glm::vec4 reflectionParams{0.0f};  ///< intensity, 0, 0, 0.
};

/// Owns the GL state cache of one context. Reached through Get(), which notices a new context and starts over.
class Device {
public:
    static Device& Get();
    /// True while a display with a context exists.
    static bool Available();
    /// The generation of the current context (0 with none).
    static std::uint32_t CurrentGeneration();

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    /// Binds on `unit` unless bound already; leaves the active unit at `unit`.
    void BindTexture(int unit, GLenum target, GLuint texture);
    /// Binds for work outside drawing (uploads) on a scratch unit that materials never use.
    void BindTextureForEdit(GLenum target, GLuint texture);
    void BindFramebuffer(GLuint framebuffer);
    GLuint BoundFramebuffer() const { return _framebuffer; }
    /// Binds the cached framebuffer again after code that bound read and draw framebuffers directly.
    void RestoreFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, Actual(_framebuffer)); }
    /// What framebuffer 0 (the screen) stands for: the display's own, or a stand-in of the drawable's size when
    /// the display cannot resize its surface (offscreen windows).
    void SetScreenFramebuffer(GLuint framebuffer);
    glm::ivec4 Viewport() const { return _viewport; }
    void SetViewport(glm::ivec4 rect);
    void ApplyState(const RenderState& state);
    void SetScissor(bool enabled, glm::ivec4 rect = {});
    bool ScissorEnabled() const { return _scissor; }
    glm::ivec4 ScissorRect() const { return _scissorRect; }

    /// Forget cached bindings of objects being deleted, so a reused name is bound again.
    void ForgetTexture(GLuint texture);
    void ForgetProgram(GLuint program);
    void ForgetVertexArray(GLuint vao);
    void ForgetFramebuffer(GLuint framebuffer);

    void UploadFrameUniforms(const FrameUniforms& frame);
    /// An empty vertex array for the full-screen triangle (positions come from gl_VertexID).
    GLuint FullScreenVao() const { return _fullScreenVao; }

    Texture2D& WhiteTexture();
    Texture2D& BlackTexture();
    Texture2D& BumpTexture();
    Cubemap& GreyCube();
    /// Drops the default textures (they are remade on demand).
    static void ReleaseShared();

    int MaxAnisotropy() const { return _maxAnisotropy; }
    /// True where a colour target of 8 bits a channel can be kept in blue, green, red, alpha order, the order of the
    /// software rasteriser's window surfaces: it generates code per draw state and target format, so an interface
    /// drawn both into a camera's texture and onto the screen then shares the code of each of its states.
    bool BgraTargets() const { return _bgraTargets; }
    /// A cap on the anisotropic filtering of the draws that follow, which textures apply as they are bound; the
    /// render pipeline lowers it to 1 for things farther than their camera's `anisotropyDistance`.
    int anisotropyCap = kUncappedAnisotropy;
    static constexpr int kUncappedAnisotropy = 1 << 30;
    /// The draws that follow sample mipmapped pictures from their largest level alone, as textures apply it when
    /// they are bound: the interface sets it for pictures drawn at about their own size, where the smaller levels add
    /// nothing and the software rasteriser's mipmapped sample costs several plain ones.
    bool topLevelOnly = false;
    std::uint32_t Generation() const { return _generation; }

    /// Count of state changes and draws, for the performance checks.
    struct Counters {
        std::uint64_t draws = 0;
        std::uint64_t programChanges = 0;
        std::uint64_t textureBinds = 0;
        std::uint64_t stateChanges = 0;
    };
    Counters counters;

    ~Device();

private:
    Device();
    void Reset(std::uint32_t generation);
    GLuint Actual(GLuint framebuffer) const { return framebuffer == 0 ? _screenFramebuffer : framebuffer; }

    std::uint32_t _generation = 0;
    GLuint _program = 0;
    GLuint _vao = 0;
    GLuint _framebuffer = 0;
    GLuint _screenFramebuffer = 0;
    int _activeUnit = -1;
    std::array<GLuint, kTextureUnits + 1> _textures{};
    std::array<GLenum, kTextureUnits + 1> _textureTargets{};
    glm::ivec4 _viewport{-1};
    RenderState _state;
    bool _scissor = false;
    glm::ivec4 _scissorRect{0};
    GLuint _frameUbo = 0;
    GLuint _fullScreenVao = 0;
    bool _bgraTargets = false;
    int _maxAnisotropy = 1;
    std::shared_ptr<Texture2D> _white;
    std::shared_ptr<Texture2D> _black;
    std::shared_ptr<Texture2D> _bump;
    std::shared_ptr<Cubemap> _greyCube;
};

/// Logs GL errors raised since the last check, naming `where`; used after uploads.
void CheckErrors(const char* where);

}  // namespace gpu
}  // namespace sv
