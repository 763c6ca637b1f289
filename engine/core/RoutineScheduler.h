#pragma once
// The routines of one world. A routine runs at once until its first wait when it is
// started; the frame then resumes it once its wait is over (see Routine.h for the
// waits). It belongs to the behaviour that started it: a routine whose owner is gone
// is dropped at the next pass. Routines are known by id, so a stale id is harmless.
//
// Only the world drives it; behaviours go through World::StartRoutine and friends.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Routine.h"
#include "engine/core/StdCompat.h"

namespace engine {

class Behaviour;
struct FrameNeeds;

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine until its first wait; its id, or 0 for an empty routine.
    uint64_t Start(Behaviour* owner, Routine routine);
    // A routine being resumed right now (it stopped itself or its owner) ends when it
    // next suspends; any other ends at once.
    void Stop(uint64_t id);
    void StopAllOf(const Behaviour* owner);
    bool IsRunning(uint64_t id) const;
    int RunningCount() const;
    // Ends every routine at once (the world is going).
    void StopAll();

    // Resumes every routine whose wait is over (only those whose wake-up only redraws,
    // in a light frame); routines started during the pass wait for the next frame.
    void ResumeDue(bool onlyRedraws = false);
    // After frames left out: resumes the next-frame waits that only redraw and may be
    // left out (RedrawHints::SkippableUntil), as the last of those frames would have.
    // True when one was resumed.
    bool CatchUpSkipped();
    // Forgets the routines that ended (once a frame, after the routines ran).
    void Compact();

    // Real seconds until the earliest timed wake-up: 0 when a routine waits for the
    // next frame or a condition; nullopt when no routine waits.
    std::optional<double> NextWakeupDelay() const;
    // What the coming frames are needed for by the waiting routines (FrameNeeds.h).
    void ReportNeeds(FrameNeeds& needs) const;

    // Called by the awaiters: the routine chain being resumed now waits for `wait`
    // and carries on at `h`.
    void SuspendCurrent(std::coroutine_handle<> h, RoutineWait wait);

  private:
    struct Entry;
    void Resume(Entry& entry);
    bool Ready(const Entry& entry) const;
    Entry* Find(uint64_t id) const;
    void Release(Entry& entry);

    const Clock& clock;
    std::vector<std::unique_ptr<Entry>> entries;  // ordered by id
    uint64_t nextId = 1;
    std::vector<Entry*> resumeStack;
};

}  // namespace engine
