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
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class World;
struct RoutineEntry;

enum class WaitKind { None, Scaled, Real, Frame, Predicate };

// Where a suspended routine chain waits; written by the awaiters.
struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0;   // Scaled / Real: clock time to reach
    int64_t frame = 0;  // Frame: frame count to reach; also the frame the wait began
    std::function<bool()> predicate;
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

struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, {WaitKind::Scaled, detail::ScaledTimeNow() + seconds, 0, {}});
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

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const {
        detail::SuspendCurrent(h, {WaitKind::Frame, 0, detail::FrameNow() + 1, {}});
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
