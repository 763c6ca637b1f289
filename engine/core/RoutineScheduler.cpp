/*
 * Keeps the suspended coroutines of a world and resumes each when its wait is over. Start and the
 * resume passes go through Resume, which puts the entry on a stack; an awaiter then calls
 * SuspendCurrent, which stores the wait and the resume point in the top entry. Later passes test
 * that wait against the clock. Ended routines stay in the list, marked finished, until Compact
 * removes them, so Compact must not run during a pass. The two reporting methods read the same
 * waits to tell how long frames can be put off.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/FrameNeeds.h"
#include "engine/core/WeakRef.h"

namespace engine {

// `root` is the outermost coroutine and the one to destroy; `resume` is where the chain actually
// waits, which may be a routine awaited deep inside it. Both are raw handles, so dropping an entry
// frees no coroutine.
struct RoutineScheduler::Entry {
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    WeakRef<Behaviour> ownerRef;
    Routine::Handle root;
    std::coroutine_handle<> resume;
    RoutineWait wait;
    int64_t waitStartFrame = 0;
    bool running = false;  // being resumed right now (possibly nested)
    bool finished = false;
    bool stopRequested = false;
};

RoutineScheduler::RoutineScheduler(const Clock& c) : clock(c) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

uint64_t RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId++;
    entry->owner = owner;
    entry->ownerRef = WeakRef<Behaviour>(owner);
    entry->root = routine.Release();
    entry->resume = entry->root;
    Entry& e = *entry;
    // Ids only grow and are appended, which keeps the list sorted for the binary search in Find.
    // The entry is held by pointer, so `e` stays valid when the routine starts others and the
    // vector reallocates.
    entries.push_back(std::move(entry));
    const uint64_t id = e.id;
    Resume(e);  // runs at once until its first wait
    return id;
}

RoutineScheduler::Entry* RoutineScheduler::Find(uint64_t id) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), id,
                               [](const auto& e, uint64_t v) { return e->id < v; });
    if (it == entries.end() || (*it)->id != id) return nullptr;
    return it->get();
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    const Entry* e = Find(id);
    // A routine asked to stop counts as ended at once, though its coroutine lives on until it
    // suspends.
    return e && !e->finished && !e->stopRequested;
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& e) {
        return !e->finished && !e->stopRequested;
    }));
}

void RoutineScheduler::Release(Entry& e) {
    // Destroying the root also destroys the routines it awaits, as their Routine objects live in
    // its frame.
    if (e.root) e.root.destroy();
    e.root = {};
    e.resume = {};
    e.finished = true;
}

void RoutineScheduler::Stop(uint64_t id) {
    Entry* e = Find(id);
    if (!e || e->finished) return;
    if (e->running) {
        e->stopRequested = true;  // its frame is on the stack; destroyed when it suspends
        return;
    }
    Release(*e);
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
    for (auto& e : entries)
        if (e->owner == owner && !e->finished) Stop(e->id);
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries) Release(*e);
    entries.clear();
}

void RoutineScheduler::Resume(Entry& e) {
    e.running = true;
    e.wait = {};
    // Starts can nest: when A starts B the stack is A, B, and a wait begun by B must land in B's
    // entry. Popping afterwards lets A record its own wait.
    resumeStack.push_back(&e);
    e.resume.resume();
    resumeStack.pop_back();
    e.running = false;
    if (e.root.done() || e.stopRequested) Release(e);
}

bool RoutineScheduler::Ready(const Entry& e) const {
    // Applies to all kinds of wait: WaitSeconds(0) begun in frame 10 has its time reached already,
    // but is not ready before frame 11.
    if (clock.frameCount <= e.waitStartFrame) return false;
    switch (e.wait.kind) {
        case WaitKind::None:
            return false;
        case WaitKind::Scaled:
            return ClockReached(clock.time, e.wait.until);
        case WaitKind::Real:
            return ClockReached(clock.unscaledTime, e.wait.until);
        case WaitKind::Frame:
            return clock.frameCount >= e.wait.frame;
        case WaitKind::Predicate:
        case WaitKind::Event:
            return e.wait.predicate && e.wait.predicate();
    }
    return false;
}

void RoutineScheduler::ResumeDue(bool onlyRedraws) {
    // Routines started during this pass wait for the next frame.
    size_t count = entries.size();
    // Goes by index because a resumed routine may append entries and move the vector's storage.
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries[i];
        if (e.finished || e.running) continue;
        if (onlyRedraws && e.wait.effect != WakeEffect::Redraw) continue;
        if (!e.ownerRef) {
            Release(e);
            continue;
        }
        if (Ready(e)) Resume(e);
    }
}

bool RoutineScheduler::CatchUpSkipped() {
    bool resumed = false;
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries[i];
        if (e.finished || e.running || !e.ownerRef) continue;
        // An unset skippableUntil is minus infinity and fails the last test, so ordinary
        // next-frame waits are left to ResumeDue.
        if (e.wait.kind != WaitKind::Frame || e.wait.effect != WakeEffect::Redraw ||
            !(e.wait.skippableUntil > -FrameNeed::kNever))
            continue;
        if (Ready(e)) {
            Resume(e);
            resumed = true;
        }
    }
    return resumed;
}

void RoutineScheduler::Compact() {
    // Keeps the order of the remaining entries, which Find relies on.
    std::erase_if(entries, [](const auto& e) { return e->finished; });
}

std::optional<double> RoutineScheduler::NextWakeupDelay() const {
    std::optional<double> best;
    auto consider = [&](double d) { best = best ? std::min(*best, d) : d; };
    for (const auto& e : entries) {
        if (e->finished) continue;
        switch (e->wait.kind) {
            case WaitKind::Scaled:
                if (clock.timeScale > 0)
                    consider(std::max(0.0, (e->wait.until - clock.time) / clock.timeScale));
                break;
            case WaitKind::Real:
                consider(std::max(0.0, e->wait.until - clock.unscaledTime));
                break;
            case WaitKind::Frame:
            case WaitKind::Predicate:
            case WaitKind::Event:
                consider(0.0);
                break;
            case WaitKind::None:
                break;
        }
    }
    return best;
}

void RoutineScheduler::ReportNeeds(FrameNeeds& needs) const {
    for (const auto& entry : entries) {
        const Entry& e = *entry;
        if (e.finished) continue;
        // A routine whose owner is gone is dropped by the next frame that runs in full.
        if (!e.ownerRef) {
            needs.act.Next();
            continue;
        }
        const bool redraws = e.wait.effect == WakeEffect::Redraw;
        FrameNeed& need = redraws ? needs.redraw : needs.act;
        // A light frame never reaches the moment its wake-up may do more.
        if (redraws) needs.act.AtScaledTime(e.wait.redrawsBefore);
        const bool skippable = e.wait.skippableUntil > -FrameNeed::kNever;
        switch (e.wait.kind) {
            case WaitKind::Scaled:
                // With until 5 and skippableUntil 8 the need is at 8, since the wake-ups before
                // that may be left out. Unset, skippableUntil is minus infinity and `until`
                // stands.
                need.AtScaledTime(std::max(e.wait.until, e.wait.skippableUntil));
                break;
            case WaitKind::Real:
                need.AtRealTime(e.wait.until);
                break;
            case WaitKind::Frame:
                if (skippable)
                    need.AtScaledTime(e.wait.skippableUntil);
                else
                    need.Next();
                break;
            case WaitKind::Predicate:
                // Unlike an event, this condition may turn true without other code running, so it
                // has to be polled every frame.
                need.Next();
                break;
            case WaitKind::Event:
                // Only code that runs can make it true, and it runs in a frame that
                // is needed anyway; once true, the routine wakes in the next frame.
                if (e.wait.predicate && e.wait.predicate()) need.Next();
                break;
            case WaitKind::None:
                break;
        }
    }
}

void RoutineScheduler::SuspendCurrent(std::coroutine_handle<> h, RoutineWait wait) {
    assert(!resumeStack.empty() && "a routine awaited outside StartRoutine");
    Entry& e = *resumeStack.back();
    // `h` is the coroutine that reached the wait, not necessarily the root; resuming the root
    // instead would skip the awaited routine still in progress.
    e.resume = h;
    e.wait = std::move(wait);
    e.waitStartFrame = clock.frameCount;
}

}  // namespace engine
