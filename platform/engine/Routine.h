#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Blink(Sprite* s) { s->Hide(); co_await WaitSeconds{0.2f}; s->Show(); }
//   component.StartCoroutine(Blink(sprite));
//
// Building a routine does nothing. Starting it on a component runs it at once
// up to its first wait. `co_await otherRoutine` runs the other routine nested:
// at once, and the caller goes on in the same frame if it ends without
// waiting. Waits and where in the frame they resume (see docs/architecture.md):
//   WaitFrame        next frame, routines phase
//   WaitSeconds      first routines phase whose scaled time has reached start + s
//   WaitRealSeconds  the same in real (unscaled) time
//   WaitEndOfFrame   end-of-frame phase of this frame (after drawing)
//   WaitUntil        checked at once; then once per frame in the routines phase
#include <coroutine>
#include <cstddef>  // max_align_t
#include <cstring>  // memcpy of wait conditions
#include <new>      // launder
#include <type_traits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"

namespace mw {

class Component;
class RoutineScheduler;
struct RoutineRun;

struct WaitFrame {};
struct WaitSeconds {
    float seconds = 0;
};
struct WaitRealSeconds {
    float seconds = 0;
};
struct WaitEndOfFrame {};
// The condition is kept by value in a small buffer, and must be trivially
// copyable: capture `this`, references, pointers, Refs and plain numbers.
// g++ 12 destroys a lambda written inside a `co_await` expression twice, so a
// capture that owns something (a shared_ptr, a string) would be freed twice;
// this rule turns that into a compile error instead of a crash.
class WaitUntil {
public:
    template <class F>
        requires std::is_invocable_r_v<bool, F&>
    WaitUntil(F f) {  // NOLINT: implicit so that WaitUntil{[..]{..}} reads well
        static_assert(std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F>,
                      "WaitUntil: capture only this, references, pointers, Refs and plain values");
        static_assert(sizeof(F) <= kSize && alignof(F) <= alignof(std::max_align_t),
                      "WaitUntil: the condition captures too much");
        std::memcpy(buffer_, &f, sizeof(F));
        call_ = [](unsigned char* b) { return static_cast<bool>((*std::launder(reinterpret_cast<F*>(b)))()); };
    }
    bool operator()() const { return call_(buffer_); }

private:
    static constexpr size_t kSize = 64;
    alignas(std::max_align_t) mutable unsigned char buffer_[kSize] = {};
    bool (*call_)(unsigned char*) = nullptr;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }

private:
    Handle h_;
};

// Identifies one started routine; reads as not running once it ended or was stopped.
struct RoutineHandle {
    uint64_t id = 0;
    bool operator==(const RoutineHandle&) const = default;
    bool IsNone() const { return id == 0; }
};

enum class WaitKind { Running, NextFrame, Seconds, RealSeconds, EndOfFrame, Until };

// State shared by a started routine and every routine nested inside it.
struct RoutineRun {
    uint64_t id = 0;
    ObjectId owner;
    RoutineScheduler* scheduler = nullptr;
    Routine root;
    std::coroutine_handle<> leaf;  // innermost suspended routine: resumed next
    WaitKind wait = WaitKind::Running;
    uint64_t waitFrame = 0;   // frame in which the wait began
    uint64_t waitSerial = 0;  // bumped on every wait, to tell waits apart
    double resumeAt = 0;
    WaitUntil until{[] { return true; }};
    bool running = false;
    bool stopped = false;
};

struct Routine::promise_type {
    RoutineRun* run = nullptr;
    Handle parent;  // set while this routine runs nested and has suspended once

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            promise_type& p = h.promise();
            if (p.parent) {
                if (p.run) p.run->leaf = p.parent;
                return p.parent;
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}

    struct WaitAwaiter {
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(Handle) noexcept {}
        void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(WaitFrame);
    WaitAwaiter await_transform(WaitSeconds);
    WaitAwaiter await_transform(WaitRealSeconds);
    WaitAwaiter await_transform(WaitEndOfFrame);
    WaitAwaiter await_transform(WaitUntil);

    struct NestedAwaiter {
        Routine& child;
        bool await_ready() noexcept { return child.done(); }
        bool await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };
    NestedAwaiter await_transform(Routine& child) { return {child}; }
    NestedAwaiter await_transform(Routine&& child) { return {child}; }

private:
    WaitAwaiter Suspend(WaitKind kind);
};

// Owns every started routine and resumes them at their moments in the frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const struct Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    RoutineHandle Start(const Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(ObjectId owner);
    // Ends every routine without resuming any (scene teardown).
    void Clear();
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const;

    // Routines phase: frame, seconds, real-seconds and condition waits.
    void ResumeFrameWaits();
    // End-of-frame phase.
    void ResumeEndOfFrame();

    const Clock& clock() const { return clock_; }

private:
    void Resume(RoutineRun& run);
    void Sweep();

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineRun>> runs_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;  // > 0 while a routine runs; sweeping then waits
};

}  // namespace mw
