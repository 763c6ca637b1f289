#pragma once
// Frame-driven routines written as C++20 coroutines:
//
//   Routine IEFade() {
//       co_await WaitSeconds(1.0f);   // scaled time
//       co_await NextFrame();
//       co_await OtherRoutine();      // runs it to its end as part of this one
//   }
//   handle = behaviour.StartRoutine(IEFade());
//
// A routine belongs to the behaviour that started it and stops when that behaviour
// is disabled or destroyed, or on StopRoutine. Nothing resumes in the frame in which
// it started waiting, so WaitSeconds(0) waits one frame.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include "engine/core/StdCompat.h"

namespace engine {

class World;

// Predicate: a condition checked once per frame. Event: the same, for a condition
// that only other code can make true (a task's result, another routine's end), so
// waiting for it needs no frame of its own.
enum class WaitKind { None, Scaled, Real, Frame, Predicate, Event };

// What the wake-up that ends a wait changes, for the runs that leave out frames
// nobody sees (FrameNeeds.h).
enum class WakeEffect {
    Any,
    // Only what is drawn or heard: positions, alphas, colours, volumes, the text being
    // written out. Nothing else in its frame acts on what it writes, and it starts,
    // stops and destroys nothing, logs and stores nothing, so a run nobody watches may
    // run it alone in a light frame (World::StepRedraws). The routine marks its next
    // wait Redraw again only if the wake-up that ends that wait keeps to this too.
    Redraw,
};

// Where a suspended routine chain waits; written by the awaiters.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;   // Scaled / Real: clock time to reach
    int64_t frame = 0;  // Frame: frame count to reach; also the frame the wait began
    std::function<bool()> predicate;
    WakeEffect effect = WakeEffect::Any;
    // Scaled and frame waits: the wake-ups before this scaled time only redraw and may
    // be left out altogether, since the routine works out what to show from the clock
    // when it next wakes (RedrawHints::SkippableUntil).
    double skippableUntil = -std::numeric_limits<double>::infinity();
    // Redraw waits: from this scaled time on the wake-up may do more than redraw, and
    // its frame runs in full (RedrawHints::OnlyRedrawsBefore).
    double redrawsBefore = std::numeric_limits<double>::infinity();
};

class Routine {
  public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() {
        auto h = handle;
        handle = {};
        return h;
    }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle.promise().continuation = parent;
        return handle;
    }
    void await_resume() const noexcept {}

  private:
    Handle handle;
};

// A checked reference to a started routine: stale handles are harmless.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    bool IsRunning() const;
    uint64_t Id() const { return id; }
    explicit operator bool() const { return IsRunning(); }

    // Awaiting a handle waits until that routine has ended (or was stopped).
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}

  private:
    friend class World;
    RoutineHandle(World* w, uint64_t i) : world(w), id(i) {}
    World* world = nullptr;
    uint64_t id = 0;
};

namespace detail {
// The wait of the routine chain being resumed; awaiters fill it in.
void SuspendCurrent(std::coroutine_handle<> h, RoutineWait wait);
double ScaledTimeNow();
double RealTimeNow();
int64_t FrameNow();
}  // namespace detail

// The hints a wait can carry for the runs that leave out frames (FrameNeeds.h).
template <typename Wait>
struct RedrawHints {
    WakeEffect effect = WakeEffect::Any;
    double skippableUntil = -std::numeric_limits<double>::infinity();
    double redrawsBefore = std::numeric_limits<double>::infinity();
    // The wake-up only redraws (WakeEffect::Redraw): a fade or a slide between its first
    // and its last frame.
    Wait OnlyRedraws() const {
        Wait w = static_cast<const Wait&>(*this);
        w.effect = WakeEffect::Redraw;
        return w;
    }
    // The wake-up only redraws if it comes before scaled time `t`; from `t` on it may
    // do more (a fade that counts its frame times and ends on the one that passes its
    // length). Ask for `t` a little early, never late.
    Wait OnlyRedrawsBefore(double t) const {
        Wait w = OnlyRedraws();
        w.redrawsBefore = t;
        return w;
    }
    // The wake-ups before scaled time `t` only redraw and may be left out altogether:
    // the routine works out what to show from the clock whenever it wakes (a line
    // written out shows every character due by now). Ask for `t` a little early, never
    // late: a wake-up left out that would have done more than redraw changes the run.
    // A next-frame wait that only redraws is woken once frames were left out, at the
    // last of them (World::SkipFrames): a routine that counts frames steps the ones it
    // missed (clock.frameCount tells how many) and shows what that frame would have,
    // before the next frame runs.
    Wait SkippableUntil(double t) const {
        Wait w = static_cast<const Wait&>(*this);
        w.skippableUntil = t;
        return w;
    }
};

struct WaitSeconds : RedrawHints<WaitSeconds> {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, {WaitKind::Scaled,
                                   detail::ScaledTimeNow() + seconds,
                                   0,
                                   {},
                                   effect,
                                   skippableUntil,
                                   redrawsBefore});
    }
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, {WaitKind::Real, detail::RealTimeNow() + seconds, 0, {}});
    }
    void await_resume() const noexcept {}
};

struct NextFrame : RedrawHints<NextFrame> {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, {WaitKind::Frame,
                                   0,
                                   detail::FrameNow() + 1,
                                   {},
                                   effect,
                                   skippableUntil,
                                   redrawsBefore});
    }
    void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, {WaitKind::Predicate, 0, 0, predicate});
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
