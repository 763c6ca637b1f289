#include "engine/core/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/WeakRef.h"

namespace engine {

namespace {
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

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
    return e && !e->finished && !e->stopRequested;
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const auto& e) {
        return !e->finished && !e->stopRequested;
    }));
}

void RoutineScheduler::Release(Entry& e) {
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
    resumeStack.push_back(&e);
    e.resume.resume();
    resumeStack.pop_back();
    e.running = false;
    if (e.root.done() || e.stopRequested) Release(e);
}

bool RoutineScheduler::Ready(const Entry& e) const {
    if (clock.frameCount <= e.waitStartFrame) return false;
    switch (e.wait.kind) {
        case WaitKind::None:
            return false;
        case WaitKind::Scaled:
            return clock.time + kTimeEpsilon >= e.wait.until;
        case WaitKind::Real:
            return clock.unscaledTime + kTimeEpsilon >= e.wait.until;
        case WaitKind::Frame:
            return clock.frameCount >= e.wait.frame;
        case WaitKind::Predicate:
            return e.wait.predicate && e.wait.predicate();
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass wait for the next frame.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries[i];
        if (e.finished || e.running) continue;
        if (!e.ownerRef) {
            Release(e);
            continue;
        }
        if (Ready(e)) Resume(e);
    }
}

void RoutineScheduler::Compact() {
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
                consider(0.0);
                break;
            case WaitKind::None:
                break;
        }
    }
    return best;
}

void RoutineScheduler::SuspendCurrent(std::coroutine_handle<> h, RoutineWait wait) {
    assert(!resumeStack.empty() && "a routine awaited outside StartRoutine");
    Entry& e = *resumeStack.back();
    e.resume = h;
    e.wait = std::move(wait);
    e.waitStartFrame = clock.frameCount;
}

}  // namespace engine
