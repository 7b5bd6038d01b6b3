/*
 * Checks the offscreen display: its size, the error raised by a second one, and that Swap keeps
 * the CPU from running more than a frame ahead of the drawing. Both tests share one Display and
 * its GL context. The swap test draws a deliberately slow frame with its own shader program and
 * uses a fence to ask whether that frame is finished.
 */
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include "../render/RenderTestSupport.h"
#include "engine/platform/Display.h"
#include "engine/render/GpuDevice.h"

namespace sv::test {
namespace {

TEST(DisplayTest, OffscreenContextHasTheRequestedSizeAndASecondWindowIsAClearError) {
    Display& display = SharedDisplay();
    EXPECT_EQ(Display::Current(), &display);
    EXPECT_EQ(display.DrawableSize(), glm::ivec2(320, 180));
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_GT(display.ContextGeneration(), 0u);
    try {
        Display second(DisplaySettings{.title = "second", .offscreen = true});
        // Reached only if the constructor did not throw, which is the failure.
        ADD_FAILURE() << "a second display was made";
    } catch (const DisplayError& e) {
        std::string message = e.what();
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
    }
}

// The caller owns the returned shader, even if compiling failed. The check is an EXPECT because
// gtest's ASSERT macros need a function that returns void.
GLuint CompileStage(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    EXPECT_EQ(compiled, GL_TRUE);
    return shader;
}

/// A program covering the screen with one triangle whose every pixel takes `steps` turns of a loop: a frame that
/// the rasteriser takes tens of milliseconds to draw.
GLuint SlowProgram() {
    // The corners come from gl_VertexID alone, so no vertex buffer is needed: ids 0, 1 and 2 give
    // (-1, -1), (3, -1) and (-1, 3), a triangle that contains the whole screen.
    const char* vertex = R"(#version 300 es
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";
    // Each turn works on the value of the last and the result ends up in the colour, so the loop
    // has to be run.
    const char* fragment = R"(#version 300 es
precision highp float;
uniform int steps;
out vec4 color;
void main() {
    float v = gl_FragCoord.x * 0.001;
    for (int i = 0; i < steps; ++i) v = fract(sin(v) * 43758.5453 + 0.1);
    color = vec4(v);
})";
    GLuint program = glCreateProgram();
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertex), fs = CompileStage(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    return program;
}

TEST(DisplayTest, ASwapReturnsOnlyOnceTheFrameBeforeIsDrawn) {
    Display& display = SharedDisplay();
    gpu::Device& device = gpu::Device::Get();
    GLuint program = SlowProgram();
    device.BindFramebuffer(0);
    device.SetViewport({0, 0, display.DrawableSize().x, display.DrawableSize().y});
    RenderState state;
    state.zTest = CompareFunction::Always;
    state.zWrite = false;
    state.cull = CullMode::Off;
    device.ApplyState(state);
    device.UseProgram(program);
    // glUniform1i writes to the program in use, so it has to follow UseProgram. 1500 turns for
    // each of the 320 x 180 pixels are 86.4 million.
    glUniform1i(glGetUniformLocation(program, "steps"), 1500);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Placed right after the draw, the fence is signalled only once the draw has finished.
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);

    display.Swap();  // The slow frame, handed over.
    display.Swap();  // The next one: it may be queued, the slow one must be done.
    // With a timeout of 0 the call merely polls. A wait here would let the slow frame finish and
    // hide a Swap that returned too early.
    EXPECT_EQ(glClientWaitSync(drawn, 0, 0), static_cast<GLenum>(GL_ALREADY_SIGNALED));

    glDeleteSync(drawn);
    // The device is told before the program is deleted, since GL may give the freed name to a
    // later program.
    device.ForgetProgram(program);
    glDeleteProgram(program);
}

}  // namespace
}  // namespace sv::test
