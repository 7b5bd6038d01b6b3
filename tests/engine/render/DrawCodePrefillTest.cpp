#include "engine/render/DrawCodePrefill.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "RenderTestSupport.h"
#include "engine/platform/Log.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace sv::test {
namespace {

const char* kVertex =
    "#version 300 es\nlayout(location = 0) in vec3 position;\nlayout(location = 1) in vec2 uv;\nout vec2 vUv;\n"
    "void main() { vUv = uv; gl_Position = vec4(position, 1.0); }\n";
/// Places a triangle over the whole target by the vertices' numbers, as the image steps do.
const char* kWholeTargetVertex =
    "#version 300 es\nout vec2 vUv;\nvoid main() {\n  vUv = vec2(0.5);\n"
    "  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);\n}\n";
const char* kFragment =
    "#version 300 es\nprecision mediump float;\nin vec2 vUv;\nuniform sampler2D picture;\nuniform vec4 tint;\n"
    "out vec4 color;\nvoid main() { color = texture(picture, vUv) * tint; }\n";

/// A draw set up by hand on a context of its own, so that the display's context and the engine's cache of its
/// state are left alone: a program, a vertex layout, a texture to sample and a target to draw into.
class HandMadeDraw {
public:
    explicit HandMadeDraw(const std::string& fragment = kFragment, int unit = 2, const char* vertex = kVertex)
        : unit(unit) {
        program.vertexText = std::make_shared<const std::string>(vertex);
        program.fragmentText = std::make_shared<const std::string>(fragment);
        program.handle = Link(*program.vertexText, *program.fragmentText);
        glUseProgram(program.handle);
        glUniform1i(glGetUniformLocation(program.handle, "picture"), unit);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, 256, nullptr, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<const void*>(12));
        glActiveTexture(GL_TEXTURE2);
        Picture(16, 16, GL_RGBA8);
        glGenTextures(1, &targetTexture);
        glBindTexture(GL_TEXTURE_2D, targetTexture);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 8, 8);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, targetTexture, 0);
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, sampled);
    }
    ~HandMadeDraw() {
        glDeleteProgram(program.handle);
        program.handle = 0;  // Deleted here: the program belongs to no context the engine knows.
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &buffer);
        glDeleteTextures(1, &sampled);
        glDeleteTextures(1, &targetTexture);
        glDeleteFramebuffers(1, &framebuffer);
    }

    /// Binds a new texture to sample, of this size and format, on the sampler's unit.
    void Picture(int width, int height, GLenum format, int levels = 1) {
        glDeleteTextures(1, &sampled);
        glGenTextures(1, &sampled);
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        glBindTexture(GL_TEXTURE_2D, sampled);
        glTexStorage2D(GL_TEXTURE_2D, levels, format, width, height);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, levels > 1 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    }

    static GLuint Link(const std::string& vertex, const std::string& fragment) {
        GLuint handle = glCreateProgram();
        for (auto [stage, text] : {std::pair{GL_VERTEX_SHADER, &vertex}, std::pair{GL_FRAGMENT_SHADER, &fragment}}) {
            GLuint shader = glCreateShader(stage);
            const char* source = text->c_str();
            glShaderSource(shader, 1, &source, nullptr);
            glCompileShader(shader);
            glAttachShader(handle, shader);
            glDeleteShader(shader);
        }
        glLinkProgram(handle);
        return handle;
    }

    int unit;  ///< Of the sampled texture.
    gpu::Program program;
    GLuint vao = 0;
    GLuint buffer = 0;
    GLuint sampled = 0;
    GLuint targetTexture = 0;
    GLuint framebuffer = 0;
};

/// Runs `body` on a thread of its own with a context of its own, as the prefill's threads run.
void OnWorkerContext(const std::function<void()>& body) {
    std::unique_ptr<WorkerContext> context = SharedDisplay().MakeWorkerContext();
    ASSERT_TRUE(context);
    std::string error;
    std::thread([&] {
        ASSERT_TRUE(context->MakeCurrent(error)) << error;
        body();
        context->Release();
    }).join();
}

/// Records on a context of its own a hand-made draw in each depth test and two blend states, into a framebuffer
/// object or onto the context's screen, over the whole target, blending with `blendTarget` as the target's factor:
/// draws that no thread has made yet, which `Finish` then has made.
void RecordDraws(DrawCodePrefill& prefill, bool onScreen, GLenum blendTarget, int unit = 2) {
    OnWorkerContext([&] {
        HandMadeDraw draw(kFragment, unit, kWholeTargetVertex);
        if (onScreen) glBindFramebuffer(GL_FRAMEBUFFER, 0);
        prefill.StartRecording();
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        for (GLenum blend : {GL_ONE, GL_SRC_ALPHA}) {
            glBlendFunc(blend, blendTarget);
            for (GLenum test :
                 {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS}) {
                glDepthFunc(test);
                DrawCodePrefill::Intercept(draw.program, GL_TRIANGLES, GL_NONE);
            }
        }
        prefill.StopRecording();
    });
}

/// What `Finish` said of the draws it had made, by whom.
struct MadeBy {
    int all = -1;
    int recorded = -1;
    int threadsShare = -1;
    int threads = -1;
    int mainShare = -1;
};

/// Finishes `prefill`, reading its count of the draws made from its log line.
MadeBy FinishCounted(DrawCodePrefill& prefill, int& returned) {
    MadeBy made;
    const int sink = Log::AddSink([&](LogLevel, std::string_view line) {
        const std::string text(line);
        std::sscanf(text.c_str(),
                    "draw code prefill: %d of %d draws made, %d on %d threads of their own and %d on the main thread",
                    &made.all, &made.recorded, &made.threadsShare, &made.threads, &made.mainShare);
    });
    returned = prefill.Finish();
    Log::RemoveSink(sink);
    return made;
}

TEST(DrawRecordTest, TellsApartWhatTheDriversCodeDependsOnAndNothingElse) {
    struct Case {
        const char* change;
        std::function<void(HandMadeDraw&)> make;
        bool sameCode;
    };
    const Case cases[] = {
        {"blending", [](HandMadeDraw&) { glEnable(GL_BLEND); }, false},
        {"the blend factors", [](HandMadeDraw&) { glBlendFunc(GL_ONE, GL_ONE); }, false},
        {"the colour mask", [](HandMadeDraw&) { glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); }, false},
        {"the depth test", [](HandMadeDraw&) { glEnable(GL_DEPTH_TEST); }, false},
        {"the front face", [](HandMadeDraw&) { glFrontFace(GL_CW); }, false},
        {"the sampler's filter",
         [](HandMadeDraw&) { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST); }, false},
        {"the sampler's wrap",
         [](HandMadeDraw&) { glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE); }, false},
        {"the sampled format", [](HandMadeDraw& d) { d.Picture(16, 16, GL_R8); }, false},
        {"a side not a power of two", [](HandMadeDraw& d) { d.Picture(24, 16, GL_RGBA8); }, false},
        {"the levels", [](HandMadeDraw& d) { d.Picture(16, 16, GL_RGBA8, 5); }, false},
        {"an attribute's format",
         [](HandMadeDraw&) { glVertexAttribPointer(1, 2, GL_HALF_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12)); },
         false},
        {"the target's format",
         [](HandMadeDraw& d) {
             glDeleteTextures(1, &d.targetTexture);
             glGenTextures(1, &d.targetTexture);
             glActiveTexture(GL_TEXTURE0);
             glBindTexture(GL_TEXTURE_2D, d.targetTexture);
             glTexStorage2D(GL_TEXTURE_2D, 1, GL_RG16F, 8, 8);
             glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, d.targetTexture, 0);
         },
         false},
        {"drawing to the screen", [](HandMadeDraw&) { glBindFramebuffer(GL_FRAMEBUFFER, 0); }, false},
        {"another size of the same class", [](HandMadeDraw& d) { d.Picture(64, 32, GL_RGBA8); }, true},
        {"a uniform's value",
         [](HandMadeDraw& d) { glUniform4f(glGetUniformLocation(d.program.handle, "tint"), 1, 0, 0, 1); }, true},
        {"the viewport and scissor",
         [](HandMadeDraw&) {
             glViewport(1, 2, 3, 4);
             glScissor(0, 0, 1, 1);
         },
         true},
    };
    OnWorkerContext([&] {
        HandMadeDraw draw;
        const std::unique_ptr<DrawRecord> plain = RecordDraw(draw.program, GL_TRIANGLES, GL_UNSIGNED_SHORT);
        ASSERT_TRUE(plain);
        for (const Case& c : cases) {
            HandMadeDraw changed;
            c.make(changed);
            const std::unique_ptr<DrawRecord> record = RecordDraw(changed.program, GL_TRIANGLES, GL_UNSIGNED_SHORT);
            ASSERT_TRUE(record) << c.change;
            EXPECT_EQ(*record == *plain, c.sameCode) << c.change;
            EXPECT_EQ(glGetError(), GL_NO_ERROR) << c.change;
            // Back to the context's first state for the next case.
            glDisable(GL_BLEND);
            glDisable(GL_DEPTH_TEST);
            glBlendFunc(GL_ONE, GL_ZERO);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glFrontFace(GL_CCW);
        }
        // Of the levels, only whether there are more than one: the code samples a picture of five as one of two.
        const auto levels = [](int count) {
            HandMadeDraw draw;
            draw.Picture(16, 16, GL_RGBA8, count);
            return RecordDraw(draw.program, GL_TRIANGLES, GL_UNSIGNED_SHORT);
        };
        EXPECT_TRUE(*levels(5) == *levels(2));
        EXPECT_FALSE(*levels(2) == *levels(1));
        HandMadeDraw otherText(std::string(kFragment) + "\n");
        EXPECT_FALSE(*RecordDraw(otherText.program, GL_TRIANGLES, GL_UNSIGNED_SHORT) == *plain);
        EXPECT_FALSE(*RecordDraw(draw.program, GL_LINES, GL_UNSIGNED_SHORT) == *plain);
        // A program kept without its texts cannot be made again elsewhere.
        draw.program.fragmentText.reset();
        EXPECT_FALSE(RecordDraw(draw.program, GL_TRIANGLES, GL_UNSIGNED_SHORT));
    });
}

TEST(DrawRecordTest, AReplayMakesTheDrawOrSaysWhyNot) {
    std::unique_ptr<DrawRecord> record;
    OnWorkerContext([&] {
        HandMadeDraw draw;
        glEnable(GL_BLEND);
        record = RecordDraw(draw.program, GL_TRIANGLES, GL_UNSIGNED_SHORT);
    });
    ASSERT_TRUE(record);
    ASSERT_EQ(record->samplers.size(), 1u);
    EXPECT_EQ(record->samplers[0].unit, 2);

    DrawRecord badFormat = *record;
    badFormat.samplers[0].picture.internalFormat = GL_RGBA;  // Unsized: no storage of it can be made.
    DrawRecord badText = *record;
    badText.fragmentText = std::make_shared<const std::string>("#version 300 es\nvoid main() { undefined(); }\n");
    DrawRecord badTarget = *record;
    badTarget.color.internalFormat = GL_DEPTH_COMPONENT24;  // No colour can be drawn into it.
    OnWorkerContext([&] {
        EXPECT_EQ(ReplayDraw(*record), "");
        EXPECT_NE(ReplayDraw(badFormat).find("texture of format"), std::string::npos);
        EXPECT_NE(ReplayDraw(badText).find("does not link"), std::string::npos);
        EXPECT_NE(ReplayDraw(badTarget), "");
        // Each failure cleaned up after itself: the next draw is made.
        EXPECT_EQ(ReplayDraw(*record), "");
        EXPECT_EQ(glGetError(), GL_NO_ERROR);
    });
}

TEST(DrawCodePrefillTest, RecordsEachDistinctDrawOnceWhileRecordingAndMakesThemOnItsThreads) {
    SharedDisplay();
    DrawCodePrefill prefill;
    OnWorkerContext([&] {
        HandMadeDraw draw;
        EXPECT_FALSE(DrawCodePrefill::Intercept(draw.program, GL_TRIANGLES, GL_NONE));
        prefill.StartRecording();
        EXPECT_TRUE(DrawCodePrefill::Intercept(draw.program, GL_TRIANGLES, GL_NONE));
        EXPECT_TRUE(DrawCodePrefill::Intercept(draw.program, GL_TRIANGLES, GL_NONE));
        glEnable(GL_BLEND);
        EXPECT_TRUE(DrawCodePrefill::Intercept(draw.program, GL_TRIANGLES, GL_NONE));
        glDisable(GL_BLEND);
        prefill.StopRecording();
        EXPECT_FALSE(DrawCodePrefill::Intercept(draw.program, GL_TRIANGLES, GL_NONE));
    });
    EXPECT_EQ(prefill.Records(), 2u);
    prefill.Start(2);
    EXPECT_TRUE(prefill.Running());
    EXPECT_EQ(prefill.Finish(), 2);
    EXPECT_FALSE(prefill.Running());
    // Started again, it has nothing new to make; what it was given before is not made twice.
    prefill.Start(2);
    EXPECT_EQ(prefill.Finish(), 0);
}

TEST(DrawCodePrefillTest, RunsNoMoreThanFourThreadsHoweverManyDrawsAndThreadsThereAre) {
    // Each thread holds memory of the driver's while it generates code, on top of the scenes the load has built.
    SharedDisplay();
    DrawCodePrefill prefill;
    const GLenum depthTests[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    OnWorkerContext([&] {
        HandMadeDraw draw;
        prefill.StartRecording();
        glEnable(GL_DEPTH_TEST);
        for (GLenum test : depthTests) {
            glDepthFunc(test);
            DrawCodePrefill::Intercept(draw.program, GL_TRIANGLES, GL_NONE);
        }
        glDisable(GL_DEPTH_TEST);
        prefill.StopRecording();
    });
    ASSERT_EQ(prefill.Records(), std::size(depthTests));
    prefill.Start(16);
    EXPECT_EQ(prefill.Threads(), 4);
    // Fewer threads than draws still make every one.
    EXPECT_EQ(prefill.Finish(), int(std::size(depthTests)));
    EXPECT_EQ(prefill.Threads(), 0);
}

TEST(DrawCodePrefillTest, TheMainThreadMakesDrawsOfTheThreadsWhileItWaitsAndLeavesItsPictureAsItWas) {
    for (bool onScreen : {false, true}) {
        SharedDisplay();
        DrawCodePrefill prefill;
        // Blending as they do, the draws write over what the target holds.
        RecordDraws(prefill, onScreen, GL_ZERO);
        ASSERT_EQ(prefill.Records(), 16u);
        // The display's picture, which a draw onto the screen replayed on its context must not touch.
        gpu::Device::Get().BindFramebuffer(0);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The display's context draws with a program deleted while in use, as a load's is after it lets go of the
        // variants it will not draw: the main thread's replays leave no error of putting back its name.
        const GLuint released = HandMadeDraw::Link(kVertex, kFragment);
        gpu::Device::Get().UseProgram(released);
        gpu::Device::Get().ForgetProgram(released);
        glDeleteProgram(released);
        prefill.Start(1);
        int returned = 0;
        const MadeBy made = FinishCounted(prefill, returned);
        EXPECT_EQ(glGetError(), GL_NO_ERROR) << onScreen;
        EXPECT_EQ(returned, 16) << onScreen;
        EXPECT_EQ(made.all, 16) << onScreen;
        EXPECT_EQ(made.recorded, 16) << onScreen;
        EXPECT_EQ(made.threads, 1) << onScreen;
        EXPECT_EQ(made.threadsShare + made.mainShare, 16) << onScreen;
        // The one thread's context has yet to be made current as the main thread starts on the first draw.
        EXPECT_GT(made.mainShare, 0) << onScreen;
        glm::u8vec4 corner{};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &corner);
        EXPECT_TRUE(Near(corner, {0, 0, 255, 255})) << onScreen;
    }
}

TEST(DrawRecordTest, AReplayThatCoversNothingLeavesEveryPixelOfItsScreen) {
    OnWorkerContext([&] {
        HandMadeDraw draw(kFragment, 2, kWholeTargetVertex);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const std::unique_ptr<DrawRecord> record = RecordDraw(draw.program, GL_TRIANGLES, GL_NONE);
        ASSERT_TRUE(record);
        ASSERT_TRUE(record->screenTarget);
        for (bool coverNothing : {true, false}) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            EXPECT_EQ(ReplayDraw(*record, coverNothing), "");
            glm::u8vec4 corner{};
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &corner);
            // Made to cover its one pixel, the draw writes its colour there (of a picture and a tint of zeros).
            EXPECT_EQ(Near(corner, {0, 0, 255, 255}), coverNothing) << coverNothing;
        }
    });
}

/// A first or a later start's loads, on the display the tests share, for as long as it lives.
class StartOn {
public:
    explicit StartOn(bool emptyCache) : _was(SharedDisplay().StartedOnEmptyShaderCache()) {
        SharedDisplay().SetStartedOnEmptyShaderCache(emptyCache);
    }
    ~StartOn() { SharedDisplay().SetStartedOnEmptyShaderCache(_was); }
    StartOn(const StartOn&) = delete;
    StartOn& operator=(const StartOn&) = delete;

private:
    bool _was;
};

using LoadPrefillTest = RenderTest;

TEST_F(LoadPrefillTest, APictureAskedForBeforeTheCamerasHasItsDrawsRecordedWithTheLoadsThenMade) {
    static const int probe = Shader::PropertyToID("_PrefillProbe");
    struct Case {
        const char* start;
        bool first;
        std::vector<int> drawsMade;  ///< By each call of the picture's draw, in order.
    };
    const Case cases[] = {
        // Recorded (none made) with the prefill's walk, then made once the threads are done.
        {"a first start", true, {0, 1}},
        {"a later start", false, {1}},
    };
    for (const Case& c : cases) {
        const StartOn start(c.first);
        // The picture: a red quad, drawn by a camera on request into a texture of its own.
        RenderTextureDescriptor d;
        d.width = d.height = 8;
        auto target = std::make_shared<RenderTexture>(d);
        Camera& photo = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
        photo.targetTexture = target;
        photo.SetEnabled(false);
        MakeRenderer("Quad", Mesh::Quad(), Unlit({1, 0, 0, 1}), {0, 0, 0}).transform().SetLocalScale({20, 20, 1});
        // A camera of the frame sets a global for its shaders: the picture sees it as the frame left it before.
        Camera& screen = MakeCamera();
        screen.onPreRender.Subscribe(screen, [](Camera&) { Shader::SetGlobalFloat("_PrefillProbe", 2); });
        Shader::SetGlobalFloat("_PrefillProbe", 1);

        std::vector<int> made;
        std::vector<float> seen;
        GameObject& owner = GameObject::Create("Owner");
        module->DrawBeforeCameras(owner, [&] {
            const int before = gpu::Device::Get().counters.draws;
            seen.push_back(Shader::Globals().Find(probe)->vector.x);
            photo.Render();
            made.push_back(gpu::Device::Get().counters.draws - before);
        });
        GameObject& gone = GameObject::Create("Gone");
        bool goneDrew = false;
        module->DrawBeforeCameras(gone, [&] { goneDrew = true; });
        GameObject::DestroyImmediate(gone);
        std::vector<std::string> prefills;
        const int sink = Log::AddSink([&](LogLevel, std::string_view line) {
            if (line.find("draw code prefill:") != std::string_view::npos) prefills.emplace_back(line);
        });
        module->PrefillDrawCode();
        engine.Frame(1.0f / 60.0f);
        // The same scene again: nothing new to make, and no thread started for it.
        module->PrefillDrawCode();
        engine.Frame(1.0f / 60.0f);
        Log::RemoveSink(sink);

        EXPECT_EQ(made, c.drawsMade) << c.start;
        EXPECT_EQ(seen, std::vector<float>(c.drawsMade.size(), 1.0f)) << c.start;
        EXPECT_FALSE(goneDrew) << c.start;
        // Each draw the walk recorded (the picture's, and the screen camera's of the quad) made on a thread.
        ASSERT_EQ(prefills.size(), c.first ? 1u : 0u) << c.start;
        if (c.first) {
            EXPECT_NE(prefills[0].find("2 of 2 draws made, "), std::string::npos) << prefills[0];
            EXPECT_NE(prefills[0].find(" on 2 threads of their own "), std::string::npos) << prefills[0];
        }
        EXPECT_TRUE(Near(target->ReadPixels().At(4, 4), {255, 0, 0, 255})) << c.start;
        const std::vector<GameObject*> roots = scene->roots;
        for (GameObject* root : roots) GameObject::DestroyImmediate(*root);
    }
}

TEST_F(LoadPrefillTest, AfterTheMainThreadsShareTheEnginesDrawsFindTheStateTheyLeft) {
    // The engine's draw, made once so that its cache holds its program, texture, target and states: a red picture
    // drawn opaque at half its colour into a camera's texture cleared to blue.
    RenderTextureDescriptor d;
    d.width = d.height = 8;
    auto target = std::make_shared<RenderTexture>(d);
    Camera& camera = MakeCamera({0, 0, -10}, {0, 0, 1, 1});
    camera.targetTexture = target;
    camera.SetEnabled(false);
    std::shared_ptr<Material> material = Unlit({0.5f, 0.5f, 0.5f, 1});
    material->SetMainTexture(Texture2D::Solid({255, 0, 0, 255}));
    MakeRenderer("Quad", Mesh::Quad(), material).transform().SetLocalScale({20, 20, 1});
    camera.Render();
    ASSERT_TRUE(Near(target->ReadPixels().At(4, 4), {128, 0, 0, 255}));

    // Draws that blend, test depth otherwise, sample on the picture's unit and draw into targets of their own, made
    // in part on this thread's context.
    DrawCodePrefill prefill;
    RecordDraws(prefill, false, GL_ONE, 0);
    prefill.Start(1);
    int returned = 0;
    ASSERT_GT(FinishCounted(prefill, returned).mainShare, 0);

    // Drawn again at its full colour: into its target (not the screen, nor what a replay bound), sampling its
    // picture (not the nothing a deleted one leaves), opaque (not added to the blue) and with its depth test.
    material->SetColor({1, 1, 1, 1});
    camera.Render();
    EXPECT_TRUE(Near(target->ReadPixels().At(4, 4), {255, 0, 0, 255}));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

}  // namespace
}  // namespace sv::test
