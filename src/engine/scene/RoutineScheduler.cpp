/*
 * Keeps suspended coroutines in a table and resumes those that are due, once in a frame's routine
 * phase and once at its end. A wait ends up in Suspend, which stores on the top-level routine's
 * entry the innermost suspended frame and what it waits for; the two phases read that entry and
 * call Resume. Nested routines have no entry of their own: they share their caller's id and pass
 * control back through a continuation when they end. User code can start or stop routines while
 * one runs, so entries are looked up again by id after such code has run.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace sv {
namespace {
RoutineScheduler* gCurrent = nullptr;
// Frame times are sums of float steps; a wait that is due within this many seconds counts as due.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

RoutineScheduler& RoutineScheduler::Current() {
    // Throws rather than returning null, so a wait awaited before SetCurrent was given a scheduler
    // fails inside the coroutine that awaits it.
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) {
    gCurrent = scheduler;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // A nested routine hands control straight to its caller, without going back through the
    // scheduler. Its own frame stays suspended here, so the caller's await_resume can still read
    // the stored error.
    if (h.promise().continuation) return h.promise().continuation;
    // A top-level routine has nobody to continue; the no-op handle lets the resume() call in
    // Resume return.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    // The id is passed down at each level: if routine 7 awaits B and B awaits C, both carry 7, and
    // a wait inside C is filed under entry 7.
    _handle.promise().routineId = caller.promise().routineId;
    _handle.promise().continuation = caller;
    return _handle;
}

void Routine::await_resume() {
    // An exception from a nested routine surfaces at the caller's co_await, where it can be
    // caught; uncaught, it climbs level by level to the top routine, whose error Resume logs.
    if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current().Suspend(h, h.promise().routineId, RoutineScheduler::Wait::Frame, 0.0);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current().Suspend(h, h.promise().routineId, RoutineScheduler::Wait::EndOfFrame, 0.0);
}
void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current().Suspend(h, h.promise().routineId, RoutineScheduler::Wait::ScaledSeconds, seconds);
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    RoutineScheduler::Current().Suspend(h, h.promise().routineId, RoutineScheduler::Wait::RealSeconds, seconds);
}
void SuspendUntil(Routine::Handle h, std::function<bool()> condition) {
    RoutineScheduler::Current().Suspend(h, h.promise().routineId, RoutineScheduler::Wait::Condition, 0.0,
                                        std::move(condition));
}

// Runs the routine up to its first wait before returning, without asking whether the owner is
// active. The handle is non-empty even if the routine has already ended by then; IsRunning answers
// false for it.
RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle top = routine.Release();
    if (!top) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = owner;
    entry->top = top;
    entry->leaf = top;
    // The id and the table entry must be in place before Resume, because the first wait looks the
    // entry up by this id.
    top.promise().routineId = entry->id;
    Entry& e = *entry;
    _byId.emplace(e.id, std::move(entry));
    _order.push_back(e.id);
    // Copied now because Resume frees the entry when the routine ends without waiting.
    std::uint64_t id = e.id;
    Resume(e);
    return RoutineHandle{id};
}

void RoutineScheduler::Suspend(std::coroutine_handle<> leaf, std::uint64_t routineId, Wait wait, double seconds,
                               std::function<bool()> condition) {
    auto it = _byId.find(routineId);
    if (it == _byId.end()) return;
    Entry& e = *it->second;
    e.leaf = leaf;
    e.wait = wait;
    // Counted from the frame number last given to either phase. A wait made during frame 10 is
    // ready in frame 11 at the earliest, which is why zero seconds still cost a frame.
    e.readyFrame = _frame + 1;
    e.condition = std::move(condition);
    // Measured from the time of the last RunFrame: with 2.0 there, a wait of 0.5 is due at 2.5.
    if (wait == Wait::ScaledSeconds) e.until = _scaledTime + seconds;
    if (wait == Wait::RealSeconds) e.until = _realTime + seconds;
}

bool RoutineScheduler::OwnerCanRun(const Entry& entry) const {
    // A routine started without an owner is bound to no object and runs until it ends or is
    // stopped.
    if (entry.owner.IsEmpty()) return true;
    auto* component = dynamic_cast<Component*>(Object::Find(entry.owner));
    if (!component) return false;
    // A false answer ends the routine for good: the callers finish it, so reactivating the object
    // does not bring it back.
    return !component->IsBeingDestroyed() && component->gameObject().ActiveInHierarchy();
}

void RoutineScheduler::Resume(Entry& entry) {
    // The entry may be freed while the coroutine runs, so the id is kept and the entry is fetched
    // afresh afterwards.
    std::uint64_t id = entry.id;
    _runningStack.push_back(id);
    entry.leaf.resume();
    _runningStack.pop_back();
    auto it = _byId.find(id);
    if (it == _byId.end()) return;
    Entry& e = *it->second;
    if (e.stopped || e.top.done()) {
        if (e.top.done() && e.top.promise().error) {
            try {
                std::rethrow_exception(e.top.promise().error);
            } catch (const std::exception& ex) {
                auto* component = dynamic_cast<Component*>(Object::Find(e.owner));
                Log::Error("[Routine] {}: {}", component ? component->Path() : std::string("<none>"), ex.what());
            }
        }
        Finish(id);
    }
}

void RoutineScheduler::Finish(std::uint64_t id) {
    auto it = _byId.find(id);
    if (it == _byId.end()) return;
    Routine::Handle top = it->second->top;
    // The entry goes before the frame does. Destructors of the frame's locals may call Stop with
    // the same handle, and then find nothing instead of destroying the frame twice.
    _byId.erase(it);
    std::erase(_order, id);
    // Destroying the top frame destroys the nested routines it holds.
    if (top) top.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    // An empty handle ends here too, since ids start at 1.
    auto it = _byId.find(handle.id);
    if (it == _byId.end()) return;
    it->second->stopped = true;
    // A routine on the call stack is freed once its resume returns; any other one at once.
    bool onStack = std::find(_runningStack.begin(), _runningStack.end(), handle.id) != _runningStack.end();
    if (!onStack) Finish(handle.id);
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
    // Collected first, because Stop can erase from _order.
    std::vector<std::uint64_t> ids;
    for (std::uint64_t id : _order) {
        if (_byId.at(id)->owner == owner) ids.push_back(id);
    }
    for (std::uint64_t id : ids) Stop({id});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    auto it = _byId.find(handle.id);
    // A routine that stopped itself counts as ended at once, although its frame lives until its
    // resume returns.
    return it != _byId.end() && !it->second->stopped;
}

void RoutineScheduler::RunFrame(std::uint64_t frame, double scaledTime, double realTime) {
    _frame = frame;
    _scaledTime = scaledTime;
    _realTime = realTime;
    // Routines started during this phase are not in the copy; they have already run to their first
    // wait and get their turn next frame. Ids freed meanwhile are skipped by the look-up.
    std::vector<std::uint64_t> snapshot = _order;
    for (std::uint64_t id : snapshot) {
        auto it = _byId.find(id);
        if (it == _byId.end()) continue;
        Entry& e = *it->second;
        if (e.stopped) {
            Finish(id);
            continue;
        }
        // Tested before the wait, so a routine in the middle of a long wait is freed in the first
        // frame that finds its owner inactive or gone.
        if (!OwnerCanRun(e)) {
            Finish(id);
            continue;
        }
        if (e.wait == Wait::EndOfFrame || e.readyFrame > frame) continue;
        bool ready = false;
        switch (e.wait) {
            case Wait::Frame: ready = true; break;
            // With a due time of 2.5, a clock at 2.4999995 is enough; without the tolerance,
            // rounding could cost another frame.
            case Wait::ScaledSeconds: ready = scaledTime >= e.until - kTimeEpsilon; break;
            case Wait::RealSeconds: ready = realTime >= e.until - kTimeEpsilon; break;
            case Wait::Condition: ready = !e.condition || e.condition(); break;
            case Wait::EndOfFrame: break;
        }
        // The condition may have stopped this routine or destroyed its owner.
        it = _byId.find(id);
        if (it == _byId.end() || it->second->stopped) continue;
        if (ready) Resume(*it->second);
    }
}

void RoutineScheduler::RunEndOfFrame(std::uint64_t frame) {
    _frame = frame;
    std::vector<std::uint64_t> snapshot = _order;
    for (std::uint64_t id : snapshot) {
        auto it = _byId.find(id);
        if (it == _byId.end()) continue;
        Entry& e = *it->second;
        // Needs no readyFrame test: an id occurs once in the copy, so a routine that waits for the
        // end of the frame again is resumed in the next frame's phase.
        if (e.wait != Wait::EndOfFrame || e.stopped) continue;
        if (!OwnerCanRun(e)) {
            Finish(id);
            continue;
        }
        Resume(e);
    }
    // Routines stopped while running are freed here.
    for (std::uint64_t id : std::vector<std::uint64_t>(_order)) {
        auto it = _byId.find(id);
        if (it != _byId.end() && it->second->stopped) Finish(id);
    }
}

void RoutineScheduler::Clear() {
    // Iterates over a copy because Finish erases from _order.
    for (std::uint64_t id : std::vector<std::uint64_t>(_order)) Finish(id);
}

}  // namespace sv
