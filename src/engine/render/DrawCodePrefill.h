// Internal to the drawing code: generating the software rasteriser's code for a load's draws on several threads.
// Only engine .cpp files include this header.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <compare>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sv {
class Display;
class WorkerContext;
namespace gpu {
struct Program;
}

/// What the software rasteriser's code for one draw depends on, read from the GL state at the draw: the program's
/// stage texts, the vertex layout, the fixed-function state, the target's formats and each sampled texture's format,
/// size class and sampling. Two draws with equal records need the same code; a record made on the main context can be
/// drawn again on a context of another thread, whose first draw then generates that code into the driver's cache.
struct DrawRecord {
    struct Attribute {
        GLuint location = 0;
        GLint size = 4;
        GLenum type = GL_FLOAT;
        GLint normalized = 0;
        GLint integer = 0;
        GLint stride = 0;
        std::uintptr_t offset = 0;
        GLint divisor = 0;
        auto operator<=>(const Attribute&) const = default;
    };
    /// A texture as the code sees it: its contents do not matter, but its format, whether each side is a power of
    /// two, whether it has more than one level and its sampling do.
    struct Picture {
        GLenum target = GL_TEXTURE_2D;
        GLenum internalFormat = GL_RGBA8;
        GLint width = 1;
        GLint height = 1;
        GLint levels = 1;                  ///< One or two.
        std::array<GLint, 13> sampling{};  ///< The values of `kSamplingParameters`, in order.
        auto operator<=>(const Picture&) const = default;
    };
    struct Sampler {
        std::string uniform;
        GLint unit = 0;
        Picture picture;
        auto operator<=>(const Sampler&) const = default;
    };
    /// One attachment of the target; `kind` GL_NONE when there is none.
    struct Attachment {
        GLenum kind = GL_NONE;  ///< GL_TEXTURE or GL_RENDERBUFFER.
        GLenum internalFormat = GL_NONE;
        GLint samples = 0;
        auto operator<=>(const Attachment&) const = default;
    };

    std::shared_ptr<const std::string> vertexText;
    std::shared_ptr<const std::string> fragmentText;
    std::vector<Attribute> attributes;
    std::vector<Sampler> samplers;
    bool screenTarget = false;  ///< The context's own surface rather than a framebuffer object.
    Attachment color;
    Attachment depth;
    bool depthHoldsStencil = false;  ///< The depth attachment is one of depth and stencil.
    GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    std::array<GLint, 11> capabilities{};  ///< glIsEnabled of `kCapabilities`, in order.
    std::array<GLint, 22> state{};         ///< The values of `kStateQueries`, in order.
    GLenum mode = GL_TRIANGLES;
    GLenum indexType = GL_NONE;  ///< GL_NONE for a draw of arrays.

    /// Orders by everything the code depends on; the stage texts by their contents.
    std::weak_ordering operator<=>(const DrawRecord& other) const;
    bool operator==(const DrawRecord& other) const { return (*this <=> other) == 0; }
};

/// Reads the record of the draw about to be made with `program` on the current context (which must be the
/// display's), or nothing when one of its parts is of a kind a replay cannot make (an unknown format, an array
/// of samplers, a program without its texts).
std::unique_ptr<DrawRecord> RecordDraw(const gpu::Program& program, GLenum mode, GLenum indexType);

/// Makes the draw of `record` on the current context, into objects of its own that it deletes again (but onto the
/// context's screen for a record of a draw onto the screen); returns an empty string when the draw was made, else what
/// failed. With `coverNothing` the draw covers no pixel, whatever its vertex stage makes of its vertices. For the
/// prefill's threads; tests use it too.
std::string ReplayDraw(const DrawRecord& record, bool coverNothing = false);

/// Has the draws of a load recorded instead of made (`Intercept`), then makes them again on threads of its own,
/// each with a GL context of its own, so that the software rasteriser generates their code side by side into its
/// on-disk cache, where the main context's own first draws of them then find it; the main thread makes some of them
/// too while it waits (`Finish`). Only the driver's cache is filled: the main context's draws, its state and
/// everything of the engine stay as they are, and a thread touches none of the engine's objects, only copies of the
/// records. Worth it only on a first start, when the cache holds nothing yet (`Wanted`); if no context can be made
/// the load goes on as it would have without.
class DrawCodePrefill {
public:
    DrawCodePrefill() = default;
    /// Waits for the threads (`Finish`).
    ~DrawCodePrefill();
    DrawCodePrefill(const DrawCodePrefill&) = delete;
    DrawCodePrefill& operator=(const DrawCodePrefill&) = delete;

    /// True when the display started on a driver's cache that held nothing (a first start): the programs then keep
    /// their stage texts for recording.
    static bool Wanted();

    /// Records, rather than makes, the draws that follow, until `StopRecording`, which hands those not recorded
    /// before to the threads, if they run. With `threads`, each new draw is handed over as it is recorded, and a
    /// thread is started for each (up to that many, as `Start` starts them), so that the threads generate code
    /// while the walk that records goes on; a walk that finds no new draw starts none.
    void StartRecording(int threads = 0);
    void StopRecording();
    /// Called at each draw: records it and returns true (the caller then leaves the draw out) while recording.
    static bool Intercept(const gpu::Program& program, GLenum mode, GLenum indexType);
    /// The distinct draws recorded so far.
    std::size_t Records() const { return _known.size(); }
    /// The draws handed over that no thread has taken yet.
    std::size_t Waiting();

    /// Starts up to `threads` threads, if none run yet, each making the recorded draws that no other has taken, and
    /// then those handed over later. The contexts are made on this (the main) thread, which must hold the display's.
    void Start(int threads);
    bool Running() const { return !_workers.empty(); }
    /// The threads running (at most four, however many are asked for: each holds memory on top of the load's).
    int Threads() const { return int(_workers.size()); }
    /// Waits until the threads have made every draw handed over and have ended; returns the draws made since
    /// `Start`. While they run, the calling (main) thread makes draws not yet taken too, on its own context, whose
    /// state it puts back as it was afterwards, and whose picture they leave as it is. The threads' contexts go with
    /// them; a later `Start` begins anew, leaving out the draws recorded before.
    int Finish();

private:
    /// Makes a context and starts a thread on it; false when no context can be made.
    bool AddWorker(Display& display);
    void Work(std::size_t self, WorkerContext& context);
    /// The main thread's share of the threads' work, on the display's context, until none is left to take.
    void MakeOnThisThread();

    std::vector<DrawRecord> _known;  ///< Every draw recorded, for telling a new one.
    std::deque<DrawRecord> _queue;   ///< Handed over and not yet taken by a thread.
    std::size_t _handedOver = 0;     ///< Of `_known`.
    bool _closed = false;
    int _streamThreads = 0;   ///< While recording: the threads to start as new draws come, 0 to wait for the end.
    bool _noContext = false;  ///< A context could not be made in this run of the threads.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<std::unique_ptr<WorkerContext>> _contexts;
    std::vector<std::thread> _workers;
    int _made = 0;      ///< By the threads.
    int _madeHere = 0;  ///< By the main thread.
    std::vector<std::string> _errors;
    std::string _hereError;
};

}  // namespace sv
