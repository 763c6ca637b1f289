/*
 * Implements coroutine ownership, the handling of exceptions that escape a routine, and waiting
 * for a started routine by polling whether it still runs.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

// Returning normally leads to the final suspend, so a routine awaiting this one carries on as if
// it had ended.
void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        LogError("Routine stopped by an exception: {}", e.what());
    } catch (...) {
        LogError("Routine stopped by an unknown exception");
    }
}

bool RoutineHandle::IsRunning() const {
    // The world is compared with the current one before it is dereferenced, since a handle may
    // outlast it.
    return world && World::CurrentOrNull() == world && world->IsRoutineRunning(id);
}

void RoutineHandle::await_suspend(std::coroutine_handle<> h) const {
    RoutineHandle self = *this;
    detail::SuspendCurrent(h, {WaitKind::Event, 0, 0, [self] { return !self.IsRunning(); }});
}

}  // namespace engine
