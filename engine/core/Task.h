#pragma once
// Work that finishes later. A Task's result is always delivered on the main thread:
// background work runs on the world's worker threads and posts its completion to the
// frame loop's queue. Routines can co_await a task; other code can use Then.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

template <typename T>
struct TaskState {
    std::optional<T> value;
    std::vector<std::function<void(const T&)>> continuations;
};

template <typename T>
class Task {
  public:
    Task() : state(std::make_shared<TaskState<T>>()) {}
    explicit Task(std::shared_ptr<TaskState<T>> s) : state(std::move(s)) {}

    bool IsDone() const { return state->value.has_value(); }
    const T& Result() const { return *state->value; }
    // Runs now when done, else on the main thread when the task completes.
    void Then(std::function<void(const T&)> fn) const {
        if (IsDone())
            fn(*state->value);
        else
            state->continuations.push_back(std::move(fn));
    }

    bool await_ready() const { return IsDone(); }
    void await_suspend(std::coroutine_handle<> h) const {
        auto s = state;
        detail::SuspendCurrent(h, {WaitKind::Event, 0, 0, [s] { return s->value.has_value(); }});
    }
    const T& await_resume() const { return *state->value; }

    const std::shared_ptr<TaskState<T>>& State() const { return state; }

  private:
    std::shared_ptr<TaskState<T>> state;
};

// The producing side of a task; SetResult must be called on the main thread.
template <typename T>
class TaskSource {
  public:
    Task<T> GetTask() const { return task; }
    void SetResult(T value) const {
        auto& s = *task.State();
        if (s.value) return;
        s.value = std::move(value);
        auto pending = std::move(s.continuations);
        for (auto& fn : pending) fn(*s.value);
    }

  private:
    Task<T> task;
};

// Done already.
template <typename T>
Task<T> CompletedTask(T value) {
    TaskSource<T> source;
    source.SetResult(std::move(value));
    return source.GetTask();
}

}  // namespace engine
