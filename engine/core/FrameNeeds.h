#pragma once
// What the coming frames are needed for, asked by a run that leaves out the frames in
// which nothing would happen (the headless world's RunUntilSkipping, the game's fast
// scripted runs). Everything that changes over frames reports here: the routines (by
// their waits), scene loads, behaviours about to start, background work, Updates
// (Behaviour::WhenIdle), the animation runtime and the input of the frame.
//
// A need names the first coming frame it needs: the next one, or the first whose
// scaled or real clock time reaches a moment (compared the way routine waits are).
// The frames before it may be left out: the clock moves over them exactly as it
// would and nothing else runs, so the frames that do run see the clock, and
// everything else, as they would have had every frame run.
#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/Clock.h"

namespace engine {

// Routine waits end once the clock is within this of their moment.
inline constexpr double kWaitEpsilon = 1e-7;

inline bool ClockReached(double now, double moment) {
    return now + kWaitEpsilon >= moment;
}

struct FrameNeed {
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    bool nextFrame = false;
    double scaledTime = kNever;
    double realTime = kNever;

    void Next() { nextFrame = true; }
    void AtScaledTime(double t) {
        if (t < scaledTime) scaledTime = t;
    }
    void AtRealTime(double t) {
        if (t < realTime) realTime = t;
    }
    void Add(const FrameNeed& other) {
        nextFrame = nextFrame || other.nextFrame;
        AtScaledTime(other.scaledTime);
        AtRealTime(other.realTime);
    }
    bool Any() const { return nextFrame || scaledTime != kNever || realTime != kNever; }
    // Whether the frame that brought the clock to `clock` is needed.
    bool Due(const Clock& clock) const {
        return nextFrame || ClockReached(clock.time, scaledTime) ||
               ClockReached(clock.unscaledTime, realTime);
    }
};

struct FrameNeeds {
    // Frames that must run in full: anything may change.
    FrameNeed act;
    // Routine wake-ups that only redraw (WakeEffect::Redraw).
    FrameNeed redraw;
    // Anything else that changes only what is drawn or heard: an Update that eases a
    // tint in, a figure breathing, a looping effect, a sound's volume reaching the mixer.
    FrameNeed look;
    // A run whose frames nobody looks at serves redraw and look needs with light frames
    // (World::StepRedraws): they run just those parts, in the frame's order, and leave
    // the layout for the next frame that runs in full.

    void Add(const FrameNeeds& other) {
        act.Add(other.act);
        redraw.Add(other.redraw);
        look.Add(other.look);
    }
};

// Which frames a run of fixed frames may leave out.
enum class FrameSkip {
    // Only frames in which nothing at all would change, not even what is drawn: every
    // frame that runs looks exactly as it would have.
    Idle,
    // Frames that something needs only to show run light (FrameNeeds): everything game
    // code can see is as every frame leaves it; only the layout of the light frames is
    // put off until the next frame that runs in full. For runs nobody watches.
    Unseen,
};

// The next frame a run of fixed `frameTime` frames must run, scanned on a copy of the
// clock: `idle` frames that nothing needs come first, then one that needs to run in
// full or light. `another(clock)` is asked before each frame scanned, with the clock as
// it stands before that frame (the caller's budget); Next::None when it refused one
// before any frame was needed.
struct FrameScan {
    enum class Next { Full, Light, None };
    int64_t idle = 0;
    Next next = Next::None;
};
FrameScan ScanFrames(Clock clock, double frameTime, const FrameNeed& full, const FrameNeed& light,
                     const std::function<bool(const Clock&)>& another);

}  // namespace engine
