/*
 * Runs coroutines in steps as the phases of a frame come round. Start resumes a routine up to its
 * first wait; each co_await notes on the shared RoutineRun what is awaited, and a later phase
 * resumes the leaf once that is due. A nested routine shares its parent's run and is the leaf
 * until it ends or awaits another routine. Stopping only marks a run, which is destroyed when no
 * resume or walk is under way.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace mw {

// Two waits that begin in the same moment of time must resume together even
// when the sums of frame times round differently.
constexpr double kTimeEpsilon = 1e-7;

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Makes this routine the leaf, so that the scheduler resumes it and not an outer one. The awaiter
// returned is not ready, which is what makes the coroutine suspend.
Routine::promise_type::WaitAwaiter Routine::promise_type::Suspend(WaitKind kind) {
    if (run) {
        run->wait = kind;
        // ResumeFrameWaits skips runs whose waitFrame is the current frame, so even a wait of 0
        // seconds begun in frame 10 resumes in frame 11 at the earliest.
        run->waitFrame = run->scheduler->clock().frame;
        run->waitSerial += 1;
        run->leaf = Handle::from_promise(*this);
    }
    return {false};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitFrame) {
    return Suspend(WaitKind::NextFrame);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitSeconds w) {
    WaitAwaiter a = Suspend(WaitKind::Seconds);
    if (run) run->resumeAt = run->scheduler->clock().time + w.seconds;
    return a;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitRealSeconds w) {
    WaitAwaiter a = Suspend(WaitKind::RealSeconds);
    if (run) run->resumeAt = run->scheduler->clock().unscaledTime + w.seconds;
    return a;
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitEndOfFrame) {
    return Suspend(WaitKind::EndOfFrame);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil w) {
    if (w()) return {true};
    WaitAwaiter a = Suspend(WaitKind::Until);
    if (run) run->until = w;
    return a;
}

// Runs the child while the parent is already suspended. Returning false lets the parent go on at
// once; true leaves it suspended until the child ends.
bool Routine::promise_type::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.handle().promise();
    RoutineRun* run = parent.promise().run;
    cp.run = run;
    cp.parent = {};  // while it runs inline, finishing must not jump back into us
    if (run) run->leaf = child.handle();
    child.handle().resume();
    if (child.handle().done()) {
        if (run) run->leaf = parent;
        return false;  // ended without waiting: the caller goes on in this frame
    }
    // From now on the child ends inside a later resume, so FinalAwaiter needs this link to make
    // the parent the leaf again and continue it.
    cp.parent = parent;
    return true;
}

RoutineScheduler::~RoutineScheduler() { runs_.clear(); }

RoutineHandle RoutineScheduler::Start(const Component& owner, Routine routine) {
    if (!routine.valid() || routine.done()) return {};
    if (!owner.isActiveAndEnabled()) {
        Log::Warning("Routine not started: " + owner.gameObject().name + " is inactive");
        return {};
    }
    auto run = std::make_unique<RoutineRun>();
    run->id = nextId_++;
    run->owner = owner.id();
    run->scheduler = this;
    run->root = std::move(routine);
    run->root.handle().promise().run = run.get();
    run->leaf = run->root.handle();
    RoutineRun& r = *run;
    runs_.push_back(std::move(run));
    // Built before Resume, whose sweep may already destroy the run if the routine ends without
    // waiting.
    RoutineHandle handle{r.id};
    Resume(r);
    return handle;
}

// Routines can start others, so resumes nest. Only the outermost one sweeps, which keeps a run
// alive while its coroutine is still on the call stack.
void RoutineScheduler::Resume(RoutineRun& run) {
    run.wait = WaitKind::Running;
    run.running = true;
    ++resuming_;
    run.leaf.resume();
    --resuming_;
    run.running = false;
    if (resuming_ == 0) Sweep();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& r : runs_)
        if (r->id == handle.id) r->stopped = true;
    if (resuming_ == 0) Sweep();
}

void RoutineScheduler::StopAll(ObjectId owner) {
    for (auto& r : runs_)
        if (r->owner == owner) r->stopped = true;
    if (resuming_ == 0) Sweep();
}

void RoutineScheduler::Clear() {
    for (auto& r : runs_) r->stopped = true;
    // When called from inside a routine the runs are only marked, and the sweep after the
    // outermost resume removes them.
    if (resuming_ == 0) runs_.clear();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& r : runs_)
        if (r->id == handle.id) return !r->stopped && !r->root.done();
    return false;
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (const auto& r : runs_)
        if (!r->stopped && !r->root.done()) ++n;
    return n;
}

void RoutineScheduler::ResumeFrameWaits() {
    const uint64_t frame = clock_.frame;
    // Routines started while we walk are appended; they already ran up to
    // their first wait this frame, so the walk stops at the count it began with.
    const size_t count = runs_.size();
    // Held above zero for the whole walk, so no sweep shifts the indexes below `count`.
    ++resuming_;
    for (size_t i = 0; i < count; ++i) {
        RoutineRun& r = *runs_[i];
        if (r.stopped || r.running || r.root.done() || r.waitFrame >= frame) continue;
        bool due = false;
        switch (r.wait) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Seconds: due = clock_.time + kTimeEpsilon >= r.resumeAt; break;
            case WaitKind::RealSeconds: due = clock_.unscaledTime + kTimeEpsilon >= r.resumeAt; break;
            case WaitKind::Until: due = r.until(); break;
            default: break;
        }
        // The condition of a WaitUntil can itself stop this run, so the mark is tested again.
        if (due && !r.stopped) Resume(r);
    }
    --resuming_;
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    struct Due {
        uint64_t id;
        uint64_t serial;
    };
    // Waits are noted before any routine resumes, so a new end-of-frame wait begun during this
    // phase is left for the next one.
    std::vector<Due> due;
    for (const auto& r : runs_)
        if (!r->stopped && r->wait == WaitKind::EndOfFrame) due.push_back({r->id, r->waitSerial});
    ++resuming_;
    for (const Due& d : due) {
        // Looked up by id and index because a resumed routine may start others and make the vector
        // grow.
        for (size_t i = 0; i < runs_.size(); ++i) {
            RoutineRun& r = *runs_[i];
            if (r.id != d.id) continue;
            if (!r.stopped && !r.running && r.wait == WaitKind::EndOfFrame && r.waitSerial == d.serial)
                Resume(r);
            break;
        }
    }
    --resuming_;
    Sweep();
}

void RoutineScheduler::Sweep() {
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(),
                               [](const std::unique_ptr<RoutineRun>& r) {
                                   return !r->running && (r->stopped || r->root.done());
                               }),
                runs_.end());
}

}  // namespace mw
